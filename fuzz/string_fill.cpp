// strings::fill on any template, placeholder and value.
//
// Input: a flags byte, the placeholder's and the value's lengths in bytes, then the placeholder,
// the value and the template. Flags: 1 read the texts as UTF-16, 2 the value is the template
// itself (the very string being filled), 4 the placeholder is a view into the template.

#include "FuzzInput.h"
#include "resources/StringTable.h"

namespace {

// Left to right, each occurrence is replaced and the scan goes on after it; what the value
// brings in is never searched. Also counts the replacements.
QString expectedFill(const QString &text, const QString &placeholder, const QString &value,
                     qsizetype &replaced)
{
    QString result;
    replaced = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (QStringView(text).sliced(i).startsWith(placeholder)) {
            result += value;
            i += placeholder.size();
            ++replaced;
        } else {
            result += text[i];
            ++i;
        }
    }
    return result;
}

bool sharesAUnit(const QString &a, const QString &b)
{
    for (const QChar c : a) {
        if (b.contains(c))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzing::Input input(data, size);
    const std::uint8_t flags = input.byte();
    const bool utf16 = flags & 1;
    const bool valueIsTemplate = flags & 2;
    const bool placeholderInTemplate = flags & 4;
    const std::size_t placeholderBytes = input.byte() % 16;
    const std::size_t valueBytes = input.byte() % 64;
    QString placeholder = fuzzing::text(input.bytes(placeholderBytes), utf16);
    const QString value = fuzzing::text(input.bytes(valueBytes), utf16);
    QString text = fuzzing::text(input.rest(), utf16);
    if (placeholderInTemplate)
        placeholder = text.left(placeholder.size());
    // An empty placeholder names nothing; the templates never hold one.
    if (placeholder.isEmpty())
        return 0;

    const QString original = text;
    const QString expectedValue = valueIsTemplate ? original : value;
    qsizetype replaced = 0;
    const QString expected = expectedFill(original, placeholder, expectedValue, replaced);

    if (valueIsTemplate) {
        strings::fill(text, placeholder, text);
    } else if (placeholderInTemplate) {
        // The placeholder read straight out of the string that is being changed.
        strings::fill(text, QStringView(text).left(placeholder.size()), value);
    } else {
        strings::fill(text, placeholder, value);
    }

    FUZZ_CHECK(text == expected);
    FUZZ_CHECK(text.size() ==
               original.size() + replaced * (expectedValue.size() - placeholder.size()));
    FUZZ_CHECK(replaced <= original.size() / placeholder.size());
    if (replaced == 0)
        FUZZ_CHECK(text == original);
    // A value that holds no unit of the placeholder cannot make one, nor can it join two parts of
    // the template into one.
    if (!expectedValue.isEmpty() && !sharesAUnit(expectedValue, placeholder))
        FUZZ_CHECK(!text.contains(placeholder));
    return 0;
}
