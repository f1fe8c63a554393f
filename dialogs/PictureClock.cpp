#include "PictureClock.h"

#include "PictureControl.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <limits>
#include <memory>

namespace {

// A reader told the picture's format, so it does not load every image plugin to find out.
std::unique_ptr<QImageReader> readerFor(const QString &path)
{
    auto reader = std::make_unique<QImageReader>(path, QFileInfo(path).suffix().toLatin1());
    reader->setAutoDetectImageFormat(false);
    return reader;
}

} // namespace

PictureFrames &PictureFrames::of(const QString &path)
{
    static QHash<QString, std::shared_ptr<PictureFrames>> cache;
    std::shared_ptr<PictureFrames> &frames = cache[path];
    if (!frames)
        frames.reset(new PictureFrames(path));
    return *frames;
}

PictureFrames::PictureFrames(const QString &path) : m_path(path), m_reader(readerFor(path))
{
    m_count = m_reader->supportsAnimation() ? std::max(m_reader->imageCount(), 1) : 1;
    m_loopCount = m_reader->loopCount();
}

PictureFrames::~PictureFrames() = default;

void PictureFrames::decodeUpTo(int i)
{
    if (int(m_frames.size()) > i)
        return;
    // Frames build on the ones before them, so one reader reads them all in order, and goes
    // once it has read the last.
    if (!m_reader)
        m_reader = readerFor(m_path);
    while (int(m_frames.size()) <= i) {
        QImage image = m_reader->read();
        if (image.isNull() && !m_frames.empty())
            image = m_frames.back(); // a damaged frame keeps the one before it
        m_frames.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        m_delays.push_back(m_reader->nextImageDelay());
    }
    if (int(m_frames.size()) == m_count)
        m_reader.reset();
}

const QImage &PictureFrames::frame(int i)
{
    decodeUpTo(i);
    return m_frames[size_t(i)];
}

int PictureFrames::delay(int i)
{
    decodeUpTo(i);
    return m_delays[size_t(i)];
}

PictureClock::PictureClock(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PictureClock::tick);
    m_started.start();
}

void PictureClock::add(PictureControl *control, PictureFrames &frames)
{
    control->showFrame(QPixmap::fromImage(frames.frame(0)));
    if (!frames.isAnimated())
        return;
    // Counted from the clock's start, not from when each picture was added, so that pictures
    // whose frames fall due together change in one tick and one repaint.
    m_entries.push_back({control, &frames, 0, 0, frames.delay(0), {control->currentPicture()}});
    schedule();
}

void PictureClock::tick()
{
    const qint64 now = m_started.elapsed();
    for (Entry &e : m_entries) {
        if (!e.control || e.due > now)
            continue;
        // Late ticks show the frame that is due now, not every frame missed on the way.
        while (e.due <= now) {
            if (e.frame + 1 < e.frames->count()) {
                ++e.frame;
            } else if (e.frames->loopCount() < 0 || e.loop < e.frames->loopCount()) {
                e.frame = 0;
                ++e.loop;
            } else {
                e.due = std::numeric_limits<qint64>::max(); // played out: the last frame stays
                break;
            }
            // Counted from when the frame was due, not from when the tick came, so that late
            // ticks never add up, and frames whose delays add up alike change together.
            e.due += std::max(e.frames->delay(e.frame), 1);
        }
        if (e.pixmaps.size() <= size_t(e.frame))
            e.pixmaps.resize(size_t(e.frames->count()));
        QPixmap &pixmap = e.pixmaps[size_t(e.frame)];
        if (pixmap.isNull())
            pixmap = QPixmap::fromImage(e.frames->frame(e.frame));
        e.control->showFrame(pixmap);
    }
    schedule();
}

void PictureClock::schedule()
{
    qint64 next = std::numeric_limits<qint64>::max();
    for (const Entry &e : m_entries) {
        if (e.control)
            next = std::min(next, e.due);
    }
    if (next == std::numeric_limits<qint64>::max()) {
        m_timer.stop();
        return;
    }
    m_timer.start(int(std::max<qint64>(next - m_started.elapsed(), 0)));
}
