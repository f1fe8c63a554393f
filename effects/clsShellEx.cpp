/*
 * Passes a target, arguments and working directory to the shell's open verb, each converted to the
 * system code page first.
 */
#include "clsShellEx.h"

#include "platform/CodePage.h"
#include "platform/System.h"

using namespace platform;

LONG clsShellEx::ShellExe(QString strUrl, HWND hwnd, QString strCmdArgue, QString strDirectory,
                          LONG lngShowCmd)
{
    return ShellExecuteA(hwnd, QByteArrayLiteral("open"), toAnsi(strUrl), toAnsi(strCmdArgue),
                         toAnsi(strDirectory), lngShowCmd);
}
