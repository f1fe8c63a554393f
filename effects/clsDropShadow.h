#pragma once

#include "platform/Types.h"

// Gives a window's class the drop shadow; every window of that class shows it.
class clsDropShadow
{
public:
    void ApplyDropShadow(platform::HWND hwnd);
};
