/*
 * Returns, as fresh QStrings, the fixed hosts, account and base addresses that the program writes
 * into scraps. otherPicture joins the picture host with a folder and a file taken from a fixed
 * table.
 */
#include "Addresses.h"

#include <array>

namespace addresses {

QString communityPage()
{
    return QStringLiteral("http://www.orkut.com/Community.aspx?cmm=27460513");
}

QString mp3PlayerHost()
{
    return QStringLiteral("i165.photobucket.com");
}

QString mp3PlayerAccount()
{
    return QStringLiteral("quillory");
}

QString clockGeneratorHost()
{
    return QStringLiteral("www.clocklink.com");
}

QString flashPlayerHost()
{
    return QStringLiteral("www.macromedia.com");
}

QString yahooEmoticonBase()
{
    return QStringLiteral("http://l.yimg.com/us.yimg.com/i/mesg/emoticons7/");
}

QString otherPicturesHost()
{
    return QStringLiteral("img241.imageshack.us");
}

QString otherPicture(int index)
{
    struct Picture
    {
        const char *folder;
        const char *file;
    };
    static constexpr std::array<Picture, 8> kPictures = {{
        {"/img241/6504/", "tupzh0.gif"},
        {"/img241/3725/", "tdownwv0.gif"},
        {"/img241/8177/", "heartym7.gif"},
        {"/img241/1062/", "quote3ci6.jpg"},
        {"/img241/4419/", "quote4rg9.jpg"},
        {"/img241/9351/", "starxy7.gif"},
        {"/img241/2288/", "mail3zn8.gif"},
        {"/img241/7736/", "angelua5.gif"},
    }};
    // An index outside 0 to 7 gives an empty string. The table follows the order of kOther in the
    // palettes, so a palette index selects its own picture.
    if (index < 0 || index >= int(kPictures.size()))
        return QString();
    const Picture &p = kPictures[size_t(index)];
    // The parts are joined with nothing between them, because each folder already begins and ends
    // with a slash.
    return QLatin1String("http://") + otherPicturesHost() + QLatin1String(p.folder) +
           QLatin1String(p.file);
}

} // namespace addresses
