#pragma once

// Shared by the common dialog entry points; not for callers.

#include "CommDlg.h"

#include <QColor>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace platform::commdlg {

// Clears the extended error for a new call and gives the installed hooks, if any.
CommDlgHooks *beginCall();
void setExtendedError(DWORD error);

// Answers a call through its hook: the hook's result, or 0 after reporting an unexpected call.
template <typename Record>
BOOL scripted(CommDlgHooks &hooks, std::function<BOOL(Record &)> &hook, Record &record,
              const char *entryPoint)
{
    if (hook)
        return hook(record);
    if (hooks.unexpected)
        hooks.unexpected(entryPoint);
    else
        qCritical("%s was called with no scripted answer", entryPoint);
    return FALSE;
}

// Modal to the owner's window when there is one, to the whole program otherwise.
void makeModal(QDialog &dialog, HWND owner);
QWidget *ownerWidget(HWND owner);

QColor fromColorRef(COLORREF color);
COLORREF toColorRef(const QColor &color);

// At most size - 1 bytes of the text, not cutting a character in two, NUL-ended.
void copyAnsiName(const QByteArray &text, char *out, int size);

// A printer set up like the default one, or PDF output when no printer is installed.
std::unique_ptr<QPrinter> makePrinter();
HDC registerDC(std::unique_ptr<QPrinter> printer);
// A new DEVMODE block describing the printer.
HGLOBAL devModeBlock(const QPrinter &printer);
// Takes copies, collate, orientation and paper from a DEVMODE block the caller handed in.
void applyDevMode(HGLOBAL block, QPrinter &printer);

} // namespace platform::commdlg
