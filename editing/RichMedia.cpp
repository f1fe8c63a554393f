#include "RichMedia.h"

#include "Scrap.h"
#include "platform/Prompts.h"
#include "resources/StringTable.h"
#include "resources/VersionRecord.h"

namespace {

// Nothing at all happens unless the user gives an address, which goes in exactly as typed; wrap
// makes the text inserted from it.
template <typename Wrap>
void insertAddress(Scrap &scrap, QWidget *owner, const QString &prompt, Wrap wrap)
{
    const QString answer = platform::inputBox(owner, prompt, versionrecord::productName());
    if (answer.isEmpty())
        return; // Cancel, or OK with nothing typed
    scrap.takeSnapshot();
    scrap.replaceSelection(wrap(answer));
    scrap.returnFocus();
}

QString asTyped(const QString &answer)
{
    return answer;
}

} // namespace

void richmedia::insertPicture(Scrap &scrap, QWidget *owner)
{
    insertAddress(scrap, owner, QStringLiteral("URL of Picture:"), asTyped);
}

void richmedia::insertVideo(Scrap &scrap, QWidget *owner)
{
    insertAddress(scrap, owner, QStringLiteral("URL of Video (YouTube or Google):"), asTyped);
}

void richmedia::insertMp3(Scrap &scrap, QWidget *owner)
{
    insertAddress(scrap, owner, QStringLiteral("URL of MP3:"), [](const QString &answer) {
        QString player = strings::load(strings::IdMp3Embed);
        strings::fill(player, u"%mp3%", answer);
        return player;
    });
}

void richmedia::insertFlashClock(Scrap &scrap)
{
    scrap.takeSnapshot();
    scrap.replaceSelection(strings::load(strings::IdClockEmbed));
    scrap.returnFocus();
}
