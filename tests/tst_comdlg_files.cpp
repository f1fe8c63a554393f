// The file-name operations of clsComDlg: the records they build, what they give back, their
// errors, and the real file dialog behind them.

#include "commondlg/clsComDlg.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileDialogParts.h"
#include "platform/Window.h"
#include "tst_comdlg_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The program's filter in its typed form, with '|' between description and pattern; the
// expectations below write the NUL-separated list the dialog receives with '|' as well and pass it
// through nuls or nulBytes, as the rows about NUL padding show.
const QString kTextFilter = u"Text Files (*.txt)|*.txt"_s;

// The calls the program's Open and Save commands make.
clsComDlg::OpenFileNameParams programOpen(HWND owner)
{
    // The record ends up with Flags 0x1004: 0x1000 comes from FileMustExist and 0x4 is the
    // OFN_HIDEREADONLY bit passed in flags, even though HideReadOnly itself is false.
    return {.FileMustExist = true,
            .MultiSelect = false,
            .ReadOnly = false,
            .HideReadOnly = false,
            .Filter = kTextFilter,
            .FilterIndex = 1,
            .DefaultExt = u"TXT"_s,
            .Owner = owner,
            .flags = OFN_HIDEREADONLY};
}

clsComDlg::SaveFileNameParams programSave(HWND owner)
{
    // With flags 0 the record still gets 0x6: OverWritePrompt adds 0x2 and the save call adds the
    // hide-read-only bit 0x4 on its own, as the flag rows below show.
    return {.OverWritePrompt = true,
            .Filter = kTextFilter,
            .FilterIndex = 1,
            .DefaultExt = u"TXT"_s,
            .Owner = owner,
            .flags = 0};
}

// What a dialog writes back for a chosen file.
BOOL choose(OPENFILENAME &ofn, const QString &path, const QString &title, DWORD filterIndex)
{
    // The 8 trailing NULs make the buffers read like a dialog's fixed-size ones, so the class has
    // to cut the text at the first NUL rather than take the whole array.
    ofn.lpstrFile = toAnsi(path) + QByteArray(8, '\0');
    ofn.lpstrFileTitle = toAnsi(title) + QByteArray(8, '\0');
    ofn.nFilterIndex = filterIndex;
    // 1 is the dialog's success answer, which makes the class read the path, title and index back.
    return 1;
}

// Runs one file operation through the seam and gives back the record the dialog was handed.
OPENFILENAME recordOf(ScriptedDialogs &script, bool save, const std::function<void()> &call)
{
    // The answer copies the record as handed over and returns 0, a cancel. The class therefore
    // reads nothing back, and the copy shows exactly what was built before the dialog ran.
    OPENFILENAME seen;
    const auto answer = [&seen](OPENFILENAME &ofn) {
        seen = ofn;
        return BOOL(0);
    };
    // Registers the answer for the kind of dialog the call is expected to open; an answer left
    // unused makes cleanup fail.
    save ? script.expectSave(answer) : script.expectOpen(answer);
    call();
    return seen;
}

// Puts a name in the dialog's name box, as typing it would, and presses Open or Save.
void confirm(QFileDialog *dialog, const QString &name)
{
    // "fileNameEdit" and "buttonBox" are the object names Qt gives the parts of its own
    // widget-based file dialog. A QVERIFY or QFAIL here ends only this helper, but the failure is
    // still recorded against the running test.
    auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    QVERIFY(edit);
    edit->setText(name);
    auto *buttons = dialog->findChild<QDialogButtonBox *>(u"buttonBox"_s);
    QVERIFY(buttons);
    for (QAbstractButton *button : buttons->buttons()) {
        // The accept-role button is the one labelled Open or Save. Clicking it runs the dialog's
        // normal checks, such as the overwrite question, which setting a result directly would
        // skip.
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return QTest::mouseClick(button, Qt::LeftButton);
    }
    QFAIL("no button to confirm with");
}

} // namespace

// Each test gets a fresh script, temporary folder and owner window from init. By default file
// operations go to the scripted answers; the tests in the second half switch to the real
// QFileDialog.
class TestComDlgFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void textBeforeNul_data();
    void textBeforeNul();
    void filterPairAt_data();
    void filterPairAt();

    void filterIsConvertedToNulList_data();
    void filterIsConvertedToNulList();
    void programOpenBuildsRecord();
    void programSaveBuildsRecord();
    void flagsReachingDialog_data();
    void flagsReachingDialog();
    void choiceGivesPathTitleAndFilterEntry_data();
    void choiceGivesPathTitleAndFilterEntry();
    void readOnlyOnlyBecomesTrue_data();
    void readOnlyOnlyBecomesTrue();
    void cancelAndFailureResetOutputs_data();
    void cancelAndFailureResetOutputs();
    void tooLongNameFailsBeforeDialog_data();
    void tooLongNameFailsBeforeDialog();
    void tooLongFilterOverflowsBeforeDialog_data();
    void tooLongFilterOverflowsBeforeDialog();

    void realOpenDialogChoosesFile();
    void realOpenDialogCancelled();
    void realOpenDialogReportsReadOnlyBox();
    void realSaveDialogAppendsDefaultExtension();
    void realSaveDialogAsksBeforeReplacing();
    void realDialogPathTooLongForBuffer();
    void realDialogTellsApartFiltersThatReadAlike();
    void qtFileDialogStillHasTheParts();

