#include "RichMedia.h"

#include "Scrap.h"
#include "platform/Prompts.h"
#include "resources/StringTable.h"
#include "resources/VersionRecord.h"

namespace {

QString promptFor(int button)
{
    switch (button) {
    case richmedia::Picture:
        return QStringLiteral("URL of Picture:");
    case richmedia::Video:
        return QStringLiteral("URL of Video (YouTube or Google):");
    case richmedia::Mp3:
        return QStringLiteral("URL of MP3:");
    default:
        return QString();
    }
}

// Picture, Video and MP3: nothing at all happens unless the user gives an address, which goes in
// exactly as typed.
void insertAddress(Scrap &scrap, QWidget *owner, int button)
{
    const QString answer =
        platform::inputBox(owner, promptFor(button), versionrecord::productName());
    if (answer.isEmpty())
        return; // Cancel, or OK with nothing typed
    scrap.takeSnapshot();
    if (button == richmedia::Mp3) {
        QString player = strings::load(strings::IdMp3Embed);
        strings::fill(player, u"%mp3%", answer);
        scrap.replaceSelection(player);
    } else {
        scrap.replaceSelection(answer);
    }
    scrap.returnFocus();
}

} // namespace

void richmedia::insert(Scrap &scrap, QWidget *owner, int button)
{
    switch (button) {
    case Picture:
    case Video:
    case Mp3:
        insertAddress(scrap, owner, button);
        break;
    case FlashClock:
        scrap.takeSnapshot();
        scrap.replaceSelection(strings::load(strings::IdClockEmbed));
        scrap.returnFocus();
        break;
    default:
        break; // Flash has its own dialog, which the main window opens
    }
}
