#pragma once

#include <QPointer>
#include <QWidget>

class Scrap;

// The main window's tool windows: at most one Flash dialog and one emoticon picker, each
// replaced by a fresh instance whenever it is asked for again.
class ToolWindows
{
public:
    enum Picker { Orkut = 0, Yahoo = 1, Other = 2 };

    ToolWindows(QWidget *owner, Scrap &scrap);
    ~ToolWindows();

    // Closes any open Flash dialog, then opens a fresh one placed from the owner.
    void openFlash();
    // Closes every open picker, then opens the requested one against the owner's right edge.
    void openPicker(int index);
    // Closes every open tool window, each with its own fade-out.
    void closeAll();

    QWidget *flash() const { return m_flash; }
    QWidget *picker() const { return m_picker; }

private:
    QWidget *m_owner;
    Scrap &m_scrap;
    QPointer<QWidget> m_flash;
    QPointer<QWidget> m_picker;
};
