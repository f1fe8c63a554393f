#pragma once

#include "platform/Types.h"

// Makes a window translucent. Holds no state; one object may serve a whole fade.
class clsLayerWindow
{
public:
    // btPercentTrans is the opacity in per cent, 0 (invisible) to 100 (opaque). Above 100 the
    // opacity no longer fits a byte and the call fails with the overflow error before the
    // window is touched. Style bits are only ever added.
    void ApplyTransparency(platform::HWND hwnd, platform::BYTE btPercentTrans,
                           bool bEventPassThrough);

    // The opacity byte for a percentage, rounded to the nearest integer with ties to even.
    static platform::BYTE opacityByte(platform::BYTE btPercentTrans);
};
