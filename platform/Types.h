#pragma once

// The integer vocabulary of the calls this program makes. Sizes are what the callers rely on:
// handles and longs are signed 32-bit, words and flags unsigned 32-bit.

#include <cstdint>

namespace platform {

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using HWND = std::int32_t;
using HDC = std::int32_t;
using COLORREF = std::uint32_t; // 0x00BBGGRR

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

} // namespace platform
