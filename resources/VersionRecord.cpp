#include "VersionRecord.h"

#include "Addresses.h"

namespace versionrecord {

QString comments()
{
    return addresses::communityPage();
}

QString applicationTitle()
{
    return QStringLiteral("Quillory %1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

} // namespace versionrecord
