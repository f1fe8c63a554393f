#pragma once

#include <QString>
#include <QStringList>

// The texts that the formatting commands put around a selection or at the caret.
namespace markup {

struct Wrap
{
    QString marker;  // inserted when nothing is selected
    QString opening; // before a selection
    QString closing; // after it
};

enum class Format { Bold, Italic, Underline };

// "[B]", "[I]" or "[U]".
Wrap formatTag(Format format);
// [colour] ... [/colour], with the colour written as it stands.
Wrap colourTag(const QString &colour);
// The paragraph template filled with alignment, face and the 1-based size position; without a
// selection the filled opening alone is inserted.
Wrap paragraph(const QString &align, const QString &font, int sizePosition);

// The line Copy puts under the scrap: a link to the community page.
QString signatureLine();

// The list entries, in their order.
QStringList colourNames();
QStringList fontNames();
QStringList fontSizes();
QStringList alignments();
inline constexpr int kStartColour = 0;
inline constexpr int kStartFont = 0;
inline constexpr int kStartFontSize = 1;
inline constexpr int kStartAlignment = 0;

} // namespace markup
