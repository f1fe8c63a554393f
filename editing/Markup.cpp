/*
 * Builds the texts that the formatting commands insert: bracket tags for bold, italic, underline
 * and colour, and a paragraph opening and closing filled from the string table. It also supplies
 * the fixed entries of the colour, font, size and alignment lists. Scrap::wrapSelection takes each
 * Wrap and inserts the marker when nothing is selected, or opening, selection and closing around a
 * selection.
 */
#include "Markup.h"

#include "resources/Addresses.h"
#include "resources/StringTable.h"

namespace markup {

namespace {
// [tag] as the marker, "[tag] " before a selection and " [/tag]" after it.
Wrap tagWrap(const QString &tag)
{
    // For "B" this gives "[B]", "[B] " and " [/B]", so a selected "hi" becomes "[B] hi [/B]".
    return {QStringLiteral("[%1]").arg(tag), QStringLiteral("[%1] ").arg(tag),
            QStringLiteral(" [/%1]").arg(tag)};
}
} // namespace

Wrap formatTag(Format format)
{
    switch (format) {
    case Format::Bold:
        return tagWrap(QStringLiteral("B"));
    case Format::Italic:
        return tagWrap(QStringLiteral("I"));
    case Format::Underline:
        return tagWrap(QStringLiteral("U"));
    }
    // Every enumerator returns above; the return after this line only gives the function a result
    // on every path.
    Q_UNREACHABLE();
    return Wrap();
}

Wrap colourTag(const QString &colour)
{
    // For example, "red" yields "[red]", "[red] " and " [/red]".
    return tagWrap(colour);
}

Wrap paragraph(const QString &align, const QString &font, int sizePosition)
{
    using namespace strings;
    QString opening = load(IdParagraphOpen);
    fill(opening, u"%align%", align);
    fill(opening, u"%font%", font);
    fill(opening, u"%size%", QString::number(sizePosition));
    // The filled opening serves as the marker as well, so with no selection the opening alone is
    // inserted and no closing follows.
    return {opening, opening, load(IdParagraphClose)};
}

QString signatureLine()
{
    return QLatin1String("[link=") + addresses::communityPage() +
           QLatin1String("]Scrap Made Using Quillory...[/link]");
}

QStringList colourNames()
{
    // "None" sits at index 0, the entry kStartColour selects.
    return {QStringLiteral("None"),    QStringLiteral("aqua"),   QStringLiteral("blue"),
            QStringLiteral("fuchsia"), QStringLiteral("gold"),   QStringLiteral("gray"),
            QStringLiteral("green"),   QStringLiteral("lime"),   QStringLiteral("maroon"),
            QStringLiteral("navy"),    QStringLiteral("olive"),  QStringLiteral("orange"),
            QStringLiteral("pink"),    QStringLiteral("purple"), QStringLiteral("red"),
            QStringLiteral("silver"),  QStringLiteral("teal"),   QStringLiteral("violet"),
            QStringLiteral("yellow")};
}

QStringList fontNames()
{
    return {QStringLiteral("Arial"),         QStringLiteral("Arial Black"),
            QStringLiteral("Comic Sans MS"), QStringLiteral("Impact"),
            QStringLiteral("Tahoma"),        QStringLiteral("Times New Roman"),
            QStringLiteral("Verdana")};
}

QStringList fontSizes()
{
    // The preview maps HTML size n to entry n - 1, so size 3 shows at 12 points; kStartFontSize 1
    // selects "10".
    return {QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
            QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("36")};
}

QStringList alignments()
{
    return {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
}

} // namespace markup
