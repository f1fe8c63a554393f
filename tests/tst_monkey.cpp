// A monkey: random clicks at random points of every visible window of the program, random keys
// and random typing, from a seeded driver. Modal dialogs, menus and list pop-ups are driven from
// inside their own event loops like any other window. A crash or a sanitizer report ends the
// program after the seed it was running was printed; a window that stops answering is caught by
// a watchdog. QUILLORY_MONKEY_SEED=<seed> replays one seed and prints every event.

#include "ClipboardContent.h"
#include "MainWindow.h"
#include "UrlCatcher.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace testing;

namespace {

// Longer than any single event takes in the sanitizer build, dialogs included.
constexpr auto kStallLimit = std::chrono::seconds(60);

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Aborts the process, naming the seed, when the event loop has not come round for too long.
class Watchdog
{
public:
    Watchdog()
        : m_thread([this] {
              std::unique_lock lock(m_mutex);
              while (!m_stop) {
                  m_wake.wait_for(lock, std::chrono::seconds(1));
                  const qint64 silent = nowMs() - m_beat.load();
                  if (!m_stop && silent > std::chrono::milliseconds(kStallLimit).count()) {
                      std::fprintf(stderr,
                                   "monkey: no answer for %lld s at seed %u, event %d (%s); "
                                   "replay with QUILLORY_MONKEY_SEED=%u\n",
                                   static_cast<long long>(silent / 1000), m_seed.load(),
                                   m_event.load(), m_last, m_seed.load());
                      std::fflush(stderr);
                      std::abort();
                  }
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void beat(quint32 seed, int event, const QByteArray &what)
    {
        std::lock_guard lock(m_mutex);
        m_seed = seed;
        m_event = event;
        qstrncpy(m_last, what.constData(), sizeof m_last);
        m_beat = nowMs();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<qint64> m_beat{nowMs()};
    std::atomic<quint32> m_seed{0};
    std::atomic<int> m_event{0};
    char m_last[200] = {};
    std::thread m_thread;
};

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Key kKeys[] = {
    {Qt::Key_Return, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},
    {Qt::Key_Tab, Qt::NoModifier},
    {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Right, Qt::NoModifier},
    {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_Down, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier},
    {Qt::Key_Backspace, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_Home, Qt::ShiftModifier},
    {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_B, Qt::ControlModifier},
    {Qt::Key_I, Qt::ControlModifier},
    {Qt::Key_U, Qt::ControlModifier},
    {Qt::Key_N, Qt::ControlModifier},
    {Qt::Key_O, Qt::ControlModifier},
    {Qt::Key_S, Qt::ControlModifier},
    {Qt::Key_1, Qt::ControlModifier},
    {Qt::Key_2, Qt::ControlModifier},
    {Qt::Key_3, Qt::ControlModifier},
    {Qt::Key_F5, Qt::NoModifier},
    {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier},
};

// No path separators: typed names stay inside the folder the file dialog shows.
const QString kTypingAlphabet = QStringLiteral("abcXYZ 019.,[]<>&%\"'-_\u00E9\u20AC\u4E2D");

class Monkey : public QObject
{
public:
    Monkey(quint32 seed, int events, const QString &home, Watchdog &watchdog, bool verbose)
        : m_random(seed), m_seed(seed), m_events(events), m_home(QDir(home).canonicalPath()),
          m_watchdog(watchdog), m_verbose(verbose)
    {
    }

    // Runs every event, then closes what is still open; returns when all is closed.
    bool run()
    {
        fillClipboard(ClipboardContent(m_random.bounded(int(ClipboardContent::Text) + 1)));
        m_main = showMainWindow().release();
        if (!m_main)
            return false;
        QTimer::singleShot(0, this, &Monkey::tick);
        m_loop.exec();
        delete m_main.data();
        return QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); });
    }

private:
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    int below(int n) { return int(m_random.bounded(qMax(n, 1))); }

    // One event per turn of whichever event loop is running, so that a modal dialog's own loop
    // drives the dialog.
    void tick()
    {
        if (m_finished)
            return;
        QTimer::singleShot(0, this, &Monkey::tick);
        if (m_busy || !inNewLoop())
            return;
        if (m_sent >= m_events) {
            closeOne();
            return;
        }
        keepFileDialogsAtHome();
        if (!m_main || !m_main->isVisible()) {
            // Closed by an event: the program starts again.
            m_busy = true;
            if (m_main)
                m_main->deleteLater();
            m_main = showMainWindow().release();
            m_busy = false;
            if (!m_main) {
                QTest::qFail("the main window did not come back", __FILE__, __LINE__);
                m_sent = m_events;
                return;
            }
        }
        QWidget *target = pickWindow();
        if (!target)
            return;
        m_windowsBeforeEvent.append(innermost());
        const QByteArray what = send(target);
        m_windowsBeforeEvent.removeLast();
        ++m_sent;
        m_watchdog.beat(m_seed, m_sent, what);
    }

    static QWidget *innermost()
    {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup : QApplication::activeModalWidget();
    }

    // Sending an event spins the event loop, which comes back here. The next event is sent only
    // from the loop of a dialog or menu that the events under way opened.
    bool inNewLoop() const
    {
        if (m_windowsBeforeEvent.isEmpty())
            return true;
        QWidget *now = innermost();
        return now && std::none_of(m_windowsBeforeEvent.cbegin(), m_windowsBeforeEvent.cend(),
                                   [now](const QPointer<QWidget> &w) { return w == now; });
    }

    QWidget *pickWindow()
    {
        if (QWidget *popup = QApplication::activePopupWidget(); popup && chance(80))
            return popup;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && chance(80))
            return modal;
        QWidgetList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle() && !w->size().isEmpty())
                shown.append(w);
        return shown.isEmpty() ? nullptr : shown[below(int(shown.size()))];
    }