private:
    // The real dialogs this time, not the script.
    void useRealDialogs() { m_script.reset(); }

    // Null once useRealDialogs has run, which cleanup allows for.
    std::unique_ptr<ScriptedDialogs> m_script;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_owner;
};

// Runs before every test function, so no answers, files or windows carry over from one test to the
// next.
void TestComDlgFiles::init()
{
    m_script = std::make_unique<ScriptedDialogs>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_owner = std::make_unique<QWidget>();
    m_owner->setWindowTitle(u"Owner"_s);
}

void TestComDlgFiles::cleanup()
{
    // The unused answers are read before the script is destroyed, and the check comes only after
    // all three members are reset. A failing QVERIFY returns at once, so checking first would
    // leave the teardown undone.
    const QStringList unused = m_script ? m_script->unused() : QStringList();
    m_script.reset();
    m_owner.reset();
    m_dir.reset();
    QVERIFY2(unused.isEmpty(), qPrintable(u"unused answers: "_s + unused.join(u", ")));
    // No dialog, message box or owner window may still be showing when a test ends.
    QVERIFY(noVisibleTopLevels());
}

void TestComDlgFiles::textBeforeNul_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no NUL") << u"scrap.txt"_s << u"scrap.txt"_s;
    // Trailing NUL padding, as in a returned buffer, is cut off.
    QTest::newRow("NUL padding") << nuls(u"scrap.txt|||"_s) << u"scrap.txt"_s;
    // A multi-select style list yields only its first part, the folder.
    QTest::newRow("stops at first NUL") << nuls(u"dir|a.txt|b.txt||"_s) << u"dir"_s;
    // A leading NUL gives the empty result, the same as empty input.
    QTest::newRow("starts with NUL") << nuls(u"|scrap.txt"_s) << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestComDlgFiles::textBeforeNul()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(clsComDlg::TextBeforeNul(text), expected);
}

void TestComDlgFiles::filterPairAt_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // Two entries, each a description and a pattern, closed by a double NUL.
    const QString two = nuls(u"Text Files (*.txt)|*.txt|All|*.*||"_s);
    QTest::newRow("program filter")
        << nuls(u"Text Files (*.txt)|*.txt||"_s) << 1 << nuls(u"Text Files (*.txt)|*.txt"_s);
    QTest::newRow("second entry") << two << 2 << nuls(u"All|*.*"_s);
    QTest::newRow("beyond the entries") << two << 3 << QString();
    QTest::newRow("far beyond") << two << 40 << QString();
    // Indexes count from 1, so 0 and negative values find nothing, and so does any index past the
    // last pair.
    QTest::newRow("index 0") << two << 0 << QString();
    QTest::newRow("negative index") << two << -1 << QString();
    QTest::newRow("empty list") << QString() << 1 << QString();
    // An empty filter converts to just the closing NULs, which hold no pair.
    QTest::newRow("converted empty filter") << nuls(u"||"_s) << 1 << QString();
    // A pair is found even without the closing double NUL.
    QTest::newRow("no closing NULs") << nuls(u"All|*.*"_s) << 1 << nuls(u"All|*.*"_s);
    // Without any NUL there is no pattern part, so no pair exists.
    QTest::newRow("no NUL at all") << u"All"_s << 1 << QString();
    // An empty description still counts as a pair.
    QTest::newRow("empty description") << nuls(u"|*.txt||"_s) << 1 << nuls(u"|*.txt"_s);
}

void TestComDlgFiles::filterPairAt()
{
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(clsComDlg::FilterPairAt(list, index), expected);
}

void TestComDlgFiles::filterIsConvertedToNulList_data()
{
    QTest::addColumn<bool>("omitted");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("program filter")
        << false << kTextFilter << nulBytes("Text Files (*.txt)|*.txt||");
    // With no Filter given, the class supplies its own list, and the blank before the pattern
    // survives the conversion.
    QTest::newRow("default keeps the blank") << true << QString() << nulBytes("All (*.*)| *.*||");
    // A colon acts as a separator too, so "Scraps: text" becomes two items and the blank after the
    // colon stays at the start of the second.
    QTest::newRow("colon separates")
        << false << u"Scraps: text|*.txt|All|*.*"_s << nulBytes("Scraps| text|*.txt|All|*.*||");
    // An empty filter still gets its two closing NULs.
    QTest::newRow("empty") << false << u""_s << nulBytes("||");
    // The expected bytes fix how a non-ASCII character is encoded in the list that reaches the
    // dialog.
    QTest::newRow("non-ASCII") << false << u"Textes (é)|*.txt"_s
                               << nulBytes("Textes (\xC3\xA9)|*.txt||");
}

