/*
 * Provides the HTML templates that commands fill: load returns the text for an id, and fill
 * replaces one placeholder in it. Fixed templates are literals with %name% placeholders, while the
 * MP3 and clock embeds are assembled from the address functions on each call. A caller loads a
 * template, then calls fill once for each placeholder the id lists.
 */
#include "StringTable.h"

#include "Addresses.h"

namespace strings {

namespace {

QString mp3Embed()
{
    // %mp3% stays inside the flashvars value, so fill can set the file later; all other player
    // settings are fixed here.
    return QLatin1String("<embed type=\"application/x-shockwave-flash\" src=\"http://") +
           addresses::mp3PlayerHost() + QLatin1String("/albums/f165/") +
           addresses::mp3PlayerAccount() +
           QLatin1String("/mediaplayer.swf\" quality=\"autohigh\" flashvars=\"&amp;file=%mp3%"
                         "&amp;height=20&amp;width=200&amp;showeq=true&amp;autostart=true"
                         "&amp;repeat=false&amp;shuffle=false&amp;volume=100\" "
                         "allownetworking=\"internal\" allowscriptaccess=\"never\" "
                         "height=\"20\" width=\"200\">");
}

QString clockEmbed()
{
    // clocks is used twice, as the movie's folder and as the u value in FlashVars, so both always
    // name the same folder.
    const QString clocks = QLatin1String("http://") + addresses::clockGeneratorHost() +
                           QLatin1String("/generators/customclocks/");
    return QLatin1String("<embed src=\"") + clocks + QLatin1String("clock.swf\" FlashVars=\"") +
           QLatin1String("s=146&h=1&u=") + clocks + QLatin1String("&i=1&b=0x3399ff") +
           QLatin1String("\" quality=\"high\" wmode=\"transparent\" width=\"200\" "
                         "height=\"200\" name=\"Custom Clock\" align=\"middle\" "
                         "allowScriptAccess=\"samedomain\" type=\"application/x-shockwave-flash\" "
                         "pluginspage=\"http://") +
           addresses::flashPlayerHost() + QLatin1String("/go/getflashplayer\" /></embed>");
}

} // namespace

QString load(int id)
{
    switch (id) {
    case IdFlashEmbed:
        return QStringLiteral("<embed type=\"application/x-shockwave-flash\" src=\"%swf%\" "
                              "quality=\"autohigh\" loop=\"false\" allowscriptaccess=\"never\" "
                              "height=\"%height%\" width=\"%width%\">");
    case IdMp3Embed:
        return mp3Embed();
    case IdParagraphOpen:
        return QStringLiteral("<p align=\"%align%\"><font face=\"%font%\" size=\"%size%\"> ");
    case IdParagraphClose:
        return QStringLiteral("</font></p>");
    case IdClockEmbed:
        return clockEmbed();
    // Any id outside 101 to 105, including 0 or a negative one, gives an empty QString.
    default:
        return QString();
    }
}

void fill(QString &text, QStringView placeholder, const QString &value)
{
    text.replace(placeholder.toString(), value, Qt::CaseSensitive);
}

} // namespace strings
