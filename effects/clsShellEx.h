#pragma once

#include "platform/Types.h"

#include <QString>

// Opens a document or web address with the desktop's handler.
class clsShellEx
{
public:
    // Returns the shell's result unchanged: above 32 on success.
    platform::LONG ShellExe(QString strUrl, platform::HWND hwnd, QString strCmdArgue,
                            QString strDirectory, platform::LONG lngShowCmd);
};
