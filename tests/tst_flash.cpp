/*
 * Tests the embed tool window opened by the main window's cmdInsertRich_2 button: layout, tab
 * order, how the size boxes follow the auto check box, when Insert is enabled, the exact tag
 * inserted into the scrap, cancelling, placement and fading. openFlash clicks the button and waits
 * for the fade-in to finish, and play turns short word scripts into key and mouse input.
 * OpacityLog records the opacity bytes each window receives; the fade tests compare them with
 * expected sequences and use them to fire callbacks in the middle of a fade. cleanup hands both
 * the window and the log to resetThenCheck.
 */
#include "ToolWindowFixture.h"
#include "dialogs/ToolWindows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace toolwindows;

namespace {

// The Flash embed as the dialog must insert it, written out in full.
QString embed(const QString &src, const QString &height, const QString &width)
{
    // src, height and width are pasted in verbatim with no escaping, so a quote typed in the URL
    // appears as is in the tag.
    return u"<embed type=\"application/x-shockwave-flash\" src=\""_qs + src +
           u"\" quality=\"autohigh\" loop=\"false\" allowscriptaccess=\"never\" height=\""_qs +
           height + u"\" width=\""_qs + width + u"\">"_qs;
}

} // namespace

class tst_flash : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<frmMain> m_main;
    // Created in init before the main window, and checked together with it in cleanup.
    std::unique_ptr<OpacityLog> m_opacity;

    // Returns null if no tool window exists or if it does not finish fading in within qWaitFor's
    // default timeout, so callers need only check the result.
    QWidget *openFlash()
    {
        QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdInsertRich_2"_qs),
                          Qt::LeftButton);
        QWidget *flash = m_main->toolWindows().flash();
        if (!flash || !QTest::qWaitFor([flash] { return fadedIn(flash); }))
            return nullptr;
        return flash;
    }

    // Any name other than "url" or "height" selects the width box.
    static QLineEdit *box(QWidget *flash, const QString &which)
    {
        return child<QLineEdit>(flash, which == u"url"      ? u"txtURL"_qs
                                       : which == u"height" ? u"txtHeight"_qs
                                                            : u"txtWidth"_qs);
    }

    // Plays a script of user actions: "type <box> <text>", "clear <box>", "toggle auto".
    static void play(QWidget *flash, const QStringList &steps)
    {
        // The words after the box name are joined back with single spaces, so typed text may
        // itself contain spaces. Any first word other than "type" or "clear" toggles the check
        // box.
        for (const QString &step : steps) {
            const QStringList words = step.split(u' ');
            if (words[0] == u"type") {
                QTest::keyClicks(box(flash, words[1]), words.mid(2).join(u' '));
            } else if (words[0] == u"clear") {
                QLineEdit *b = box(flash, words[1]);
                // Selecting everything before Backspace empties the box in one key press.
                b->selectAll();
                QTest::keyClick(b, Qt::Key_Backspace);
            } else {
                auto *chk = child<QCheckBox>(flash, u"chkAuto"_qs);
                QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
            }
        }
    }

    static QPushButton *insertButton(QWidget *flash)
    {
        return child<QPushButton>(flash, u"cmdInsert"_qs);
    }

