#pragma once

// Start-up and shell services: common-controls initialisation, the version query, and opening a
// document or web address with the desktop's handler.

#include "Types.h"

#include <QByteArray>
#include <functional>
#include <optional>

namespace platform {

inline constexpr DWORD ICC_USEREX_CLASSES = 0x200;

struct INITCOMMONCONTROLSEX
{
    DWORD dwSize = 0;
    DWORD dwICC = 0;
};
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8);

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init);
// The classes that calls with a valid record have asked for so far, as the system keeps them.
DWORD initialisedControlClasses();

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA
{
    DWORD dwOSVersionInfoSize = 0;
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

// This platform has no such version to report: the query fails unless a test has scripted the
// record it returns (the size field must still be right for it to succeed).
BOOL GetVersionExA(OSVERSIONINFOA *info);
void scriptVersion(std::optional<OSVERSIONINFOA> record);

inline constexpr int SW_SHOWNORMAL = 1;

// Results above 32 mean success, as callers expect; 32 or less is a failure code.
using HINSTANCE = std::int32_t;
inline constexpr HINSTANCE SE_ERR_NOASSOC = 31;
inline constexpr HINSTANCE ERROR_FILE_NOT_FOUND = 2;

HINSTANCE ShellExecuteA(HWND hwnd, const QByteArray &verb, const QByteArray &file,
                        const QByteArray &parameters, const QByteArray &directory, int showCmd);

} // namespace platform
