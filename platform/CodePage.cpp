#include "CodePage.h"

#include <QStringDecoder>
#include <array>

namespace platform {

QByteArray toAnsi(const QString &text)
{
    return text.toUtf8();
}

namespace {

// A byte-order mark is text like any other: it is kept, not skipped.
constexpr auto kDecodeFlags =
    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes there map to the
// C1 controls of the same value, as the system's own conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

// Code units from the byte pairs after the mark, surrogate pairs kept and anything else that
// is not a whole character replaced, so the text never holds a lone surrogate.
QString fromUtf16(const QByteArray &bytes, bool bigEndian)
{
    const auto byte = [&bytes](qsizetype i) {
        return char16_t(static_cast<unsigned char>(bytes[i]));
    };
    const qsizetype units = (bytes.size() - 2) / 2;
    const auto unit = [&](qsizetype i) {
        const qsizetype at = 2 + 2 * i;
        return bigEndian ? char16_t(byte(at) << 8 | byte(at + 1))
                         : char16_t(byte(at + 1) << 8 | byte(at));
    };
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (QChar::isHighSurrogate(u) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1))) {
            *out++ = QChar(u);
            *out++ = QChar(unit(++i));
        } else {
            *out++ = QChar::isSurrogate(u) ? QChar(QChar::ReplacementCharacter) : QChar(u);
        }
    }
    if (bytes.size() % 2 != 0)
        *out++ = QChar(QChar::ReplacementCharacter);
    return text;
}

} // namespace

QString fromAnsi(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    return utf8.decode(bytes);
}

QString fromAnsiOrLegacy(const QByteArray &bytes)
{
    // Neither mark is valid UTF-8, so no UTF-8 file is read this way.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return fromUtf16(bytes, bytes[0] == '\xFE');
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

} // namespace platform
