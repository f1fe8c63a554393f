#pragma once

#include <QPointer>
#include <array>

class EmoticonPicker;
class QWidget;
class Scrap;
class frmFlash;
class frmPreview;

// The main window's tool windows: at most one Flash dialog and one emoticon picker, each
// replaced by a fresh instance whenever it is asked for again.
class ToolWindows
{
public:
    enum class Picker { Orkut, Yahoo, Other };

    ToolWindows(QWidget *owner, Scrap &scrap);
    ~ToolWindows();

    // Closes any open Flash dialog, then opens a fresh one placed from the owner.
    void openFlash();
    // Closes every open picker, then opens the requested one against the owner's right edge.
    void openPicker(Picker picker);
    // Opens the Preview beside the owner, or brings the open one to the front.
    void openPreview();
    // Closes every open tool window, each with its own fade-out.
    void closeAll();
    // Destroys at once, without a fade, every tool window of the owner: open ones, and those
    // still fading out or waiting to be destroyed.
    void destroyAll();

    // The current instances, or nullptr.
    QWidget *flash() const;
    QWidget *picker() const;
    QWidget *preview() const;

private:
    QWidget *m_owner;
    Scrap &m_scrap;
    QPointer<frmFlash> m_flash;
    // By picker: frmOrkut, frmYahoo, frmOther.
    std::array<QPointer<EmoticonPicker>, 3> m_pickers;
    QPointer<frmPreview> m_preview;

    // Closing a window runs its fade-out, which lets the user press buttons again meanwhile.
    bool m_openingFlash = false;
    bool m_openingPicker = false;
    Picker m_requestedPicker = Picker::Orkut;
    unsigned m_closeAllCount = 0;
};