void TestComDlgFiles::filterIsConvertedToNulList()
{
    QFETCH(bool, omitted);
    QFETCH(QString, filter);
    QFETCH(QByteArray, expected);
    clsComDlg dlg;
    clsComDlg::OpenFileNameParams p;
    if (!omitted)
        p.Filter = filter;
    // Only the open call is used here; the filter conversion is checked through the record it
    // produces.
    const OPENFILENAME ofn = recordOf(*m_script, false, [&] { dlg.VBGetOpenFileName(p); });
    QCOMPARE(ofn.lpstrFilter, expected);
}

void TestComDlgFiles::programOpenBuildsRecord()
{
    const HWND owner = handleOf(m_owner.get());
    clsComDlg dlg;
    auto p = programOpen(owner);
    const OPENFILENAME ofn = recordOf(*m_script, false, [&] { dlg.VBGetOpenFileName(p); });

    // The record size is fixed at 76, whatever this platform's structure holds.
    QCOMPARE(ofn.lStructSize, DWORD(76));
    QCOMPARE(ofn.hwndOwner, owner);
    QCOMPARE(ofn.Flags, DWORD(0x1004));
    QCOMPARE(ofn.lpstrFilter, nulBytes("Text Files (*.txt)|*.txt||"));
    QCOMPARE(ofn.nFilterIndex, DWORD(1));
    // With no Filename the name buffer is 260 NULs, and nMaxFile matches its length. The title
    // buffer follows the same rule.
    QCOMPARE(ofn.lpstrFile, QByteArray(260, '\0'));
    QCOMPARE(ofn.nMaxFile, DWORD(260));
    QCOMPARE(ofn.lpstrFileTitle, QByteArray(260, '\0'));
    QCOMPARE(ofn.nMaxFileTitle, DWORD(260));
    QCOMPARE(ofn.lpstrDefExt, "TXT"_ba);
    // Absent strings stay null, so the dialog uses its own caption and folder.
    QVERIFY(ofn.lpstrInitialDir.isNull());
    QVERIFY(ofn.lpstrTitle.isNull());
    QVERIFY(ofn.lpstrCustomFilter.isNull());
    QVERIFY(ofn.lpTemplateName.isNull());
    QCOMPARE(ofn.hInstance, 0);
    QCOMPARE(ofn.nMaxCustFilter, DWORD(0));
    QCOMPARE(ofn.nFileOffset, WORD(0));
    QCOMPARE(ofn.nFileExtension, WORD(0));
    QCOMPARE(ofn.lCustData, 0);
    QCOMPARE(ofn.lpfnHook, std::intptr_t(0));
}

void TestComDlgFiles::programSaveBuildsRecord()
{
    const HWND owner = handleOf(m_owner.get());
    clsComDlg dlg;
    auto p = programSave(owner);
    // An empty InitDir still reaches the record as a non-null empty string, unlike an absent one,
    // which stays null.
    p.InitDir = u""_s; // present but empty: passed as text
    p.DlgTitle = u"Save scrap"_s;
    p.Filename = u"draft"_s;
    const OPENFILENAME ofn = recordOf(*m_script, true, [&] { dlg.VBGetSaveFileName(p); });

    QCOMPARE(ofn.lStructSize, DWORD(76));
    QCOMPARE(ofn.hwndOwner, owner);
    QCOMPARE(ofn.Flags, DWORD(0x6));
    // The initial name is placed at the front of the 260-byte buffer: 5 bytes for "draft" plus 255
    // NULs.
    QCOMPARE(ofn.lpstrFile, "draft"_ba + QByteArray(255, '\0'));
    QCOMPARE(ofn.lpstrDefExt, "TXT"_ba);
    QVERIFY(!ofn.lpstrInitialDir.isNull());
    QCOMPARE(ofn.lpstrInitialDir, QByteArray());
    QCOMPARE(ofn.lpstrTitle, "Save scrap"_ba);
}

