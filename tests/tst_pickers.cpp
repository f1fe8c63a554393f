// Clicks go through the window system's path, so a double-click reaches the pictures as the
// platform reports it: press, release, double-click notification, release.
#define QTEST_QPA_MOUSE_HANDLING

#include "ToolWindowFixture.h"
#include "UrlCatcher.h"
#include "dialogs/PictureClock.h"
#include "dialogs/PictureControl.h"
#include "dialogs/ToolWindows.h"
#include "tst_comdlg_support.h"

#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QFontInfo>
#include <QImageReader>
#include <QMovie>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace toolwindows;

namespace {

// Prefix of every text the frmYahoo picker inserts; the expected strings append "<index>.gif" to
// it, so the rows differ only in the index.
const QString kYahooBase = QStringLiteral("http://l.yimg.com/us.yimg.com/i/mesg/emoticons7/");
const QString kOtherHost = QStringLiteral("http://img241.imageshack.us/img241/");

} // namespace

// Data-driven Qt Test case for the pickers the main window opens. It covers their layout,
// animation, inserted text and undo, placement beside the main window, fades, and teardown order.
// init() gives each row a fresh main window, and cleanup() checks and resets it, so no test relies
// on another's leftovers.
class tst_pickers : public QObject
{
    Q_OBJECT

private:
    // Main window under test, recreated by init() for every row. Tests that destroy it must show a
    // new one before returning, because cleanup() is handed this pointer.
    std::unique_ptr<frmMain> m_main;
    // Log of opacity values written to each window handle. init() creates it before the main
    // window is shown, and the fade tests compare its per-handle sequences against loadBytes(),
    // fadeInBytes() and fadeOutBytes().
    std::unique_ptr<OpacityLog> m_opacity;

    // Both wrappers bind the toolwindows helpers to the current main window and return the picker
    // widget or null. Every caller QVERIFYs the result before using it.
    QWidget *pressPickerButton(const QString &form)
    {
        return toolwindows::pressPickerButton(*m_main, form);
    }
    QWidget *openPicker(const QString &form) { return toolwindows::openPicker(*m_main, form); }

    // Looks the picture up by object name and clicks it through the platform mouse path. A failing
    // QVERIFY2 returns only from this helper: the test is marked failed, but the caller's later
    // checks still run.
    void clickPicture(QWidget *picker, const QString &name)
    {
        auto *picture = child<PictureControl>(picker, name);
        QVERIFY2(picture, qPrintable(name));
        QTest::mouseClick(picture, Qt::LeftButton);
    }

    // Closes the picker with its Close button and waits until it is destroyed.
    void closePicker(QWidget *picker)
    {
        // The QPointer turns null only when the widget is deleted, so the QTRY_VERIFY below keeps
        // the event loop running through the picker's fade-out until it is really destroyed.
        QPointer<QWidget> alive(picker);
        QTest::mouseClick(child<QAbstractButton>(picker, QStringLiteral("cmdClose")),
                          Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
    }

private Q_SLOTS:
    // Pickers and main windows are closed and reshown many times. Without this, closing the last
    // visible window would quit the application in the middle of the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Runs before every row: the opacity log first, then a shown main window, so the main window's
    // own load is logged too.
    void init()
    {
        m_opacity = std::make_unique<OpacityLog>();
        m_main = showMainWindow();
        QVERIFY(m_main);
    }

    // Also runs after rows that destroyed the main window; those rows show a new one before they
    // end, so both objects reach resetThenCheck.
    void cleanup() { resetThenCheck(m_main, m_opacity); }

    // One row per picker, giving its title, fixed client size, Close button geometry, picture
    // array name, and every index that must exist. It also names one sample picture whose exact
    // geometry and tooltip are checked.
    void windowShowsItsPalette_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<QRect>("closeGeometry");
        QTest::addColumn<QString>("arrayName");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QString>("samplePicture");
        QTest::addColumn<QRect>("sampleGeometry");
        QTest::addColumn<QString>("sampleTooltip");

        // Indices 0–79 and 100–108, 89 in all. The picture count must equal this list, so no
        // picture may exist for 80–99.
        QList<int> yahoo;
        for (int i = 0; i <= 79; ++i)
            yahoo.append(i);
        for (int i = 100; i <= 108; ++i)
            yahoo.append(i);
        // With nine pictures, imgOrkut_0 to imgOrkut_8, and a sample at 48,80 of 15×15.
        QTest::newRow("Orkut") << u"frmOrkut"_qs << u"Orkut"_qs << QSize(111, 144)
                               << QRect(32, 112, 57, 23) << u"imgOrkut"_qs
                               << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << u"imgOrkut_7"_qs
                               << QRect(48, 80, 15, 15) << u"Funny"_qs;
        // The sample's x of -4 puts it partly past the left edge of the client area; the exact
        // geometry is still required.
        QTest::newRow("Yahoo") << u"frmYahoo"_qs << u"Yahoo  Smilies..."_qs << QSize(233, 353)
                               << QRect(88, 320, 65, 23) << u"imgYahoo"_qs << yahoo
                               << u"imgYahoo_104"_qs << QRect(-4, 152, 36, 18) << u"Timeout"_qs;
        // The tooltip's trailing blank is part of the expected text and must not be trimmed.
        QTest::newRow("Yahoo, trailing blank")
            << u"frmYahoo"_qs << u"Yahoo  Smilies..."_qs << QSize(233, 353)
            << QRect(88, 320, 65, 23) << u"imgYahoo"_qs << yahoo << u"imgYahoo_108"_qs
            << QRect(144, 288, 40, 18) << u"Puppy dog eyes "_qs;
        // imgYahoo_0 lies right of the Close button (Close spans x 88–152) and has no tooltip, so
        // an empty QString is expected.
        QTest::newRow("Yahoo, empty spot")
            << u"frmYahoo"_qs << u"Yahoo  Smilies..."_qs << QSize(233, 353)
            << QRect(88, 320, 65, 23) << u"imgYahoo"_qs << yahoo << u"imgYahoo_0"_qs
            << QRect(184, 320, 18, 18) << QString();
        // frmOther has eight pictures; its sample is 13×9 at 48,48.
        QTest::newRow("More") << u"frmOther"_qs << u"More Smilies..."_qs << QSize(111, 152)
                              << QRect(32, 120, 57, 23) << u"imgOthers"_qs
                              << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << u"imgOthers_4"_qs
                              << QRect(48, 48, 13, 9) << u"Quote End"_qs;
    }

