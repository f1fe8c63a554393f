#pragma once

// Window handles and the per-window words the program reads and writes: the extended style,
// the layered opacity, and the style word of the window's class.

#include "Types.h"

#include <QString>
#include <functional>

class QWidget;

namespace platform {

inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GCL_STYLE = -26;
inline constexpr LONG WS_EX_TRANSPARENT = 0x20;
inline constexpr LONG WS_EX_LAYERED = 0x80000;
inline constexpr DWORD CS_DROPSHADOW = 0x20000;
inline constexpr DWORD LWA_COLORKEY = 1;
inline constexpr DWORD LWA_ALPHA = 2;

// Every top-level window of the program belongs to this class unless it names another one
// (setWindowClass), so a class style given to one window reaches all of them.
inline constexpr const char *kDefaultWindowClass = "QuilloryForm";

// The handle of a top-level widget, made on first use and stable for the widget's life.
HWND handleOf(QWidget *window);
// The widget behind a handle, or nullptr for 0, an unknown handle or a destroyed window.
QWidget *windowOf(HWND hwnd);
void setWindowClass(QWidget *window, const QString &className);

LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
DWORD GetClassLongA(HWND hwnd, int index);
DWORD SetClassLongA(HWND hwnd, int index, LONG value);

// What a window holds, for tests and for anyone who must look without changing it.
struct LayeredState
{
    LONG exStyle = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    bool alphaSet = false;
};
LayeredState layeredStateOf(HWND hwnd);

// Sees every opacity byte a window is given, in order. Returns the observer it replaced.
using OpacityObserver = std::function<void(HWND, BYTE)>;
OpacityObserver setOpacityObserver(OpacityObserver observer);

} // namespace platform
