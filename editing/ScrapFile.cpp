#include "ScrapFile.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace scrapfile {

namespace {

using namespace platform;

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

// Why reading or writing an open file stopped. Qt reports a full disk as a resource error; a
// full quota is an ordinary write error that only its text, the system's own, tells apart. A
// file that shrank while it was read reports no error at all.
Failure ioFailure(const QFileDevice &file)
{
    const bool full = file.error() == QFileDevice::ResourceError ||
                      (file.error() == QFileDevice::WriteError &&
                       file.errorString() == QString::fromLocal8Bit(std::strerror(EDQUOT)));
    return failure(full ? ErrDiskFull : ErrDeviceIO);
}

// Qt reports a short write as such, without a reason; writing the rest then fails with one.
bool writeAll(QFileDevice &file, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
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
    if (done != length)
        return {QString(), ioFailure(file)};
    return {fromAnsiOrLegacy(bytes), std::nullopt};
}

std::optional<Failure> write(const QString &fileName, TextSlices &text)
{
    if (fileName.isEmpty())
        return failure(ErrPathNotFound);
    // QSaveFile writes through symbolic links to their target and gives the new file the old
    // one's permissions.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return openFailure(QFileInfo(fileName), true);
    // Converted and written a slice at a time: a large scrap needs no second copy of itself in
    // memory, and each slice is still in the cache when it is written.
    for (QStringView slice = text.next(); !slice.isEmpty(); slice = text.next()) {
        const QByteArray bytes = toAnsi(slice);
        if (!writeAll(file, bytes)) {
            const Failure f = ioFailure(file);
            file.cancelWriting();
            return f;
        }
    }
    if (!file.commit())
        return ioFailure(file);
    return std::nullopt;
}

std::optional<Failure> write(const QString &fileName, const QString &text)
{
    StringSlices slices(text);
    return write(fileName, slices);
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
