// The program without a mouse: the main window's shortcuts and the scrap box's context menu, the
// pickers by keyboard, the box's own undo and redo, and what assistive technology is told.

#include "ToolWindowFixture.h"
#include "UrlCatcher.h"
#include "dialogs/PictureControl.h"
#include "resources/Addresses.h"
#include "resources/Palettes.h"
#include "tst_comdlg_support.h"

#include <QAccessible>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

using namespace toolwindows;

namespace {

// Tests drive the main window, its scrap box and the three picture pickers by keyboard alone, and
// check the results against the mouse path or against literal texts. Each test row gets a freshly
// shown main window from init, and cleanup hands it with the opacity log to resetThenCheck. Effect
// and effectOf record the scrap text, selection, Undo snapshot, clipboard and any opened tool
// window, so a shortcut can be compared field by field with a click. Picker tests send keys to
// whichever child holds focus and read that child's object name. kYahooBase is the prefix of every
// expected Yahoo pick text.
const QString kYahooBase = QStringLiteral("http://l.yimg.com/us.yimg.com/i/mesg/emoticons7/");

// What a command did to the program: the scrap, its snapshot, the clipboard and the tool window
// it opened.
struct Effect
{
    // Scrap box text and selection as read right after the command ran.
    QString text;
    qsizetype selStart;
    qsizetype selLength;
    // Copy of frmMain::strUndo, the snapshot behind the Undo button; prepareScrap seeds it with
    // "before", so a command that snapshots shows "one two" here.
    QString undo;
    QString clipboard;
    // Object name of the first tool window open afterwards, with a note appended if it never faded
    // in or never closed; empty when none opened.
    QString toolWindow;

    // The defaulted comparison covers all six fields, so QCOMPARE of two Effects fails on a
    // difference in any of them.
    bool operator==(const Effect &) const = default;
};

// QTest looks up this overload when a QCOMPARE of two Effects fails, so both sides print as "text
// @start+length undo … clip … window …".
char *toString(const Effect &e)
{
    return QTest::toString(QStringLiteral("%1 @%2+%3 undo %4 clip %5 window %6")
                               .arg(e.text)
                               .arg(e.selStart)
                               .arg(e.selLength)
                               .arg(e.undo, e.clipboard, e.toolWindow));
}

QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Maps a picker's form name to its palette table; any name other than frmOrkut or frmYahoo gets
// frmOther, so a misspelt form silently checks the Other palette.
const palettes::Palette &paletteOf(const QString &form)
{
    if (form == u"frmOrkut")
        return palettes::frmOrkut;
    if (form == u"frmYahoo")
        return palettes::frmYahoo;
    return palettes::frmOther;
}

} // namespace

// Each test function and data row runs against its own main window, built in init and checked in
// cleanup.
class tst_keyboard : public QObject
{
    Q_OBJECT

private:
    // Both are replaced in init: the opacity log is created first, then the main window.
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<OpacityLog> m_opacity;

    ScrapBox *box() const { return m_main->txtScrap; }

    // "one two" with "two" selected, a snapshot and a clipboard that any command would change.
    void prepareScrap()
    {
        // Start 4, length 3 selects "two": "one " fills indices 0 to 3, and "two" fills 4 to 6.
        box()->setText(QStringLiteral("one two"));
        box()->setSelection(4, 3);
        m_main->strUndo = QStringLiteral("before");
        // A known clipboard text; a command that leaves the clipboard alone reads back "clip".
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    }

    // Runs the command and returns what it did; a tool window it opened is closed again.
    Effect effectOf(const std::function<void()> &command)
    {
        // Every call starts from the same scrap, snapshot and clipboard, so a click run and a key
        // run can be compared directly.
        prepareScrap();
        command();
        // State is read straight after the command and before any tool window is closed.
        Effect effect{box()->text(),
                      box()->selStart(),
                      box()->selLength(),
                      m_main->strUndo,
                      QGuiApplication::clipboard()->text(),
                      QString()};
        // Only the first open tool window is recorded.
        const QList<QWidget *> open = existingToolWindows();
        if (!open.isEmpty()) {
            // The guarded pointer turns null once the window is destroyed, which the second wait
            // relies on.
            QPointer<QWidget> window = open.first();
            effect.toolWindow = window->objectName();
            // A timeout does not abort the test; the suffix goes into the Effect, so the mismatch
            // shows in the comparison.
            if (!QTest::qWaitFor([&] { return fadedIn(window); }))
                effect.toolWindow += QLatin1String(" (never faded in)");
            // The window is closed only after it has faded in, so closing never overlaps the fade.
            window->close();
            if (!QTest::qWaitFor([&] { return window.isNull(); }))
                effect.toolWindow += QLatin1String(" (never closed)");
        }
        return effect;
    }

