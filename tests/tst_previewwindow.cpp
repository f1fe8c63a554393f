// The Preview window: opened by F5 and the scrap box's menu, following the scrap, leading from a
// problem to its tag.

#include "ToolWindowFixture.h"
#include "dialogs/ToolWindows.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

using namespace toolwindows;
using testing::click;

namespace {

// Returns null until the preview is first opened, which the F5 test checks before pressing F5.
QWidget *previewOf(frmMain *main)
{
    return main->toolWindows().preview();
}

// The names of the pictures the preview shows, in order.
QStringList picturesIn(QWidget *preview)
{
    QStringList names;
    const QTextDocument *document = child<QTextEdit>(preview, u"txtPreview"_qs)->document();
    // Walks every fragment of every block; a fragment whose character format converts to a valid
    // image format is an inline picture, so its name is collected, while text fragments give an
    // invalid format and are skipped.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                image.isValid())
                names << image.name();
    return names;
}

// Reads the problem rows top to bottom as text so a test can compare the whole list with one
// QStringList; an empty list gives an empty QStringList.
QStringList problemsIn(QWidget *preview)
{
    QStringList rows;
    const QListWidget *list = child<QListWidget>(preview, u"lstProblems"_qs);
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

} // namespace

// init gives each test a fresh opacity log and main window, and cleanup destroys both and waits
// for every top-level widget to go, so no window carries over between tests.
class tst_previewwindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmMain> m_main;
    // Opacity bytes logged per window handle; tests compare these sequences to tell a fade-in from
    // a plain raise and to check the fade-out on close.
    std::unique_ptr<OpacityLog> m_opacity;

    // Returns null when no preview was made or the fade-in never finished within the wait, so the
    // caller's QVERIFY fails in the test itself.
    QWidget *openWithF5()
    {
        QTest::keyClick(m_main->txtScrap, Qt::Key_F5);
        QWidget *preview = previewOf(m_main.get());
        if (!preview || !QTest::qWaitFor([&] { return fadedIn(preview); }))
            return nullptr;
        return preview;
    }

    // QPointer goes null only once the widget is deleted, so this waits for deletion rather than
    // hiding, which cleanup's count of zero top-level widgets needs.
    void closePreview(QWidget *preview)
    {
        QPointer<QWidget> alive(preview);
        QTest::keyClick(preview, Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
    }

private Q_SLOTS:
    // Keeps the application from quitting when tool windows or the main window close during a
    // test.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        // The log is made before the main window so it is already in place for every window the
        // test opens.
        m_opacity = std::make_unique<OpacityLog>();
        m_main = showMainWindow();
        QVERIFY(m_main);
    }

    void cleanup()
    {
        // The main window goes first so fades run during its teardown still write to a live log;
        // the wait then lets deferred deletions finish.
        m_main.reset();
        m_opacity.reset();
        QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void opensAgainstTheMainWindowsLeftEdgeWhenThereIsRoom()
    {
        m_main->move(500, 100);
        QWidget *preview = openWithF5();
        QVERIFY(preview);
        const QRect main = m_main->frameGeometry();
        // At x = 500 there is room to the left, so the preview's right frame edge must touch the
        // main window's left edge; right() is inclusive, hence the + 1.
        QCOMPARE(preview->frameGeometry().right() + 1, main.left());
        QCOMPARE(preview->frameGeometry().top(), main.top());
        closePreview(preview);
    }

    void f5OpensItAndBringsTheSameWindowForward()
    {
        QVERIFY(!previewOf(m_main.get())); // not made until asked for
        QWidget *preview = openWithF5();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), u"Preview"_qs);
        QCOMPARE(preview->parentWidget(), m_main.get());
        QCOMPARE(problemsIn(preview), QStringList{u"No problems found."_qs});

