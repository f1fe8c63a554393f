#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class QImageReader;
class PictureControl;

// The frames of a built-in picture: each decoded once, the first time it is shown, and kept for
// the rest of the run, so that a picture shown again, or a picker opened again, decodes nothing.
class PictureFrames
{
public:
    // The one set of frames for the picture at path.
    static PictureFrames &of(const QString &path);
    ~PictureFrames();

    bool isAnimated() const { return m_count > 1; }
    int count() const { return m_count; }
    // Frame i, decoded if it is the first time; 0 <= i < count().
    const QImage &frame(int i);
    // How long frame i stays before the next one, in milliseconds.
    int delay(int i);
    // How often the animation plays after its first time through; -1 for ever.
    int loopCount() const { return m_loopCount; }

private:
    explicit PictureFrames(const QString &path);
    void decodeUpTo(int i);

    QString m_path;
    std::unique_ptr<QImageReader> m_reader; // until every frame is read
    int m_count = 0;
    int m_loopCount = -1;
    std::vector<QImage> m_frames;
    std::vector<int> m_delays;
};

// One clock for the animated pictures of a window. Each picture shows its frames with their own
// delays, all counted from the moment the clock started; a tick changes, and so repaints, only
// the pictures whose frame is due, and the clock then sleeps until the next frame is.
class PictureClock : public QObject
{
public:
    explicit PictureClock(QObject *parent);

    // Shows the picture's first frame on the control now and the others as they fall due.
    void add(PictureControl *control, PictureFrames &frames);

private:
    struct Entry
    {
        QPointer<PictureControl> control;
        PictureFrames *frames;
        int frame = 0;
        int loop = 0;
        qint64 due = 0; // when the next frame shows, on the clock
        // Each frame made ready for the screen once, when first shown.
        std::vector<QPixmap> pixmaps;
    };

    void tick();
    void schedule();

    std::vector<Entry> m_entries;
    QElapsedTimer m_started;
    QTimer m_timer;
};