    QByteArray describe(const QWidget *w) const
    {
        const QString name = w->objectName();
        return QByteArray(w->metaObject()->className()) +
               (name.isEmpty() ? QByteArray() : '/' + name.toUtf8());
    }

    QByteArray send(QWidget *target)
    {
        QByteArray what;
        QPointer<QWindow> window = target->windowHandle();
        const int kind = below(100);
        if (kind < 50) {
            // A point anywhere in the window, or inside one of its visible controls.
            QPoint at(below(target->width()), below(target->height()));
            const QWidgetList children = target->findChildren<QWidget *>();
            if (!children.isEmpty() && chance(60)) {
                const QWidget *c = children[below(int(children.size()))];
                const QPoint inside =
                    c->window() == target && c->isVisible() && !c->size().isEmpty()
                        ? c->mapTo(target, QPoint(below(c->width()), below(c->height())))
                        : QPoint(-1, -1);
                if (target->rect().contains(inside))
                    at = inside;
            }
            // No right-click in a file dialog: when its folder changes under the file list's open
            // context menu (as when the program has just written a file there, and the system
            // reports it late), Qt's list reads an entry it has dropped and crashes. That is
            // Qt's own dialog, whatever the program does.
            const int how = qobject_cast<QFileDialog *>(target) ? below(9) : below(10);
            const Qt::MouseButton button = how == 9 ? Qt::RightButton : Qt::LeftButton;
            what = QByteArray(how == 8   ? "double-click"
                              : how == 9 ? "right-click"
                                         : "click") +
                   QByteArray(" at %1,%2 of ")
                       .replace("%1", QByteArray::number(at.x()))
                       .replace("%2", QByteArray::number(at.y())) +
                   describe(target);
            log(what);
            click(window, button, at, how == 8);
        } else if (kind < 80) {
            const Key &key = kKeys[below(int(std::size(kKeys)))];
            what = "key " + QKeySequence(key.key | key.modifiers).toString().toUtf8() + " to " +
                   describe(target);
            log(what);
            press(keyWindow(window), key.key, key.modifiers,
                  key.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        } else {
            QString typed;
            for (int i = 1 + below(8); i > 0; --i)
                typed += kTypingAlphabet[below(int(kTypingAlphabet.size()))];
            what = "type \"" + typed.toUtf8() + "\" to " + describe(target);
            log(what);
            for (const QChar c : typed) {
                QWindow *to = keyWindow(window);
                if (!to)
                    break;
                press(to, Qt::Key_unknown, Qt::NoModifier, QString(c));
            }
        }
        return what;
    }

    // Input goes in as the window system delivers it: one event at a time and no event loop run
    // in between, so that the next event comes only from a loop the program itself runs (a
    // dialog's, a menu's, a fade's).
    void mouse(const QPointer<QWindow> &window, QEvent::Type type, Qt::MouseButton button,
               QPoint at, Qt::MouseButtons state)
    {
        if (window)
            qt_handleMouseEvent(window, at, window->mapToGlobal(at), state, button, type,
                                Qt::NoModifier, int(m_timestamp += 10));
    }
    void click(const QPointer<QWindow> &window, Qt::MouseButton button, QPoint at, bool twice)
    {
        for (int i = twice ? 2 : 1; i > 0; --i) {
            mouse(window, QEvent::MouseButtonPress, button, at, button);
            mouse(window, QEvent::MouseButtonRelease, button, at, Qt::NoButton);
        }
        m_timestamp += 5000; // the next click starts no double-click
    }
    static void press(const QPointer<QWindow> &window, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      const QString &text)
    {
        if (window)
            qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
        if (window)
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
    }

    // Keys go where the keyboard focus is, as the window system sends them.
    static QWindow *keyWindow(QWindow *fallback)
    {
        QWindow *focus = QGuiApplication::focusWindow();
        return focus ? focus : fallback;
    }

    void log(const QByteArray &what)
    {
        if (m_verbose) {
            std::fprintf(stderr, "monkey %u #%d: %s\n", m_seed, m_sent, what.constData());
            std::fflush(stderr);
        }
    }

    // The file dialogs may browse and write anywhere: each event starts inside the test's home.
    // Not while a menu or an editor of the dialog is open: a user cannot change the dialog's
    // folder then, and Qt's file list is not made for it (its menu then reads a dropped entry).
    void keepFileDialogsAtHome()
    {
        if (QApplication::activePopupWidget())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || !dialog->isVisible() || editingAnEntry(dialog))
                continue;
            const QString shown = dialog->directory().canonicalPath() + u'/';
            if (!shown.startsWith(m_home + u'/'))
                dialog->setDirectory(m_home);
        }
    }

    // A name being edited in place in the dialog's file list.
    static bool editingAnEntry(const QWidget *dialog)
    {
        const QWidget *focus = dialog->focusWidget();
        const QWidget *viewport = focus ? focus->parentWidget() : nullptr;
        return viewport && qobject_cast<const QAbstractItemView *>(viewport->parentWidget());
    }

    // Ends the nested loops one at a time, innermost first, then the run itself.
    void closeOne()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        } else if (!m_finished) {
            m_finished = true;
            // A window's close may run its fade-out's event loop, which can destroy another
            // window that is already closing: each is looked at only while it still exists.
            const QWidgetList windows = QApplication::topLevelWidgets();
            const std::vector<QPointer<QWidget>> open(windows.cbegin(), windows.cend());
            for (const QPointer<QWidget> &w : open)
                if (w && w != m_main && w->isVisible())
                    w->close();
            m_loop.quit();
        }
    }

    QRandomGenerator m_random;
    quint32 m_seed;
    int m_events;
    QString m_home;
    Watchdog &m_watchdog;
    bool m_verbose;
    QPointer<frmMain> m_main;
    QEventLoop m_loop;
    QList<QPointer<QWidget>> m_windowsBeforeEvent;
    int m_sent = 0;
    qint64 m_timestamp = 0;
    bool m_busy = false;
    bool m_finished = false;
};

} // namespace

