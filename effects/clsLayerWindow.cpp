/*
 * Sets a window's layered opacity from a percentage, converted to a byte before any style changes.
 */
#include "clsLayerWindow.h"

#include "platform/Errors.h"
#include "platform/Window.h"

#include <cmath>

using namespace platform;

BYTE clsLayerWindow::opacityByte(BYTE btPercentTrans)
{
    // The factor is a double, so 3 -> 7.65 -> 8 and 100 -> 254.99999999999997 -> 255.
    const double scaled = std::nearbyint(btPercentTrans * 2.55);
    // Only percentages above 100 get here, e.g. 101 -> 257.55 -> 258.
    if (scaled > 255.0)
        throwOverflow();
    return static_cast<BYTE>(scaled);
}

void clsLayerWindow::ApplyTransparency(HWND hwnd, BYTE btPercentTrans, bool bEventPassThrough)
{
    const BYTE alpha = opacityByte(btPercentTrans);
    // The alpha applies only to a layered window; the existing extended bits are kept.
    LONG style = GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED;
    if (bEventPassThrough)
        style |= WS_EX_TRANSPARENT;
    SetWindowLongA(hwnd, GWL_EXSTYLE, style);
    SetLayeredWindowAttributes(hwnd, 0, alpha, LWA_ALPHA);
}
