/*
 * Exercises the scrap box and the main window's editing commands through the window's own widgets.
 * init gives each test a freshly shown main window, and cleanup destroys it and requires that no
 * top-level widget survives. The tests check several things: the box stores every line break as CR
 * LF and counts selections in those units, it notifies once per change, and it switches wrap mode
 * while a long line is present. They also check that paste and drop accept text only, and that the
 * format buttons, lists, Apply and the undo button insert markup while keeping a one-step snapshot
 * in strUndo. prepare sets up a text and selection, and caretLineLaidOutAsNew compares the caret's
 * line layout with one rebuilt from scratch.
 */
#include "ClipboardContent.h"
#include "MainWindow.h"
#include "editing/Scrap.h"
#include "resources/StringTable.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>

using namespace testing;

// Registers ClipboardContent so it can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(testing::ClipboardContent)

namespace {
// The opening that Apply inserts while the align, font and size lists are at their start values;
// shared by format_data and applyFillsFromTheLists_data.
const QString kParagraphLeftArial =
    QStringLiteral("<p align=\"Left\"><font face=\"Arial\" size=\"2\"> ");
}

// m_window is created in init and destroyed in cleanup, so every helper below is only valid inside
// a test function.
class tst_editing : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmMain> m_window;

    // Every box access goes through m_window, so this must not be called once cleanup has reset
    // the window.
    ScrapBox *box() const { return m_window->txtScrap; }
    QComboBox *list(const char *name) const
    {
        // Looks the combo box up by object name; the tests drive the window's lists by these names
        // rather than through fields.
        return child<QComboBox>(m_window.get(), QLatin1String(name));
    }
    // Text with the selection made as the user would have made it before clicking.
    void prepare(const QString &text, int start, int length)
    {
        // The text goes in first, then the selection is made on it; start and length count each
        // line break as two characters.
        box()->setText(text);
        box()->setSelection(start, length);
    }

    // Whether the caret's line is laid out as a layout made afresh from its text would be: same
    // lines, and the caret at the same place in its line (the box's lines start at its margin).
    bool caretLineLaidOutAsNew() const
    {
        const QTextCursor caret = box()->textCursor();
        QTextLayout *kept = caret.block().layout();
        // The fresh layout takes the document's default font and text option, so it wraps by the
        // same rules the box is currently using.
        QTextLayout fresh(caret.block().text(), box()->document()->defaultFont());
        fresh.setTextOption(box()->document()->defaultTextOption());
        // Every fresh line gets the width of the kept layout's first line, on the assumption that
        // all lines of the block share one width.
        const qreal width = kept->lineAt(0).width();
        fresh.beginLayout();
        // createLine returns an invalid line once the whole text has been placed, which ends the
        // loop.
        for (QTextLine line = fresh.createLine(); line.isValid(); line = fresh.createLine())
            line.setLineWidth(width);
        fresh.endLayout();
        const int at = caret.positionInBlock();
        const QTextLine keptLine = kept->lineForTextPosition(at);
        const QTextLine freshLine = fresh.lineForTextPosition(at);
        // The kept line's x is subtracted because the box's lines start at its margin, while the
        // fresh layout's lines start at 0.
        return kept->lineCount() == fresh.lineCount() &&
               keptLine.lineNumber() == freshLine.lineNumber() &&
               keptLine.cursorToX(at) - keptLine.x() == freshLine.cursorToX(at);
    }

