#pragma once

// The one place where text crosses between the program's UTF-16 strings and the system's
// "ANSI" byte strings. On this platform the system code page is UTF-8, so nothing is lost.

#include <QByteArray>
#include <QString>

namespace platform {

QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);

// Bytes that are not valid UTF-8 come from the single-byte Windows code page (1252); scraps
// written by older systems are read that way rather than with replacement characters. Bytes that
// begin with a UTF-16 byte-order mark (FF FE or FE FF), as Windows editors save "Unicode" text,
// are UTF-16 of that order without the mark; a lone surrogate, or a last byte left over, reads
// as U+FFFD.
QString fromAnsiOrLegacy(const QByteArray &bytes);

} // namespace platform
