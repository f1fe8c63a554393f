#include "System.h"

#include "CodePage.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
std::optional<OSVERSIONINFOA> &scriptedVersion()
{
    static std::optional<OSVERSIONINFOA> record;
    return record;
}

DWORD &controlClasses()
{
    static DWORD classes = 0;
    return classes;
}
} // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init)
{
    // Qt's widgets need no registration; the call checks its record as the system does and
    // remembers what was asked for.
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    controlClasses() |= init->dwICC;
    return TRUE;
}

DWORD initialisedControlClasses()
{
    return controlClasses();
}

BOOL GetVersionExA(OSVERSIONINFOA *info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) || !scriptedVersion())
        return FALSE;
    *info = *scriptedVersion();
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    return TRUE;
}

void scriptVersion(std::optional<OSVERSIONINFOA> record)
{
    scriptedVersion() = record;
}

HINSTANCE ShellExecuteA(HWND hwnd, const QByteArray &verb, const QByteArray &file,
                        const QByteArray &parameters, const QByteArray &directory, int showCmd)
{
    Q_UNUSED(hwnd);
    Q_UNUSED(parameters); // documents and addresses take no arguments here
    Q_UNUSED(directory);
    Q_UNUSED(showCmd);
    if (!verb.isEmpty() && verb != "open")
        return SE_ERR_NOASSOC;
    const QUrl url = QUrl::fromUserInput(fromAnsi(file));
    if (!url.isValid())
        return ERROR_FILE_NOT_FOUND;
    return QDesktopServices::openUrl(url) ? 42 : SE_ERR_NOASSOC;
}

} // namespace platform
