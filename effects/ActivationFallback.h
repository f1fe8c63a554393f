#pragma once

#include <QObject>
#include <functional>

class QWidget;

// How long a window that has been shown and painted waits for its first activation before it
// fades in anyway, in milliseconds (250 unless set).
namespace activationwait {
int milliseconds();
void setMilliseconds(int ms);
} // namespace activationwait

// Windows fade in on their first activation, but desktops do not promise one: a desktop that
// prevents focus stealing maps a new window without activating it, and without a window
// manager nothing activates anything. The window would stay fully transparent. Once the window
// has been shown and painted, this runs its activation handler if no activation has come within
// the wait; the handler's own guard makes the fade-in run once, whichever comes first.
class ActivationFallback : public QObject
{
public:
    // A child of the window, destroyed with it. onFirstActivation is the window's own handler.
    ActivationFallback(QWidget *window, std::function<void()> onFirstActivation);

    // Shows the window in front of the others and asks for its activation.
    static void showActivated(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopWatching();

    QWidget *m_window;
    std::function<void()> m_onFirstActivation;
    bool m_waiting = false;
};
