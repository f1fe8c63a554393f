#pragma once

#include "effects/FormFade.h"

#include <QWidget>

class QAbstractButton;
class Scrap;

// What the Flash dialog and the emoticon pickers share: a small fixed-size tool window owned by
// the main window (in front of it, no taskbar entry, a close box only), that fades in on its
// first activation (or a moment after it is painted, if none comes) and out on every close, closes
// on Esc through its cancel button, inserts into the main window's scrap and destroys itself once
// closed.
//
// Fades let pending events run, so a close, an Insert or a pick can arrive in the middle of one.
// A window that is closing takes no more input, and it is destroyed only once no fade of its
// own is on the stack, so nothing ever works on a window that has gone.
class ToolForm : public QWidget
{
    Q_OBJECT

public:
    // clientTwips is the client area; the window cannot be resized.
    ToolForm(QWidget *owner, Scrap &scrap, const QString &name, const QString &title,
             QSize clientTwips, int fadeStep);

    // Shows the window beside its owner and makes it the active one, which starts its fade-in.
    // Window managers may let a new window open behind the active one, or not activate it at
    // all; the fade-in then starts a moment after the window is painted.
    void showModeless();

    // True from the first close request on: the window is fading out or gone.
    bool isClosing() const { return m_fade.isClosing(); }

    // The size including the frame. Before the window is first shown the window manager has not
    // framed it yet, so the owner's frame stands in for its own.
    QSize outerSize() const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Esc presses this button.
    void setCancelButton(QAbstractButton *button) { m_cancelButton = button; }

    Scrap &scrap() const { return m_scrap; }
    // The keyboard focus goes back to the scrap, which makes the main window the active one.
    void returnFocusToScrap();
    // Opacity 0 until the fade-in: the last loading step of every tool window.
    void loadInvisible() { m_fade.load(); }

    bool bActivated = false;

private:
    void Form_Activate();
    // False when a close is already under way or the window went during the fade.
    bool Form_QueryUnload();

    Scrap &m_scrap;
    FormFade m_fade;
    QAbstractButton *m_cancelButton = nullptr;
    bool m_fadingIn = false;
    bool m_destroyAfterFadeIn = false;
};
