#pragma once

// Shared by the tests of the tool windows: a main window to open them from, the tool windows
// that exist, and a log of the opacity every window is given.

#include "MainWindow.h"
#include "dialogs/ToolWindows.h"
#include "editing/ScrapBox.h"
#include "effects/clsLayerWindow.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace toolwindows {

using platform::BYTE;
using platform::HWND;

using testing::child;
using testing::DesktopWithoutActivation;
using testing::showMainWindow;

// Every tool window that still exists, open, closing or waiting to be destroyed.
inline QList<QWidget *> existingToolWindows()
{
    static const QStringList kNames = {QStringLiteral("frmFlash"), QStringLiteral("frmOrkut"),
                                       QStringLiteral("frmYahoo"), QStringLiteral("frmOther")};
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (kNames.contains(w->objectName()))
            found.append(w);
    return found;
}

inline bool fadedIn(QWidget *window)
{
    return window && platform::layeredStateOf(platform::handleOf(window)).alpha == 255;
}

// The opacity bytes that the fade pattern gives a window with this step: opacity 0 at load, the
// fade-in, then the fade-out.
inline QList<int> loadBytes()
{
    return {0};
}
inline QList<int> fadeInBytes(int step)
{
    QList<int> bytes;
    for (int level = 0; level <= 99; level += step)
        bytes.append(clsLayerWindow::opacityByte(BYTE(level)));
    bytes.append(255);
    return bytes;
}
inline QList<int> fadeOutBytes(int step)
{
    QList<int> bytes;
    for (int level = 99; level >= 0; level -= step)
        bytes.append(clsLayerWindow::opacityByte(BYTE(level)));
    bytes.append(0);
    return bytes;
}

// Records every opacity byte given to any window, in order, and lets a test act at a chosen
// step of a fade (as a person clicking while a window fades).
class OpacityLog
{
public:
    struct Entry
    {
        HWND hwnd;
        int byte;
    };

    OpacityLog()
    {
        m_previous = platform::setOpacityObserver([this](HWND hwnd, BYTE byte) {
            m_entries.push_back({hwnd, byte});
            step(hwnd, byte);
        });
    }
    ~OpacityLog() { platform::setOpacityObserver(std::move(m_previous)); }
    OpacityLog(const OpacityLog &) = delete;
    OpacityLog &operator=(const OpacityLog &) = delete;

    QList<int> bytesOf(HWND hwnd) const
    {
        QList<int> bytes;
        for (const Entry &e : m_entries)
            if (e.hwnd == hwnd)
                bytes.append(e.byte);
        return bytes;
    }
    const std::vector<Entry> &entries() const { return m_entries; }
    // Position in the log of a window's first or last entry; -1 if it has none.
    qsizetype firstOf(HWND hwnd) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].hwnd == hwnd)
                return qsizetype(i);
        return -1;
    }
    qsizetype lastOf(HWND hwnd) const
    {
        for (size_t i = m_entries.size(); i-- > 0;)
            if (m_entries[i].hwnd == hwnd)
                return qsizetype(i);
        return -1;
    }

    // Runs action once, queued as an event (as a person's click arrives), when the window named
    // `name` is given opacity `level` per cent after having been given `afterLevel`: a fade-in
    // is told from a fade-out by what came before.
    void whenWindowReaches(const QString &name, int afterLevel, int level,
                           std::function<void()> action)
    {
        m_trigger = Trigger{name, clsLayerWindow::opacityByte(BYTE(afterLevel)),
                            clsLayerWindow::opacityByte(BYTE(level)), false, std::move(action)};
    }
    bool triggered() const { return !m_trigger; }

private:
    platform::OpacityObserver m_previous;
    std::vector<Entry> m_entries;
    struct Trigger
    {
        QString name;
        BYTE after;
        BYTE byte;
        bool seenAfter;
        std::function<void()> action;
    };
    std::optional<Trigger> m_trigger;

    void step(HWND hwnd, BYTE byte)
    {
        if (!m_trigger)
            return;
        const QWidget *window = platform::windowOf(hwnd);
        if (!window || window->objectName() != m_trigger->name)
            return;
        if (m_trigger->seenAfter && byte == m_trigger->byte) {
            QMetaObject::invokeMethod(qApp, std::move(m_trigger->action), Qt::QueuedConnection);
            m_trigger.reset();
        } else if (byte == m_trigger->after) {
            m_trigger->seenAfter = true;
        }
    }
};

// The main window's own button for a picker.
inline QString pickerButton(const QString &form)
{
    if (form == u"frmOrkut")
        return QStringLiteral("cmdInsertIcons_0");
    if (form == u"frmYahoo")
        return QStringLiteral("cmdInsertIcons_1");
    return QStringLiteral("cmdInsertIcons_2");
}

// Presses the main window's own button for a picker: the picker it opened, or nullptr.
inline QWidget *pressPickerButton(frmMain &main, const QString &form)
{
    QTest::mouseClick(child<QAbstractButton>(&main, pickerButton(form)), Qt::LeftButton);
    QWidget *picker = main.toolWindows().picker();
    return picker && picker->objectName() == form ? picker : nullptr;
}

// Opens a picker with the main window's own button and waits for its fade-in.
inline QWidget *openPicker(frmMain &main, const QString &form)
{
    QWidget *picker = pressPickerButton(main, form);
    if (!picker || !QTest::qWaitFor([picker] { return fadedIn(picker); }))
        return nullptr;
    return picker;
}

// A test's cleanup: every test closes what it opened, and what it discarded is really destroyed.
// Everything is reset before anything is checked, so that a window left open fails that test only
// and the next one starts clean.
inline void resetThenCheck(std::unique_ptr<frmMain> &main, std::unique_ptr<OpacityLog> &opacity)
{
    const bool closed = QTest::qWaitFor([] { return existingToolWindows().isEmpty(); });
    main.reset();
    opacity.reset();
    QList<QPointer<QWidget>> strays;
    for (QWidget *w : QApplication::topLevelWidgets())
        strays.append(w);
    for (const QPointer<QWidget> &w : std::as_const(strays))
        delete w.data();
    if (QTest::currentTestFailed())
        return; // the test's own failure says what went wrong
    QVERIFY2(closed, "a tool window was left open");
    QCOMPARE(strays.size(), 0);
}

} // namespace toolwindows
