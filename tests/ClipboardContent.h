#pragma once

// What a user may find on the clipboard when pressing Ctrl+V: nothing at all, content without
// text, or text put there by this or another program.

#include <QBuffer>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <QWindow>
#include <memory>

namespace testing {

enum class ClipboardContent { Empty, Picture, HtmlOnly, UrlList, Text, EmptyText };

// Text with a lone LF, as another program would put it there.
inline QString clipboardText()
{
    return QStringLiteral("1\n2");
}

inline QMimeData *clipboardData(ClipboardContent content)
{
    auto *data = new QMimeData;
    switch (content) {
    case ClipboardContent::Empty:
        delete data;
        return nullptr;
    case ClipboardContent::Picture: {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        data->setData(QStringLiteral("image/png"), png);
        break;
    }
    case ClipboardContent::HtmlOnly:
        data->setHtml(QStringLiteral("<b>bold</b>"));
        break;
    case ClipboardContent::UrlList:
        data->setUrls({QUrl(QStringLiteral("file:///tmp/a.txt")),
                       QUrl(QStringLiteral("http://example.com/b"))});
        break;
    case ClipboardContent::Text:
        data->setText(clipboardText());
        break;
    case ClipboardContent::EmptyText:
        data->setText(QString());
        break;
    }
    return data;
}

// Fills the clipboard from this process; Empty leaves it with no owner at all.
inline void fillClipboard(ClipboardContent content)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (QMimeData *data = clipboardData(content))
        clipboard->setMimeData(data);
    else
        clipboard->clear();
}

// Runs action and waits until this program has heard that the clipboard changed.
template <typename Action> bool afterClipboardChange(Action action)
{
    bool changed = false;
    const auto connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed,
                                             [&changed] { changed = true; });
    bool done = action();
    const QDeadlineTimer deadline(5000);
    while (done && !changed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);
    return done && changed;
}

// Another program that owns the clipboard until it is destroyed. Only a window system shares a
// clipboard between processes: elsewhere start() returns false.
class ClipboardHolder
{
public:
    ~ClipboardHolder() { stop(); }

    bool start(ClipboardContent content)
    {
        stop();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        // The holder says "ready" once it owns the clipboard; this program hears of the new
        // owner through its own event loop, as it would before a user's next key.
        const bool started = afterClipboardChange([&] {
            m_process.setProgram(QStringLiteral(QUILLORY_CLIPBOARD_HOLDER));
            m_process.setArguments({QString::number(int(content))});
            m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_process.start();
            return m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
        });
        if (started)
            catchUpWithTheServerClock();
        return started;
    }
    // The holder quits, and the clipboard is left with no owner.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const auto quit = [&] {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            return m_process.waitForFinished();
        };
        // Nothing changes when this program has taken the clipboard over since.
        if (QGuiApplication::clipboard()->ownsClipboard())
            quit();
        else
            afterClipboardChange(quit);
    }

private:
    // The window system ignores a claim on the clipboard dated before the holder's. A user's
    // next key brings this program's clock forward; the tests' keys do not, so a change of a
    // window property, which the server dates, does it.
    void catchUpWithTheServerClock()
    {
        if (!m_clock) {
            m_clock = std::make_unique<QWindow>();
            m_clock->create();
        }
        m_clock->setTitle(QString::number(++m_ticks));
        const QDeadlineTimer settle(100);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QProcess m_process;
    std::unique_ptr<QWindow> m_clock;
    int m_ticks = 0;
};

} // namespace testing