    QWidget *openPicker(const QString &form) { return toolwindows::openPicker(*m_main, form); }

    // Keys go where the picker's focus is, as from a keyboard.
    static void pressKeys(QWidget *picker, const QList<int> &keys)
    {
        // Focus is fetched anew for each key, so once an arrow moves focus, the next key goes to
        // the newly focused control.
        for (int key : keys)
            QTest::keyClick(picker->focusWidget(), Qt::Key(key));
    }
    static void typeText(QWidget *picker, const QString &text)
    {
        // Each character is clicked on the current focus widget; the text is meant to be Latin-1,
        // since other characters turn into 0.
        for (const QChar c : text)
            QTest::keyClick(picker->focusWidget(), c.toLatin1());
    }
    static QString focusedName(QWidget *picker)
    {
        // Empty when nothing inside the picker has focus.
        return picker->focusWidget() ? picker->focusWidget()->objectName() : QString();
    }

    void closePicker(QWidget *picker)
    {
        // The wait is for the picker object to be destroyed, not just hidden, so no picker
        // outlives its test.
        QPointer<QWidget> alive(picker);
        picker->close();
        QTRY_VERIFY(alive.isNull());
    }

private Q_SLOTS:
    // Closing the last visible window must not tell the application to quit between tests.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_opacity = std::make_unique<OpacityLog>();
        m_main = showMainWindow();
        QVERIFY(m_main);
    }

    void cleanup() { resetThenCheck(m_main, m_opacity); }

    void shortcutIsTheClick_data()
    {
        // Each row gives a shortcut, the button it must match, the widget focused when it is
        // pressed, the expected scrap text and the expected tool window name.
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("focusOn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolWindow");

        const QString unchanged = QStringLiteral("one two");
        // The selected "two" is wrapped, so "one two" becomes "one " plus "[B] two [/B]".
        QTest::newRow("Ctrl+B") << QKeyCombination(Qt::CTRL, Qt::Key_B) << u"cmdFormat_0"_qs
                                << u"txtScrap"_qs << u"one [B] two [/B]"_qs << QString();
        // Rows that focus a list, Apply or the B button show the shortcut is not tied to the box
        // having focus.
        QTest::newRow("Ctrl+I, focus on a list")
            << QKeyCombination(Qt::CTRL, Qt::Key_I) << u"cmdFormat_1"_qs << u"cboFont"_qs
            << u"one [I] two [/I]"_qs << QString();
        QTest::newRow("Ctrl+U") << QKeyCombination(Qt::CTRL, Qt::Key_U) << u"cmdFormat_2"_qs
                                << u"txtScrap"_qs << u"one [U] two [/U]"_qs << QString();
        // New Scrap empties the box; an empty expected text matches the cleared box.
        QTest::newRow("Ctrl+N, focus on Apply")
            << QKeyCombination(Qt::CTRL, Qt::Key_N) << u"cmdMain_0"_qs << u"cmdApply"_qs
            << QString() << QString();
        QTest::newRow("Ctrl+Shift+C")
            << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_C) << u"cmdMain_3"_qs << u"txtScrap"_qs
            << unchanged << QString();
        // Picker and Flash shortcuts leave the text alone and open a tool window, named in the
        // last column.
        QTest::newRow("Ctrl+1") << QKeyCombination(Qt::CTRL, Qt::Key_1) << u"cmdInsertIcons_0"_qs
                                << u"txtScrap"_qs << unchanged << u"frmOrkut"_qs;
        QTest::newRow("Ctrl+2") << QKeyCombination(Qt::CTRL, Qt::Key_2) << u"cmdInsertIcons_1"_qs
                                << u"txtScrap"_qs << unchanged << u"frmYahoo"_qs;
        QTest::newRow("Ctrl+3, focus on B")
            << QKeyCombination(Qt::CTRL, Qt::Key_3) << u"cmdInsertIcons_2"_qs << u"cmdFormat_0"_qs
            << unchanged << u"frmOther"_qs;
        QTest::newRow("Ctrl+Shift+F")
            << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_F) << u"cmdInsertRich_2"_qs
            << u"txtScrap"_qs << unchanged << u"frmFlash"_qs;
    }

    void shortcutIsTheClick()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(QString, control);
        QFETCH(QString, focusOn);
        QFETCH(QString, text);
        QFETCH(QString, toolWindow);

        // The click runs first; effectOf resets the state again before the key run.
        const Effect clicked = effectOf([&] { testing::click(m_main.get(), control); });
        QWidget *focus = child(m_main.get(), focusOn);
        QVERIFY(focus);
        const Effect pressed = effectOf([&] {
            // The main window is made active, so shortcuts scoped to it can fire.
            QApplication::setActiveWindow(m_main.get());
            focus->setFocus();
            QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
        });
        // Full equality means the key did exactly what the click did, snapshot and clipboard
        // included.
        QCOMPARE(pressed, clicked);
        // The literal checks stop a pass where both paths did nothing.
        QCOMPARE(pressed.text, text);
        QCOMPARE(pressed.toolWindow, toolWindow);
        // Copy Scrap puts the scrap text, a CRLF and a link tag to addresses::communityPage() on
        // the clipboard.
        if (control == u"cmdMain_3")
            QCOMPARE(pressed.clipboard,
                     u"one two\r\n[link=%1]Scrap Made Using Quillory...[/link]"_qs.arg(
                         addresses::communityPage()));
    }

    void plainCtrlCCopiesTheSelection()
    {
        // Ctrl+C without Shift is the box's own copy: it takes only the selection "two", not the
        // whole scrap.
        prepareScrap();
        QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"two"_qs);
    }

    void saveNewOpenByKeys()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("keys.txt"));
        // The scripted dialogs answer the Save dialog and then the Open dialog with the same file;
        // unused() being empty proves both were asked for.
        ScriptedDialogs dialogs;
        dialogs.expectSave(choosing(file));
        dialogs.expectOpen(choosing(file));
        box()->setText(QStringLiteral("saved by keys"));
        QTest::keyClick(box(), Qt::Key_S, Qt::ControlModifier);
        // New clears the box between saving and opening, so the reloaded text can only have come
        // from the file.
        QTest::keyClick(box(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(box()->text(), QString());
        QTest::keyClick(box(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(box()->text(), u"saved by keys"_qs);
        QCOMPARE(dialogs.unused(), QStringList());
    }

    // The menu is expected to block while it is shown, so the check is queued on a zero timer and
    // runs once the popup is up.
    void contextMenuOffersTheCommands()
    {
        prepareScrap();
        QStringList entries;
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            const QList<QAction *> actions = menu->actions();
            // The box's own entries first, then a separator and the window's commands.
            const auto separator = std::find_if(actions.rbegin(), actions.rend(),
                                                [](QAction *a) { return a->isSeparator(); });
            for (auto a = separator.base(); a != actions.end(); ++a)
                entries << (*a)->text() + u'\t' + (*a)->shortcut().toString();
            // Without a separator, base() is the first action and every entry is collected, so
            // this size check fails; it also requires at least one box entry before the separator.
            QVERIFY(actions.size() > entries.size() + 1);
            // The first window command is Bold; triggering it shows the menu entry runs the same
            // command as the button.
            separator.base()[0]->trigger(); // Bold
            menu->close();
        });
        // A keyboard-reason request at (5,5) in the viewport, with the matching global position.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  box()->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box()->viewport(), &request);
        // False means no popup was active when the timer fired.
        QVERIFY(shown);
        // Each entry is the action text, a tab, then its shortcut.
        QCOMPARE(entries,
                 (QStringList{u"Bold\tCtrl+B"_qs, u"Italic\tCtrl+I"_qs, u"Underline\tCtrl+U"_qs,
                              u"New Scrap\tCtrl+N"_qs, u"Open Saved Scrap...\tCtrl+O"_qs,
                              u"Save Scrap...\tCtrl+S"_qs, u"Copy Scrap\tCtrl+Shift+C"_qs,
                              u"Orkut Emoticons...\tCtrl+1"_qs, u"Yahoo Emoticons...\tCtrl+2"_qs,
                              u"More Emoticons...\tCtrl+3"_qs, u"Flash...\tCtrl+Shift+F"_qs,
                              u"Preview\tF5"_qs}));
        QCOMPARE(box()->text(), u"one [B] two [/B]"_qs);
    }

    // Ctrl+Z and Ctrl+Shift+Z are the box's own many-level undo; the Undo button's snapshot is
    // left as the command set it.
    void boxUndoAndRedo_data()
    {
        // Each row names one way of changing the prepared scrap and the text expected after it.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");
        QTest::newRow("B") << u"B"_qs << u"one [B] two [/B]"_qs;
        // Colour index 1 wraps the selection in aqua tags.
        QTest::newRow("colour") << u"colour"_qs << u"one [aqua] two [/aqua]"_qs;
        QTest::newRow("Apply")
            << u"Apply"_qs
            << u"one <p align=\"Left\"><font face=\"Arial\" size=\"2\"> two</font></p>"_qs;
        // Right then Return in the Orkut picker picks the first picture, "[:)]", in place of
        // "two".
        QTest::newRow("pick") << u"pick"_qs << u"one [:)]"_qs;
        // Typing "xy" replaces the selected "two".
        QTest::newRow("typing") << u"typing"_qs << u"one xy"_qs;
    }

    void boxUndoAndRedo()
    {
        QFETCH(QString, command);
        QFETCH(QString, after);
        // Every row starts from "one two" with "two" selected.
        prepareScrap();
        if (command == u"B") {
            testing::click(m_main.get(), QStringLiteral("cmdFormat_0"));
        } else if (command == u"colour") {
            child<QComboBox>(m_main.get(), QStringLiteral("cboColor"))->setCurrentIndex(1);
        } else if (command == u"Apply") {
            testing::click(m_main.get(), QStringLiteral("cmdApply"));
        } else if (command == u"pick") {
            QWidget *picker = openPicker(QStringLiteral("frmOrkut"));
            QVERIFY(picker);
            pressKeys(picker, {Qt::Key_Right, Qt::Key_Return});
            closePicker(picker);
        } else {
            QTest::keyClicks(box(), QStringLiteral("xy"));
        }
        QCOMPARE(box()->text(), after);
        // The snapshot is taken after the command, so the test can show undo and redo leave it
        // alone.
        const QString snapshot = m_main->strUndo;
        // The window is made active and the box focused, so Ctrl+Z reaches the box.
        QApplication::setActiveWindow(m_main.get());
        box()->setFocus();
        // A single Ctrl+Z must restore "one two" for every row, so typing "xy" counts as one undo
        // step.
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box()->text(), u"one two"_qs);
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box()->text(), after);
        QCOMPARE(m_main->strUndo, snapshot);
    }

    void pickerArrows_data()
    {
        // Each row gives a picker, keys pressed right after it opens, and the object name that
        // must end up focused.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");

        using K = QList<int>;
        // A picker opens with focus on Close.
        QTest::newRow("opens on Close") << u"frmOrkut"_qs << K{} << u"cmdClose"_qs;
        // From Close, the first arrow in either direction lands on imgOrkut_3, the first picture
        // in reading order.
        QTest::newRow("first arrow: first picture")
            << u"frmOrkut"_qs << K{Qt::Key_Down} << u"imgOrkut_3"_qs;
        QTest::newRow("first Left too") << u"frmOrkut"_qs << K{Qt::Key_Left} << u"imgOrkut_3"_qs;
        QTest::newRow("Right across the row's end")
            << u"frmOrkut"_qs << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
            << u"imgOrkut_6"_qs;
        QTest::newRow("Left back across it")
            << u"frmOrkut"_qs
            << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}
            << u"imgOrkut_5"_qs;
        QTest::newRow("Left stops at the first")
            << u"frmOrkut"_qs << K{Qt::Key_Right, Qt::Key_Left} << u"imgOrkut_3"_qs;
        QTest::newRow("Down to the middle")
            << u"frmOrkut"_qs << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}
            << u"imgOrkut_7"_qs;
        // End lands on imgOrkut_8, the last picture, and Up from there reaches imgOrkut_2.
        QTest::newRow("Up from the last")
            << u"frmOrkut"_qs << K{Qt::Key_End, Qt::Key_Up} << u"imgOrkut_2"_qs;
        QTest::newRow("Up stops at the top row")
            << u"frmOrkut"_qs << K{Qt::Key_Right, Qt::Key_Up} << u"imgOrkut_3"_qs;
        QTest::newRow("End from Close") << u"frmOrkut"_qs << K{Qt::Key_End} << u"imgOrkut_8"_qs;
        QTest::newRow("Home") << u"frmOrkut"_qs << K{Qt::Key_End, Qt::Key_Home} << u"imgOrkut_3"_qs;
        // Tab leaves the pictures and returns to Close.
        QTest::newRow("Tab back to Close")
            << u"frmOrkut"_qs << K{Qt::Key_Right, Qt::Key_Tab} << u"cmdClose"_qs;
        QTest::newRow("Yahoo, Right")
            << u"frmYahoo"_qs << K{Qt::Key_Right, Qt::Key_Right} << u"imgYahoo_2"_qs;
        // The blank spot beside Close is the last row.
        QTest::newRow("Yahoo, End: number 0")
            << u"frmYahoo"_qs << K{Qt::Key_End} << u"imgYahoo_0"_qs;
        QTest::newRow("Yahoo, Up from number 0")
            << u"frmYahoo"_qs << K{Qt::Key_End, Qt::Key_Up} << u"imgYahoo_108"_qs;
        QTest::newRow("Yahoo, the row starting off the left edge")
            << u"frmYahoo"_qs << K{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                                   Qt::Key_Down,  Qt::Key_Down, Qt::Key_Down}
            << u"imgYahoo_104"_qs;
        QTest::newRow("Other: Angel after Email")
            << u"frmOther"_qs << K{Qt::Key_End, Qt::Key_Left, Qt::Key_Right} << u"imgOthers_7"_qs;
        QTest::newRow("Other: Down from Quote End to Angel")
            << u"frmOther"_qs << K{Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}
            << u"imgOthers_7"_qs;
    }

    void pickerArrows()
    {
        // The box is still empty here because prepareScrap is not called; arrow keys must never
        // insert.
        QFETCH(QString, form);
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        pressKeys(picker, keys);
        QCOMPARE(focusedName(picker), focused);
        // The focus checks run only when a picture, not Close, has focus.
        if (auto *picture = qobject_cast<PictureControl *>(picker->focusWidget())) {
            QVERIFY(picture->hasFocus());
            // The focus frame is drawn for focus that came from the keyboard.
            QVERIFY(picker->testAttribute(Qt::WA_KeyboardFocusChange));
        }
        QCOMPARE(box()->text(), QString());
        closePicker(picker);
    }

    void pickerTypeAhead_data()
    {
        // Letters typed after the "before" keys jump to a picture whose name matches.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("focused");

        using K = QList<int>;
        QTest::newRow("pig") << u"frmYahoo"_qs << K{} << u"pig"_qs << u"imgYahoo_49"_qs;
        // Matching ignores case: "PiG" finds the same picture as "pig".
        QTest::newRow("any case") << u"frmYahoo"_qs << K{} << u"PiG"_qs << u"imgYahoo_49"_qs;
        QTest::newRow("first in reading order")
            << u"frmYahoo"_qs << K{} << u"not"_qs << u"imgYahoo_33"_qs;
        // With no match, focus stays where the arrows left it, on imgYahoo_1 or on Close.
        QTest::newRow("no match stays")
            << u"frmYahoo"_qs << K{Qt::Key_Right} << u"qq"_qs << u"imgYahoo_1"_qs;
        QTest::newRow("no match on Close") << u"frmOrkut"_qs << K{} << u"x"_qs << u"cmdClose"_qs;
        // The search starts after the focused picture; from End (imgOrkut_8), "s" wraps round to
        // imgOrkut_3.
        QTest::newRow("next match after the focused")
            << u"frmOrkut"_qs << K{Qt::Key_Right} << u"s"_qs << u"imgOrkut_6"_qs;
        QTest::newRow("wraps around")
            << u"frmOrkut"_qs << K{Qt::Key_End} << u"s"_qs << u"imgOrkut_3"_qs;
        // A longer prefix that still matches the current picture keeps focus there.
        QTest::newRow("more letters keep the match")
            << u"frmOrkut"_qs << K{} << u"sm"_qs << u"imgOrkut_3"_qs;
        QTest::newRow("Other") << u"frmOther"_qs << K{} << u"quote"_qs << u"imgOthers_3"_qs;
    }

    void pickerTypeAhead()
    {
        QFETCH(QString, form);
        QFETCH(QList<int>, before);
        QFETCH(QString, typed);
        QFETCH(QString, focused);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        pressKeys(picker, before);
        typeText(picker, typed);
        QCOMPARE(focusedName(picker), focused);
        closePicker(picker);
    }

    void typeAheadStartsAgainAfterAPause()
    {
        QWidget *picker = openPicker(QStringLiteral("frmYahoo"));
        QVERIFY(picker);
        typeText(picker, QStringLiteral("s"));
        QCOMPARE(focusedName(picker), u"imgYahoo_1"_qs); // Smiling
        // After a pause of 1.1 s, the next "s" starts a new search that begins after imgYahoo_1,
        // instead of extending the prefix to "ss".
        QTest::qWait(1100);
        typeText(picker, QStringLiteral("s"));
        QCOMPARE(focusedName(picker), u"imgYahoo_2"_qs); // Sad
        closePicker(picker);
    }

    void keyboardPickIsAClick_data()
    {
        // The typed letters go first, then the keys; the inserted text is what must follow "ab".
        QTest::addColumn<QString>("form");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inserted");

        using K = QList<int>;
        // One pick for Orkut too: the double-click rule is the mouse's.
        QTest::newRow("Orkut, Return")
            << u"frmOrkut"_qs << K{Qt::Key_Right, Qt::Key_Return} << QString() << u"[:)]"_qs;
        QTest::newRow("Orkut, Space")
            << u"frmOrkut"_qs << K{Qt::Key_End, Qt::Key_Space} << QString() << u"[/)]"_qs;
        // A Yahoo pick inserts a space, kYahooBase, the index, ".gif" and a space.
        QTest::newRow("Yahoo, pig and Return") << u"frmYahoo"_qs << K{Qt::Key_Return} << u"pig"_qs
                                               << u" "_qs + kYahooBase + u"49.gif "_qs;
        // Keypad Enter picks just as Return does.
        QTest::newRow("Yahoo, number 0 by End") << u"frmYahoo"_qs << K{Qt::Key_End, Qt::Key_Enter}
                                                << QString() << u" "_qs + kYahooBase + u"0.gif "_qs;
        QTest::newRow("Other, Space")
            << u"frmOther"_qs << K{Qt::Key_Home, Qt::Key_Space} << QString()
            << u" http://img241.imageshack.us/img241/6504/tupzh0.gif"_qs;
    }

    void keyboardPickIsAClick()
    {
        QFETCH(QString, form);
        QFETCH(QList<int>, keys);
        QFETCH(QString, typed);
        QFETCH(QString, inserted);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        // The caret sits at the end of "ab", so the pick is appended rather than replacing text.
        box()->setText(QStringLiteral("ab"));
        box()->setSelection(2, 0);
        m_main->strUndo = QStringLiteral("before");
        typeText(picker, typed);
        pressKeys(picker, keys);
        QCOMPARE(box()->text(), u"ab"_qs + inserted);
        // The snapshot holds the text from just before the insert.
        QCOMPARE(m_main->strUndo, u"ab"_qs);
        // Focus goes back to the box after a pick; it is polled because it may arrive after the
        // key event.
        QTRY_VERIFY(box()->hasFocus());
        closePicker(picker);
    }

    void escapeOnAPictureCloses()
    {
        QPointer<QWidget> picker = openPicker(QStringLiteral("frmYahoo"));
        QVERIFY(picker);
        // Escape is pressed while a picture, not Close, has focus.
        pressKeys(picker, {Qt::Key_Right, Qt::Key_Escape});
        QTRY_VERIFY(picker.isNull());
        QCOMPARE(box()->text(), QString());
    }

    void mainWindowAccessibility_data()
    {
        // A null value means the Value text is left unchecked; a non-null empty string would still
        // be compared.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");

        QTest::newRow("scrap") << u"txtScrap"_qs << QAccessible::EditableText << u"Scrap"_qs
                               << QString();
        QTest::newRow("colour") << u"cboColor"_qs << QAccessible::ComboBox << u"Font Color"_qs
                                << u"None"_qs;
        QTest::newRow("align") << u"cboAlign"_qs << QAccessible::ComboBox << u"Font Align"_qs
                               << u"Left"_qs;
        QTest::newRow("font") << u"cboFont"_qs << QAccessible::ComboBox << u"Font"_qs
                              << u"Arial"_qs;
        QTest::newRow("size") << u"cboFontSize"_qs << QAccessible::ComboBox << u"Font Size"_qs
                              << u"10"_qs;
        QTest::newRow("B") << u"cmdFormat_0"_qs << QAccessible::Button << u"Bold"_qs << QString();
        QTest::newRow("I") << u"cmdFormat_1"_qs << QAccessible::Button << u"Italic"_qs << QString();
        QTest::newRow("U") << u"cmdFormat_2"_qs << QAccessible::Button << u"Underline"_qs
                           << QString();
        QTest::newRow("Orkut") << u"cmdInsertIcons_0"_qs << QAccessible::Button << u"Orkut"_qs
                               << QString();
        QTest::newRow("link") << u"lblCommuLink"_qs << QAccessible::Link
                              << u"Join Quillory Community..."_qs << QString();
        // The counter's accessible name carries the character count, 0 on a fresh window.
        QTest::newRow("counter") << u"lblCount"_qs << QAccessible::StatusBar << u"0 Character(s)"_qs
                                 << QString();
        QTest::newRow("smiley") << u"Image1"_qs << QAccessible::Graphic << u"Emoticons"_qs
                                << QString();
    }

    void mainWindowAccessibility()
    {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QAccessibleInterface *iface = accessibleOf(child(m_main.get(), control));
        QVERIFY(iface);
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        if (!value.isNull())
            QCOMPARE(iface->text(QAccessible::Value), value);
    }

    void counterAndLinkSpeak()
    {
        // Three typed characters must update the counter's name to "3 Character(s)".
        QTest::keyClicks(box(), QStringLiteral("abc"));
        QCOMPARE(
            accessibleOf(child(m_main.get(), QStringLiteral("lblCount")))->text(QAccessible::Name),
            u"3 Character(s)"_qs);
        UrlCatcher catcher;
        // http URLs opened through QDesktopServices go to the catcher's open slot instead of a
        // browser; the scope guard removes the handler on every way out of the test.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"http"_qs); });
        QAccessibleInterface *link = accessibleOf(child(m_main.get(), u"lblCommuLink"_qs));
        QVERIFY(link->actionInterface());
        // The press action on the link must open the community page exactly once.
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.first().toString(), addresses::communityPage());
    }

    void flashDialogAccessibility()
    {
        // The Flash window opens from its button, and its names are checked before it has faded
        // in.
        testing::click(m_main.get(), QStringLiteral("cmdInsertRich_2"));
        QPointer<QWidget> flash = m_main->toolWindows().flash();
        QVERIFY(flash);
        const QList<std::pair<QString, QString>> expected = {
            {u"txtURL"_qs, u"Flash File URL"_qs}, {u"txtHeight"_qs, u"Height"_qs},
            {u"txtWidth"_qs, u"Width"_qs},        {u"chkAuto"_qs, u"100% (Auto)"_qs},
            {u"cmdInsert"_qs, u"Insert"_qs},
        };
        for (const auto &[control, name] : expected)
            QCOMPARE(accessibleOf(child(flash, control))->text(QAccessible::Name), name);
        QCOMPARE(accessibleOf(child(flash, u"txtURL"_qs))->role(), QAccessible::EditableText);
        // As in effectOf, the window is closed only after its fade-in has finished.
        QTRY_VERIFY(fadedIn(flash));
        flash->close();
        QTRY_VERIFY(flash.isNull());
    }

    void pictureAccessibility_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("name");
        // The description is the text a pick of that picture inserts, matching
        // keyboardPickIsAClick.
        QTest::addColumn<QString>("description");

        QTest::newRow("Orkut Smile")
            << u"frmOrkut"_qs << u"imgOrkut_3"_qs << u"Smile"_qs << u"[:)]"_qs;
        QTest::newRow("Orkut Confuse")
            << u"frmOrkut"_qs << u"imgOrkut_8"_qs << u"Confuse"_qs << u"[/)]"_qs;
        QTest::newRow("Yahoo 0") << u"frmYahoo"_qs << u"imgYahoo_0"_qs << u"Emoticon 0"_qs
                                 << u" "_qs + kYahooBase + u"0.gif "_qs;
        QTest::newRow("Yahoo Pig") << u"frmYahoo"_qs << u"imgYahoo_49"_qs << u"Pig"_qs
                                   << u" "_qs + kYahooBase + u"49.gif "_qs;
        // The trailing space in "Puppy dog eyes " is part of the expected name.
        QTest::newRow("Yahoo 108") << u"frmYahoo"_qs << u"imgYahoo_108"_qs << u"Puppy dog eyes "_qs
                                   << u" "_qs + kYahooBase + u"108.gif "_qs;
        QTest::newRow("Other Thumbs Up")
            << u"frmOther"_qs << u"imgOthers_0"_qs << u"Thumbs Up"_qs
            << u" http://img241.imageshack.us/img241/6504/tupzh0.gif"_qs;
    }

    // Spot rows with literal texts, and every entry of the palette for its structure.
    void pictureAccessibility()
    {
        // The literal spot checks pin the exact texts, and the loop below checks every palette
        // entry against the palette's own data.
        QFETCH(QString, form);
        QFETCH(QString, picture);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QWidget *picker = openPicker(form);
        QVERIFY(picker);
        QAccessibleInterface *spot = accessibleOf(child(picker, picture));
        QVERIFY(spot);
        QCOMPARE(spot->text(QAccessible::Name), name);
        QCOMPARE(spot->text(QAccessible::Description), description);

        const palettes::Palette &palette = paletteOf(form);
        for (const palettes::Picture &entry : palette.pictures) {
            // Object names follow arrayName_index, for example imgOrkut_3.
            const QString objectName =
                QLatin1String(palette.arrayName) + u'_' + QString::number(entry.index);
            QAccessibleInterface *iface = accessibleOf(child(picker, objectName));
            QVERIFY2(iface, qPrintable(objectName));
            QCOMPARE(iface->role(), QAccessible::Button);
            // Pictures without a tooltip are named "Emoticon" plus their index, for example
            // "Emoticon 0".
            const QString expectedName = entry.tooltip
                                             ? QString::fromLatin1(entry.tooltip)
                                             : QStringLiteral("Emoticon %1").arg(entry.index);
            QCOMPARE(iface->text(QAccessible::Name), expectedName);
            QCOMPARE(iface->text(QAccessible::Description), palette.text(entry));
            QVERIFY(iface->actionInterface());
            QVERIFY(iface->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
            // Each picture's accessible parent is the picker itself.
            QCOMPARE(iface->parent()->object(), picker);
        }
        closePicker(picker);
    }

    void pressActionPicks()
    {
        QWidget *picker = openPicker(QStringLiteral("frmOrkut"));
        QVERIFY(picker);
        // The accessible press action on imgOrkut_7 must pick it just as a click or a key does.
        accessibleOf(child(picker, u"imgOrkut_7"_qs))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // The insert is polled for; the wait and the repeated check after it would catch a second
        // insert arriving late.
        QTRY_COMPARE(box()->text(), u"[:P]"_qs);
        QTest::qWait(50);
        QCOMPARE(box()->text(), u"[:P]"_qs); // one pick
        closePicker(picker);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include supplies the
// meta-object for this class, which is declared in a .cpp file.
QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