void TestComDlgFiles::flagsReachingDialog_data()
{
    QTest::addColumn<bool>("save");
    // The columns map to whichever parameter structure the row's save flag selects.
    QTest::addColumn<bool>("boolean"); // FileMustExist for open, OverWritePrompt for save
    QTest::addColumn<bool>("others");  // MultiSelect, ReadOnly and HideReadOnly (open only)
    QTest::addColumn<int>("flags");
    QTest::addColumn<uint>("expected");
    QTest::newRow("open, defaults") << false << true << false << 0 << 0x1000u;
    QTest::newRow("open, nothing") << false << false << false << 0 << 0u;
    // 0x1205 = 0x1000 (FileMustExist) + 0x200 (MultiSelect) + 0x4 (HideReadOnly) + 0x1 (ReadOnly).
    QTest::newRow("open, every boolean") << false << true << true << 0 << 0x1205u;
    QTest::newRow("open, hook bit removed") << false << false << false << 0x20 << 0u;
    QTest::newRow("open, template bit removed") << false << false << false << 0x40 << 0u;
    // 0x80068 loses 0x20 and 0x40 and keeps 0x80008; only those two bits are removed.
    QTest::newRow("open, others pass") << false << false << false << 0x80068 << 0x80008u;
    // -1 sets every bit, and removing 0x60 from 0xFFFFFFFF leaves 0xFFFFFF9F.
    QTest::newRow("open, all bits") << false << false << false << -1 << 0xFFFFFF9Fu;
    QTest::newRow("save, defaults") << true << true << false << 0 << 0x6u;
    QTest::newRow("save, no prompt: still hides read-only") << true << false << false << 0 << 0x4u;
    // 0x860 loses 0x60, keeps 0x800, and gains the 0x4 that every save adds.
    QTest::newRow("save, hook and template removed") << true << false << false << 0x860 << 0x804u;
    QTest::newRow("save, all bits") << true << true << false << -1 << 0xFFFFFF9Fu;
}

void TestComDlgFiles::flagsReachingDialog()
{
    QFETCH(bool, save);
    QFETCH(bool, boolean);
    QFETCH(bool, others);
    QFETCH(int, flags);
    QFETCH(uint, expected);
    clsComDlg dlg;
    OPENFILENAME ofn;
    if (save) {
        // Owner is left at its default here, which the final check shows becomes no owner window.
        clsComDlg::SaveFileNameParams p{.OverWritePrompt = boolean, .flags = flags};
        ofn = recordOf(*m_script, true, [&] { dlg.VBGetSaveFileName(p); });
    } else {
        clsComDlg::OpenFileNameParams p{.FileMustExist = boolean,
                                        .MultiSelect = others,
                                        .ReadOnly = others,
                                        .HideReadOnly = others,
                                        .flags = flags};
        ofn = recordOf(*m_script, false, [&] { dlg.VBGetOpenFileName(p); });
    }
    QCOMPARE(ofn.Flags, DWORD(expected));
    QCOMPARE(ofn.hwndOwner, 0); // Owner -1: no owner window
}

void TestComDlgFiles::choiceGivesPathTitleAndFilterEntry_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<uint>("returnedIndex");
    QTest::addColumn<QString>("expectedFilter");
    QTest::newRow("open, program filter")
        << false << kTextFilter << 1u << nuls(u"Text Files (*.txt)|*.txt"_s);
    QTest::newRow("save, program filter")
        << true << kTextFilter << 1u << nuls(u"Text Files (*.txt)|*.txt"_s);
    QTest::newRow("open, second entry chosen")
        << false << u"Text|*.txt|Everything|*.*"_s << 2u << nuls(u"Everything|*.*"_s);
    // After conversion the list reads Notes, " plain", "*.txt" and then the closing NULs. Pair 2
    // is therefore pattern "*.txt" followed by an empty fourth item, giving "*.txt" and one NUL.
    QTest::newRow("save, entry cut by a colon")
        << true << u"Notes: plain|*.txt"_s << 2u << nuls(u"*.txt|"_s);
}

void TestComDlgFiles::choiceGivesPathTitleAndFilterEntry()
{
    QFETCH(bool, save);
    QFETCH(QString, filter);
    QFETCH(uint, returnedIndex);
    QFETCH(QString, expectedFilter);
    // A path with a non-ASCII character checks that the round trip through the record keeps it.
    const QString path = u"/home/ana/Scraps/für Bia.txt"_s;
    const auto answer = [&](OPENFILENAME &ofn) {
        // A bit the dialog adds must come back in the caller's flags, next to the bits the call
        // sent.
        ofn.Flags |= OFN_EXTENSIONDIFFERENT;
        return choose(ofn, path, u"für Bia.txt"_s, returnedIndex);
    };
    clsComDlg dlg;
    bool result = false;
    QString filename, fileTitle, chosenFilter;
    LONG filterIndex = 0, flags = 0;
    if (save) {
        m_script->expectSave(answer);
        // -1 as the owner handle means no owner window.
        auto p = programSave(-1);
        p.Filter = filter;
        result = dlg.VBGetSaveFileName(p);
        // The parameter structure lives only inside this branch, so its outputs are copied out for
        // the shared checks below.
        std::tie(filename, fileTitle, chosenFilter, filterIndex, flags) =
            std::tuple(p.Filename, p.FileTitle, p.Filter, p.FilterIndex, p.flags);
    } else {
        m_script->expectOpen(answer);
        auto p = programOpen(-1);
        p.Filter = filter;
        result = dlg.VBGetOpenFileName(p);
        std::tie(filename, fileTitle, chosenFilter, filterIndex, flags) =
            std::tuple(p.Filename, p.FileTitle, p.Filter, p.FilterIndex, p.flags);
    }
    QVERIFY(result);
    QCOMPARE(filename, path);
    QCOMPARE(fileTitle, u"für Bia.txt"_s);
    QCOMPARE(filterIndex, LONG(returnedIndex));
    QCOMPARE(chosenFilter, expectedFilter);
    QCOMPARE(flags, LONG((save ? 0x6 : 0x1004) | OFN_EXTENSIONDIFFERENT));
    // On success the dialog's return code 1 is kept and no extended error is fetched.
    QCOMPARE(dlg.APIReturn(), 1);
    QCOMPARE(dlg.ExtendedError(), 0);
}

