#include "ScrapFile.h"

#include "ScrapEncoder.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <system_error>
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

// Hands items to a thread of its own, which handles them in order while the caller makes the
// next ones. At most kDepth items wait, so memory stays small whatever the size; an item, once
// handled, comes back to the caller for reuse. Starting the thread may throw std::system_error.
template <typename T> class Pipe
{
public:
    explicit Pipe(std::function<bool(T &)> handle)
        : m_handle(std::move(handle)), m_thread([this] { run(); })
    {
    }
    ~Pipe()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    // Hands the item over, leaving in its place a handled one to reuse, if there is one; false
    // once an item could not be handled.
    bool put(T &item)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.size() < kDepth || m_failed; });
        if (m_failed)
            return false;
        m_waiting.push_back(std::exchange(item, T()));
        if (!m_handled.empty()) {
            item = std::move(m_handled.back());
            m_handled.pop_back();
        }
        m_changed.notify_all();
        return true;
    }

    // Waits until every item is handled; false if one could not be.
    bool finish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return (m_waiting.empty() && !m_busy) || m_failed; });
        return !m_failed;
    }

private:
    static constexpr size_t kDepth = 4;

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
            if (m_waiting.empty())
                return;
            T item = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;
            lock.unlock();
            const bool ok = m_handle(item);
            lock.lock();
            m_busy = false;
            if (!ok)
                m_failed = true;
            else if (m_handled.size() < kDepth)
                m_handled.push_back(std::move(item));
            m_changed.notify_all();
            if (m_failed)
                return;
        }
    }

    std::function<bool(T &)> m_handle;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_waiting;
    std::vector<T> m_handled;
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

    // Reading the text, converting it and writing it each take about as long for a large scrap,
    // so once the first chunk is full they go on side by side: this thread reads the slices,
    // one converts them into chunks, another writes the chunks and asks the system to start
    // putting each on the disk at once, so that the sync before the rename has little left to
    // wait for. Nothing holds a whole copy of the scrap. A scrap of one chunk is written here.
    ScrapEncoder encoder(text.paragraphSeparatorIsLineBreak()
                             ? ScrapEncoder::Breaks::ParagraphSeparatorIsCrLf
                             : ScrapEncoder::Breaks::AsText);
    QByteArray chunk;
    std::optional<Pipe<QByteArray>> writing;
    std::optional<Pipe<QString>> converting;
    bool alone = false; // no thread to be had: slower, but the scrap is saved
    const auto writeFull = [&](QByteArray &bytes) {
        if (!writing && !alone) {
            try {
                qint64 offset = 0;
                writing.emplace([&file, offset](QByteArray &full) mutable {
                    const bool ok = writeAll(file, full);
                    if (ok)
                        ::sync_file_range(file.handle(), offset, full.size(),
                                          SYNC_FILE_RANGE_WRITE);
                    offset += full.size();
                    full.resize(0);
                    return ok;
                });
                converting.emplace([&](QString &slice) {
                    encoder.append(slice, chunk);
                    slice = QString();
                    return chunk.size() < kChunkSize || writing->put(chunk);
                });
            } catch (const std::system_error &) {
                converting.reset();
                writing.reset();
                alone = true;
            }
        }
        if (writing)
            return writing->put(bytes);
        const bool ok = writeAll(file, bytes);
        bytes.resize(0);
        return ok;
    };
    bool written = true;
    for (QString slice = text.next(); written && !slice.isEmpty(); slice = text.next()) {
        if (converting) {
            written = converting->put(slice);
        } else {
            encoder.append(slice, chunk);
            if (chunk.size() >= kChunkSize)
                written = writeFull(chunk);
        }
    }
    // Everything converted, the converter stops before its last chunk is taken over here.
    if (converting)
        written = converting->finish() && written;
    converting.reset();
    encoder.finish(chunk);
    if (written)
        written = writing ? writing->put(chunk) && writing->finish() : writeAll(file, chunk);
    writing.reset();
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