    // Opens one picker per row and checks its window setup, its focus rules, and that its pictures
    // match the row's index list exactly.
    void windowShowsItsPalette()
    {
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);

        QFETCH(QString, title);
        QCOMPARE(picker->windowTitle(), title);
        QFETCH(QSize, clientSize);
        QCOMPARE(picker->size(), clientSize);
        // Equal minimum and maximum sizes mean the user cannot resize the picker.
        QCOMPARE(picker->minimumSize(), picker->maximumSize());
        // Parented to the main window as a Qt::Tool window, with a close box but no minimize or
        // maximize box.
        QCOMPARE(picker->parentWidget(), m_main.get());
        QCOMPARE(picker->windowType(), Qt::Tool);
        const Qt::WindowFlags flags = picker->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The font is compared by family and an exact point size of 8.25.
        QCOMPARE(picker->font().family(), u"Tahoma"_qs);
        QCOMPARE(picker->font().pointSizeF(), 8.25);

        // Close is the only control that takes the focus, and has it.
        auto *close = child<QPushButton>(picker, QStringLiteral("cmdClose"));
        // Must be checked before use, since the lookup below dereferences it.
        QVERIFY(close);
        QCOMPARE(close->text(), u"Close"_qs);
        QFETCH(QRect, closeGeometry);
        QCOMPARE(close->geometry(), closeGeometry);
        QCOMPARE(picker->focusWidget(), close);
        // Every descendant except Close must refuse focus, so keyboard input, such as Esc, can
        // only go to Close. The offending widget's name is the failure message.
        for (const QWidget *w : picker->findChildren<QWidget *>())
            QVERIFY2(w == close || w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));

        // Every index has its picture, and every picture shows the hand.
        QFETCH(QString, arrayName);
        QFETCH(QList<int>, indexes);
        // findChildren searches recursively. An equal count plus a successful lookup for each
        // expected name means there is neither a missing nor an extra picture.
        const QList<PictureControl *> pictures = picker->findChildren<PictureControl *>();
        QCOMPARE(pictures.size(), indexes.size());
        for (int index : indexes) {
            const QString name = arrayName + u'_' + QString::number(index);
            const PictureControl *picture = child<PictureControl>(picker, name);
            QVERIFY2(picture, qPrintable(name));
            // Each picture has the custom bitmap cursor with its hot spot at (5, 0), not a stock
            // Qt cursor.
            QCOMPARE(picture->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(picture->cursor().hotSpot(), QPoint(5, 0));
        }

        QFETCH(QString, samplePicture);
        // The sample picture is looked up by name from the row; the geometry check below compares
        // its exact position and size.
        auto *sample = child<PictureControl>(picker, samplePicture);
        QFETCH(QRect, sampleGeometry);
        QCOMPARE(sample->geometry(), sampleGeometry);
        QFETCH(QString, sampleTooltip);
        QCOMPARE(sample->toolTip(), sampleTooltip);

        closePicker(picker);
    }

    // The tables give every picture's size; the pictures drawn for them must agree.
    void picturesHaveTheirTableSize_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("Orkut") << u"frmOrkut"_qs;
        QTest::newRow("Yahoo") << u"frmYahoo"_qs;
        QTest::newRow("More") << u"frmOther"_qs;
    }

    // For every picture except the empty spot, the widget size must equal the size of the picture
    // it currently shows, and that picture must not be empty.
    void picturesHaveTheirTableSize()
    {
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        for (const PictureControl *picture : picker->findChildren<PictureControl *>()) {
            // imgYahoo_0 shows nothing, so it has no picture size to compare with.
            if (picture->objectName() == u"imgYahoo_0")
                continue; // the empty spot
            const QSize shown = picture->currentPicture().size();
            QVERIFY2(!shown.isEmpty(), qPrintable(picture->objectName()));
            QCOMPARE(picture->size(), shown);
        }
        closePicker(picker);
    }

    // Animated pictures play the frames, with the delays, that a movie of the same file plays.
    void framesAreThoseOfTheMovie_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("frames");
        QTest::newRow("two frames") << u":/pictures/yahoo/1.gif"_qs << 2;
        QTest::newRow("six frames") << u":/pictures/yahoo/43.gif"_qs << 6;
        QTest::newRow("angel") << u":/pictures/other/angelua5.gif"_qs << 4;
        QTest::newRow("still") << u":/pictures/yahoo/53.gif"_qs << 1;
    }
    // Compares the process-wide decoded frames of a file with what QMovie decodes from the same
    // resource: frame count, every frame's pixels, the per-frame delays and the loop count.
    void framesAreThoseOfTheMovie()
    {
        QFETCH(QString, path);
        QFETCH(int, frames);
        PictureFrames &cached = PictureFrames::of(path);
        // The same path must yield the same object address, so a second lookup reuses the first
        // decode.
        QCOMPARE(&PictureFrames::of(path), &cached); // decoded once for the whole run
        QCOMPARE(cached.count(), frames);
        QCOMPARE(cached.isAnimated(), frames > 1);
        QMovie movie(path);
        // Keeps every decoded frame, so the second pass can jump back to earlier frames; the first
        // jump also shows the file loads.
        movie.setCacheMode(QMovie::CacheAll);
        QVERIFY(movie.jumpToFrame(0));
        // Twice through, so that a second pass shows the same frames as the first.
        for (int i = 0; i < 2 * frames; ++i) {
            const int frame = i % frames;
            QVERIFY(movie.jumpToFrame(frame));
            // Both sides are converted to ARGB32, so only pixel values are compared, not the image
            // formats the decoders chose.
            QCOMPARE(cached.frame(frame).convertToFormat(QImage::Format_ARGB32),
                     movie.currentImage().convertToFormat(QImage::Format_ARGB32));
            // nextFrameDelay() after jumpToFrame(frame) is the delay of that frame. A still image
            // has no delay or loop count worth comparing.
            if (frames > 1)
                QCOMPARE(cached.delay(frame), movie.nextFrameDelay());
        }
        // -1 is QMovie's value for a movie that loops forever.
        if (frames > 1)
            QCOMPARE(cached.loopCount(), -1);
    }

    // Shows that an animated picture really repaints on its own: a grabbed image must first differ
    // from the initial one and later match it again, so the animation both advances and comes back
    // round.
    void animatedPicturesMove()
    {
        QWidget *picker = openPicker(u"frmYahoo"_qs);
        QVERIFY(picker);
        // Applause: two frames, 160 ms each.
        auto *picture = child<PictureControl>(picker, u"imgYahoo_41"_qs);
        QVERIFY(picture);
        // The grab is taken right after opening, so it is compared against later grabs polled by
        // QTRY_VERIFY within its default timeout.
        const QImage first = picture->grab().toImage();
        QTRY_VERIFY(picture->grab().toImage() != first);
        QTRY_VERIFY(picture->grab().toImage() == first);
        closePicker(picker);
    }

    // Each row sets the scrap text and selection, picks one picture, and gives the full expected
    // text. frmOrkut inserts its code with no blanks, frmYahoo with a blank on each side, and
    // frmOther with a leading blank only.
    void pickInsertsPaletteText_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");

        QTest::newRow("Orkut Smile in the middle of a word")
            << u"frmOrkut"_qs << u"imgOrkut_3"_qs << u"Hello"_qs << 2 << 0 << u"He[:)]llo"_qs;
        QTest::newRow("Orkut Confuse replaces the selection")
            << u"frmOrkut"_qs << u"imgOrkut_8"_qs << u"a bc d"_qs << 2 << 2 << u"a [/)] d"_qs;
        QTest::newRow("Yahoo 5") << u"frmYahoo"_qs << u"imgYahoo_5"_qs << u"ab"_qs << 1 << 0
                                 << u"a "_qs + kYahooBase + u"5.gif b"_qs;
        // The two selected characters are the CR LF pair, which the inserted text replaces.
        QTest::newRow("Yahoo 100 over a selection across lines")
            << u"frmYahoo"_qs << u"imgYahoo_100"_qs << u"x\r\ny"_qs << 1 << 2
            << u"x "_qs + kYahooBase + u"100.gif y"_qs;
        // The empty spot still inserts its text, here into an empty scrap.
        QTest::newRow("Yahoo 0, the spot right of Close")
            << u"frmYahoo"_qs << u"imgYahoo_0"_qs << QString() << 0 << 0
            << u" "_qs + kYahooBase + u"0.gif "_qs;
        // Two blanks in a row: the one typed after "I", then the picture's leading blank.
        QTest::newRow("More Heart") << u"frmOther"_qs << u"imgOthers_2"_qs << u"I "_qs << 2 << 0
                                    << u"I  "_qs + kOtherHost + u"8177/heartym7.gif"_qs;
        QTest::newRow("More Angel") << u"frmOther"_qs << u"imgOthers_7"_qs << u"x"_qs << 0 << 1
                                    << u" "_qs + kOtherHost + u"7736/angelua5.gif"_qs;
    }

    // Sets the text and selection before the picker opens, so the pick works on that state.
    void pickInsertsPaletteText()
    {
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        m_main->txtScrap->setText(before);
        m_main->txtScrap->setSelection(selStart, selLength);
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);

        QFETCH(QString, picture);
        clickPicture(picker, picture);

        QCOMPARE(m_main->txtScrap->text(), after);
        // The pick saved the text as it was before the insert for Undo.
        QCOMPARE(m_main->strUndo, before);
        QCOMPARE(m_main->txtScrap->selLength(), 0);
        // The caret stands after the inserted text; the picker stays open for more picks.
        QCOMPARE(m_main->txtScrap->selStart(),
                 after.size() - (before.size() - selStart - selLength));
        // Focus returns to the scrap after the pick, which may take a few event-loop passes.
        QTRY_VERIFY(m_main->txtScrap->hasFocus());
        QVERIFY(picker->isVisible());
        closePicker(picker);
    }

    // Every picture of the two palettes whose texts are the program's own tables.
    void everyPictureInsertsItsText_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("inserted");
        // Index i of this table is the text imgOrkut_i inserts, so imgOrkut_3 gives "[:)]", as in
        // the row above.
        const char *const orkut[] = {"[8)]", "[:(]", "[:x]", "[:)]", "[;)]",
                                     "[:D]", "[:o]", "[:P]", "[/)]"};
        for (int i = 0; i < 9; ++i) {
            const QString picture = u"imgOrkut_"_qs + QString::number(i);
            QTest::addRow("%s", qPrintable(picture))
                << u"frmOrkut"_qs << picture << QString::fromLatin1(orkut[i]);
        }
        const char *const other[] = {
            "6504/tupzh0.gif",    "3725/tdownwv0.gif", "8177/heartym7.gif", "1062/quote3ci6.jpg",
            "4419/quote4rg9.jpg", "9351/starxy7.gif",  "2288/mail3zn8.gif", "7736/angelua5.gif"};
        // imgOthers_i inserts a blank, kOtherHost, then entry i. The expected text is the
        // insertion alone, so the scrap must start empty after init().
        for (int i = 0; i < 8; ++i) {
            const QString picture = u"imgOthers_"_qs + QString::number(i);
            QTest::addRow("%s", qPrintable(picture))
                << u"frmOther"_qs << picture
                << u" "_qs + kOtherHost + QString::fromLatin1(other[i]);
        }
    }

    // Opens the picker, picks one picture, and expects the scrap to hold exactly that picture's
    // text.
    void everyPictureInsertsItsText()
    {
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        QFETCH(QString, picture);
        clickPicture(picker, picture);
        QFETCH(QString, inserted);
        QCOMPARE(m_main->txtScrap->text(), inserted);
        closePicker(picker);
    }

    // Clicks at points where pictures overlap and names whose text must come out. Neighbouring
    // rows a few pixels apart pin down where one picture's area ends and the other's begins.
    void overlapGoesToTheSmallerPicture_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QPoint>("at"); // in the picker's client area
        QTest::addColumn<QString>("inserted");

        const QString angel = u" "_qs + kOtherHost + u"7736/angelua5.gif"_qs;
        QTest::newRow("Angel under Star")
            << u"frmOther"_qs << QPoint(85, 60) << u" "_qs + kOtherHost + u"9351/starxy7.gif"_qs;
        QTest::newRow("Angel under Quote End")
            << u"frmOther"_qs << QPoint(55, 56) << u" "_qs + kOtherHost + u"4419/quote4rg9.jpg"_qs;
        QTest::newRow("Angel beside Star") << u"frmOther"_qs << QPoint(75, 60) << angel;
        QTest::newRow("Angel below Quote End") << u"frmOther"_qs << QPoint(55, 58) << angel;
        QTest::newRow("Yahoo 5 over 6")
            << u"frmYahoo"_qs << QPoint(118, 12) << u" "_qs + kYahooBase + u"5.gif "_qs;
        QTest::newRow("Yahoo 6 beyond 5")
            << u"frmYahoo"_qs << QPoint(122, 12) << u" "_qs + kYahooBase + u"6.gif "_qs;
    }

    // The click is sent to the picker window at a client-area point, not to a picture widget, so
    // the picture that receives it is chosen by how clicks are routed at that point.
    void overlapGoesToTheSmallerPicture()
    {
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        QFETCH(QPoint, at);
        QTest::mouseClick(picker, Qt::LeftButton, {}, at);
        QFETCH(QString, inserted);
        QCOMPARE(m_main->txtScrap->text(), inserted);
        closePicker(picker);
    }

    // Orkut yields three copies from one double-click: the first click's pick plus two more. The
    // other pickers insert only once for the same input.
    void doubleClick_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("copies");

        QTest::newRow("Orkut: click plus two picks")
            << u"frmOrkut"_qs << u"imgOrkut_3"_qs << u"[:)]"_qs << 3;
        QTest::newRow("Yahoo: once")
            << u"frmYahoo"_qs << u"imgYahoo_5"_qs << u" "_qs + kYahooBase + u"5.gif "_qs << 1;
        QTest::newRow("More: once") << u"frmOther"_qs << u"imgOthers_2"_qs
                                    << u" "_qs + kOtherHost + u"8177/heartym7.gif"_qs << 1;
    }

    // The scrap starts as "<" with the caret after it, so copies build up behind it. For example,
    // three Orkut copies give "<[:)][:)][:)]", and Undo then leaves "<[:)][:)]".
    void doubleClick()
    {
        QFETCH(QString, text);
        QFETCH(int, copies);
        m_main->txtScrap->setText(u"<"_qs);
        m_main->txtScrap->setSelection(1, 0);
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);

        QFETCH(QString, picture);
        // With QPA mouse handling, this arrives as press, release, double-click, release, as the
        // platform reports it.
        QTest::mouseDClick(child<PictureControl>(picker, picture), Qt::LeftButton);

        QCOMPARE(m_main->txtScrap->text(), u"<"_qs + text.repeated(copies));
        // Each insertion took its own snapshot: Undo takes away the last copy only.
        closePicker(picker);
        // cmdMain_5 is the main window's button that undoes the last insertion, as the check below
        // shows.
        QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdMain_5"_qs), Qt::LeftButton);
        QCOMPARE(m_main->txtScrap->text(), u"<"_qs + text.repeated(copies - 1));
    }

    // Three picks in a row, each with its own undo snapshot. Reactivating the picker between picks
    // must not cause a second fade-in.
    void undoAfterThreePicksRemovesTheLast()
    {
        QWidget *picker = openPicker(u"frmOrkut"_qs);
        QVERIFY(picker);
        // Opacity values logged for the picker so far: its load and its one fade-in.
        const QList<int> fadedOnce = m_opacity->bytesOf(platform::handleOf(picker));

        clickPicture(picker, u"imgOrkut_3"_qs);
        clickPicture(picker, u"imgOrkut_4"_qs);
        // Back to the picker from the main window: the pick needs no new fade-in.
        QTRY_VERIFY(m_main->isActiveWindow());
        QApplication::setActiveWindow(picker);
        QTRY_VERIFY(picker->isActiveWindow());
        clickPicture(picker, u"imgOrkut_5"_qs);

        QCOMPARE(m_main->txtScrap->text(), u"[:)][;)][:D]"_qs);
        // An unchanged log proves the reactivation wrote no opacity values.
        QCOMPARE(m_opacity->bytesOf(platform::handleOf(picker)), fadedOnce);
        closePicker(picker);
        QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdMain_5"_qs), Qt::LeftButton);
        // Undo removes only the third pick's "[:D]".
        QCOMPARE(m_main->txtScrap->text(), u"[:)][;)]"_qs);
    }

    // Three ways of closing: the Close button, Esc on the focused Close button, and the window's
    // own close, standing in for the close box.
    void closingInsertsNothing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("how");
        QTest::newRow("Orkut, Close") << u"frmOrkut"_qs << u"Close"_qs;
        QTest::newRow("Yahoo, Esc") << u"frmYahoo"_qs << u"Esc"_qs;
        QTest::newRow("More, close box") << u"frmOther"_qs << u"close box"_qs;
    }

    void closingInsertsNothing()
    {
        QFETCH(QString, how);
        // Text, selection and undo text are all set beforehand, so any change made by the closing
        // would show.
        m_main->txtScrap->setText(u"keep"_qs);
        m_main->txtScrap->setSelection(1, 2);
        m_main->strUndo = u"older"_qs;
        QFETCH(QString, form);
        // A QPointer, so the wait below can tell when the picker has been destroyed.
        QPointer<QWidget> picker = openPicker(form);
        QVERIFY(picker);
        auto *close = child<QAbstractButton>(picker, u"cmdClose"_qs);

        if (how == u"Close")
            QTest::mouseClick(close, Qt::LeftButton);
        else if (how == u"Esc")
            QTest::keyClick(close, Qt::Key_Escape);
        else
            picker->close();

        QTRY_VERIFY(picker.isNull());
        QCOMPARE(m_main->txtScrap->text(), u"keep"_qs);
        QCOMPARE(m_main->txtScrap->selLength(), 2);
        QCOMPARE(m_main->strUndo, u"older"_qs);
    }

    // The third column says whether the picker opens one of its own frame heights lower than the
    // others.
    void standsAgainstTheMainWindow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("belowItsOwnHeight");
        QTest::newRow("Orkut") << u"frmOrkut"_qs << false;
        QTest::newRow("Yahoo") << u"frmYahoo"_qs << false;
        QTest::newRow("More") << u"frmOther"_qs << true;
    }

    void standsAgainstTheMainWindow()
    {
        // Puts the main window at a known frame position first, and waits until the window system
        // reports it there.
        m_main->move(20, 30);
        QTRY_COMPARE(m_main->frameGeometry().topLeft(), QPoint(20, 30));
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);

        const QRect main = m_main->frameGeometry();
        // 415 twips at 15 twips per pixel is 27.7, rounded to 28.
        int top = main.top() + 28; // 415 twips
        QFETCH(bool, belowItsOwnHeight);
        if (belowItsOwnHeight)
            top += picker->frameGeometry().height();
        // left + width is the first pixel past the main window's right edge. For example, with the
        // main frame 300 wide, the picker stands at x 320 and y 58, or 58 plus its own frame
        // height for frmOther.
        QCOMPARE(picker->frameGeometry().topLeft(), QPoint(main.left() + main.width(), top));
        closePicker(picker);
    }

    // A desktop may never activate a picker: it fades in a moment after it is painted, once.
    void fadesInWithoutActivation()
    {
        // A wait of 0 makes the fade-in start as soon as possible. The guard restores the previous
        // wait when the test ends, even after a failure.
        const auto restoreWait = testing::activationWaitOf(0);
        DesktopWithoutActivation desktop;
        QWidget *picker = openPicker(u"frmYahoo"_qs);
        QVERIFY(picker);
        desktop.activate(picker);
        const HWND hwnd = platform::handleOf(picker);
        // Compared right after activate() with no wait: the full fade-in at step 4 is already
        // logged, exactly once.
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes() + fadeInBytes(4));
        closePicker(picker);
    }

    // The fade runs the event loop, so not inside Qt's activation: Qt holds on to the windows it
    // activates while it sends them the event, and one destroyed during the fade (a picker
    // replaced by another) would be touched again.
    void fadeInRunsAfterTheActivationReturns()
    {
        // A 60-second wait keeps the fallback timer from starting the fade, so only activate() can
        // start it.
        const auto restoreWait = testing::activationWaitOf(60000);
        DesktopWithoutActivation desktop;
        QWidget *picker = pressPickerButton(u"frmYahoo"_qs);
        QVERIFY(picker);
        const HWND hwnd = platform::handleOf(picker);
        desktop.activate(picker);
        // Just after activate() returns, only the load values are logged, so the fade-in did not
        // run inside the activation call.
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes());
        QTRY_VERIFY(fadedIn(picker));
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes() + fadeInBytes(4));
        closePicker(picker);
    }

    // A picker closed while it waits for its activation fades out and is destroyed; nothing
    // fades it in.
    void closeDuringTheWaitOnlyFadesOut()
    {
        const auto restoreWait = testing::activationWaitOf(60000);
        DesktopWithoutActivation desktop;
        QWidget *picker = pressPickerButton(u"frmYahoo"_qs);
        QVERIFY(picker);
        // Waits until the picker is exposed, so it is closed while waiting for activation rather
        // than before it is shown.
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        const HWND hwnd = platform::handleOf(picker);
        closePicker(picker);
        // The load values followed directly by a fade-out, with no fade-in between them.
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes() + fadeOutBytes(4));
    }

    // A picker that would stand off the screen opens against the main window's left edge.
    void mirrorsAtTheScreensRightEdge()
    {
        // Places the main window flush with the available area's right edge, so a picker on its
        // right would not fit.
        const QRect screen = m_main->screen()->availableGeometry();
        const QPoint flushRight(screen.left() + screen.width() - m_main->frameGeometry().width(),
                                screen.top() + 30);
        m_main->move(flushRight);
        QTRY_COMPARE(m_main->frameGeometry().topLeft(), flushRight);
        QWidget *picker = openPicker(u"frmYahoo"_qs);
        QVERIFY(picker);
        // Mirrored: the picker's right frame edge meets the main window's left edge, still 28
        // pixels below its top.
        QCOMPARE(picker->frameGeometry().topLeft(),
                 QPoint(flushRight.x() - picker->frameGeometry().width(), flushRight.y() + 28));
        closePicker(picker);
    }

    void fadesWithItsOwnStep_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("step");
        QTest::newRow("Orkut") << u"frmOrkut"_qs << 1;
        QTest::newRow("Yahoo") << u"frmYahoo"_qs << 4;
        QTest::newRow("More") << u"frmOther"_qs << 1;
    }

    // Opens and closes at once. The log must hold both whole fades at that picker's step, 1 or 4.
    void fadesWithItsOwnStep()
    {
        QFETCH(int, step);
        QFETCH(QString, form);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        const HWND hwnd = platform::handleOf(picker);
        closePicker(picker);
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes() + fadeInBytes(step) + fadeOutBytes(step));
    }

    // Orkut, then Yahoo, then Orkut again: one picker at a time, each opening a fresh one, and
    // the old one fades out before the new one fades in.
    void onePickerAtATime()
    {
        // Every picker is held in a QPointer, so its deletion can be waited for after the next one
        // opens.
        QPointer<QWidget> orkut = openPicker(u"frmOrkut"_qs);
        QVERIFY(orkut);
        const HWND orkutHandle = platform::handleOf(orkut);

        QPointer<QWidget> yahoo = openPicker(u"frmYahoo"_qs);
        QVERIFY(yahoo);
        QTRY_VERIFY(orkut.isNull());
        const HWND yahooHandle = platform::handleOf(yahoo);
        QCOMPARE(m_opacity->bytesOf(orkutHandle), loadBytes() + fadeInBytes(1) + fadeOutBytes(1));
        // Positions in the log: the old picker's last value comes before the new picker's first,
        // so the fades never overlap.
        QVERIFY(m_opacity->lastOf(orkutHandle) < m_opacity->firstOf(yahooHandle));

        QPointer<QWidget> again = openPicker(u"frmOrkut"_qs);
        QVERIFY(again);
        QTRY_VERIFY(yahoo.isNull());
        // Only the newest picker remains among the tool windows.
        QCOMPARE(existingToolWindows(), QList<QWidget *>{again.data()});

        // Orkut while Orkut is open: the open one goes, a fresh one comes.
        QPointer<QWidget> fresh = openPicker(u"frmOrkut"_qs);
        QVERIFY(fresh);
        QTRY_VERIFY(again.isNull());
        QCOMPARE(existingToolWindows(), QList<QWidget *>{fresh.data()});
        closePicker(fresh);
    }

    void closingTheMainWindowClosesThePicker()
    {
        QPointer<QWidget> picker = openPicker(u"frmYahoo"_qs);
        QVERIFY(picker);
        const HWND pickerHandle = platform::handleOf(picker);
        const HWND mainHandle = platform::handleOf(m_main.get());

        // Closing the main window must also close and destroy the picker.
        m_main->close();

        QTRY_VERIFY(picker.isNull());
        QVERIFY(!m_main->isVisible());
        // The main window fades out first, then the picker with its own fade-out.
        QCOMPARE(m_opacity->bytesOf(pickerHandle), loadBytes() + fadeInBytes(4) + fadeOutBytes(4));
        // The index of the picker's first fade-out value. For example, if the fade-out held 5
        // values and the picker's last entry were at index 40, it began at 36.
        const qsizetype pickerFadeOutStart =
            m_opacity->lastOf(pickerHandle) - fadeOutBytes(4).size() + 1;
        // Every main-window value comes before the picker's fade-out begins.
        QVERIFY(m_opacity->lastOf(mainHandle) < pickerFadeOutStart);
    }

    // Input that arrives while the picker is still fading in: the close wins, the fade-in stops,
    // and the window is never touched again once it has gone.
    void closeDuringFadeIn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << u"Close"_qs;
        QTest::newRow("Esc") << u"Esc"_qs;
        QTest::newRow("close box") << u"close box"_qs;
        QTest::newRow("replaced by Yahoo") << u"Yahoo"_qs;
        QTest::newRow("replaced by a fresh Orkut") << u"Orkut"_qs;
        QTest::newRow("main window closes") << u"main"_qs;
    }

    // The input is sent from inside the fade-in, through a callback that fires when frmOrkut
    // reaches the given point. The log must then show the fade-in cut short and one fade-out.
    void closeDuringFadeIn()
    {
        QFETCH(QString, how);
        // Both are filled in by the callback and captured by reference, so they keep their values
        // after it returns.
        QPointer<QWidget> orkut;
        HWND hwnd{};
        // The fade-in runs once the window has been activated.
        m_opacity->whenWindowReaches(u"frmOrkut"_qs, 0, 10, [&] {
            orkut = m_main->toolWindows().picker();
            QVERIFY(orkut);
            hwnd = platform::handleOf(orkut);
            if (how == u"Close")
                QTest::mouseClick(child<QAbstractButton>(orkut, u"cmdClose"_qs), Qt::LeftButton);
            else if (how == u"Esc")
                QTest::keyClick(child<QWidget>(orkut, u"cmdClose"_qs), Qt::Key_Escape);
            else if (how == u"close box")
                orkut->close();
            else if (how == u"Yahoo")
                QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdInsertIcons_1"_qs),
                                  Qt::LeftButton);
            else if (how == u"Orkut")
                QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdInsertIcons_0"_qs),
                                  Qt::LeftButton);
            else
                m_main->close();
        });

        // Opens frmOrkut. The callback fires during its fade-in, and triggered() then confirms it
        // ran.
        QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdInsertIcons_0"_qs),
                          Qt::LeftButton);
        QTRY_VERIFY(m_opacity->triggered());
        QTRY_VERIFY(orkut.isNull());

        // 0 at load, the fade-in up to 10 %, then one whole fade-out: never opaque.
        QList<int> expected = loadBytes() + fadeInBytes(1).mid(0, 11) + fadeOutBytes(1);
        QCOMPARE(m_opacity->bytesOf(hwnd), expected);

        // After a replacement, the new picker must exist, fade in fully, and be closed. In every
        // other case no picker is left.
        QWidget *replacement = m_main->toolWindows().picker();
        if (how == u"Yahoo" || how == u"Orkut") {
            QVERIFY(replacement);
            QCOMPARE(replacement->objectName(), how == u"Yahoo" ? u"frmYahoo"_qs : u"frmOrkut"_qs);
            QTRY_VERIFY(fadedIn(replacement));
            closePicker(replacement);
        } else {
            QVERIFY(!replacement);
        }
    }

    // While the picker fades out, more clicks on it (a picture, Close again, Esc) do nothing.
    void inputDuringFadeOutIsDropped()
    {
        // Input during the fade-out would show up as a changed scrap, a set undo text, or extra
        // logged opacity values.
        m_main->txtScrap->setText(u"text"_qs);
        QPointer<QWidget> picker = openPicker(u"frmOther"_qs);
        QVERIFY(picker);
        const HWND hwnd = platform::handleOf(picker);
        // Fires during the fade-out started by closePicker() below. All four inputs are sent to
        // the picker while it is still alive.
        m_opacity->whenWindowReaches(u"frmOther"_qs, 99, 50, [&] {
            QVERIFY(picker);
            QTest::mouseClick(child<PictureControl>(picker, u"imgOthers_2"_qs), Qt::LeftButton);
            QTest::mouseClick(child<QAbstractButton>(picker, u"cmdClose"_qs), Qt::LeftButton);
            QTest::keyClick(child<QWidget>(picker, u"cmdClose"_qs), Qt::Key_Escape);
            picker->close();
        });

        closePicker(picker);

        QVERIFY(m_opacity->triggered());
        QCOMPARE(m_main->txtScrap->text(), u"text"_qs);
        // An empty undo text means the picture click never reached the insertion code.
        QCOMPARE(m_main->strUndo, QString());
        // One whole fade-in and one whole fade-out: the second Close, Esc and close() did not
        // restart anything.
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes() + fadeInBytes(1) + fadeOutBytes(1));
    }

    // The tool windows hold the main window's scrap: destroying the main window takes them
    // first, also one that is still fading out after its close.
    void destroyingTheMainWindowDestroysItsToolWindows_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("closeFlashFirst");
        QTest::newRow("Flash and Orkut open") << u"frmOrkut"_qs << false;
        QTest::newRow("Flash and Yahoo open") << u"frmYahoo"_qs << false;
        QTest::newRow("Flash and More open") << u"frmOther"_qs << false;
        QTest::newRow("Flash fading out") << u"frmOther"_qs << true;
    }

    // Opens the flash tool window through cmdInsertRich_2, waits for its fade-in, then opens a
    // picker. Destroying the main window must destroy both, also when flash is still fading out.
    void destroyingTheMainWindowDestroysItsToolWindows()
    {
        QFETCH(QString, picker);
        QFETCH(bool, closeFlashFirst);
        QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdInsertRich_2"_qs),
                          Qt::LeftButton);
        QPointer<QWidget> flash = m_main->toolWindows().flash();
        QVERIFY(flash);
        QTRY_VERIFY(fadedIn(flash));
        QPointer<QWidget> open = openPicker(picker);
        QVERIFY(open);

        if (closeFlashFirst) {
            // Resets the main window from inside flash's fade-out, so the main window goes while
            // that fade is still running.
            m_opacity->whenWindowReaches(u"frmFlash"_qs, 99, 51, [&] { m_main.reset(); });
            flash->close();
            QVERIFY(m_opacity->triggered());
        } else {
            m_main.reset();
        }
        // All three pointers are checked straight after the reset, with no event-loop pass in
        // between.
        QVERIFY(!m_main);
        QVERIFY(flash.isNull());
        QVERIFY(open.isNull());
        QVERIFY(existingToolWindows().isEmpty());
        // cleanup() needs a live main window, so a new one is shown.
        m_main = showMainWindow(); // for cleanup()
        QVERIFY(m_main);
    }

    // Once the main window has begun to fade out, its commands do nothing.
    void commandsDuringTheMainWindowsFadeOutAreRefused_data()
    {
        // Every command control of the main window. Each one must do nothing once the main
        // window's fade-out has begun.
        QTest::addColumn<QString>("control");
        for (const char *name :
             {"cmdMain_0",        "cmdMain_1",        "cmdMain_2",       "cmdMain_3",
              "cmdMain_4",        "cmdMain_5",        "cmdFormat_0",     "cmdFormat_1",
              "cmdFormat_2",      "cmdApply",         "cmdInsertRich_0", "cmdInsertRich_1",
              "cmdInsertRich_2",  "cmdInsertRich_3",  "cmdInsertRich_4", "cmdInsertIcons_0",
              "cmdInsertIcons_1", "cmdInsertIcons_2", "cboColor",        "lblCommuLink"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Clicks one command from inside the main window's fade-out, then checks that nothing it could
    // affect has changed.
    void commandsDuringTheMainWindowsFadeOutAreRefused()
    {
        QFETCH(QString, control);
        testing::ScriptedPrompts prompts; // an input prompt would find no answer
        ScriptedDialogs dialogs;          // a file dialog would fail the test
        UrlCatcher urls;
        // https links go to the catcher's "open" slot instead of the desktop. The scope guard
        // removes the handler on every exit from the test.
        QDesktopServices::setUrlHandler(u"https"_qs, &urls, "open");
        const auto unsetHandler =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"https"_qs); });
        // Clipboard, scrap text, selection and undo text are all given known values, so a copy,
        // cut, paste, format or insert would show.
        QGuiApplication::clipboard()->setText(u"clip"_qs);
        m_main->txtScrap->setText(u"text"_qs);
        m_main->txtScrap->setSelection(0, 4);
        m_main->strUndo = u"before"_qs;

        m_opacity->whenWindowReaches(u"frmMain"_qs, 99, 51, [&] {
            QWidget *target = child<QWidget>(m_main.get(), control);
            QVERIFY(target);
            // The combo box changes by index; every other control gets a click near its top-left
            // corner, so it lands inside even a small control.
            if (auto *list = qobject_cast<QComboBox *>(target))
                list->setCurrentIndex(3);
            else
                QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        });
        m_main->close();

        QVERIFY(m_opacity->triggered());
        // triggered() confirms the click happened; the main window still finished closing.
        QVERIFY(!m_main->isVisible());
        QCOMPARE(m_main->txtScrap->text(), u"text"_qs);
        QCOMPARE(m_main->strUndo, u"before"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"clip"_qs);
        QVERIFY(prompts.seen().isEmpty());
        QVERIFY(urls.urls.isEmpty());
        // No command opened a tool window.
        QVERIFY(existingToolWindows().isEmpty());
        // The closed main window is replaced, so cleanup() checks a shown one.
        m_main = showMainWindow(); // for cleanup()
        QVERIFY(m_main);
    }
};

// Creates the application object and runs every private slot. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_pickers)
#include "tst_pickers.moc"
