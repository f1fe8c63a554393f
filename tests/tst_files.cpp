/*
 * Drives the main window's file, clipboard and New/Undo buttons end to end and checks three
 * things: the bytes that reach the disk, the text that lands in the scrap box, and the messages
 * shown. init gives each test a fresh temporary folder, scripted file dialogs and scripted
 * prompts. openFile and saveFile queue the name a dialog should return and then press the matching
 * button, and messages() filters what the prompts recorded. cleanup destroys the window first and
 * then requires that every scripted dialog was used and every prompt answered, so a test that
 * leaves an expectation unmet fails there.
 */
#include "MainWindow.h"
#include "editing/Markup.h"
#include "editing/ScrapFile.h"
#include "editing/TextSlices.h"
#include "platform/CommDlg.h"
#include "platform/Window.h"
#include "tst_comdlg_support.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <optional>
#include <sys/mount.h>

using namespace testing;
using platform::OPENFILENAME;

namespace {

// Returns the whole file, or the marker "<unreadable>" when it cannot be opened. A missing file
// therefore compares unequal to any real content rather than to an empty array;
// saveIntoReadOnlyFolder relies on this marker for its new-file row.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed check here returns from this helper only: the calling test goes on, but it is still
// reported as failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Each private slot is one test case run between init and cleanup. The optional members are
// emplaced anew for each case, so every case starts with an empty folder and unused scripts.
class tst_files : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmMain> m_window;
    // Holds every file the tests write and read; resetting it in cleanup removes the folder
    // together with its contents.
    std::optional<QTemporaryDir> m_dir;
    // Queued replies for the Open and Save dialogs; cleanup fails the test if any of them is left
    // unused.
    std::optional<ScriptedDialogs> m_dialogs;
    // Records every prompt raised; messages() reads what it has seen, and cleanup requires
    // allAnswered().
    std::optional<ScriptedPrompts> m_prompts;

    ScrapBox *box() const { return m_window->txtScrap; }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void press(const char *name) { click(m_window.get(), QLatin1String(name)); }
    // The scripted answer must be queued before the press, because the file is read before press
    // returns, as the checks right after each call show.
    void openFile(const QString &file)
    {
        m_dialogs->expectOpen(choosing(file));
        press("cmdMain_1");
    }
    // Same pattern for Save: queue the name first, then press cmdMain_2.
    void saveFile(const QString &file)
    {
        m_dialogs->expectSave(choosing(file));
        press("cmdMain_2");
    }
    // Keeps only message-box prompts carrying the program's caption, so other kinds of prompt are
    // ignored; an empty list means no error was reported.
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::PromptRequest &r : m_prompts->seen()) {
            if (r.kind == platform::PromptRequest::Message && r.caption == u"Quillory")
                texts.append(r.text);
        }
        return texts;
    }

