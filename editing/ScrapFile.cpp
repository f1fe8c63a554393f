#include "ScrapFile.h"

#include "ScrapEncoder.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

// Bytes converted for the file at most this many at a time.
constexpr qsizetype kChunkSize = qsizetype(256) * 1024;

// Writes the chunks it is given on a thread of its own, in order, while the caller converts the
// next ones, and asks the system to start putting each on the disk at once, so that the sync
// before the file is renamed has little left to wait for. The caller's chunk comes back empty
// with memory to reuse; at most two chunks wait, so memory stays small whatever the size.
class ChunkWriter
{
public:
    explicit ChunkWriter(QFileDevice &file) : m_file(file), m_thread([this] { run(); }) {}
    ~ChunkWriter()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    ChunkWriter(const ChunkWriter &) = delete;
    ChunkWriter &operator=(const ChunkWriter &) = delete;

    // Hands the chunk over; false once a write has failed.
    bool write(QByteArray &chunk)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.size() < kMaxWaiting || m_failed; });
        if (m_failed)
            return false;
        m_waiting.push_back(std::exchange(chunk, QByteArray()));
        if (!m_spare.empty()) {
            chunk = std::move(m_spare.back());
            m_spare.pop_back();
        }
        m_changed.notify_all();
        return true;
    }

    // Waits until every chunk is written; false if one was not.
    bool finish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return (m_waiting.empty() && !m_busy) || m_failed; });
        return !m_failed;
    }

private:
    static constexpr size_t kMaxWaiting = 2;

    void run()
    {
        qint64 offset = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
            if (m_waiting.empty())
                return;
            QByteArray chunk = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;
            lock.unlock();
            const bool ok = writeAll(m_file, chunk);
            if (ok) {
                // Only a hint: the sync before the rename reports any failure.
                ::sync_file_range(m_file.handle(), offset, chunk.size(), SYNC_FILE_RANGE_WRITE);
                offset += chunk.size();
            }
            chunk.resize(0);
            lock.lock();
            m_busy = false;
            if (!ok)
                m_failed = true;
            else if (m_spare.size() < kMaxWaiting)
                m_spare.push_back(std::move(chunk));
            m_changed.notify_all();
            if (m_failed)
                return;
        }
    }

    QFileDevice &m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_waiting;
    std::vector<QByteArray> m_spare;
    bool m_busy = false;
    bool m_failed = false;
    bool m_closing = false;
    std::thread m_thread; // last: it starts once everything above is ready
};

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
    // Converted a slice at a time into chunks that a second thread writes while the next ones
    // are converted: a large scrap needs no second copy of itself in memory, and converting it
    // adds little to the time writing takes. A scrap of one chunk is written here.
    ScrapEncoder encoder(text.paragraphSeparatorIsLineBreak()
                             ? ScrapEncoder::Breaks::ParagraphSeparatorIsCrLf
                             : ScrapEncoder::Breaks::AsText);
    std::optional<ChunkWriter> writer;
    QByteArray chunk;
    bool written = true;
    for (QStringView slice = text.next(); written && !slice.isEmpty(); slice = text.next()) {
        encoder.append(slice, chunk);
        if (chunk.size() >= kChunkSize) {
            if (!writer)
                writer.emplace(file);
            written = writer->write(chunk);
        }
    }
    encoder.finish(chunk);
    if (written)
        written = writer ? writer->write(chunk) && writer->finish() : writeAll(file, chunk);
    writer.reset();
    if (!written) {
        const Failure f = ioFailure(file);
        file.cancelWriting();
        return f;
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