class tst_monkey : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    UrlCatcher m_browser;
    Watchdog m_watchdog;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Everything the dialogs remember or browse stays in a folder of the test's own.
        const QString home = m_home.path();
        qputenv("HOME", home.toUtf8());
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString folder = home + u'/' + QLatin1String(name);
            QVERIFY(QDir().mkpath(folder));
            qputenv(name, folder.toUtf8());
        }
        QVERIFY(QDir::setCurrent(home));
        QStandardPaths::setTestModeEnabled(true);
        for (const char *scheme : {"http", "https", "file", "mailto", "ftp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_browser, "open");
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "file", "mailto", "ftp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void randomEvents_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("events");
        bool replay = false;
        const quint32 only = quint32(qEnvironmentVariableIntValue("QUILLORY_MONKEY_SEED", &replay));
        if (replay) {
            QTest::newRow("replay") << only << 1000;
            return;
        }
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 1000;
    }
    void randomEvents()
    {
        QFETCH(quint32, seed);
        QFETCH(int, events);
        const bool replay = qEnvironmentVariableIsSet("QUILLORY_MONKEY_SEED");
        std::fprintf(stderr, "monkey: seed %u, %d events; replay with QUILLORY_MONKEY_SEED=%u\n",
                     seed, events, seed);
        std::fflush(stderr);
        Monkey monkey(seed, events, m_home.path(), m_watchdog, replay);
        QVERIFY2(monkey.run(), qPrintable(QStringLiteral("seed %1 left windows open").arg(seed)));
    }
};

QTEST_MAIN(tst_monkey)
#include "tst_monkey.moc"