void TestComDlgFiles::readOnlyOnlyBecomesTrue_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("boxChosen");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true, box cleared: stays true") << true << false << true;
    QTest::newRow("false, box chosen: becomes true") << false << true << true;
    QTest::newRow("false, box left clear") << false << false << false;
    QTest::newRow("true, box kept") << true << true << true;
}

void TestComDlgFiles::readOnlyOnlyBecomesTrue()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, boxChosen);
    QFETCH(bool, expected);
    m_script->expectOpen([&](OPENFILENAME &ofn) {
        // qFail is called directly because QVERIFY and QFAIL expand to a plain return, which a
        // lambda returning BOOL cannot use.
        if (bool(ofn.Flags & OFN_READONLY) != readOnly)
            QTest::qFail("read-only flag did not reach the dialog", __FILE__, __LINE__);
        // Sets or clears the read-only bit as if the user had ticked or cleared the box.
        ofn.Flags = boxChosen ? (ofn.Flags | OFN_READONLY) : (ofn.Flags & ~OFN_READONLY);
        return choose(ofn, u"/tmp/a.txt"_s, u"a.txt"_s, 1);
    });
    clsComDlg dlg;
    clsComDlg::OpenFileNameParams p{.ReadOnly = readOnly};
    QVERIFY(dlg.VBGetOpenFileName(p));
    // ReadOnly is only ever raised: true stays true even if the box comes back cleared.
    QCOMPARE(p.ReadOnly, expected);
    // The flags, unlike ReadOnly, follow the box exactly.
    QCOMPARE(bool(p.flags & LONG(OFN_READONLY)), boxChosen);
}

void TestComDlgFiles::cancelAndFailureResetOutputs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<int>("expectedError");
    // After a cancel an open call sets FilterIndex to -1 while a save call sets it to 0; both
    // clear the names, the filter and the flags.
    QTest::newRow("open, cancel") << false << 0 << -1 << 0;
    QTest::newRow("save, cancel") << true << 0 << 0 << 0;
    // Any code other than 0 and 1 counts as a failure and fetches the extended error; 2 and -1
    // both do.
    QTest::newRow("open, failure code 2") << false << 2 << -1 << int(FNERR_BUFFERTOOSMALL);
    QTest::newRow("save, failure code -1") << true << -1 << 0 << int(FNERR_BUFFERTOOSMALL);
}

void TestComDlgFiles::cancelAndFailureResetOutputs()
{
    QFETCH(bool, save);
    QFETCH(int, code);
    QFETCH(int, expectedIndex);
    QFETCH(int, expectedError);
    // The extended error is there to be read, but only a code other than 0 and 1 reads it.
    m_script->setExtendedError(FNERR_BUFFERTOOSMALL);
    const auto answer = [code](OPENFILENAME &ofn) {
        // The answer fills in a path, so the test proves it is ignored when the code is not 1.
        choose(ofn, u"/tmp/should-not-be-used.txt"_s, u"should-not-be-used.txt"_s, 1);
        return BOOL(code);
    };
    clsComDlg dlg;
    bool result = true;
    QString filename, fileTitle, filter;
    LONG filterIndex = 0, flags = 0;
    if (save) {
        m_script->expectSave(answer);
        // The old values and the 0x10 flag must all be replaced by empty values and 0.
        clsComDlg::SaveFileNameParams p{
            .Filename = u"old.txt"_s, .FileTitle = u"old.txt"_s, .flags = 0x10};
        result = dlg.VBGetSaveFileName(p);
        std::tie(filename, fileTitle, filter, filterIndex, flags) =
            std::tuple(p.Filename, p.FileTitle, p.Filter, p.FilterIndex, p.flags);
    } else {
        m_script->expectOpen(answer);
        clsComDlg::OpenFileNameParams p{
            .Filename = u"old.txt"_s, .FileTitle = u"old.txt"_s, .flags = 0x10};
        result = dlg.VBGetOpenFileName(p);
        std::tie(filename, fileTitle, filter, filterIndex, flags) =
            std::tuple(p.Filename, p.FileTitle, p.Filter, p.FilterIndex, p.flags);
    }
    QVERIFY(!result);
    QCOMPARE(filename, QString());
    // Callers can tell the cleared value apart from a never-set one.
    QVERIFY(!filename.isNull()); // the empty string, not an absent one
    QCOMPARE(fileTitle, QString());
    QCOMPARE(filter, QString());
    QCOMPARE(flags, 0);
    QCOMPARE(filterIndex, expectedIndex);
    QCOMPARE(dlg.APIReturn(), code);
    QCOMPARE(dlg.ExtendedError(), expectedError);
}