private Q_SLOTS:
    // Stops the application from quitting when a test closes its last window.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_opacity = std::make_unique<OpacityLog>();
        m_main = showMainWindow();
        QVERIFY(m_main);
    }

    void cleanup() { resetThenCheck(m_main, m_opacity); }

    // Checks a fixed size (minimum equals maximum), a tool window owned by the main window with no
    // minimise or maximise buttons, the font and focus on the URL box. Both size boxes start
    // empty, disabled and painted in the button face colour, and Insert starts disabled.
    void opensEmptyWithAutoSize()
    {
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        QCOMPARE(flash->windowTitle(), u"Insert Flash"_qs);
        QCOMPARE(flash->size(), QSize(319, 194));
        QCOMPARE(flash->minimumSize(), flash->maximumSize());
        QCOMPARE(flash->windowType(), Qt::Tool);
        QCOMPARE(flash->parentWidget(), m_main.get());
        QVERIFY(!(flash->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(flash->font().family(), u"Tahoma"_qs);

        QLineEdit *url = box(flash, u"url"_qs);
        QLineEdit *height = box(flash, u"height"_qs);
        QLineEdit *width = box(flash, u"width"_qs);
        QVERIFY(url->text().isEmpty());
        QCOMPARE(flash->focusWidget(), url);
        QVERIFY(url->hasFocus());
        const QColor buttonFace = flash->palette().color(QPalette::Active, QPalette::Button);
        for (QLineEdit *size : {height, width}) {
            QVERIFY(size->text().isEmpty());
            QVERIFY(!size->isEnabled());
            QCOMPARE(size->palette().color(QPalette::Disabled, QPalette::Base), buttonFace);
        }
        QVERIFY(child<QCheckBox>(flash, u"chkAuto"_qs)->isChecked());
        QVERIFY(!insertButton(flash)->isEnabled());

        QCOMPARE(url->geometry(), QRect(8, 32, 305, 23));
        QCOMPARE(child<QPushButton>(flash, u"cmdCancel"_qs)->geometry(), QRect(240, 160, 73, 24));
        QVERIFY(child<QLabel>(flash, u"Label1_0"_qs)->font().bold());
        QVERIFY(child<QLabel>(flash, u"Label3"_qs)->font().bold());
        QVERIFY(!child<QLabel>(flash, u"Label4"_qs)->font().bold());

        // Tab order: URL, height, width, Insert, Cancel, the check box.
        height->setEnabled(true);
        width->setEnabled(true);
        insertButton(flash)->setEnabled(true);
        QStringList order;
        QWidget *w = url;
        // Walks the focus chain from the URL box, stepping over widgets that take no focus, and
        // records the names of the first six it meets.
        for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            order.append(w->objectName());
        }
        QCOMPARE(order, (QStringList{u"txtURL"_qs, u"txtHeight"_qs, u"txtWidth"_qs, u"cmdInsert"_qs,
                                     u"cmdCancel"_qs, u"chkAuto"_qs}));

        flash->close();
        QTRY_VERIFY(flash.isNull());
    }

    // Unchecking auto enables the size boxes with the normal base colour. Typing sizes and
    // checking auto again empties and disables them, and Insert ends up enabled though no URL was
    // typed.
    void autoSizeSwitch()
    {
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        QLineEdit *height = box(flash, u"height"_qs);
        QLineEdit *width = box(flash, u"width"_qs);
        const QColor window = flash->palette().color(QPalette::Active, QPalette::Base);
        const QColor buttonFace = flash->palette().color(QPalette::Active, QPalette::Button);

        play(flash, {u"toggle auto"_qs});
        for (QLineEdit *size : {height, width}) {
            QVERIFY(size->isEnabled());
            QVERIFY(size->text().isEmpty());
            QCOMPARE(size->palette().color(QPalette::Active, QPalette::Base), window);
        }

        play(flash, {u"type height 300"_qs, u"type width 400"_qs, u"toggle auto"_qs});
        for (QLineEdit *size : {height, width}) {
            QVERIFY(!size->isEnabled());
            QVERIFY(size->text().isEmpty());
            QCOMPARE(size->palette().color(QPalette::Disabled, QPalette::Base), buttonFace);
        }
        QVERIFY(insertButton(flash)->isEnabled());
        flash->close();
        QTRY_VERIFY(flash.isNull());
    }

    // Insert follows whatever was touched last rather than all the fields together. A height alone
    // enables it with no URL; emptying the width disables it though URL and height hold text;
    // checking auto enables it whatever the URL holds.
    void insertFollowsTheBoxEditedLast_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("first character of a URL") << QStringList{u"type url m"_qs} << true;
        QTest::newRow("URL deleted again")
            << QStringList{u"type url m"_qs, u"clear url"_qs} << false;
        QTest::newRow("unchecking auto leaves Insert disabled")
            << QStringList{u"toggle auto"_qs} << false;
        QTest::newRow("unchecking auto leaves Insert enabled")
            << QStringList{u"type url m"_qs, u"toggle auto"_qs} << true;
        QTest::newRow("a height alone, no URL")
            << QStringList{u"toggle auto"_qs, u"type height 3"_qs} << true;
        QTest::newRow("width emptied though URL and height are filled")
            << QStringList{u"type url m"_qs, u"toggle auto"_qs, u"type height 300"_qs,
                           u"type width 4"_qs, u"clear width"_qs}
            << false;
        QTest::newRow("checking auto with an empty URL")
            << QStringList{u"toggle auto"_qs, u"type height 3"_qs, u"clear height"_qs,
                           u"toggle auto"_qs}
            << true;
    }

    void insertFollowsTheBoxEditedLast()
    {
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        QFETCH(QStringList, steps);
        play(flash, steps);
        QFETCH(bool, enabled);
        QCOMPARE(insertButton(flash)->isEnabled(), enabled);
        flash->close();
        QTRY_VERIFY(flash.isNull());
    }

    // Auto size puts 100% in both dimensions. Explicit sizes are copied exactly as typed, even
    // empty or non-numeric, and %height% inside the URL is replaced by the typed height.
    void insertsTheFilledEmbed_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("auto size") << QStringList{u"type url movie.swf"_qs}
                                   << embed(u"movie.swf"_qs, u"100%"_qs, u"100%"_qs);
        QTest::newRow("explicit sizes") << QStringList{u"type url movie.swf"_qs, u"toggle auto"_qs,
                                                       u"type height 300"_qs, u"type width 400"_qs}
                                        << embed(u"movie.swf"_qs, u"300"_qs, u"400"_qs);
        QTest::newRow("empty sizes") << QStringList{u"toggle auto"_qs, u"type url movie.swf"_qs}
                                     << embed(u"movie.swf"_qs, QString(), QString());
        QTest::newRow("sizes as typed") << QStringList{u"type url m.swf"_qs, u"toggle auto"_qs,
                                                       u"type height 50%"_qs, u"type width abc"_qs}
                                        << embed(u"m.swf"_qs, u"50%"_qs, u"abc"_qs);
        QTest::newRow("URL holding %height% gets the height")
            << QStringList{u"type url a%height%\"b"_qs, u"toggle auto"_qs, u"type height 7"_qs,
                           u"type width 9"_qs}
            << embed(u"a7\"b"_qs, u"7"_qs, u"9"_qs);
        QTest::newRow("auto with no URL") << QStringList{u"toggle auto"_qs, u"toggle auto"_qs}
                                          << embed(QString(), u"100%"_qs, u"100%"_qs);
    }

    // "SEL" at start 7, length 3, is replaced by the tag, and the old text becomes the undo
    // snapshot. The cursor lands after the tag, at 7 plus its length, then focus returns to the
    // scrap and the window closes.
    void insertsTheFilledEmbed()
    {
        QFETCH(QString, inserted);
        m_main->txtScrap->setText(u"before SEL after"_qs);
        m_main->txtScrap->setSelection(7, 3);
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        QFETCH(QStringList, steps);
        play(flash, steps);

        QTest::mouseClick(insertButton(flash), Qt::LeftButton);

        QCOMPARE(m_main->txtScrap->text(), u"before "_qs + inserted + u" after"_qs);
        QCOMPARE(m_main->strUndo, u"before SEL after"_qs);
        QCOMPARE(m_main->txtScrap->selStart(), 7 + inserted.size());
        QTRY_VERIFY(m_main->txtScrap->hasFocus());
        QTRY_VERIFY(flash.isNull());
    }

    void cancellingInsertsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << u"Cancel"_qs;
        QTest::newRow("Esc in the URL box") << u"Esc url"_qs;
        QTest::newRow("Esc on the check box") << u"Esc check"_qs;
        QTest::newRow("close box") << u"close box"_qs;
    }

    // Each way of dismissing the window must leave both the text and the snapshot alone, even with
    // a URL typed.
    void cancellingInsertsNothing()
    {
        QFETCH(QString, how);
        m_main->txtScrap->setText(u"keep"_qs);
        m_main->strUndo = u"older"_qs;
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        play(flash, {u"type url movie.swf"_qs});

        if (how == u"Cancel")
            QTest::mouseClick(child<QAbstractButton>(flash, u"cmdCancel"_qs), Qt::LeftButton);
        else if (how == u"Esc url")
            QTest::keyClick(box(flash, u"url"_qs), Qt::Key_Escape);
        else if (how == u"Esc check")
            QTest::keyClick(child<QWidget>(flash, u"chkAuto"_qs), Qt::Key_Escape);
        else
            flash->close();

        QTRY_VERIFY(flash.isNull());
        QCOMPARE(m_main->txtScrap->text(), u"keep"_qs);
        QCOMPARE(m_main->strUndo, u"older"_qs);
    }

    void placedFromTheMainWindow()
    {
        m_main->move(100, 60);
        QTRY_COMPARE(m_main->frameGeometry().topLeft(), QPoint(100, 60));
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        const QRect outer = flash->frameGeometry();
        // The frame's top-left sits a quarter of its own frame width and half its own frame
        // height, each rounded, from the main window's corner. A 400 by 200 frame would sit at
        // (200, 160).
        QCOMPARE(outer.topLeft(),
                 QPoint(100 + qRound(outer.width() / 4.0), 60 + qRound(outer.height() / 2.0)));
        flash->close();
        QTRY_VERIFY(flash.isNull());
    }

    // The Flash button while the dialog is open: the open one fades out with what was typed in
    // it, and a fresh, empty one fades in.
    void flashButtonGivesAFreshDialog()
    {
        QPointer<QWidget> first = openFlash();
        QVERIFY(first);
        play(first, {u"type url old.swf"_qs});
        // The handle is kept because the log is keyed by handle and the window itself is about to
        // go.
        const HWND firstHandle = platform::handleOf(first);

        QPointer<QWidget> second = openFlash();
        QVERIFY(second);
        QTRY_VERIFY(first.isNull());
        QVERIFY(box(second, u"url"_qs)->text().isEmpty());
        QCOMPARE(existingToolWindows(), QList<QWidget *>{second.data()});
        // The old one has faded out before the new one begins to fade in.
        QCOMPARE(m_opacity->bytesOf(firstHandle), loadBytes() + fadeInBytes(2) + fadeOutBytes(2));
        // Compares positions in the log: the first window's last entry must come before the point
        // found by stepping back the length of a fade-in from the second window's last entry.
        QVERIFY(m_opacity->lastOf(firstHandle) <
                m_opacity->lastOf(platform::handleOf(second)) - fadeInBytes(2).size() + 1);

        second->close();
        QTRY_VERIFY(second.isNull());
    }

    // After a full fade-in and Cancel, the window's log holds the load bytes, a complete fade-in
    // and a complete fade-out, all built with step 2.
    void fadesWithStepTwo()
    {
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        const HWND hwnd = platform::handleOf(flash);
        QTest::mouseClick(child<QAbstractButton>(flash, u"cmdCancel"_qs), Qt::LeftButton);
        QTRY_VERIFY(flash.isNull());
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes() + fadeInBytes(2) + fadeOutBytes(2));
    }

    // Insert pressed again while the dialog fades out after the first press: one insertion.
    void secondInsertDuringFadeOutInsertsNothing()
    {
        QPointer<QWidget> flash = openFlash();
        QVERIFY(flash);
        play(flash, {u"type url m.swf"_qs});
        const HWND hwnd = platform::handleOf(flash);
        // The callback fires during the fade-out that the first Insert click below starts, and
        // clicks Insert and Cancel there. The checks show one tag inserted, the snapshot holding
        // the empty text from before it, and a single fade-out.
        m_opacity->whenWindowReaches(u"frmFlash"_qs, 99, 49, [&] {
            QVERIFY(flash);
            QTest::mouseClick(insertButton(flash), Qt::LeftButton);
            QTest::mouseClick(child<QAbstractButton>(flash, u"cmdCancel"_qs), Qt::LeftButton);
        });

        QTest::mouseClick(insertButton(flash), Qt::LeftButton);

        QTRY_VERIFY(flash.isNull());
        QVERIFY(m_opacity->triggered());
        const QString once = embed(u"m.swf"_qs, u"100%"_qs, u"100%"_qs);
        QCOMPARE(m_main->txtScrap->text(), once);
        QCOMPARE(m_main->strUndo, QString());
        QCOMPARE(m_opacity->bytesOf(hwnd), loadBytes() + fadeInBytes(2) + fadeOutBytes(2));
    }

    // Input that arrives while the dialog still fades in.
    void inputDuringFadeIn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("insertions");
        QTest::newRow("Insert") << u"Insert"_qs << 1;
        QTest::newRow("Insert twice") << u"Insert twice"_qs << 1;
        QTest::newRow("Cancel") << u"Cancel"_qs << 0;
        QTest::newRow("close box") << u"close box"_qs << 0;
        QTest::newRow("Flash button") << u"Flash"_qs << 0;
    }

    void inputDuringFadeIn()
    {
        QFETCH(QString, how);
        QPointer<QWidget> flash;
        HWND hwnd = 0;
        // The callback runs while the window is still fading in, so flash and hwnd are set only
        // from inside it. Toggling auto off and on enables Insert with an empty URL.
        m_opacity->whenWindowReaches(u"frmFlash"_qs, 0, 20, [&] {
            flash = m_main->toolWindows().flash();
            QVERIFY(flash);
            hwnd = platform::handleOf(flash);
            auto *insert = insertButton(flash);
            if (how.startsWith(u"Insert")) {
                child<QCheckBox>(flash, u"chkAuto"_qs)->setChecked(false);
                child<QCheckBox>(flash, u"chkAuto"_qs)->setChecked(true); // Insert enabled
                QTest::mouseClick(insert, Qt::LeftButton);
                if (how == u"Insert twice")
                    QTest::mouseClick(insert, Qt::LeftButton);
            } else if (how == u"Cancel") {
                QTest::mouseClick(child<QAbstractButton>(flash, u"cmdCancel"_qs), Qt::LeftButton);
            } else if (how == u"close box") {
                flash->close();
            } else {
                QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdInsertRich_2"_qs),
                                  Qt::LeftButton);
            }
        });

        QTest::mouseClick(child<QAbstractButton>(m_main.get(), u"cmdInsertRich_2"_qs),
                          Qt::LeftButton);
        QTRY_VERIFY(m_opacity->triggered());
        QVERIFY(hwnd);
        QTRY_VERIFY(flash.isNull());

        QFETCH(int, insertions);
        QCOMPARE(m_main->txtScrap->text(),
                 embed(QString(), u"100%"_qs, u"100%"_qs).repeated(insertions));
        // The fade-in is cut short, so only the first part of its sequence is logged before a full
        // fade-out.
        QCOMPARE(m_opacity->bytesOf(hwnd),
                 loadBytes() + fadeInBytes(2).mid(0, 11) + fadeOutBytes(2));

        // Only the row that clicked cmdInsertRich_2 again leaves a new window, which must finish
        // fading in before it is closed.
        QWidget *fresh = m_main->toolWindows().flash();
        QCOMPARE(fresh != nullptr, how == u"Flash");
        if (fresh) {
            QTRY_VERIFY(fadedIn(fresh));
            fresh->close();
        }
    }
};

QTEST_MAIN(tst_flash)
#include "tst_flash.moc"
