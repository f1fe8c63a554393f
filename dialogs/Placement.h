#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a tool window opens beside the main window. Each window has its own rule for where it
// stands; the rule alone can put it partly or wholly off the screen (a main window flush against
// the screen's edge, or low on it), where the user cannot reach it. All rectangles are frames,
// window-manager decorations included, in screen coordinates.
namespace placement {

// Which side of the main window the tool window's own rule puts it on.
enum class Side {
    Right, // against the main window's right edge; mirrors to its left edge
    Left,  // against the main window's left edge; mirrors to its right edge
    Over,  // over the main window (the Flash dialog); it never mirrors
};

// The top-left corner for a tool window whose frame has the size toolFrame and whose own rule
// puts it at wanted. It stays there when it fits on the screen (the available geometry of the
// screen that holds the main window). Otherwise it mirrors to the main window's other edge at the
// same height; when neither side fits, it stays on the screen overlapping the main window as
// little as possible. Vertically it moves up only as much as it must to stay on the screen; a
// window larger than the screen keeps its top-left corner (title bar, close box) on it.
QPoint toolWindowPosition(const QRect &mainFrame, QSize toolFrame, QPoint wanted, Side side,
                          const QRect &screen);

// The same, against the owner's frame and the available geometry of the screen that holds it.
QPoint toolWindowPosition(const QWidget *owner, QSize toolFrame, QPoint wanted, Side side);

} // namespace placement