        m_main->activateWindow();
        QTRY_VERIFY(m_main->isActiveWindow());
        // If the second F5 ran the fade-in again, more bytes would follow these and the later
        // comparison would fail.
        const QList<int> before = m_opacity->bytesOf(platform::handleOf(preview));
        QTest::keyClick(m_main->txtScrap, Qt::Key_F5);
        QCOMPARE(previewOf(m_main.get()), preview);
        QTRY_VERIFY(preview->isActiveWindow());
        // Brought forward, not faded in again.
        QCOMPARE(m_opacity->bytesOf(platform::handleOf(preview)), before);
        closePreview(preview);
    }

    void theContextMenuOpensIt()
    {
        std::unique_ptr<QMenu> menu(m_main->txtScrap->createContextMenu());
        const QList<QAction *> actions = menu->actions();
        QVERIFY(actions.size() > 2); // the box's own entries stay
        QCOMPARE(actions.last()->text(), u"Preview"_qs);
        // The last entry, Preview, must open and fade in the window just as F5 does.
        actions.last()->trigger();
        QWidget *preview = previewOf(m_main.get());
        QVERIFY(preview);
        QTRY_VERIFY(fadedIn(preview));
        closePreview(preview);
    }

    void followsTheScrap()
    {
        QWidget *preview = openWithF5();
        QVERIFY(preview);

        QTest::keyClicks(m_main->txtScrap, u"hi"_qs);
        QTRY_VERIFY(
            child<QTextEdit>(preview, u"txtPreview"_qs)->toPlainText().startsWith(u"hi"_qs));

        click(m_main.get(), u"cmdFormat_0"_qs);
        // "hi" fills columns 1 and 2, so the unclosed tag that follows is reported at column 3.
        QTRY_COMPARE(problemsIn(preview), QStringList{u"Line 1, column 3: [B] is not closed."_qs});

        // Opens a picker and clicks one of its images; the preview must then show exactly that one
        // picture, named by its resource path.
        m_main->toolWindows().openPicker(ToolWindows::Picker::Yahoo);
        QWidget *yahoo = m_main->toolWindows().picker();
        QTRY_VERIFY(fadedIn(yahoo));
        QTest::mouseClick(child(yahoo, u"imgYahoo_5"_qs), Qt::LeftButton);
        QTRY_COMPARE(picturesIn(preview), QStringList{u"picture::/pictures/yahoo/5.gif"_qs});
        QPointer<QWidget> yahooAlive(yahoo);
        yahoo->close();
        QTRY_VERIFY(yahooAlive.isNull());

        click(m_main.get(), u"cmdMain_5"_qs); // Undo
        // Undoing the picture leaves no images, while the earlier unclosed-tag problem is still
        // listed.
        QTRY_COMPARE(picturesIn(preview), QStringList());
        QCOMPARE(problemsIn(preview), QStringList{u"Line 1, column 3: [B] is not closed."_qs});

        // Past 64 KiB it says that it shows only the start.
        auto *limit = child<QLabel>(preview, u"lblLimit"_qs);
        QVERIFY(limit->isHidden());
        // 70000 characters is past 64 KiB (65536), so the limit label must appear.
        m_main->scrap().replaceWholeText(QString(70000, QLatin1Char('a')));
        QTRY_VERIFY(!limit->isHidden());
        closePreview(preview);
    }

    void activatingAProblemSelectsItsTag()
    {
        QWidget *preview = openWithF5();
        QVERIFY(preview);
        m_main->scrap().replaceWholeText(u"[B]ok[/B]\r\nab [/I] c"_qs);
        auto *list = child<QListWidget>(preview, u"lstProblems"_qs);
        QTRY_COMPARE(problemsIn(preview),
                     QStringList{u"Line 2, column 4: [/I] has no opening tag."_qs});
        list->setCurrentRow(0);
        list->setFocus();
        // Return on the current row activates it: the scrap selects that tag and takes focus back.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_main->txtScrap->selectedText(), u"[/I]"_qs);
        QCOMPARE(m_main->txtScrap->selStart(), 14);
        QTRY_VERIFY(m_main->txtScrap->hasFocus());
        closePreview(preview);
    }

    void closingTheMainWindowClosesItWithItsFade()
    {
        QWidget *preview = openWithF5();
        QVERIFY(preview);
        // Taken before closing because the widget is deleted afterwards.
        const platform::HWND handle = platform::handleOf(preview);
        QPointer<QWidget> alive(preview);
        m_main->close();
        QTRY_VERIFY(alive.isNull());
        const QList<int> bytes = m_opacity->bytesOf(handle);
        const QList<int> fadeOut = fadeOutBytes(4);
        // The log must hold more than the fade-out, since the fade-in came first, and must end
        // with exactly the sequence fadeOutBytes(4) gives.
        QVERIFY(bytes.size() > fadeOut.size());
        QCOMPARE(bytes.mid(bytes.size() - fadeOut.size()), fadeOut);
    }
};

QTEST_MAIN(tst_previewwindow)
#include "tst_previewwindow.moc"