private Q_SLOTS:
    // Builds the folder and both scripts before the window is shown, so no state carries over from
    // the previous test.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_dialogs.emplace();
        m_prompts.emplace();
        m_window = showMainWindow();
        QVERIFY(m_window);
    }
    // The window goes first, so any dialog or prompt raised while it closes is still counted
    // against the scripts. The last check proves that no top-level widget outlived the test.
    void cleanup()
    {
        m_window.reset();
        QCOMPARE(m_dialogs->unused(), QStringList());
        QVERIFY(m_prompts->allAnswered());
        m_prompts.reset();
        m_dialogs.reset();
        m_dir.reset();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    // Cancels both dialogs while recording the structure each received, then checks the fields
    // common to Open and Save. Flags is the only field that differs between the two calls, and it
    // is compared as a raw value.
    void dialogsGetTheProgramsSettings()
    {
        QList<OPENFILENAME> calls;
        // Returning zero reports a cancelled dialog, so neither button goes on to read or write a
        // file.
        const auto cancelling = [&calls](OPENFILENAME &ofn) {
            calls.append(ofn);
            return platform::BOOL(0);
        };
        m_dialogs->expectOpen(cancelling);
        press("cmdMain_1");
        m_dialogs->expectSave(cancelling);
        press("cmdMain_2");
        QCOMPARE(calls.size(), 2);
        for (const OPENFILENAME &ofn : calls) {
            // The explicit length 26 keeps the embedded NULs; built from the literal alone, the
            // array would stop at the first NUL and lose the pattern part.
            QCOMPARE(ofn.lpstrFilter, QByteArray("Text Files (*.txt)\0*.txt\0\0", 26));
            QCOMPARE(ofn.nFilterIndex, 1u);
            QCOMPARE(ofn.lpstrDefExt, QByteArray("TXT"));
            QCOMPARE(ofn.hwndOwner, platform::handleOf(m_window.get()));
            QVERIFY(ofn.lpstrInitialDir.isNull());
            QVERIFY(ofn.lpstrTitle.isNull());
        }
        // calls[0] comes from Open and calls[1] from Save, following the order of the presses
        // above.
        QCOMPARE(calls[0].Flags, 0x1004u);
        QCOMPARE(calls[1].Flags, 0x6u);
    }

    // A cancelled Open must leave both the text and the undo snapshot exactly as they were.
    void cancelChangesNothing()
    {
        box()->setText(QStringLiteral("keep"));
        m_window->strUndo = QStringLiteral("snap");
        m_dialogs->expectOpen([](OPENFILENAME &) { return platform::BOOL(0); });
        press("cmdMain_1");
        QCOMPARE(box()->text(), QStringLiteral("keep"));
        QCOMPARE(m_window->strUndo, QStringLiteral("snap"));
    }

    // The old file is longer than the new text, so any leftover tail would show: 100 bytes of 'z'
    // must become exactly the 3 bytes "abc".
    void saveReplacesTheWholeFile()
    {
        writeBytes(path(QStringLiteral("old.txt")), QByteArray(100, 'z'));
        box()->setText(QStringLiteral("abc"));
        saveFile(path(QStringLiteral("old.txt")));
        QCOMPARE(contents(path(QStringLiteral("old.txt"))), QByteArray("abc"));
        QVERIFY(messages().isEmpty());
    }

    // Each row pairs scrap text with the exact UTF-8 bytes Save must write, and Open must turn
    // those bytes back into the same text. In the second row, 262143 is 256 Ki minus one, so the
    // emoji's two UTF-16 units sit at indexes 262143 and 262144, one on each side of the first
    // cut.
    void roundTripIsByteExact_data()
    {
        QTest::addColumn<QString>("scrap");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("accents, euro, emoji and line breaks")
            << QStringLiteral("Ol\u00E1 \u20AC \U0001F600\r\n[B] x [/B]\r\n\r\nend")
            << QByteArray("Ol\xC3\xA1 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n[B] x [/B]\r\n\r\nend");
        // The file is written in slices of 256 Ki characters; this pair straddles the first cut.
        QTest::newRow("emoji across a write slice")
            << QString(262143, QLatin1Char('a')) + QStringLiteral("\U0001F600")
            << QByteArray(262143, 'a') + QByteArray("\xF0\x9F\x98\x80");
    }
    // Before reopening, the text and snapshot are replaced with other values, so the reload can
    // only pass if Open really read the file.
    void roundTripIsByteExact()
    {
        QFETCH(QString, scrap);
        QFETCH(QByteArray, bytes);
        box()->setText(scrap);
        saveFile(path(QStringLiteral("s.txt")));
        QVERIFY(contents(path(QStringLiteral("s.txt"))) == bytes);
        m_window->strUndo = QStringLiteral("snapshot");
        box()->setText(QStringLiteral("other"));
        openFile(path(QStringLiteral("s.txt")));
        QCOMPARE(box()->text(), scrap);
        QCOMPARE(m_window->strUndo, QStringLiteral("snapshot")); // Open takes no snapshot
        // Open also leaves the cursor at the very start of the text.
        QCOMPARE(box()->selStart(), 0);
    }

    // Rows probe the places where the box hands a long text out in pieces of about
    // TextSlices::kLength characters. With slice - 1 'a's, the "\r" sits at index slice - 1 and
    // the "\n" at index slice; with slice 'a's, the whole pair starts at index slice. Later rows
    // cover surrogate pairs across a cut and which separators count as line breaks.
    void saveWritesTheScrapAsItStands_data()
    {
        // A large scrap leaves the box in slices of about this many characters.
        constexpr qsizetype slice = TextSlices::kLength;
        QTest::addColumn<QString>("scrap");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("line break ends a slice")
            << QString(slice - 1, u'a') + QStringLiteral("\r\nb")
            << QByteArray(slice - 1, 'a') + "\r\nb";
        QTest::newRow("line break starts a slice")
            << QString(slice, u'a') + QStringLiteral("\r\nb") << QByteArray(slice, 'a') + "\r\nb";
        QTest::newRow("surrogate pair across slices")
            << QString(slice - 1, u'a') + QStringLiteral("\U0001F600z")
            << QByteArray(slice - 1, 'a') + "\xF0\x9F\x98\x80z";
        QTest::newRow("long line over three slices, pair across the second cut")
            << QString(2 * slice - 1, u'a') + QStringLiteral("\U0001F600z\r\nb")
            << QByteArray(2 * slice - 1, 'a') + "\xF0\x9F\x98\x80z\r\nb";
        QTest::newRow("lines across four slices") << QStringLiteral("xy\r\n").repeated(slice + 5)
                                                  << QByteArray("xy\r\n").repeated(slice + 5);
        // Only the paragraph separator is saved as CR LF; the row below shows the other separators
        // and the tab written out unchanged as text.
        QTest::newRow("paragraph separator is a line break")
            << QStringLiteral("a\u2029b") << QByteArray("a\r\nb");
        QTest::newRow("other separators are text") << QStringLiteral("a\u2028b\u0085c\u000Bd\te")
                                                   << QByteArray("a\xE2\x80\xA8"
                                                                 "b\xC2\x85"
                                                                 "c\x0B"
                                                                 "d\te");
        // A lone surrogate has no UTF-8 form, and the expected bytes show it written as a single
        // '?'.
        QTest::newRow("lone surrogate")
            << QString(QStringLiteral("a") + QChar(0xD800) + u'b') << QByteArray("a?b");
        QTest::newRow("empty lines only") << QStringLiteral("\r\n\r\n") << QByteArray("\r\n\r\n");
        // Over a megabyte the text is loaded a slice at a time, every kind of line break made
        // the document's own, and saved from the document's store in long runs.
        const QString lines =
            QStringLiteral("ab\u00E9\r\ncd\rx\n\U0001F600\r\n\r\n").repeated(100'000);
        // One repetition is 16 UTF-16 units and holds a CR LF, a lone CR and a lone LF; each comes
        // out as CR LF. 100000 copies make 1,600,000 characters, well past a megabyte.
        QByteArray linesBytes =
            QByteArray("ab\xC3\xA9\r\ncd\r\nx\r\n\xF0\x9F\x98\x80\r\n\r\n").repeated(100'000);
        QTest::newRow("large, every kind of line break") << lines << linesBytes;
        // 1100 * 1024 = 1,126,400 'z's also puts this row past a megabyte; the trailing lone low
        // surrogate comes out as '?' right after the final CR LF.
        QTest::newRow("large, ends in a line break and a lone surrogate")
            << QString(QString(1100 * 1024, u'z') + QStringLiteral("\r\n") + QChar(0xDC00))
            << QByteArray(1100 * 1024, 'z') + "\r\n?";
    }
    // Hands the box a freshly detached string by std::move, so the box holds the only reference,
    // which is the condition the comment below ties to loading a large text a slice at a time.
    void saveWritesTheScrapAsItStands()
    {
        QFETCH(QString, scrap);
        QFETCH(QByteArray, bytes);
        // The only copy, as Open hands it over, so that a large text loads a slice at a time.
        QString own = scrap;
        own.detach();
        box()->setText(std::move(own));
        saveFile(path(QStringLiteral("s.txt")));
        QVERIFY(contents(path(QStringLiteral("s.txt"))) == bytes);
        QVERIFY(messages().isEmpty());
    }

    // The three edits below touch the start, the middle and the end of a 300000-line text, each
    // line being 6 characters long.
    void saveWritesALargeScrapAfterEdits()
    {
        // Edits leave the document's store out of order, in short pieces around each change:
        // Save gathers those, on the threads that a large scrap takes.
        QString own = QStringLiteral("line\r\n").repeated(300'000);
        own.detach();
        box()->setText(std::move(own));
        // Inserting at index 6 puts "new\r\n" after the first line, leaving 299999 "line\r\n"
        // after it.
        box()->setSelection(6, 0);
        box()->replaceSelection(QStringLiteral("new\r\n"));
        // 6 + 5 + 900000 = 900011 skips the first line, the inserted line and 150000 more, so
        // these 4 characters are the "line" of the next line, which becomes "X".
        box()->setSelection(6 + 5 + 6 * 150'000, 4);
        box()->replaceSelection(QStringLiteral("X"));
        // Dropping the last two characters removes the final CR LF, so the text ends in a bare
        // "line".
        box()->setSelection(box()->characterCount() - 2, 2);
        box()->replaceSelection(QString());
        saveFile(path(QStringLiteral("s.txt")));
        // After the X line, 299999 - 150001 = 149998 lines remain, and the last of them lost its
        // CR LF: 149997 full lines plus "line".
        const QByteArray expected = "line\r\nnew\r\n" + QByteArray("line\r\n").repeated(150'000) +
                                    "X\r\n" + QByteArray("line\r\n").repeated(149'997) + "line";
        QVERIFY(contents(path(QStringLiteral("s.txt"))) == expected);
        QVERIFY(messages().isEmpty());
    }

    // Samples the override cursor whenever the box reports a change during Open, then requires
    // that no override cursor is left once Open returns.
    void busyCursorWhileOpenWorks()
    {
        writeBytes(path(QStringLiteral("in.txt")), "text");
        std::optional<Qt::CursorShape> duringLoad;
        const auto watch = connect(box(), &ScrapBox::changed, this, [&duringLoad] {
            if (const QCursor *cursor = QGuiApplication::overrideCursor())
                duringLoad = cursor->shape();
        });
        openFile(path(QStringLiteral("in.txt")));
        disconnect(watch);
        QCOMPARE(duringLoad, std::optional(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void busyCursorGoneBeforeAFailureMessage_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    // Wraps the current prompt hook, keeping the previous hook in a shared_ptr so the wrapper can
    // forward to it and the scope guard can restore it. The wrapper records whether an override
    // cursor was still active when the failure message went out.
    void busyCursorGoneBeforeAFailureMessage()
    {
        QFETCH(bool, saving);
        // Watches each message on its way to the scripted prompts.
        std::optional<bool> busyAtMessage;
        auto previous = std::make_shared<platform::PromptHook>();
        *previous = platform::setPromptHook(
            [&busyAtMessage, previous](const platform::PromptRequest &request) {
                busyAtMessage = QGuiApplication::overrideCursor() != nullptr;
                return (*previous)(request);
            });
        const auto unhook = qScopeGuard([previous] { platform::setPromptHook(*previous); });
        // The folder "nowhere" does not exist, so Open and Save both fail with exactly one
        // message.
        const QString name = path(QStringLiteral("nowhere/x.txt"));
        if (saving)
            saveFile(name);
        else
            openFile(name);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(busyAtMessage, std::optional(false));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Rows cover an empty file, Windows-1252 text, byte-order marks and NULs. A UTF-16 mark counts
    // only at the very start and is not kept as text; other leading marks stay as characters, and
    // a lone LF becomes CR LF.
    void openDecodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("scrap");
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 \x93quoted\x94\r\n")
                                      << QStringLiteral("Caf\u00E9 \u20AC \u201Cquoted\u201D\r\n");
        // Around and inside the range where the code page differs from Latin-1; its five unused
        // bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stay the control characters of the same value.
        QTest::newRow("Windows-1252 0x7F-0xA0 and 0xFF")
            << QByteArray(
                   "\x7F\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                   "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xFF")
            << QStringLiteral("\u007F\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030"
                              "\u0160\u2039\u0152\u008D\u017D\u008F\u0090\u2018\u2019\u201C\u201D"
                              "\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178"
                              "\u00A0\u00FF");
        QTest::newRow("byte-order mark is text")
            << QByteArray("\xEF\xBB\xBFhi") << QStringLiteral("\uFEFFhi");
        QTest::newRow("NUL bytes are characters")
            << QByteArray("a\0b", 3)
            << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QTest::newRow("lone LF becomes a line break")
            << QByteArray("a\nb") << QStringLiteral("a\r\nb");
        // Windows "Unicode" text: UTF-16 after its byte-order mark.
        QTest::newRow("UTF-16 little-endian")
            << QByteArray("\xFF\xFEh\0i\0 \0\xE9\0\x3D\xD8\x00\xDE\r\0\n\0", 16)
            << QStringLiteral("hi \u00E9\U0001F600\r\n");
        QTest::newRow("UTF-16 big-endian")
            << QByteArray("\xFE\xFF\0h\0i\0 \0\xE9\xD8\x3D\xDE\x00\0\r\0\n", 16)
            << QStringLiteral("hi \u00E9\U0001F600\r\n");
        QTest::newRow("UTF-16 mark alone") << QByteArray("\xFF\xFE") << QString();
        // Five bytes give the mark, one full unit "h" and one dangling byte, which becomes a
        // single U+FFFD.
        QTest::newRow("UTF-16 odd length: the last byte is a replacement")
            << QByteArray("\xFF\xFEh\0i", 5) << QStringLiteral("h\uFFFD");
        QTest::newRow("UTF-16 lone surrogates are replacements")
            << QByteArray("\xFE\xFF\xD8\x3D\0a\xDE\0\xD8\x3D", 10)
            << QStringLiteral("\uFFFDa\uFFFD\uFFFD");
        QTest::newRow("UTF-16 NULs are characters")
            << QByteArray("\xFF\xFE\0\0a\0\0\0", 8)
            << QString(QChar(0) + QStringLiteral("a") + QChar(0));
        QTest::newRow("UTF-16 mark after the start is text")
            << QByteArray("a\xFF\xFE") << QStringLiteral("a\u00FF\u00FE");
    }
    // The box holds other text first, so even the empty-file row proves that the file's content
    // replaced it.
    void openDecodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, scrap);
        writeBytes(path(QStringLiteral("in.txt")), bytes);
        box()->setText(QStringLiteral("before"));
        openFile(path(QStringLiteral("in.txt")));
        QCOMPARE(box()->text(), scrap);
        QVERIFY(messages().isEmpty());
    }

    // Each line is 78 'x' plus CR LF, 80 bytes. The loop stops before passing 64 MiB: 67,108,864 /
    // 80 = 838,860.8, so 838,860 lines make 67,108,800 bytes.
    void openLargeFile()
    {
        // 64 MiB of lines: read whole, line breaks and all, with no message.
        QByteArray line = QByteArray(78, 'x');
        line += "\r\n";
        QByteArray bytes;
        bytes.reserve(64 * 1024 * 1024);
        while (bytes.size() + line.size() <= 64 * 1024 * 1024)
            bytes += line;
        writeBytes(path(QStringLiteral("large.txt")), bytes);
        m_window->strUndo = QStringLiteral("snapshot");
        openFile(path(QStringLiteral("large.txt")));
        // The character count equals the byte count because every byte is ASCII and the line
        // breaks are already CR LF.
        QCOMPARE(box()->characterCount(), bytes.size());
        QCOMPARE(box()->text().toUtf8() == bytes, true);
        QCOMPARE(m_window->strUndo, QStringLiteral("snapshot"));
        QVERIFY(messages().isEmpty());
        press("cmdMain_0"); // let the next test start small
    }

    // Each row pairs a name inside the temporary folder with the code and text the message must
    // end with. The test creates "folder" itself, so opening it fails as an access error.
    void openFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing file")
            << QStringLiteral("missing.txt") << QStringLiteral("[53] :File not found");
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << QStringLiteral("[75] :Path/File access error");
        QTest::newRow("missing folder")
            << QStringLiteral("nowhere/x.txt") << QStringLiteral("[76] :Path not found");
    }
    void openFailures()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        // The folder is created in every row, so "a folder" has something to fail on.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        box()->setText(QStringLiteral("lost"));
        m_window->strUndo = QStringLiteral("snapshot");
        openFile(path(name));
        QCOMPARE(messages(), QStringList{QStringLiteral("An error occurred trying to read '") +
                                         path(name) + QStringLiteral("'\r\n") + failure});
        // A failed Open leaves an empty scrap; Undo brings back the last snapshot.
        QCOMPARE(box()->text(), QString());
        QCOMPARE(m_window->strUndo, QStringLiteral("snapshot"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing folder")
            << QStringLiteral("nowhere/x.txt") << QStringLiteral("[76] :Path not found");
        QTest::newRow("onto a folder")
            << QStringLiteral("folder") << QStringLiteral("[75] :Path/File access error");
    }
    // Besides the message, Save must leave the text untouched and the folder it tried to write
    // onto still a folder.
    void saveFailures()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        box()->setText(QStringLiteral("unchanged"));
        saveFile(path(name));
        QCOMPARE(messages(), QStringList{QStringLiteral("An error occurred trying to write '") +
                                         path(name) + QStringLiteral("'\r\n") + failure});
        QCOMPARE(box()->text(), QStringLiteral("unchanged"));
        QVERIFY(QFileInfo(path(QStringLiteral("folder"))).isDir());
    }

    // The 64 KiB tmpfs below already holds a 20 KiB old file, so both rows overflow it: 80 KiB in
    // one write, 5 MiB in chunks, at one byte per 'n'.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("written at once") << qsizetype(80 * 1024);
        // Several chunks: the disk fills while a second thread writes them.
        QTest::newRow("written in chunks") << qsizetype(5 * 1024 * 1024);
    }
    // Mounting needs privileges, so where mount fails the case is skipped rather than failed. The
    // file is read back before unmounting, because its contents vanish with the tmpfs.
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(qsizetype, length);
        const QString mountPoint = path(QStringLiteral("small"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("small")));
        if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small file system here");
        const QString file = mountPoint + QStringLiteral("/scrap.txt");
        const QByteArray old(20 * 1024, 'o');
        writeBytes(file, old);
        box()->setText(QString(length, QLatin1Char('n')));
        saveFile(file);
        const QByteArray after = contents(file);
        ::umount(mountPoint.toLocal8Bit().constData());
        QCOMPARE(messages(), QStringList{QStringLiteral("An error occurred trying to write '") +
                                         file + QStringLiteral("'\r\n[61] :Disk full")});
        // The old 20 KiB must survive byte for byte: a failed Save may not leave a truncated or
        // partial file behind.
        QVERIFY(after == old);
    }

    void saveIntoReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("existing file") << true;
    }
    void saveIntoReadOnlyFolder()
    {
        // The tests may run as root, whom no permission bit stops; a read-only mount does.
        QFETCH(bool, existing);
        const QString mountPoint = path(QStringLiteral("readonly"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("readonly")));
        const QByteArray mountPath = mountPoint.toLocal8Bit();
        if (::mount("tmpfs", mountPath.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small file system here");
        const auto unmount = qScopeGuard([&mountPath] { ::umount(mountPath.constData()); });
        const QString file = mountPoint + QStringLiteral("/scrap.txt");
        if (existing)
            writeBytes(file, "old");
        // Remounting read-only after the optional write lets the existing-file row start with
        // content while both rows face a file system that refuses writes.
        QVERIFY(::mount("tmpfs", mountPath.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                        "size=64k") == 0);
        box()->setText(QStringLiteral("new"));
        saveFile(file);
        QCOMPARE(messages(), QStringList{QStringLiteral("An error occurred trying to write '") +
                                         file + QStringLiteral("'\r\n[70] :Permission denied")});
        // For a new file nothing may be created, so contents() returns its unreadable marker.
        QCOMPARE(contents(file), existing ? QByteArray("old") : QByteArray("<unreadable>"));
        QCOMPARE(box()->text(), QStringLiteral("new"));
    }

    // The target is readable and writable by its owner only. Saving through two links must keep
    // both links as links, put the text into the target and grant it no group or other
    // permissions.
    void saveKeepsPermissionsAndLinks()
    {
        const QString target = path(QStringLiteral("target.txt"));
        writeBytes(target, "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        // A link to a link to the file: both links stay, the file gets the text.
        const QString link = path(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(target, link));
        const QString outerLink = path(QStringLiteral("outer.txt"));
        QVERIFY(QFile::link(link, outerLink));
        box()->setText(QStringLiteral("new"));
        saveFile(outerLink);
        QVERIFY(QFileInfo(outerLink).isSymLink());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(target), QByteArray("new"));
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(target) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(target) & QFile::WriteOwner);
    }

    // Whatever cmdFormat_0 did to the selected text, New empties both the scrap and the snapshot,
    // so pressing cmdMain_5 afterwards still yields an empty scrap.
    void newThenUndoLeavesAnEmptyScrap()
    {
        box()->setText(QStringLiteral("abc"));
        box()->setSelection(0, 3);
        press("cmdFormat_0");
        press("cmdMain_0");
        QCOMPARE(box()->text(), QString());
        QCOMPARE(m_window->strUndo, QString());
        press("cmdMain_5");
        QCOMPARE(box()->text(), QString());
    }

    void copyAddsTheSignature_data()
    {
        QTest::addColumn<QString>("scrap");
        QTest::newRow("empty") << QString();
        QTest::newRow("abc") << QStringLiteral("abc");
        QTest::newRow("two lines") << QStringLiteral("a\r\nb");
    }
    // Copy puts the scrap, a CR LF and the signature line on the clipboard, even for an empty
    // scrap, and leaves the box untouched.
    void copyAddsTheSignature()
    {
        QFETCH(QString, scrap);
        box()->setText(scrap);
        press("cmdMain_3");
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 scrap + QStringLiteral("\r\n") + markup::signatureLine());
        QCOMPARE(box()->text(), scrap);
        QVERIFY(markup::signatureLine().startsWith(QLatin1String("[link=http://")));
        QVERIFY(markup::signatureLine().endsWith(
            QLatin1String("/Community.aspx?cmm=27460513]Scrap Made Using Quillory...[/link]")));
    }

    void pasteReplacesTheSelection_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("result");
        QTest::newRow("text") << QStringLiteral("XY") << QStringLiteral("aXYd");
        QTest::newRow("lone LF from another program")
            << QStringLiteral("1\n2") << QStringLiteral("a1\r\n2d");
        QTest::newRow("no text deletes the selection") << QString() << QStringLiteral("ad");
    }
    // In the null row, the clipboard holds only an octet-stream payload with no text. Paste then
    // just removes the selection "bc" (start 1, length 2) of "abcd", giving "ad". In every row the
    // existing snapshot stays.
    void pasteReplacesTheSelection()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, result);
        if (clipboard.isNull()) {
            auto *data = new QMimeData;
            data->setData(QStringLiteral("application/octet-stream"), "\x01\x02");
            QGuiApplication::clipboard()->setMimeData(data);
        } else {
            QGuiApplication::clipboard()->setText(clipboard);
        }
        box()->setText(QStringLiteral("abcd"));
        box()->setSelection(1, 2);
        m_window->strUndo = QStringLiteral("snapshot");
        press("cmdMain_4");
        QCOMPARE(box()->text(), result);
        QCOMPARE(m_window->strUndo, QStringLiteral("snapshot"));
    }

    // Drops the scripted dialogs so the real QFileDialog is used. The guard puts fresh scripts
    // back, so cleanup's checks still find an object.
    void realFileDialogsOpenAndSave()
    {
        // The scripted dialogs step aside for this one.
        m_dialogs.reset();
        const auto restore = qScopeGuard([this] { m_dialogs.emplace(); });
        const QString file = path(QStringLiteral("real"));
        box()->setText(QStringLiteral("through the dialog"));
        // Builds a driver whose callback types the name into the dialog's fileNameEdit line edit
        // and accepts the dialog.
        const auto typeName = [](const QString &name) {
            return std::make_unique<ModalDriver<QFileDialog>>([name](QFileDialog *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
                static_cast<QDialog *>(dialog)->accept();
            });
        };
        auto saveDialog = typeName(file);
        press("cmdMain_2");
        QVERIFY(saveDialog->seen());
        // The default extension is added to a typed name without one.
        QCOMPARE(contents(file + QStringLiteral(".TXT")), QByteArray("through the dialog"));
        box()->setText(QString());
        // Opening "real.TXT" reads back what Save wrote through the first dialog.
        auto openDialog = typeName(file + QStringLiteral(".TXT"));
        press("cmdMain_1");
        QVERIFY(openDialog->seen());
        QCOMPARE(box()->text(), QStringLiteral("through the dialog"));
    }
};

QTEST_MAIN(tst_files)
#include "tst_files.moc"
