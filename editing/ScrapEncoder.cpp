#include "ScrapEncoder.h"

#include <QChar>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

char *putPair(char *out, char16_t high, char16_t low)
{
    const char32_t cp = QChar::surrogateToUcs4(high, low);
    *out++ = char(0xF0 | (cp >> 18));
    *out++ = char(0x80 | ((cp >> 12) & 0x3F));
    *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    *out++ = char(0x80 | (cp & 0x3F));
    return out;
}

// Copies the ASCII characters from in onward, up to the first other one or end, as bytes;
// returns where it stopped. Sixteen at a time where the processor allows: all sixteen are
// stored, and out moves past the ASCII ones only (append leaves room for that).
const char16_t *copyAscii(const char16_t *in, const char16_t *end, char *&out)
{
#if defined(__SSE2__)
    const __m128i nonAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 8));
        // One bit for each character, set for an ASCII one.
        const unsigned ascii = unsigned(_mm_movemask_epi8(
            _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(low, nonAscii), zero),
                            _mm_cmpeq_epi16(_mm_and_si128(high, nonAscii), zero))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(low, high));
        if (ascii != 0xFFFF) {
            // Moved apart from the loop's steps, which then do not wait for the test.
            const int count = std::countr_one(ascii);
            out += count;
            return in + count;
        }
        in += 16;
        out += 16;
    }
#endif
    while (in < end && *in < 0x80)
        *out++ = char(*in++);
    return in;
}

} // namespace

void ScrapEncoder::append(QStringView text, QByteArray &out)
{
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    // No character takes more than three bytes for each of its UTF-16 units, and a waiting high
    // surrogate adds at most four.
    const qsizetype start = out.size();
    out.resize(start + 3 * text.size() + 4);
    char *o = out.data() + start;

    if (m_pendingHigh) {
        if (in < end && QChar::isLowSurrogate(*in))
            o = putPair(o, m_pendingHigh, *in++);
        else
            *o++ = '?';
        m_pendingHigh = 0;
    }
    const bool crLf = m_breaks == Breaks::ParagraphSeparatorIsCrLf;
    while (in < end) {
        in = copyAscii(in, end, o);
        if (in == end)
            break;
        const char16_t c = *in++;
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c == 0x2029 && crLf) {
            *o++ = '\r';
            *o++ = '\n';
        } else if (QChar::isHighSurrogate(c)) {
            if (in == end)
                m_pendingHigh = c;
            else if (QChar::isLowSurrogate(*in))
                o = putPair(o, c, *in++);
            else
                *o++ = '?';
        } else if (QChar::isLowSurrogate(c)) {
            *o++ = '?';
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    out.truncate(o - out.constData());
}

void ScrapEncoder::finish(QByteArray &out)
{
    if (m_pendingHigh)
        out.append('?');
    m_pendingHigh = 0;
}