void TestComDlgFiles::tooLongNameFailsBeforeDialog_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("inTitle");
    QTest::newRow("open, Filename") << false << false;
    QTest::newRow("open, FileTitle") << false << true;
    QTest::newRow("save, Filename") << true << false;
    QTest::newRow("save, FileTitle") << true << true;
}

void TestComDlgFiles::tooLongNameFailsBeforeDialog()
{
    QFETCH(bool, save);
    QFETCH(bool, inTitle);
    // 261 characters is one more than the 260-character buffers hold, while 260 still fits.
    const QString longName(261, u'x');
    const QString fitting(260, u'y');
    clsComDlg dlg;
    // A failed call first, so that the properties have something to lose.
    m_script->setExtendedError(CDERR_DIALOGFAILURE);
    save ? m_script->expectSave([](OPENFILENAME &) { return BOOL(2); })
         : m_script->expectOpen([](OPENFILENAME &) { return BOOL(2); });

    int errorNumber = 0;
    QString filename, fileTitle;
    LONG filterIndex = 0;
    if (save) {
        clsComDlg::SaveFileNameParams first;
        dlg.VBGetSaveFileName(first);
        clsComDlg::SaveFileNameParams p{.Filename = inTitle ? fitting : longName,
                                        .FileTitle = inTitle ? longName : fitting,
                                        .FilterIndex = 3};
        try {
            dlg.VBGetSaveFileName(p);
        } catch (const RuntimeError &e) {
            errorNumber = e.number();
        }
        std::tie(filename, fileTitle, filterIndex) =
            std::tuple(p.Filename, p.FileTitle, p.FilterIndex);
    } else {
        clsComDlg::OpenFileNameParams first;
        dlg.VBGetOpenFileName(first);
        clsComDlg::OpenFileNameParams p{.Filename = inTitle ? fitting : longName,
                                        .FileTitle = inTitle ? longName : fitting,
                                        .FilterIndex = 3};
        try {
            dlg.VBGetOpenFileName(p);
        } catch (const RuntimeError &e) {
            errorNumber = e.number();
        }
        std::tie(filename, fileTitle, filterIndex) =
            std::tuple(p.Filename, p.FileTitle, p.FilterIndex);
    }
    // The too-long value is rejected with ErrInvalidArgument, and the checks below show every
    // parameter left as the caller passed it.
    QCOMPARE(errorNumber, int(ErrInvalidArgument));
    QCOMPARE(filename, inTitle ? fitting : longName);
    QCOMPARE(fileTitle, inTitle ? longName : fitting);
    QCOMPARE(filterIndex, 3);
    QCOMPARE(dlg.APIReturn(), 0);
    QCOMPARE(dlg.ExtendedError(), 0);
}

void TestComDlgFiles::tooLongFilterOverflowsBeforeDialog_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("overflows");
    // The length counts the whole typed filter.
    QTest::newRow("open, 32,766 characters reach the dialog") << false << 32766 << false;
    QTest::newRow("open, 32,767 characters") << false << 32767 << true;
    QTest::newRow("save, 32,767 characters") << true << 32767 << true;
    QTest::newRow("open, 40,000 characters") << false << 40000 << true;
}

void TestComDlgFiles::tooLongFilterOverflowsBeforeDialog()
{
    QFETCH(bool, save);
    QFETCH(int, length);
    QFETCH(bool, overflows);
    // "Text|" is 5 characters, so the filter has exactly length characters. Converted, the '|'
    // becomes a NUL and two closing NULs are added, so 32,766 characters make a list of 32,768.
    const QString filter = u"Text|"_s + QString(length - 5, u'*');
    qsizetype listSize = -1;
    // Only a filter that fits reaches the dialog; every overflowing row has no answer queued, so
    // listSize stays -1.
    if (!overflows) {
        m_script->expectOpen([&listSize](OPENFILENAME &ofn) {
            listSize = ofn.lpstrFilter.size();
            return BOOL(0);
        });
    }
    clsComDlg dlg;
    int errorNumber = 0;
    try {
        if (save) {
            clsComDlg::SaveFileNameParams p{.Filter = filter};
            dlg.VBGetSaveFileName(p);
        } else {
            clsComDlg::OpenFileNameParams p{.Filter = filter};
            dlg.VBGetOpenFileName(p);
        }
    } catch (const RuntimeError &e) {
        errorNumber = e.number();
    }
    // The overflow is reported as ErrOverflow before any dialog opens.
    QCOMPARE(errorNumber, overflows ? int(ErrOverflow) : 0);
    QCOMPARE(listSize, overflows ? -1 : length + 2);
}

