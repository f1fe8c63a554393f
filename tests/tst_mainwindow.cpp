/*
 * Qt Test cases for the main window. They check a freshly built window's defaults, each control's
 * place and caption, the link and headings, the tab order, the layered fade in and out, the
 * character counter and the community link. For the whole test case, an opacity observer records
 * each alpha the platform layer sets on one watched handle, mapped back to per-cent levels, so the
 * fade tests compare plain lists of levels. watch() picks the handle and clears the record, and
 * must be called before the window is shown. After every test, cleanup() requires that no
 * top-level widget is left.
 */
#include "MainWindow.h"
#include "UrlCatcher.h"
#include "effects/FormFade.h"
#include "effects/clsLayerWindow.h"
#include "platform/Window.h"
#include "resources/Addresses.h"

#include <QDesktopServices>
#include <QFontInfo>
#include <QUrl>

using namespace testing;
using platform::BYTE;
using platform::HWND;

// Registers QList<int> with Qt's meta-type system so the recorded level lists can be carried in a
// QVariant.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Asks the window to close as soon as it has first been painted.
class CloseOnFirstPaint : public QObject
{
public:
    // Only the given window is filtered; the helper does not own it.
    explicit CloseOnFirstPaint(QWidget *window) : m_window(window)
    {
        // From here on every event of the window passes through eventFilter before the window sees
        // it.
        window->installEventFilter(this);
    }

protected:
    // Acts only on the first Paint of the watched window and lets every event through unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            // Removing the filter first means later paints cannot queue a second close.
            m_window->removeEventFilter(this);
            // Queued ahead of the wait that the same paint starts.
            QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
        }
        // Returning false lets the paint itself still reach the window.
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

class tst_mainwindow : public QObject
{
    Q_OBJECT

private:
    // Per-cent levels given to one window while the recorder lives.
    QList<int> m_levels;
    // The handle whose opacity changes are recorded; changes on any other handle are dropped, and
    // 0 means none has been chosen yet.
    HWND m_watched = 0;
    // The observer that was in place before initTestCase; cleanupTestCase puts it back.
    platform::OpacityObserver m_previousObserver;

    // Clears the record together with choosing the handle, so a test sees only the levels of its
    // own window.
    void watch(HWND hwnd)
    {
        m_watched = hwnd;
        m_levels.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The observer gets the native handle and the alpha byte that was set; it captures this,
        // so it must be removed before the test object goes away.
        m_previousObserver = platform::setOpacityObserver([this](HWND h, BYTE alpha) {
            if (h != m_watched)
                return;
            // Reverse mapping: every per-cent p from 0 to 100 whose opacityByte equals the alpha
            // is appended. If several per-cents share a byte, all of them are appended; a byte
            // that no per-cent produces adds nothing.
            for (int p = 0; p <= 100; ++p)
                if (clsLayerWindow::opacityByte(BYTE(p)) == alpha)
                    m_levels.append(p);
        });
    }
    // Moves the saved observer back, ending the recording for the rest of the process.
    void cleanupTestCase() { platform::setOpacityObserver(std::move(m_previousObserver)); }
    // Runs after every test function and every data row, so each test must close or destroy all
    // the windows it made.
    void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

