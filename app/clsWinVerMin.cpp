/*
 * Answers each version predicate with a fresh GetVersionExA query, nothing cached. queryVersion
 * fills a record and returns its platform id, major and minor numbers, and versionIs hands that to
 * one lambda per predicate.
 */
#include "clsWinVerMin.h"

#include "platform/System.h"

#include <optional>

using namespace platform;

namespace {

struct Version
{
    LONG platformId;
    LONG major;
    LONG minor;
};

// A fresh record and query each time; the numbers compare as signed 32-bit values.
std::optional<Version> queryVersion()
{
    OSVERSIONINFOA info;
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    // Only a return of exactly 1 counts as success; any other value gives no version.
    if (GetVersionExA(&info) != 1)
        return std::nullopt;
    return Version{static_cast<LONG>(info.dwPlatformId), static_cast<LONG>(info.dwMajorVersion),
                   static_cast<LONG>(info.dwMinorVersion)};
}

// The test never runs on a failed query, which short-circuits to false.
template <typename Test> bool versionIs(Test test)
{
    const std::optional<Version> v = queryVersion();
    return v && test(*v);
}

// Platform ids as signed values, so they compare directly with Version::platformId.
constexpr LONG kWindows = VER_PLATFORM_WIN32_WINDOWS;
constexpr LONG kNT = VER_PLATFORM_WIN32_NT;

} // namespace

bool clsWinVerMin::IsWin95() const
{
    return versionIs(
        [](Version v) { return v.platformId == kWindows && v.major == 4 && v.minor == 0; });
}

bool clsWinVerMin::IsWinNT4() const
{
    return versionIs([](Version v) { return v.platformId == kNT && v.major == 4; });
}

bool clsWinVerMin::IsWinNTPlus() const
{
    // Any NT of major 4 or above counts here, so NT 4 and 6.1 both answer true, while IsWinNT4
    // wants major exactly 4.
    return versionIs([](Version v) { return v.platformId == kNT && v.major >= 4; });
}

bool clsWinVerMin::IsWin2000() const
{
    return versionIs([](Version v) { return v.platformId == kNT && v.major == 5 && v.minor == 0; });
}

bool clsWinVerMin::IsWin2000Plus() const
{
    return versionIs([](Version v) { return v.platformId == kNT && v.major >= 5 && v.minor >= 0; });
}

bool clsWinVerMin::IsWinXP() const
{
    return versionIs([](Version v) { return v.platformId == kNT && v.major == 5 && v.minor == 1; });
}

bool clsWinVerMin::IsWinVista() const
{
    // Every minor counts, so 6.0 and 6.2 both answer true.
    return versionIs([](Version v) { return v.platformId == kNT && v.major == 6; });
}

bool clsWinVerMin::IsWinVistaPlus() const
{
    return versionIs([](Version v) { return v.platformId == kNT && v.major >= 6 && v.minor >= 0; });
}
