/*
 * Builds the version strings: the comments from the community address, and the title from the
 * product name, a blank and major.minor.revision.
 */
#include "VersionRecord.h"

#include "Addresses.h"

namespace versionrecord {

QString comments()
{
    return addresses::communityPage();
}

QString productName()
{
    return QString::fromLatin1(kProductName);
}

QString applicationTitle()
{
    return QStringLiteral("%1 %2.%3.%4").arg(productName()).arg(kMajor).arg(kMinor).arg(kRevision);
}

} // namespace versionrecord
