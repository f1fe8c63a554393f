/*
 * Adds the drop-shadow bit to a window class's style, keeping its other bits.
 */
#include "clsDropShadow.h"

#include "platform/Window.h"

using namespace platform;

void clsDropShadow::ApplyDropShadow(HWND hwnd)
{
    const DWORD style = GetClassLongA(hwnd, GCL_STYLE) | CS_DROPSHADOW;
    SetClassLongA(hwnd, GCL_STYLE, static_cast<LONG>(style));
}