// ---- The real dialog -------------------------------------------------------------------------

void TestComDlgFiles::realOpenDialogChoosesFile()
{
    // Clears the script, so this and the following tests run the class against a real QFileDialog.
    useRealDialogs();
    // The picture is there so that the name filter has something to hide.
    for (const QString &name : {u"scrap.txt"_s, u"picture.png"_s}) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The owner window is shown before its handle is taken; the dialog must then be parented to
    // this widget.
    m_owner->show();
    const HWND owner = handleOf(m_owner.get());

    QStringList nameFilters;
    QWidget *parent = nullptr;
    // The callback gets the dialog while it is open and ends it; seen() confirms it ran.
    ModalDriver<QFileDialog> driver([&](QFileDialog *dialog) {
        nameFilters = dialog->nameFilters();
        parent = dialog->parentWidget();
        dialog->setDirectory(m_dir->path());
        confirm(dialog, u"scrap.txt"_s);
    });
    clsComDlg dlg;
    auto p = programOpen(owner);
    const bool chosen = dlg.VBGetOpenFileName(p);

    QVERIFY(driver.seen());
    QCOMPARE(parent, m_owner.get());
    // The class builds each Qt name filter from the description followed by the pattern in
    // brackets, so a description that already names the pattern shows it twice.
    QCOMPARE(nameFilters, QStringList{u"Text Files (*.txt) (*.txt)"_s});
    QVERIFY(chosen);
    QCOMPARE(p.Filename, m_dir->filePath(u"scrap.txt"_s));
    QCOMPARE(p.FileTitle, u"scrap.txt"_s);
    QCOMPARE(p.FilterIndex, 1);
    QCOMPARE(p.Filter, nuls(u"Text Files (*.txt)|*.txt"_s));
    // The same 0x1004 as in the scripted record: the real dialog adds no bits for this choice.
    QCOMPARE(p.flags, 0x1004);
    QCOMPARE(dlg.APIReturn(), 1);
}

void TestComDlgFiles::realOpenDialogCancelled()
{
    useRealDialogs();
    QString directory, nameFilter;
    ModalDriver<QFileDialog> driver([&](QFileDialog *dialog) {
        directory = dialog->directory().absolutePath();
        nameFilter = dialog->selectedNameFilter();
        dialog->reject();
    });
    clsComDlg dlg;
    auto p = programOpen(-1);
    // FilterIndex 2 must preselect the second entry, and InitDir must become the starting folder.
    p.Filter = u"Text Files (*.txt)|*.txt|All|*.*"_s;
    p.FilterIndex = 2;
    p.InitDir = m_dir->path();
    QVERIFY(!dlg.VBGetOpenFileName(p));
    QVERIFY(driver.seen());
    QCOMPARE(directory, QDir(m_dir->path()).absolutePath());
    QCOMPARE(nameFilter, u"All"_s);
    // Cancelling resets FilterIndex to -1, the open call's cancel value.
    QCOMPARE(p.FilterIndex, -1);
    QCOMPARE(dlg.APIReturn(), 0);
    QCOMPARE(dlg.ExtendedError(), 0);
}

