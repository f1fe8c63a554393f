// Reading a scrap file's bytes: platform::fromAnsiOrLegacy on any bytes.
//
// Bytes that begin with a UTF-16 byte-order mark are UTF-16 of that order without it, with
// U+FFFD for every lone surrogate and for an odd last byte. Otherwise valid UTF-8 is decoded as
// UTF-8 (a UTF-8 byte-order mark included) and encodes back to the same bytes, and anything else
// is read as Windows-1252, one character per byte. U+FFFD appears only when the input is valid
// UTF-8 that spells it.

#include "FuzzInput.h"
#include "platform/CodePage.h"

#include <optional>

namespace {

// A strict UTF-8 decoder of our own: no overlong forms, no surrogates, nothing past U+10FFFF,
// no truncated sequence. Noncharacters are valid scalar values and decode like any other.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QString text;
    const auto unit = [&bytes](qsizetype i) {
        return std::uint8_t(bytes[i]);
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const std::uint8_t lead = unit(i);
        char32_t cp = 0;
        int length = 0;
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07;
            length = 4;
        } else {
            return std::nullopt;
        }
        if (i + length > bytes.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            if ((unit(i + k) & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (unit(i + k) & 0x3F);
        }
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return std::nullopt;
        if (cp > 0xFFFF) {
            text += QChar(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            text += QChar(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            text += QChar(char16_t(cp));
        }
        i += length;
    }
    return text;
}

// UTF-16 after its two-byte mark, decoded a code point at a time: a high surrogate waits for
// the next unit, and whatever does not complete a pair becomes U+FFFD.
QString decodeUtf16(const QByteArray &bytes, bool bigEndian)
{
    QString text;
    const auto append = [&text](char32_t cp) {
        if (cp > 0xFFFF) {
            text += QChar(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            text += QChar(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            text += QChar(char16_t(cp));
        }
    };
    std::optional<char32_t> high;
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        const std::uint8_t first = std::uint8_t(bytes[i]);
        const std::uint8_t second = std::uint8_t(bytes[i + 1]);
        const char32_t unit =
            bigEndian ? (char32_t(first) << 8) + second : (char32_t(second) << 8) + first;
        const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
        const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && isLow) {
            append(0x10000 + ((*high - 0xD800) << 10) + (unit - 0xDC00));
            high.reset();
            continue;
        }
        if (high)
            append(0xFFFD);
        high.reset();
        if (isHigh)
            high = unit;
        else
            append(isLow ? 0xFFFD : unit);
    }
    if (high)
        append(0xFFFD);
    if (bytes.size() % 2 != 0)
        append(0xFFFD);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = platform::fromAnsiOrLegacy(bytes);

    const bool littleEndianMark =
        bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xFE;
    const bool bigEndianMark =
        bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFE && std::uint8_t(bytes[1]) == 0xFF;
    if (littleEndianMark || bigEndianMark) {
        FUZZ_CHECK(text == decodeUtf16(bytes, bigEndianMark));
        FUZZ_CHECK(text.isValidUtf16());
        FUZZ_CHECK(text.size() == (bytes.size() - 1) / 2);
        return 0;
    }

    if (const std::optional<QString> utf8 = decodeUtf8(bytes)) {
        FUZZ_CHECK(text == *utf8);
        FUZZ_CHECK(platform::toAnsi(text) == bytes);
        FUZZ_CHECK(platform::fromAnsi(bytes) == text);
        if (text.contains(QChar(0xFFFD)))
            FUZZ_CHECK(bytes.contains("\xEF\xBF\xBD"));
        return 0;
    }

    // Windows-1252: one character per byte, ASCII and 0xA0-0xFF as themselves, 0x80-0x9F as the
    // code page's letters and signs or, for its five unassigned bytes, the C1 control of the
    // same value.
    FUZZ_CHECK(text.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = std::uint8_t(bytes[i]);
        const char16_t c = text[i].unicode();
        FUZZ_CHECK(c != 0xFFFD);
        if (b < 0x80 || b >= 0xA0) {
            FUZZ_CHECK(c == b);
        } else if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            FUZZ_CHECK(c == b);
        } else {
            FUZZ_CHECK(c >= 0x0152 && c <= 0x2122);
        }
    }
    return 0;
}
