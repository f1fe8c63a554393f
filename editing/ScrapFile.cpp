#include "ScrapFile.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

namespace scrapfile {

namespace {

using namespace platform;

constexpr qsizetype kWriteSliceLength = 256 * 1024;

Failure failure(int number)
{
    switch (number) {
    case ErrFileNotFound:
        return {number, QStringLiteral("File not found")};
    case ErrPathNotFound:
        return {number, QStringLiteral("Path not found")};
    case ErrPathFileAccess:
        return {number, QStringLiteral("Path/File access error")};
    case ErrPermissionDenied:
        return {number, QStringLiteral("Permission denied")};
    case ErrDiskFull:
        return {number, QStringLiteral("Disk full")};
    default:
        return {ErrDeviceIO, QStringLiteral("Device I/O error")};
    }
}

// Why a name cannot be opened, judged from what stands at it and around it.
Failure openFailure(const QFileInfo &info, bool forWriting)
{
    if (info.isDir())
        return failure(ErrPathFileAccess);
    if (!info.absoluteDir().exists())
        return failure(ErrPathNotFound);
    if (!forWriting && !info.exists())
        return failure(ErrFileNotFound);
    return failure(ErrPermissionDenied);
}

Failure ioFailure(int savedErrno)
{
    return failure(savedErrno == ENOSPC || savedErrno == EDQUOT ? ErrDiskFull : ErrDeviceIO);
}

QString message(const char *opening, const QString &fileName, const Failure &f)
{
    return QLatin1String(opening) + fileName + QLatin1String("'\r\n[") + QString::number(f.number) +
           QLatin1String("] :") + f.description;
}

} // namespace

ReadResult read(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || info.isDir())
        return {QString(), failure(fileName.isEmpty() ? ErrFileNotFound : ErrPathFileAccess)};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {QString(), openFailure(info, false)};
    // The length as it is now; a file that grows meanwhile is read to that length.
    const qint64 length = file.size();
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const qint64 got = file.read(bytes.data() + done, length - done);
        if (got <= 0)
            break;
        done += got;
    }
    if (done != length) {
        const int savedErrno = errno;
        return {QString(), ioFailure(savedErrno)};
    }
    return {fromAnsiOrLegacy(bytes), std::nullopt};
}

std::optional<Failure> write(const QString &fileName, const QString &text)
{
    if (fileName.isEmpty())
        return failure(ErrPathNotFound);
    // Through a link to the file it names, so the link itself stays.
    const QFileInfo named(fileName);
    const QString target = named.isSymLink() ? named.symLinkTarget() : fileName;
    const QFileInfo info(target);
    if (info.isDir() || !info.absoluteDir().exists())
        return openFailure(info, true);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return openFailure(info, true);
    if (info.exists())
        file.setPermissions(info.permissions());
    // Converted and written a slice at a time: a large scrap needs no second copy of itself in
    // memory, and each slice is still in the cache when it is written. A slice never ends
    // between the two halves of a surrogate pair, so the bytes are those of the whole text.
    const QStringView all(text);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = std::min(start + kWriteSliceLength, all.size());
        if (end < all.size() && all[end - 1].isHighSurrogate() && all[end].isLowSurrogate())
            ++end;
        const QByteArray bytes = toAnsi(all.sliced(start, end - start));
        errno = 0;
        if (file.write(bytes) != bytes.size()) {
            const int savedErrno = errno;
            file.cancelWriting();
            return ioFailure(savedErrno);
        }
        start = end;
    }
    errno = 0;
    if (!file.commit())
        return ioFailure(errno);
    return std::nullopt;
}

QString readFailureMessage(const QString &fileName, const Failure &f)
{
    return message("An error occurred trying to read '", fileName, f);
}

QString writeFailureMessage(const QString &fileName, const Failure &f)
{
    return message("An error occurred trying to write '", fileName, f);
}

} // namespace scrapfile