void TestComDlgFiles::realOpenDialogReportsReadOnlyBox()
{
    useRealDialogs();
    {
        QFile file(m_dir->filePath(u"scrap.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    bool boxWasClear = false;
    ModalDriver<QFileDialog> driver([&](QFileDialog *dialog) {
        // The "readOnly" box is added to Qt's dialog by the class, and it starts clear because
        // ReadOnly is false.
        auto *box = dialog->findChild<QCheckBox *>(u"readOnly"_s);
        QVERIFY(box);
        boxWasClear = !box->isChecked();
        box->setChecked(true);
        // A full path in the name box is accepted just as a bare name is.
        confirm(dialog, m_dir->filePath(u"scrap.txt"_s));
    });
    clsComDlg dlg;
    clsComDlg::OpenFileNameParams p{.InitDir = m_dir->path()};
    QVERIFY(dlg.VBGetOpenFileName(p));
    QVERIFY(driver.seen());
    QVERIFY(boxWasClear);
    QVERIFY(p.ReadOnly);
    QVERIFY(p.flags & LONG(OFN_READONLY));
}

void TestComDlgFiles::realSaveDialogAppendsDefaultExtension()
{
    useRealDialogs();
    QString title, initialName;
    ModalDriver<QFileDialog> driver([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        // The dialog is expected to show the initial Filename in its name box.
        initialName = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->text();
        confirm(dialog, u"notes"_s);
    });
    clsComDlg dlg;
    auto p = programSave(-1);
    p.Filename = u"draft"_s;
    p.InitDir = m_dir->path();
    QVERIFY(dlg.VBGetSaveFileName(p));
    QVERIFY(driver.seen());
    QCOMPARE(title, u"Save As"_s); // the dialog's own caption
    QCOMPARE(initialName, u"draft"_s);
    // "notes" gets DefaultExt appended as given, in upper case.
    QCOMPARE(p.Filename, m_dir->filePath(u"notes.TXT"_s));
    QCOMPARE(p.FileTitle, u"notes.TXT"_s);
    QCOMPARE(p.FilterIndex, 1);
}

void TestComDlgFiles::realSaveDialogAsksBeforeReplacing()
{
    useRealDialogs();
    const QString existing = m_dir->filePath(u"scrap.txt"_s);
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    bool asked = false;
    QString title;
    ModalDriver<QFileDialog> driver([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        // Switching to the second name filter must come back as FilterIndex 2 together with that
        // entry's pair.
        dialog->selectNameFilter(dialog->nameFilters().value(1));
        // Created before confirm so that it is already waiting when the overwrite question opens;
        // pressing Yes lets the save go through.
        ModalDriver<QMessageBox> question([&](QMessageBox *box) {
            asked = true;
            box->button(QMessageBox::Yes)->click();
        });
        confirm(dialog, existing);
    });
    clsComDlg dlg;
    auto p = programSave(-1);
    p.Filter = u"Text Files (*.txt)|*.txt|All|*.*"_s;
    p.DlgTitle = u"Save scrap"_s;
    QVERIFY(dlg.VBGetSaveFileName(p));
    QVERIFY(driver.seen());
    QVERIFY(asked);
    // A DlgTitle that was given replaces the dialog's own caption.
    QCOMPARE(title, u"Save scrap"_s);
    QCOMPARE(p.Filename, existing);
    QCOMPARE(p.FilterIndex, 2);
    QCOMPARE(p.Filter, nuls(u"All|*.*"_s));
}

void TestComDlgFiles::realDialogPathTooLongForBuffer()
{
    useRealDialogs();
    // Two 120-character folders plus the temporary folder and "/scrap.txt" make a path of at least
    // 260 characters, more than the 260-character buffer holds.
    const QString folder = m_dir->filePath(QString(120, u'f') + u'/' + QString(120, u'g'));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/scrap.txt"_s;
    QVERIFY(path.size() >= 260);
    ModalDriver<QFileDialog> driver([&](QFileDialog *dialog) { confirm(dialog, path); });
    clsComDlg dlg;
    auto p = programSave(-1);
    QVERIFY(!dlg.VBGetSaveFileName(p));
    QVERIFY(driver.seen());
    // A plain 0: the class asks for no extended error, though the dialog left one.
    QCOMPARE(dlg.APIReturn(), 0);
    QCOMPARE(dlg.ExtendedError(), 0);
    // The dialog's own extended error is still there to be read, even though the class reports 0.
    QCOMPARE(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

void TestComDlgFiles::realDialogTellsApartFiltersThatReadAlike()
{
    useRealDialogs();
    ModalDriver<QFileDialog> driver([&](QFileDialog *dialog) {
        // Both entries read "Text", so only their position can tell them apart. Down arrow moves
        // from the first to the second, and the result must be index 2.
        QComboBox *types = filedialogparts::fileTypeList(*dialog);
        QVERIFY(types);
        QCOMPARE(types->currentIndex(), 0);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        confirm(dialog, u"notes.text"_s);
    });
    clsComDlg dlg;
    auto p = programSave(-1);
    p.Filter = u"Text|*.txt|Text|*.text"_s;
    p.InitDir = m_dir->path();
    QVERIFY(dlg.VBGetSaveFileName(p));
    QVERIFY(driver.seen());
    QCOMPARE(p.FilterIndex, 2);
}

// The read-only box and the filter's position depend on how Qt builds its file dialog, which no
// public interface promises: a Qt update that changes it must fail here.
void TestComDlgFiles::qtFileDialogStillHasTheParts()
{
    QFileDialog dialog;
    // Without this Qt might show the platform's native dialog, which has none of the widgets that
    // filedialogparts looks for.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({u"One (*.a)"_s, u"Two (*.b)"_s});
    const QComboBox *types = filedialogparts::fileTypeList(dialog);
    QVERIFY2(types, "QFileDialog's file type list has moved");
    QCOMPARE(types->count(), 2);
    // Stands in for the read-only box that the class adds below the file type list.
    auto *box = new QCheckBox(u"extra"_s, &dialog);
    QVERIFY2(filedialogparts::addRowBelow(dialog, box), "QFileDialog's layout has changed");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(box->isVisible());
    // Visibility and position can only be checked once the dialog is shown and laid out, so this
    // waits for it to be exposed.
    QVERIFY(box->geometry().top() >= types->geometry().bottom());
}

// Supplies main for this test object, with the QApplication the widget tests need.
QTEST_MAIN(TestComDlgFiles)
#include "tst_comdlg_files.moc"
