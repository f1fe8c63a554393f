#pragma once

#include <QString>

// The program's string table: the HTML templates that commands fill and write into the scrap.
namespace strings {

enum Id {
    IdFlashEmbed = 101,     // a Flash movie: %swf%, %height%, %width%
    IdMp3Embed = 102,       // the MP3 player: %mp3%
    IdParagraphOpen = 103,  // paragraph and font: %align%, %font%, %size%
    IdParagraphClose = 104, // closes 103
    IdClockEmbed = 105,     // the Flash clock, no placeholders
};

// The text of a string resource; the empty string for an id the table does not hold.
QString load(int id);

// Replaces every occurrence of placeholder, case-sensitively and left to right, with value as it
// stands. Text that value brings in is not searched again.
void fill(QString &text, QStringView placeholder, const QString &value);

} // namespace strings