    // The window is built but never shown, so these are the values it has straight after loading.
    void freshWindow()
    {
        frmMain window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillory 1.0.151"));
        QCOMPARE(child<QComboBox>(&window, QStringLiteral("cboColor"))->currentText(),
                 QStringLiteral("None"));
        // 19 entries, the same count and order as kColours in tst_model.cpp.
        QCOMPARE(child<QComboBox>(&window, QStringLiteral("cboColor"))->count(), 19);
        QCOMPARE(child<QComboBox>(&window, QStringLiteral("cboFont"))->currentText(),
                 QStringLiteral("Arial"));
        QCOMPARE(child<QComboBox>(&window, QStringLiteral("cboFontSize"))->currentText(),
                 QStringLiteral("10"));
        QCOMPARE(child<QComboBox>(&window, QStringLiteral("cboAlign"))->currentText(),
                 QStringLiteral("Left"));
        QCOMPARE(window.txtScrap->text(), QString());
        QCOMPARE(window.strUndo, QString());
        QCOMPARE(child<QLabel>(&window, QStringLiteral("lblCount"))->text(),
                 QStringLiteral("0 Character(s)"));
        // Loading leaves the window layered and invisible until its first activation.
        const platform::LayeredState state = platform::layeredStateOf(platform::handleOf(&window));
        // Both the style bit and the alpha are read back from the native handle, not from Qt's
        // window flags.
        QVERIFY(state.exStyle & platform::WS_EX_LAYERED);
        QCOMPARE(int(state.alpha), 0);
        // The drop-shadow bit is checked on the window class style, not on the window's own style.
        QVERIFY(platform::GetClassLongA(platform::handleOf(&window), platform::GCL_STYLE) &
                platform::CS_DROPSHADOW);
        QCOMPARE(window.size(), QSize(537, 441));
    }

    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The row name doubles as the object name that controlGeometry looks up.
        const auto row = [](const char *name, QRect r, const char *text) {
            QTest::newRow(name) << QString::fromLatin1(name) << r << QString::fromLatin1(text);
        };
        row("cmdInsertIcons_0", QRect(8, 32, 65, 24), "Orkut");
        row("cmdInsertIcons_1", QRect(80, 32, 65, 24), "Yahoo");
        row("cmdInsertIcons_2", QRect(152, 32, 65, 24), "More...");
        row("cmdInsertRich_0", QRect(8, 96, 65, 24), "Picture");
        row("cmdInsertRich_1", QRect(80, 96, 65, 24), "Video");
        row("cmdInsertRich_2", QRect(152, 96, 65, 24), "Flash");
        row("cmdInsertRich_3", QRect(224, 96, 57, 24), "MP3");
        row("cmdInsertRich_4", QRect(288, 96, 81, 24), "Flash Clock");
        row("cmdFormat_0", QRect(8, 170, 26, 21), "B");
        // Captions are compared exactly, so the trailing blank after "I" matters.
        row("cmdFormat_1", QRect(33, 170, 26, 21), "I ");
        row("cmdFormat_2", QRect(58, 170, 26, 21), "U");
        // Empty text for non-button controls is never checked; see controlGeometry.
        row("cboColor", QRect(88, 170, 73, 21), "");
        row("cboAlign", QRect(176, 170, 81, 21), "");
        row("cboFont", QRect(264, 170, 89, 21), "");
        row("cboFontSize", QRect(360, 170, 49, 21), "");
        row("cmdApply", QRect(416, 168, 49, 24), "Apply");
        row("txtScrap", QRect(8, 216, 457, 193), "");
        row("cmdMain_0", QRect(472, 216, 57, 24), "New");
        row("cmdMain_1", QRect(472, 248, 57, 24), "Open");
        row("cmdMain_2", QRect(472, 280, 57, 24), "Save");
        row("cmdMain_3", QRect(472, 320, 57, 24), "Copy");
        row("cmdMain_4", QRect(472, 352, 57, 24), "Paste");
        row("cmdMain_5", QRect(472, 384, 57, 24), "Undo");
        row("lblCount", QRect(8, 416, 457, 17), "0 Character(s)");
    }
    // One fresh window per row; the caption is compared only when the control is a button, so the
    // text column of labels and combo boxes is unused here.
    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        frmMain window;
        QWidget *control = child(&window, name);
        // A missing object name fails the row here instead of crashing on the null pointer below.
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        if (auto *b = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(b->text(), text);
    }

    void headingsAndLink()
    {
        frmMain window;
        const auto *link = child<QLabel>(&window, QStringLiteral("lblCommuLink"));
        QCOMPARE(link->text(), QStringLiteral("Join Quillory Community..."));
        QCOMPARE(link->pos(), QPoint(320, 0));
        QVERIFY(link->font().bold() && link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // BitmapCursor means a custom pixmap cursor and not one of Qt's standard shapes; its hot
        // spot sits at (5, 0).
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(link->cursor().hotSpot(), QPoint(5, 0));
        for (const char *name : {"Label1_0", "Label1_1", "Label1_2", "Label1_3", "lblCount"})
            QVERIFY2(child<QLabel>(&window, QLatin1String(name))->font().bold(), name);
        // QFontInfo checks that the font actually resolved on this system is bold, not only that
        // bold was asked for.
        QVERIFY(QFontInfo(child<QLabel>(&window, QStringLiteral("Label1_0"))->font()).bold());
        QCOMPARE(child(&window, QStringLiteral("Label1_2"))->pos(), QPoint(8, 72));
        QCOMPARE(window.txtScrap->font().pointSizeF(), 9.75);
    }

    void tabOrderStartsInTheScrap()
    {
        auto window = showMainWindow();
        QVERIFY(window);
        // On show, the focus lands in the scrap itself.
        QCOMPARE(QApplication::focusWidget(), window->txtScrap);
        // txtScrap, Orkut, Yahoo, B, I, U, Flash, then the font list.
        const QStringList expected = {
            QStringLiteral("cmdInsertIcons_0"), QStringLiteral("cmdInsertIcons_1"),
            QStringLiteral("cmdFormat_0"),      QStringLiteral("cmdFormat_1"),
            QStringLiteral("cmdFormat_2"),      QStringLiteral("cmdInsertRich_2"),
            QStringLiteral("cboFont")};
        // Walks the focus chain the way Tab does, skipping widgets without TabFocus, and checks
        // the next seven tab stops in order.
        QWidget *w = window->txtScrap;
        for (const QString &name : expected) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), name);
        }
    }

    void fadesInOnFirstActivationOnlyAndOutOnClose()
    {
        // Held on the heap so the window can be closed and checked while it is still alive.
        auto window = std::make_unique<frmMain>();
        // Watched before it is shown, so the very first alpha set is recorded.
        watch(platform::handleOf(window.get()));
        window->showCentred();
        QVERIFY(activate(window.get()));
        QList<int> in;
        // The fade-in goes from 0 to 96 in steps of 4 (25 levels) and then ends at 100, 26 levels
        // in all.
        for (int level = 0; level <= 96; level += 4)
            in.append(level);
        in.append(100);
        // QTRY because the fade runs from the event loop after activation; the comparison is
        // retried until it matches or times out.
        QTRY_COMPARE(m_levels, in);

        // The record is cleared so the next check proves that activating again sets no alpha at
        // all.
        m_levels.clear();
        QWidget other;
        other.show();
        QVERIFY(activate(&other));
        QVERIFY(activate(window.get()));
        // Leaving and coming back to the window must not fade it in a second time.
        QCOMPARE(m_levels, QList<int>());
        other.close();

        window->txtScrap->setPlainText(QStringLiteral("unsaved text"));
        // close() returns true at once even with text in the scrap: no save prompt stops it.
        QVERIFY(window->close()); // never asks
        QList<int> out;
        // The fade-out goes from 99 down to 3 in steps of 4 (25 levels) and then ends at 0. Plain
        // QCOMPARE: the whole fade-out is expected to have run by the time close() returns.
        for (int level = 99; level >= 3; level -= 4)
            out.append(level);
        out.append(0);
        QCOMPARE(m_levels, out);
        QVERIFY(!window->isVisible());
    }

    // A desktop may never activate the window: it fades in a moment after it is painted, and
    // only once, whether the activation comes late or in time.
    void fadesInOnceWithOrWithoutActivation_data()
    {
        // waitMs goes to activationWaitOf. The row with 0 lets the wait end at once, before any
        // activation; the row with 60000 keeps it open long enough for the test's own activation
        // to come first.
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("activatedInTime");
        QTest::newRow("never activated, then activated late") << 0 << false;
        QTest::newRow("activated before the wait ends") << 60000 << true;
    }

    void fadesInOnceWithOrWithoutActivation()
    {
        QFETCH(int, waitMs);
        QFETCH(bool, activatedInTime);
        // The returned value is kept in a local for the whole test.
        const auto restoreWait = activationWaitOf(waitMs);
        QList<int> in;
        for (int level = 0; level <= 96; level += 4)
            in.append(level);
        in.append(100);

        auto window = std::make_unique<frmMain>();
        watch(platform::handleOf(window.get()));
        // Created before the window is shown and alive until the end of the test.
        DesktopWithoutActivation desktop;
        window->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // In time: nothing may be recorded yet after exposure. Otherwise the test waits until the
        // wait's end has run a full fade-in without any activation.
        if (activatedInTime)
            QCOMPARE(m_levels, QList<int>());
        else
            QVERIFY(QTest::qWaitFor([&] { return m_levels == in; }));
        // The activation comes last in both rows: after the fade in the first, before the wait
        // ends in the second.
        desktop.activate(window.get());
        QCoreApplication::processEvents();
        // One event pass after the activation must leave exactly one fade-in in the record: none
        // added after a late activation, and the full one for an activation in time.
        QCOMPARE(m_levels, in);
    }

    // A close that comes while the window waits for its activation fades it out, and nothing
    // fades it in afterwards.
    void closeDuringTheWaitOnlyFadesOut()
    {
        // A zero wait, so the window would fade in as soon as it is painted, were it not closed
        // first.
        const auto restoreWait = activationWaitOf(0);
        auto window = std::make_unique<frmMain>();
        watch(platform::handleOf(window.get()));
        // The close is queued by the window's first paint, ahead of the wait's end.
        CloseOnFirstPaint closer(window.get());
        DesktopWithoutActivation desktop;
        window->showCentred();
        // Waits until the queued close has hidden the window.
        QVERIFY(QTest::qWaitFor([&] { return !window->isVisible(); }));
        // Lets anything still queued after the close run, so a late fade-in would show up in the
        // record.
        QCoreApplication::processEvents();
        // Only the fade-out, starting at 99 even though the window was never faded in, and with no
        // fade-in levels around it.
        QList<int> out;
        for (int level = 99; level >= 3; level -= 4)
            out.append(level);
        out.append(0);
        QCOMPARE(m_levels, out);
    }

    void counterTurnsRedFrom1024_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("red");
        QTest::newRow("1023") << QString(1023, QLatin1Char('x'))
                              << QStringLiteral("1023 Character(s)") << false;
        QTest::newRow("1024") << QString(1024, QLatin1Char('x'))
                              << QStringLiteral("1024 Character(s)") << true;
        // 1022 letters plus CR LF is 1024, because the line break counts as two characters.
        QTest::newRow("line break counts 2")
            << QString(1022, QLatin1Char('x')) + QStringLiteral("\r\n")
            << QStringLiteral("1024 Character(s)") << true;
    }
    void counterTurnsRedFrom1024()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(bool, red);
        frmMain window;
        auto *count = child<QLabel>(&window, QStringLiteral("lblCount"));
        // setText alone, with no typing, updates the caption and colour.
        window.txtScrap->setText(text);
        QCOMPARE(count->text(), caption);
        // Below 1024 the counter uses the window's ButtonText colour; from 1024 on it is pure red.
        const QColor normal = window.palette().color(QPalette::ButtonText);
        QCOMPARE(count->palette().color(QPalette::WindowText), red ? QColor(255, 0, 0) : normal);
    }

    void typingFollowsTheCounterBothWays()
    {
        auto window = showMainWindow();
        QVERIFY(window);
        auto *count = child<QLabel>(window.get(), QStringLiteral("lblCount"));
        // One below the threshold, so a single key moves the counter across it in each direction.
        window->txtScrap->setText(QString(1023, QLatin1Char('x')));
        // Cursor at the end so the typed key appends instead of replacing or inserting in the
        // middle.
        window->txtScrap->moveCursor(QTextCursor::End);
        QTest::keyClicks(window->txtScrap, QStringLiteral("y"));
        QCOMPARE(count->text(), QStringLiteral("1024 Character(s)"));
        QCOMPARE(count->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QTest::keyClick(window->txtScrap, Qt::Key_Backspace);
        QCOMPARE(count->text(), QStringLiteral("1023 Character(s)"));
        QCOMPARE(count->palette().color(QPalette::WindowText),
                 window->palette().color(QPalette::ButtonText));
        QTest::keyClick(window->txtScrap, Qt::Key_Return);
        // Return adds CR LF, two characters: 1023 + 2 = 1025.
        QCOMPARE(count->text(), QStringLiteral("1025 Character(s)"));
        window->close();
    }

    void linkOpensTheCommunityPage()
    {
        UrlCatcher catcher;
        // Routes every http URL opened through QDesktopServices to the catcher's "open" slot
        // instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        auto window = showMainWindow();
        QVERIFY(window);
        auto *link = child<QLabel>(window.get(), QStringLiteral("lblCommuLink"));
        QTest::mouseClick(link, Qt::LeftButton);
        // Removed before the checks, so a failing comparison cannot leave the handler installed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Exactly one URL was opened, and it equals addresses::communityPage().
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl(addresses::communityPage())});
        // Nothing else happened to the scrap.
        QCOMPARE(window->txtScrap->text(), QString());
        window->close();
    }

    void failedLaunchIsIgnored()
    {
        // No handler for the scheme and no desktop to ask: the click does nothing visible.
        auto window = showMainWindow();
        QVERIFY(window);
        QTest::mouseClick(child<QLabel>(window.get(), QStringLiteral("lblCommuLink")),
                          Qt::LeftButton);
        // The window is still there and visible after the click.
        QVERIFY(window->isVisible());
        window->close();
    }
};

// Generates main(): it creates the application object and runs every private slot as a test; the
// moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