private Q_SLOTS:
    void init()
    {
        m_window = showMainWindow();
        // A null window fails the test here, before any step can use it.
        QVERIFY(m_window);
    }
    void cleanup()
    {
        m_window.reset();
        // Any dialog or popup still open after the window is gone counts as a top-level widget and
        // fails the test.
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    // The box as commands see it.

    void lineBreaksBecomeCrLf_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("scrap");
        // Each row gives a text and the scrap expected from it; a CR LF pair is already one break
        // and stays as it is.
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
        QTest::newRow("lone LF") << QStringLiteral("a\nb\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
        // The lone CR becomes CR LF and the following CR LF is kept, so "a\r\r\nb" gives two
        // breaks.
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\r\n\r\nb");
        QTest::newRow("non-ASCII kept")
            << QStringLiteral("ç\u00A0€😀") << QStringLiteral("ç\u00A0€😀");
    }
    void lineBreaksBecomeCrLf()
    {
        QFETCH(QString, given);
        QFETCH(QString, scrap);
        box()->setText(given);
        QCOMPARE(box()->text(), scrap);
        // characterCount counts each break as two, e.g. "a\nb\n" becomes "a\r\nb\r\n", which has 6
        // characters.
        QCOMPARE(box()->characterCount(), scrap.size());
        box()->setText(QString());
        // Inserting through replaceSelection must convert breaks exactly as setText does.
        box()->replaceSelection(given);
        QCOMPARE(box()->text(), scrap);
        // The caret ends just after the inserted text, at the full scrap length.
        QCOMPARE(box()->selStart(), scrap.size());
    }

    void selectionCountsALineBreakAsTwo()
    {
        // Positions: a0 b1 \r2 \n3 c4 d5 \r6 \n7 e8 f9, so start 3 and end 7 both sit between a CR
        // and its LF.
        box()->setText(QStringLiteral("ab\r\ncd\r\nef"));
        // Both ends fall inside a line break: each moves to the start of its break.
        box()->setSelection(3, 4);
        QCOMPARE(box()->selStart(), 2);
        QCOMPARE(box()->selectedText(), QStringLiteral("\r\ncd"));
        QCOMPARE(box()->selLength(), 4);
        box()->setSelection(2, 6);
        QCOMPARE(box()->selectedText(), QStringLiteral("\r\ncd\r\n"));
        // A length running past the end is cut back to the text's end, leaving "ef".
        box()->setSelection(8, 100);
        QCOMPARE(box()->selectedText(), QStringLiteral("ef"));
        QCOMPARE(box()->selStart(), 8);
    }

    void oneNotificationPerChange()
    {
        QSignalSpy spy(box(), &ScrapBox::changed);
        prepare(QStringLiteral("hello world"), 0, 5);
        // prepare's setText notifies once; making the selection adds no notification.
        QCOMPARE(spy.count(), 1);
        box()->replaceSelection(QStringLiteral("bye\r\nnow"));
        QCOMPARE(spy.count(), 2);
        box()->setText(QString());
        QCOMPARE(spy.count(), 3);
        QTest::keyClicks(box(), QStringLiteral("ab"));
        // Typed keys notify one per character, so "ab" adds two.
        QCOMPARE(spy.count(), 5);
    }

    // A line without blanks costs time that grows with its square when broken at word
    // boundaries, so while the scrap holds a long line the box breaks lines anywhere; the text
    // itself is never touched.
    void longLinesBreakAnywhere()
    {
        const auto wrap = [this] {
            return box()->wordWrapMode();
        };
        const QTextOption::WrapMode ordinary = wrap();
        QCOMPARE(ordinary, QTextOption::WrapAtWordBoundaryOrAnywhere);
        // A line of exactly 32 * 1024 characters still counts as ordinary; one character more
        // makes it long.
        const QString limit(32 * 1024, QLatin1Char('x'));
        const QString longLine(40 * 1024, QLatin1Char('y'));

        box()->setText(limit);
        QCOMPARE(wrap(), ordinary);
        box()->setSelection(limit.size(), 0);
        // Typing a character at the end lengthens the line past the limit, which switches the wrap
        // mode at once.
        QTest::keyClick(box(), Qt::Key_Z);
        QCOMPARE(wrap(), QTextOption::WrapAnywhere);
        QCOMPARE(box()->text(), limit + QLatin1Char('z'));
        QCOMPARE(box()->selStart(), limit.size() + 1);
        // A long line keeps its glyphs from one layout to the next; they follow every change.
        QVERIFY(caretLineLaidOutAsNew());
        // Typing, Backspace, Home and Ctrl+Z each relayout the line, and each result is checked
        // against a fresh layout.
        QTest::keyClicks(box(), QStringLiteral("WiW"));
        QVERIFY(caretLineLaidOutAsNew());
        QTest::keyClick(box(), Qt::Key_Backspace);
        QTest::keyClick(box(), Qt::Key_Home);
        QVERIFY(caretLineLaidOutAsNew());
        // Ctrl+Z is the box's own undo; it restores the W that Backspace removed, as the next
        // comparison shows.
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box()->text(), limit + QStringLiteral("zWiW"));
        QVERIFY(caretLineLaidOutAsNew());

        // Two long lines: the box goes back to word wrapping only once neither is left.
        const QString scrap = QStringLiteral("ab\r\n") + longLine + QStringLiteral("\r\n") +
                              longLine + QStringLiteral("\r\ncd");
        box()->setText(QStringLiteral("short"));
        QCOMPARE(wrap(), ordinary);
        box()->setText(scrap);
        QCOMPARE(wrap(), QTextOption::WrapAnywhere);
        QCOMPARE(box()->text(), scrap);
        QCOMPARE(box()->characterCount(), scrap.size());
        // The selection starts after "ab\r\n" and covers the first long line with its CR LF.
        box()->setSelection(4, longLine.size() + 2);
        QCOMPARE(box()->selectedText(), longLine + QStringLiteral("\r\n"));
        box()->replaceSelection(QString());
        // Removing one long line still leaves the second, so wrapping stays anywhere.
        QCOMPARE(wrap(), QTextOption::WrapAnywhere);
        // With its middle replaced by a line break, the long line leaves two short ones.
        const qsizetype part = 15 * 1024;
        // Replacing the middle 40K − 2×15K = 10K characters leaves two 15K lines, both below the
        // 32K limit.
        box()->setSelection(4 + part, longLine.size() - 2 * part);
        box()->replaceSelection(QStringLiteral("\r\n"));
        QCOMPARE(wrap(), ordinary);
        // Both halves are made of the same character, so left(part) also describes the right-hand
        // half.
        QCOMPARE(box()->text(), QStringLiteral("ab\r\n") + longLine.left(part) +
                                    QStringLiteral("\r\n") + longLine.left(part) +
                                    QStringLiteral("\r\ncd"));

        // The box's own undo brings a long line back, and it counts again.
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
        // The undo restores the 40K line, and the box switches back to breaking anywhere.
        QCOMPARE(wrap(), QTextOption::WrapAnywhere);
        box()->setText(QString());
        QCOMPARE(wrap(), ordinary);
    }

    // Ctrl+V and a drop take text only: anything else inserts nothing and keeps the selection.

    void pasteAndDropTakeTextOnly_data()
    {
        QTest::addColumn<ClipboardContent>("content");
        QTest::addColumn<bool>("otherProgram");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("dropped");
        const QString unchanged = QStringLiteral("abcd");
        QTest::newRow("empty") << ClipboardContent::Empty << false << unchanged << unchanged;
        // "unchanged" means nothing was inserted; the selection "bc" must also survive.
        QTest::newRow("picture") << ClipboardContent::Picture << false << unchanged << unchanged;
        QTest::newRow("HTML only") << ClipboardContent::HtmlOnly << false << unchanged << unchanged;
        // The pasted URLs replace "bc" as CR LF-separated text lines, while the drop inserts them
        // before "abcd".
        QTest::newRow("URL list")
            << ClipboardContent::UrlList << false
            << QStringLiteral("afile:///tmp/a.txt\r\nhttp://example.com/b\r\nd")
            << QStringLiteral("file:///tmp/a.txt\r\nhttp://example.com/b\r\nabcd");
        QTest::newRow("empty text")
            << ClipboardContent::EmptyText << false << unchanged << unchanged;
        QTest::newRow("text") << ClipboardContent::Text << false << QStringLiteral("a1\r\n2d")
                              << QStringLiteral("1\r\n2abcd");
        // A null expected drop result skips the drop half of the test for rows that use another
        // program.
        QTest::newRow("empty, after another program")
            << ClipboardContent::Empty << true << unchanged << QString();
        QTest::newRow("picture from another program")
            << ClipboardContent::Picture << true << unchanged << QString();
        QTest::newRow("HTML only from another program")
            << ClipboardContent::HtmlOnly << true << unchanged << QString();
        QTest::newRow("text from another program")
            << ClipboardContent::Text << true << QStringLiteral("a1\r\n2d") << QString();
    }
    void pasteAndDropTakeTextOnly()
    {
        QFETCH(ClipboardContent, content);
        QFETCH(bool, otherProgram);
        QFETCH(QString, pasted);
        QFETCH(QString, dropped);
        ClipboardHolder holder;
        // "Empty" from another program: it copied, then quit.
        if (otherProgram) {
            // For "Empty", another program first copies text and then stops, so its clipboard data
            // vanishes with it.
            if (!holder.start(content == ClipboardContent::Empty ? ClipboardContent::Text
                                                                 : content))
                QSKIP("only a window system shares the clipboard with other programs");
            if (content == ClipboardContent::Empty)
                holder.stop();
        }
        if (!otherProgram)
            fillClipboard(content);
        // "bc" is selected before Ctrl+V so that a successful paste replaces it.
        prepare(QStringLiteral("abcd"), 1, 2);
        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box()->text(), pasted);
        if (pasted == QLatin1String("abcd"))
            QCOMPARE(box()->selectedText(), QStringLiteral("bc"));
        if (dropped.isNull())
            return;

        // The same content dropped at the start of the box.
        std::unique_ptr<QMimeData> data(clipboardData(content));
        if (!data)
            data = std::make_unique<QMimeData>();
        box()->setText(QStringLiteral("abcd"));
        QWidget *viewport = box()->viewport();
        // Right after setText, the caret's rectangle marks where the drop lands, at the start of
        // the box.
        const QPoint at = box()->cursorRect(box()->textCursor()).center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        // The drag is accepted only when dropping would change the text.
        QCOMPARE(enter.isAccepted(), dropped != QLatin1String("abcd"));
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(box()->text(), dropped);
    }

    // The moves and the formatting commands through the window's own controls.

    void format_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("result");
        const QString abc = QStringLiteral("abc");
        // Each row gives a text, a selection, the control clicked and the expected box text.
        QTest::newRow("B wraps") << abc << 0 << 3 << QStringLiteral("cmdFormat_0")
                                 << QStringLiteral("[B] abc [/B]");
        // With no selection, a style button inserts only the opening marker at the caret.
        QTest::newRow("I marker at caret")
            << abc << 1 << 0 << QStringLiteral("cmdFormat_1") << QStringLiteral("a[I]bc");
        QTest::newRow("U wraps part")
            << abc << 1 << 2 << QStringLiteral("cmdFormat_2") << QStringLiteral("a[U] bc [/U]");
        // A lone blank is text like any other, so it gets wrapped along with the blanks that pad
        // the markers.
        QTest::newRow("one blank is text")
            << QStringLiteral("a b") << 1 << 1 << QStringLiteral("cmdFormat_0")
            << QStringLiteral("a[B]   [/B]b");
        QTest::newRow("a line break is text")
            << QStringLiteral("a\r\nb") << 1 << 2 << QStringLiteral("cmdFormat_0")
            << QStringLiteral("a[B] \r\n [/B]b");
        QTest::newRow("Apply without selection")
            << abc << 3 << 0 << QStringLiteral("cmdApply") << abc + kParagraphLeftArial;
        QTest::newRow("Apply over several lines")
            << QStringLiteral("x\r\none\r\ntwo\r\ny") << 3 << 8 << QStringLiteral("cmdApply")
            << QStringLiteral("x\r\n") + kParagraphLeftArial +
                   QStringLiteral("one\r\ntwo</font></p>\r\ny");
    }
    void format()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, control);
        QFETCH(QString, result);
        prepare(text, start, length);
        click(m_window.get(), control);
        QCOMPARE(box()->text(), result);
        // strUndo holds the text exactly as it was before the command.
        QCOMPARE(m_window->strUndo, text);
        // The caret stands after what was inserted, nothing selected, focus on the control.
        QCOMPARE(box()->selLength(), 0);
        QCOMPARE(box()->selStart(), result.size() - (text.size() - start - length));
        // Focus stays on the clicked control rather than returning to the box.
        QCOMPARE(QApplication::focusWidget(), child(m_window.get(), control));
    }

    void boldTwice()
    {
        prepare(QStringLiteral("abc"), 0, 3);
        click(m_window.get(), QStringLiteral("cmdFormat_0"));
        // The second click finds nothing selected and the caret after "[/B]", so it inserts a bare
        // "[B]".
        click(m_window.get(), QStringLiteral("cmdFormat_0"));
        QCOMPARE(box()->text(), QStringLiteral("[B] abc [/B][B]"));
        // Only the text before the latest command is kept, so the snapshot is one step deep.
        QCOMPARE(m_window->strUndo, QStringLiteral("[B] abc [/B]"));
    }

    void applyFillsFromTheLists_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("opening");
        QTest::newRow("start values") << 0 << 0 << 1 << kParagraphLeftArial;
        // The size attribute is the size list index plus one: index 6 gives 7, 0 gives 1, and the
        // start value 1 gives 2.
        QTest::newRow("Right, Comic Sans MS, 36")
            << 2 << 2 << 6
            << QStringLiteral("<p align=\"Right\"><font face=\"Comic Sans MS\" size=\"7\"> ");
        QTest::newRow("Center, Verdana, 8")
            << 1 << 6 << 0
            << QStringLiteral("<p align=\"Center\"><font face=\"Verdana\" size=\"1\"> ");
    }
    void applyFillsFromTheLists()
    {
        QFETCH(int, align);
        QFETCH(int, font);
        QFETCH(int, size);
        QFETCH(QString, opening);
        list("cboAlign")->setCurrentIndex(align);
        list("cboFont")->setCurrentIndex(font);
        list("cboFontSize")->setCurrentIndex(size);
        prepare(QStringLiteral("hi"), 0, 2);
        click(m_window.get(), QStringLiteral("cmdApply"));
        QCOMPARE(box()->text(), opening + QStringLiteral("hi</font></p>"));
        QCOMPARE(m_window->strUndo, QStringLiteral("hi")); // the lists themselves insert nothing
    }

    void colourPickWrapsOrMarks()
    {
        prepare(QStringLiteral("abc"), 0, 3);
        // Picking a colour with text selected wraps it in that colour's markers at once, with no
        // Apply needed.
        list("cboColor")->setCurrentIndex(14);
        QCOMPARE(box()->text(), QStringLiteral("[red] abc [/red]"));
        QCOMPARE(m_window->strUndo, QStringLiteral("abc"));
        // The picked colour stays shown in the list after being inserted.
        QCOMPARE(list("cboColor")->currentText(), QStringLiteral("red")); // stays shown
    }

    void noneTakesASnapshotAndInsertsNothing()
    {
        prepare(QStringLiteral("abc"), 0, 3);
        // The first pick only changes the list's current index, so that the later pick of index 0
        // is a real change.
        list("cboColor")->setCurrentIndex(3);
        prepare(QStringLiteral("xyz"), 1, 1);
        list("cboColor")->setCurrentIndex(0);
        QCOMPARE(box()->text(), QStringLiteral("xyz"));
        // Index 0 inserts nothing, yet it still replaces the snapshot with the current text.
        QCOMPARE(m_window->strUndo, QStringLiteral("xyz"));
        QCOMPARE(box()->selectedText(), QStringLiteral("y"));
    }

    void arrowKeysPickEachColour()
    {
        QComboBox *colours = list("cboColor");
        prepare(QStringLiteral("ab"), 1, 0);
        colours->setFocus();
        // Each Down arrow is a separate pick, starting from index 0, so three presses insert three
        // markers.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(colours, Qt::Key_Down);
        QCOMPARE(box()->text(), QStringLiteral("a[aqua][blue][fuchsia]b"));
        // The snapshot is the text before the last pick only.
        QCOMPARE(m_window->strUndo, QStringLiteral("a[aqua][blue]b"));
        QCOMPARE(colours->currentText(), QStringLiteral("fuchsia"));
        QCOMPARE(QApplication::focusWidget(), colours);
    }

    void choiceFromTheOpenListIsAPick()
    {
        QComboBox *colours = list("cboColor");
        prepare(QStringLiteral("go"), 0, 2);
        colours->showPopup();
        QAbstractItemView *popup = colours->view();
        // showPopup is asynchronous, so the test waits until the list view is visible.
        QTRY_VERIFY(popup->isVisible());
        popup->setCurrentIndex(colours->model()->index(6, 0));
        // Return in the open list commits the highlighted row as a pick.
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(box()->text(), QStringLiteral("[green] go [/green]"));
        QCOMPARE(m_window->strUndo, QStringLiteral("go"));
    }

    void undoRestoresTheSnapshot()
    {
        prepare(QStringLiteral("abc"), 0, 3);
        click(m_window.get(), QStringLiteral("cmdFormat_0"));
        // cmdMain_5 restores the snapshot and puts the caret at 0.
        click(m_window.get(), QStringLiteral("cmdMain_5"));
        QCOMPARE(box()->text(), QStringLiteral("abc"));
        QCOMPARE(box()->selStart(), 0);
        // A second undo restores the same snapshot again; the snapshot is not consumed.
        click(m_window.get(), QStringLiteral("cmdMain_5"));
        QCOMPARE(box()->text(), QStringLiteral("abc"));
        QCOMPARE(m_window->strUndo, QStringLiteral("abc"));
    }

    void undoWithNoSnapshotEmptiesTheScrap()
    {
        box()->setFocus();
        // Typing does not take a snapshot, so strUndo is still empty when the undo is clicked.
        QTest::keyClicks(box(), QStringLiteral("typed only"));
        click(m_window.get(), QStringLiteral("cmdMain_5"));
        QCOMPARE(box()->text(), QString());
        // The character count label follows the emptied scrap.
        QCOMPARE(child<QLabel>(m_window.get(), QStringLiteral("lblCount"))->text(),
                 QStringLiteral("0 Character(s)"));
    }

    void placeholdersFillEveryOccurrenceOnce()
    {
        QString text = QStringLiteral("%a% %A% %a%%a%");
        // Each occurrence is replaced once, the inserted "%a%x" is not rescanned, and the
        // case-different "%A%" is left alone.
        strings::fill(text, u"%a%", QStringLiteral("%a%x"));
        QCOMPARE(text, QStringLiteral("%a%x %A% %a%x%a%x"));
        // Strings 103 and 104 are Apply's opening and closing templates, with placeholders for the
        // three lists.
        QCOMPARE(strings::load(103),
                 QStringLiteral("<p align=\"%align%\"><font face=\"%font%\" size=\"%size%\"> "));
        QCOMPARE(strings::load(104), QStringLiteral("</font></p>"));
    }
};

QTEST_MAIN(tst_editing)
#include "tst_editing.moc"
