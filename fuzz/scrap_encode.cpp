// Writing a scrap file's bytes: ScrapEncoder on any UTF-16 text cut into any slices.
//
// Whatever the cuts, the bytes are those of the whole text converted at once by the system's
// conversion (platform::toAnsi: UTF-8, '?' for a lone surrogate), and with the document's line
// breaks asked for, the same with each U+2029 written as CR LF.

#include "FuzzInput.h"
#include "editing/ScrapEncoder.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzing::Input input(data, size);
    const bool crLf = input.byte() & 1;
    // Up to eight cut lengths; a cut of 0 hands over an empty slice, which must change nothing.
    std::uint8_t cuts[8];
    for (std::uint8_t &cut : cuts)
        cut = input.byte() % 40;
    const QString text = fuzzing::text(input.rest(), true);

    ScrapEncoder encoder(crLf ? ScrapEncoder::Breaks::ParagraphSeparatorIsCrLf
                              : ScrapEncoder::Breaks::AsText);
    QByteArray bytes;
    QStringView rest(text);
    for (int i = 0; !rest.isEmpty(); i = (i + 1) % 8) {
        const qsizetype length = std::min<qsizetype>(cuts[i] ? cuts[i] : 1000, rest.size());
        encoder.append(rest.first(length), bytes);
        rest = rest.sliced(length);
    }
    encoder.finish(bytes);

    QString expected = text;
    if (crLf)
        expected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    FUZZ_CHECK(bytes == platform::toAnsi(expected));
    return 0;
}
