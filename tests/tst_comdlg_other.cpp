// The other operations of clsComDlg: file title, colour with its custom colour table, font,
// print and page setup; scripted, and once each with the real Qt dialog.

#include "commondlg/clsComDlg.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "tst_comdlg_support.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Takes its settings by name and refuses the one named by its number (1-based), as a printer
// that does not support a setting would.
class RecordingPrinter : public ComDlgPrinter
{
public:
    // With the default of 0 no call is ever refused, because the counter is incremented before the
    // comparison and so the very first call already counts as 1.
    explicit RecordingPrinter(int refusedCall = 0) : m_refusedCall(refusedCall) {}

    // Every call counts toward m_calls, the refused one too. The refused call throws before
    // appending, so it is the only one missing from settings. With refusedCall 2 and the calls
    // Copies, Orientation, PaperSize and PrintQuality, settings holds Copies, PaperSize and
    // PrintQuality, which is what printDlgChoice expects from a caller that carries on past a
    // refused property.
    void setProperty(const QString &name, int value) override
    {
        if (++m_calls == m_refusedCall)
            throw RuntimeError(438, u"Object doesn't support this property or method"_s);
        settings.append(name + u'=' + QString::number(value));
    }

    // One "name=value" entry per accepted call, in call order. The tests compare the whole list,
    // so both the order and the number of property calls are checked.
    QStringList settings;

private:
    int m_refusedCall;
    int m_calls = 0;
};

// A device-mode block as a dialog hands it back.
HGLOBAL devModeBlock(SHORT copies, SHORT collate, SHORT orientation, SHORT paperSize, SHORT quality)
{
    // Zero-initialised, so every DEVMODE field besides the five set here reads as 0. The block is
    // returned unlocked. The tests hand it to clsComDlg through the dialog record and later take a
    // GlobalSize of 0 to mean it was released.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    auto *dm = static_cast<DEVMODE *>(GlobalLock(block));
    dm->dmCopies = copies;
    dm->dmCollate = collate;
    dm->dmOrientation = orientation;
    dm->dmPaperSize = paperSize;
    dm->dmPrintQuality = quality;
    GlobalUnlock(block);
    return block;
}

QByteArray faceName(const LOGFONT &font)
{
    // All LF_FACESIZE bytes are kept, trailing NULs included. A comparison therefore checks the
    // padding after the name and whether a long name was cut, not just the text up to the first
    // NUL.
    return QByteArray(font.lfFaceName, LF_FACESIZE);
}

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after each one, and
// does so once per data row for slots with a _data companion. Most tests script the dialog answers
// through m_script. The last five drop the script and drive the real Qt dialogs.
class TestComDlgOther : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fileTitle_data();
    void fileTitle();

    void customColorOfFreshObject_data();
    void customColorOfFreshObject();
    void customColorWriteInsideTableOnly();
    void customColorsKeptForObjectsLife();
    void chooseColorRecord_data();
    void chooseColorRecord();
    void chooseColorOutcome_data();
    void chooseColorOutcome();

    void chooseFontFlagsAndPrinterDC_data();
    void chooseFontFlagsAndPrinterDC();
    void chooseFontSizes_data();
    void chooseFontSizes();
    void chooseFontLogFont();
    void chooseFontChoice_data();
    void chooseFontChoice();
    void chooseFontFailureKeepsFont_data();
    void chooseFontFailureKeepsFont();

    void printDlgFlags_data();
    void printDlgFlags();
    void printDlgChoice_data();
    void printDlgChoice();
    void printDlgReturnReadAs16Bits_data();
    void printDlgReturnReadAs16Bits();
    void printDlgPageOutside16BitsOverflows_data();
    void printDlgPageOutside16BitsOverflows();

    void pageSetupRecord_data();
    void pageSetupRecord();
    void pageSetupChoice_data();
    void pageSetupChoice();
    void pageSetupCancelChangesNothing();
    void pageSetupMarginOverflows_data();
    void pageSetupMarginOverflows();

    void realColorDialog();
    void realColorDialogCancelled();
    void realFontDialog();
    void realPrintDialog();
    void realPageSetupDialog();

private:
    // Leaves m_script null, which cleanup treats as having no unused answers. Each real-dialog
    // test calls this before it creates its clsComDlg.
    void useRealDialogs() { m_script.reset(); }

    // Created anew in init for every test and row, so a scripted answer or extended error never
    // carries over to the next one.
    std::unique_ptr<ScriptedDialogs> m_script;
};

// The font dialog keeps only the styles a family really has, so its test brings fonts of its own
// instead of hoping the machine has a suitable one.
void TestComDlgOther::initTestCase()
{
    // Each face is loaded from the resources. addApplicationFont returns -1 when a file cannot be
    // loaded, and the failing path is printed with the failure.
    for (const char *face : {"Slant-Regular", "Slant-Italic", "Heavy-Regular", "Heavy-Bold"}) {
        const QString path = u":/fonts/QuilloryTest"_s + QLatin1String(face) + u".ttf"_s;
        QVERIFY2(QFontDatabase::addApplicationFont(path) >= 0, qPrintable(path));
    }
    // The style lists must match exactly, so the Slant family has no bold face and the Heavy
    // family no italic one, which realFontDialog depends on.
    QCOMPARE(QFontDatabase::styles(u"Quillory Test Slant"_s),
             QStringList({u"Regular"_s, u"Italic"_s}));
    QCOMPARE(QFontDatabase::styles(u"Quillory Test Heavy"_s),
             QStringList({u"Regular"_s, u"Bold"_s}));
}

void TestComDlgOther::init()
{
    m_script = std::make_unique<ScriptedDialogs>();
}

void TestComDlgOther::cleanup()
{
    // The leftover answers are read before the script is released. Any answer a test queued that
    // the code under test never asked for fails that test.
    const QStringList unused = m_script ? m_script->unused() : QStringList();
    m_script.reset();
    QVERIFY2(unused.isEmpty(), qPrintable(u"unused answers: "_s + unused.join(u", ")));
    // A dialog left open by a test is caught here rather than disturbing the next test.
    QVERIFY(noVisibleTopLevels());
}

// ---- File title ------------------------------------------------------------------------------

void TestComDlgOther::fileTitle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("path") << u"/home/ana/Scraps/scrap.txt"_s << u"scrap.txt"_s;
    QTest::newRow("bare name") << u"scrap.txt"_s << u"scrap.txt"_s;
    QTest::newRow("non-ASCII") << u"/tmp/für Bia.txt"_s << u"für Bia.txt"_s;
    // A path that ends in a separator has no file part, so the title is empty.
    QTest::newRow("folder only") << u"/home/ana/"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    // 260 characters after the folder no longer fit and give an empty title, while 259 still fit,
    // so the buffer's limit lies between the two.
    QTest::newRow("name too long for the buffer") << u"/tmp/"_s + QString(260, u'n') << QString();
    QTest::newRow("name just fits") << u"/tmp/"_s + QString(259, u'n') << QString(259, u'n');
    // The buffer counts characters, though each of these takes two bytes.
    QTest::newRow("long non-ASCII name") << u"/tmp/"_s + QString(200, u'é') << QString(200, u'é');
}

void TestComDlgOther::fileTitle()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    clsComDlg dlg;
    // A failed colour dialog first: the file title leaves both properties alone.
    m_script->setExtendedError(CDERR_DIALOGFAILURE);
    // The answer 3 is neither success nor cancel. The checks after the file title call show that
    // APIReturn still holds this 3.
    m_script->expectColor([](CHOOSECOLOR &) { return BOOL(3); });
    clsComDlg::ChooseColorParams color;
    dlg.VBChooseColor(color);

    QCOMPARE(dlg.VBGetFileTitle(file), expected);
    QCOMPARE(dlg.APIReturn(), 3);
    QCOMPARE(dlg.ExtendedError(), LONG(CDERR_DIALOGFAILURE));
}

// ---- Colour ----------------------------------------------------------------------------------

void TestComDlgOther::customColorOfFreshObject_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("expected"); // -1: outside the table
    // -1 marks an index outside the 16-entry table. A fresh object fills each entry i with
    // GetSysColor(i).
    QTest::newRow("-1") << -1 << qint64(-1);
    QTest::newRow("0") << 0 << qint64(GetSysColor(0));
    QTest::newRow("5") << 5 << qint64(GetSysColor(5));
    QTest::newRow("15") << 15 << qint64(GetSysColor(15));
    QTest::newRow("16") << 16 << qint64(-1);
}

void TestComDlgOther::customColorOfFreshObject()
{
    QFETCH(int, index);
    QFETCH(qint64, expected);
    clsComDlg dlg;
    QCOMPARE(qint64(dlg.CustomColor(SHORT(index))), expected);
}

void TestComDlgOther::customColorWriteInsideTableOnly()
{
    clsComDlg dlg;
    // Writes at -1 and 16 fall outside the table and are dropped. Only index 7 changes, and reads
    // outside the table still give -1.
    dlg.CustomColor(-1, 0x123456);
    dlg.CustomColor(16, 0x123456);
    dlg.CustomColor(7, 0x00ABCDEF);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(dlg.CustomColor(SHORT(i)), LONG(i == 7 ? 0x00ABCDEF : GetSysColor(i)));
    QCOMPARE(dlg.CustomColor(16), -1);
    QCOMPARE(dlg.CustomColor(-1), -1);
}

void TestComDlgOther::customColorsKeptForObjectsLife()
{
    // The palette is saved so it can be put back before any comparison runs, so a failing QCOMPARE
    // never leaves the changed palette in place for later tests.
    const QPalette original = QApplication::palette();
    clsComDlg dlg;
    const LONG window = dlg.CustomColor(5);

    // The dialog edits the table in place; a later palette change does not refill it.
    m_script->expectColor([](CHOOSECOLOR &cc) {
        cc.lpCustColors[3] = 0x00102030;
        cc.rgbResult = 0x00102030;
        return BOOL(1);
    });
    clsComDlg::ChooseColorParams p;
    QVERIFY(dlg.VBChooseColor(p));
    // GetSysColor(5) follows the application palette's Base colour: QColor(1, 2, 3) reads back as
    // 0x00030201, with red in the low byte. Entry 5 keeps the value read when the object was made,
    // so the table is filled once and not on each read.
    QPalette changed = original;
    changed.setColor(QPalette::Base, QColor(1, 2, 3));
    QApplication::setPalette(changed);
    const LONG afterChange = dlg.CustomColor(5);
    const DWORD systemNow = GetSysColor(5);
    QApplication::setPalette(original);

    QCOMPARE(systemNow, DWORD(0x00030201));
    QCOMPARE(afterChange, window);
    QCOMPARE(dlg.CustomColor(3), 0x00102030);
    // The second dialog cancels with 0 only if it is handed the entry written by the first one,
    // and otherwise fails with 2. APIReturn 0 therefore shows the edited table reaching the next
    // call.
    m_script->expectColor(
        [](CHOOSECOLOR &cc) { return cc.lpCustColors[3] == 0x00102030 ? BOOL(0) : BOOL(2); });
    QVERIFY(!dlg.VBChooseColor(p));
    QCOMPARE(dlg.APIReturn(), 0);
}

void TestComDlgOther::chooseColorRecord_data()
{
    QTest::addColumn<bool>("anyColor");
    QTest::addColumn<bool>("fullOpen");
    QTest::addColumn<bool>("disableFullOpen");
    QTest::addColumn<uint>("expectedFlags");
    // The 0x10 given in flags appears in no expected value, so that bit is removed. Every row has
    // 0x1. AnyColor picks 0x100, and for solid colours 0x80. FullOpen adds 0x2 and DisableFullOpen
    // adds 0x4.
    QTest::newRow("defaults") << true << false << false << 0x101u;
    QTest::newRow("solid colours") << false << false << false << 0x81u;
    QTest::newRow("full open") << true << true << false << 0x103u;
    QTest::newRow("full open disabled") << true << false << true << 0x105u;
}

void TestComDlgOther::chooseColorRecord()
{
    QFETCH(bool, anyColor);
    QFETCH(bool, fullOpen);
    QFETCH(bool, disableFullOpen);
    QFETCH(uint, expectedFlags);
    CHOOSECOLOR seen;
    // lpCustColors is copied inside the callback, so the check sees exactly the table the dialog
    // was handed.
    std::array<COLORREF, 16> table{};
    m_script->expectColor([&](CHOOSECOLOR &cc) {
        seen = cc;
        std::copy_n(cc.lpCustColors, 16, table.begin());
        return BOOL(0);
    });
    clsComDlg dlg;
    clsComDlg::ChooseColorParams p{.Color = 0x00336699,
                                   .AnyColor = anyColor,
                                   .FullOpen = fullOpen,
                                   .DisableFullOpen = disableFullOpen,
                                   .flags = 0x10};
    dlg.VBChooseColor(p);

    QCOMPARE(seen.lStructSize, DWORD(36));
    QCOMPARE(seen.hwndOwner, 0);
    // rgbResult starts as the Color given, which is the colour the dialog opens on.
    QCOMPARE(seen.rgbResult, COLORREF(0x00336699));
    QCOMPARE(seen.Flags, DWORD(expectedFlags));
    for (int i = 0; i < 16; ++i)
        QCOMPARE(table[i], COLORREF(GetSysColor(i)));
}

void TestComDlgOther::chooseColorOutcome_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("expectedResult");
    QTest::addColumn<qint64>("expectedColor");
    QTest::addColumn<int>("expectedError");
    // The object's ExtendedError is 0x2002 from an earlier failed font dialog.
    QTest::newRow("chosen") << 1 << true << qint64(0x004080FF) << 0x2002;
    // Cancelled and failed both set Color to -1. Only a failure replaces ExtendedError with the
    // script's code; success and cancel leave the 0x2002 that the failed font dialog stored.
    QTest::newRow("cancelled") << 0 << false << qint64(-1) << 0x2002;
    QTest::newRow("failed") << 2 << false << qint64(-1) << int(CDERR_INITIALIZATION);
}

void TestComDlgOther::chooseColorOutcome()
{
    QFETCH(int, code);
    QFETCH(bool, expectedResult);
    QFETCH(qint64, expectedColor);
    QFETCH(int, expectedError);
    clsComDlg dlg;
    // This failed font dialog stores CFERR_MAXLESSTHANMIN as the object's ExtendedError before the
    // colour dialog runs.
    m_script->setExtendedError(CFERR_MAXLESSTHANMIN);
    m_script->expectFont([](CHOOSEFONT &) { return BOOL(2); });
    clsComDlg::ChooseFontParams font;
    dlg.VBChooseFont(font);

    m_script->setExtendedError(CDERR_INITIALIZATION);
    m_script->expectColor([code](CHOOSECOLOR &cc) {
        cc.rgbResult = 0x004080FF;
        return BOOL(code);
    });
    clsComDlg::ChooseColorParams p{.Color = 0x00FFFFFF};
    QCOMPARE(dlg.VBChooseColor(p), expectedResult);
    QCOMPARE(qint64(p.Color), expectedColor);
    QCOMPARE(dlg.APIReturn(), code);
    QCOMPARE(dlg.ExtendedError(), expectedError);
}

// ---- Font ------------------------------------------------------------------------------------

void TestComDlgOther::chooseFontFlagsAndPrinterDC_data()
{
    QTest::addColumn<int>("printerDC");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("minSize");
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<int>("expectedDC"); // -1: the default printer's
    QTest::addColumn<int>("expectedFlags");
    // PrinterDC -1 means no printer: the flags get 0x1 and hDC stays 0. Any other value, 0
    // included, is passed as hDC and sets 0x2 in place of 0x1. Asking for 0x2 with no device
    // context fetches the default printer's. 0x40 is always added, 0x100 when Color is nonzero,
    // and 0x2000 when either size limit is nonzero. 0x218 is cleared and all other bits pass
    // through.
    QTest::newRow("no printer") << -1 << 0 << 0 << 0 << 0 << 0 << 0x41;
    QTest::newRow("default printer's fonts") << -1 << 0x2 << 0 << 0 << 0 << -1 << 0x42;
    QTest::newRow("given device context") << 0xDC8 << 0 << 0 << 0 << 0 << 0xDC8 << 0x42;
    QTest::newRow("device context 0 is given too") << 0 << 0 << 0 << 0 << 0 << 0 << 0x42;
    QTest::newRow("colour adds effects") << -1 << 0 << 0xFF << 0 << 0 << 0 << 0x141;
    QTest::newRow("minimum size limits") << -1 << 0 << 0 << 8 << 0 << 0 << 0x2041;
    QTest::newRow("maximum size limits") << -1 << 0 << 0 << 0 << 72 << 0 << 0x2041;
    QTest::newRow("hook, template and apply removed") << -1 << 0x218 << 0 << 0 << 0 << 0 << 0x41;
    QTest::newRow("other bits pass") << -1 << 0x20000 << 0 << 0 << 0 << 0 << 0x20041;
}

void TestComDlgOther::chooseFontFlagsAndPrinterDC()
{
    QFETCH(int, printerDC);
    QFETCH(int, flags);
    QFETCH(int, color);
    QFETCH(int, minSize);
    QFETCH(int, maxSize);
    QFETCH(int, expectedDC);
    QFETCH(int, expectedFlags);
    // The default printer's device context is known only at run time, so the -1 placeholder is
    // resolved here.
    if (expectedDC == -1)
        expectedDC = defaultPrinterDC();
    CHOOSEFONT seen;
    m_script->expectFont([&seen](CHOOSEFONT &cf) {
        seen = cf;
        return BOOL(0);
    });
    clsComDlg dlg;
    clsComDlg::ChooseFontParams p{.PrinterDC = printerDC,
                                  .Color = color,
                                  .MinSize = minSize,
                                  .MaxSize = maxSize,
                                  .flags = flags};
    // Cancelled, and still the device context and flags are the ones the dialog was given.
    QVERIFY(!dlg.VBChooseFont(p));
    QCOMPARE(seen.Flags, DWORD(expectedFlags));
    QCOMPARE(seen.hDC, expectedDC);
    QCOMPARE(p.flags, expectedFlags);
    QCOMPARE(p.PrinterDC, expectedDC);
    QCOMPARE(seen.lStructSize, DWORD(60));
    QCOMPARE(seen.rgbColors, COLORREF(color));
    QCOMPARE(seen.nSizeMin, minSize);
    QCOMPARE(seen.nSizeMax, maxSize);
}

void TestComDlgOther::chooseFontSizes_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("expectedPointSize");
    QTest::addColumn<int>("expectedHeight");
    // Tenths of a point and pixel heights at 15 twips to the pixel, halves to even.
    QTest::newRow("8.25 points") << 8.25 << 82 << -11;
    // Worked through: 8.25 points is 82.5 tenths, which halves to the even 82. The height is
    // points × 20 / 15 pixels, so 8.25 × 4/3 = 11, negated to -11. 8.35 points gives 83.5 tenths,
    // which rounds to the even 84, and 11.13 pixels, which gives -11.
    QTest::newRow("8.35 points") << 8.35 << 84 << -11;
    QTest::newRow("10 points") << 10.0 << 100 << -13;
    // 1.125 points is 1.5 pixels, which rounds to the even 2. 2.625 points is 3.5 pixels, which
    // rounds to 4. 0.375 points is 0.5 pixels, which rounds to 0, while its 3.75 tenths round to
    // 4.
    QTest::newRow("1.125 points") << 1.125 << 11 << -2;
    QTest::newRow("2.625 points") << 2.625 << 26 << -4;
    QTest::newRow("0.375 points") << 0.375 << 4 << 0;
    QTest::newRow("four places kept") << 8.00005 << 80 << -11;
}

void TestComDlgOther::chooseFontSizes()
{
    QFETCH(double, size);
    QFETCH(int, expectedPointSize);
    QFETCH(int, expectedHeight);
    int pointSize = 0;
    LONG height = 0;
    m_script->expectFont([&](CHOOSEFONT &cf) {
        pointSize = cf.iPointSize;
        height = cf.lpLogFont->lfHeight;
        return BOOL(0);
    });
    clsComDlg dlg;
    clsComDlg::ChooseFontParams p{.CurFont = {.Name = u"Sans"_s, .Size = size}};
    dlg.VBChooseFont(p);
    QCOMPARE(pointSize, expectedPointSize);
    QCOMPARE(height, expectedHeight);
}

void TestComDlgOther::chooseFontLogFont()
{
    QList<LOGFONT> seen;
    const auto record = [&seen](CHOOSEFONT &cf) {
        seen.append(*cf.lpLogFont);
        return BOOL(0);
    };
    clsComDlg dlg;
    m_script->expectFont(record);
    clsComDlg::ChooseFontParams p{.CurFont = {.Name = u"Schön Sans"_s,
                                              .Size = 12,
                                              .Italic = true,
                                              .Underline = true,
                                              .Strikethrough = true,
                                              .Weight = 700}};
    dlg.VBChooseFont(p);
    m_script->expectFont(record);
    // Reusing p with a fresh CurFont checks that the second LOGFONT comes from the new font alone.
    // The weight falls back to 400 and italic to 0 instead of keeping the first call's values.
    p.CurFont = {.Name = QString(40, u'W'), .Size = 12};
    dlg.VBChooseFont(p);
    QCOMPARE(seen.size(), 2);

    QCOMPARE(seen[0].lfWeight, 700);
    QCOMPARE(seen[0].lfItalic, BYTE(1));
    QCOMPARE(seen[0].lfUnderline, BYTE(1));
    QCOMPARE(seen[0].lfStrikeOut, BYTE(1));
    // The name is written as UTF-8 bytes, with ö taking two, so 11 bytes of name plus 21 NULs fill
    // the 32-byte field.
    QCOMPARE(faceName(seen[0]), "Sch\xC3\xB6n Sans"_ba + QByteArray(21, '\0'));
    // A long name is cut to the 32 bytes of the field, with no room left for a NUL.
    QCOMPARE(faceName(seen[1]), QByteArray(32, 'W'));
    QCOMPARE(seen[1].lfWeight, 400);
    QCOMPARE(seen[1].lfItalic, BYTE(0));
}

void TestComDlgOther::chooseFontChoice_data()
{
    QTest::addColumn<WORD>("fontType");
    QTest::addColumn<bool>("expectedBold");
    // The dialog's answer sets weight 700 in both rows, so only nFontType decides Bold.
    QTest::newRow("bold font type") << WORD(BOLD_FONTTYPE | SCREEN_FONTTYPE) << true;
    // Bold follows the font type, even where the weight says otherwise.
    QTest::newRow("regular font type") << WORD(REGULAR_FONTTYPE | SCREEN_FONTTYPE) << false;
}

void TestComDlgOther::chooseFontChoice()
{
    QFETCH(WORD, fontType);
    QFETCH(bool, expectedBold);
    m_script->expectFont([fontType](CHOOSEFONT &cf) {
        // The callback writes a complete answer: face, style bits, size in tenths, font type and
        // colour. 125 tenths reads back as 12.5 points, and lfUnderline 0 clears the Underline
        // that was passed in.
        LOGFONT &font = *cf.lpLogFont;
        std::memset(font.lfFaceName, 0, LF_FACESIZE);
        std::memcpy(font.lfFaceName, "Serif", 5);
        font.lfWeight = 700;
        font.lfItalic = 1;
        font.lfUnderline = 0;
        font.lfStrikeOut = 1;
        cf.iPointSize = 125;
        cf.nFontType = fontType;
        cf.rgbColors = 0x000000FF;
        // Color was 0, so the flags passed in lack CF_EFFECTS, as in the no-effects rows of the
        // flags test. Setting it here and finding it in p.flags shows that p.flags takes the flags
        // as the dialog returned them. The colour 0xFF is read back as well.
        cf.Flags |= CF_EFFECTS;
        return BOOL(1);
    });
    clsComDlg dlg;
    clsComDlg::ChooseFontParams p{.CurFont = {.Name = u"Sans"_s, .Size = 9, .Underline = true},
                                  .Color = 0};
    QVERIFY(dlg.VBChooseFont(p));
    QCOMPARE(p.CurFont.Name, u"Serif"_s);
    QCOMPARE(p.CurFont.Size, 12.5);
    QCOMPARE(p.CurFont.Bold, expectedBold);
    QVERIFY(p.CurFont.Italic);
    QVERIFY(!p.CurFont.Underline);
    QVERIFY(p.CurFont.Strikethrough);
    QCOMPARE(p.CurFont.Weight, 700);
    QCOMPARE(p.Color, 0xFF);
    QCOMPARE(p.flags, LONG(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS));
    QCOMPARE(dlg.APIReturn(), 1);
}

void TestComDlgOther::chooseFontFailureKeepsFont_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expectedError");
    // A cancel leaves ExtendedError at 0, while a failure takes the script's code. In both cases
    // the font and colour passed in stay as they were, even though the dialog wrote Serif, 30
    // points and blue.
    QTest::newRow("cancelled") << 0 << 0;
    QTest::newRow("failed") << 2 << int(CFERR_MAXLESSTHANMIN);
}

void TestComDlgOther::chooseFontFailureKeepsFont()
{
    QFETCH(int, code);
    QFETCH(int, expectedError);
    m_script->setExtendedError(CFERR_MAXLESSTHANMIN);
    m_script->expectFont([code](CHOOSEFONT &cf) {
        // Six bytes copy the terminating NUL as well.
        std::memcpy(cf.lpLogFont->lfFaceName, "Serif", 6);
        cf.iPointSize = 300;
        cf.rgbColors = 0x00FF0000;
        return BOOL(code);
    });
    clsComDlg dlg;
    const ComDlgFont font{.Name = u"Sans"_s, .Size = 9, .Bold = true, .Weight = 700};
    clsComDlg::ChooseFontParams p{.CurFont = font, .Color = 0x80};
    QVERIFY(!dlg.VBChooseFont(p));
    QCOMPARE(p.CurFont.Name, font.Name);
    QCOMPARE(p.CurFont.Size, font.Size);
    QCOMPARE(p.CurFont.Bold, true);
    QCOMPARE(p.Color, 0x80);
    QCOMPARE(dlg.APIReturn(), code);
    QCOMPARE(dlg.ExtendedError(), expectedError);
}

// ---- Print -----------------------------------------------------------------------------------

void TestComDlgOther::printDlgFlags_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<uint>("expectedFlags");
    // The default fields already give 0x1C0100, which includes 0x100000 and 0x080000 for a hidden
    // and disabled print-to-file. ShowPrintToFile drops the first and EnablePrintToFile
    // (DisablePrintToFile false) drops the second. The other switches add one bit each. PrintRange
    // 1 adds 0x2, 2 adds 0x1 and any other value adds nothing, while the flags field is ignored.
    QTest::newRow("all defaults") << QString() << 0x1C0100u;
    QTest::newRow("page numbers disabled") << u"DisablePageNumbers"_s << 0x1C0108u;
    QTest::newRow("selection disabled") << u"DisableSelection"_s << 0x1C0104u;
    QTest::newRow("print to file shown") << u"ShowPrintToFile"_s << 0x0C0100u;
    QTest::newRow("print to file enabled") << u"EnablePrintToFile"_s << 0x140100u;
    QTest::newRow("print to file") << u"PrintToFile"_s << 0x1C0120u;
    QTest::newRow("collate") << u"Collate"_s << 0x1C0110u;
    QTest::newRow("no warning") << u"PreventWarning"_s << 0x1C0180u;
    QTest::newRow("page range") << u"PrintRange 1"_s << 0x1C0102u;
    QTest::newRow("selection") << u"PrintRange 2"_s << 0x1C0101u;
    QTest::newRow("unknown range") << u"PrintRange 3"_s << 0x1C0100u;
    QTest::newRow("flags have no effect") << u"flags"_s << 0x1C0100u;
}

void TestComDlgOther::printDlgFlags()
{
    QFETCH(QString, change);
    QFETCH(uint, expectedFlags);
    clsComDlg::PrintDlgParams p;
    p.DisablePageNumbers = change == u"DisablePageNumbers";
    p.DisableSelection = change == u"DisableSelection";
    p.ShowPrintToFile = change == u"ShowPrintToFile";
    p.DisablePrintToFile = change != u"EnablePrintToFile";
    p.PrintToFile = change == u"PrintToFile";
    p.Collate = change == u"Collate";
    p.PreventWarning = change == u"PreventWarning";
    if (change.startsWith(u"PrintRange "))
        p.PrintRange = change.mid(11).toInt();
    if (change == u"flags")
        p.flags = 0xFFFF;

    PRINTDLG seen;
    m_script->expectPrint([&seen](PRINTDLG &pd) {
        seen = pd;
        return BOOL(0);
    });
    clsComDlg dlg;
    QVERIFY(!dlg.VBPrintDlg(p));
    QCOMPARE(seen.Flags, DWORD(expectedFlags));
    // The record opens on pages 1 to 0xFFFF and carries no device mode of its own.
    QCOMPARE(seen.lStructSize, DWORD(66));
    QCOMPARE(seen.hwndOwner, 0);
    QCOMPARE(seen.nFromPage, WORD(1));
    QCOMPARE(seen.nToPage, WORD(0xFFFF));
    QCOMPARE(seen.nMinPage, WORD(1));
    QCOMPARE(seen.nMaxPage, WORD(0xFFFF));
    QCOMPARE(seen.hDevMode, 0);
}

void TestComDlgOther::printDlgChoice_data()
{
    QTest::addColumn<int>("refusedProperty");
    QTest::addColumn<QStringList>("expectedSettings");
    QTest::newRow("every property taken")
        << 0
        << QStringList{u"Copies=3"_s, u"Orientation=2"_s, u"PaperSize=9"_s, u"PrintQuality=600"_s};
    QTest::newRow("second property refused")
        << 2 << QStringList{u"Copies=3"_s, u"PaperSize=9"_s, u"PrintQuality=600"_s};
}

void TestComDlgOther::printDlgChoice()
{
    QFETCH(int, refusedProperty);
    QFETCH(QStringList, expectedSettings);
    HGLOBAL block = 0;
    m_script->expectPrint([&block](PRINTDLG &pd) {
        pd.hDC = 0xDC4;
        // The answer sets page numbers and print to file and clears collate, so each of these
        // read-backs comes from the returned flags rather than from the fields passed in.
        pd.Flags = (pd.Flags | PD_PAGENUMS | PD_PRINTTOFILE) & ~PD_COLLATE;
        pd.nFromPage = 2;
        // 0x8000 read back as a signed 16-bit value is -32768, the ToPage checked below.
        pd.nToPage = 0x8000;
        // The block is kept outside the lambda so its release can be checked after clsComDlg has
        // dealt with it.
        block = pd.hDevMode = devModeBlock(3, DMCOLLATE_TRUE, DMORIENT_LANDSCAPE, 9, 600);
        return BOOL(1);
    });
    RecordingPrinter printer(refusedProperty);
    clsComDlg dlg;
    // Collate false is passed in, and p.Collate comes back true from the device mode's
    // DMCOLLATE_TRUE.
    clsComDlg::PrintDlgParams p{.Collate = false, .Printer = &printer};
    QVERIFY(dlg.VBPrintDlg(p));
    QCOMPARE(p.hdc, 0xDC4);
    QCOMPARE(p.PrintRange, LONG(clsComDlg::PageNumbers));
    QCOMPARE(p.FromPage, 2);
    QCOMPARE(p.ToPage, -32768);
    QVERIFY(p.PrintToFile);
    // Copies and collate come from the device mode, not from the record's own fields.
    QCOMPARE(p.Copies, SHORT(3));
    QVERIFY(p.Collate);
    // The printer receives copies, orientation, paper size and print quality in that order, with
    // collate not among them. A refused property is skipped and the rest still arrive.
    QCOMPARE(printer.settings, expectedSettings);
    QCOMPARE(GlobalSize(block), std::size_t(0)); // the block is released
}

void TestComDlgOther::printDlgReturnReadAs16Bits_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("expectedResult");
    QTest::addColumn<int>("expectedReturn");
    QTest::addColumn<int>("expectedError");
    QTest::newRow("cancelled") << 0 << false << 0 << 0;
    // The return is read as a signed 16-bit value. 0xFFFF becomes -1, a failure, and 0x10001
    // becomes 1, a success with no extended error. Only failures pick up PDERR_NODEFAULTPRN.
    QTest::newRow("failed") << 2 << false << 2 << int(PDERR_NODEFAULTPRN);
    QTest::newRow("0xFFFF is -1") << 0xFFFF << false << -1 << int(PDERR_NODEFAULTPRN);
    QTest::newRow("0x10001 is 1") << 0x10001 << true << 1 << 0;
}

void TestComDlgOther::printDlgReturnReadAs16Bits()
{
    QFETCH(int, code);
    QFETCH(bool, expectedResult);
    QFETCH(int, expectedReturn);
    QFETCH(int, expectedError);
    m_script->setExtendedError(PDERR_NODEFAULTPRN);
    m_script->expectPrint([code](PRINTDLG &pd) {
        pd.hDevMode = devModeBlock(1, DMCOLLATE_FALSE, DMORIENT_PORTRAIT, 1, 300);
        return BOOL(code);
    });
    RecordingPrinter printer;
    clsComDlg dlg;
    clsComDlg::PrintDlgParams p{.hdc = 77, .FromPage = 4, .Printer = &printer};
    QCOMPARE(dlg.VBPrintDlg(p), expectedResult);
    QCOMPARE(dlg.APIReturn(), expectedReturn);
    QCOMPARE(dlg.ExtendedError(), expectedError);
    // On a cancel or a failure, the record and the printer are left alone even though the dialog
    // handed back a device mode.
    if (!expectedResult) {
        QCOMPARE(p.hdc, 77);
        QCOMPARE(p.FromPage, 4);
        QVERIFY(printer.settings.isEmpty());
    }
}

void TestComDlgOther::printDlgPageOutside16BitsOverflows_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<bool>("overflows");
    // FromPage and ToPage must fit a signed 16-bit value. 32768, -32769 and 40000 raise
    // ErrOverflow, while -32768 and 32767 reach the record as 0x8000 and 0x7FFF. ToPage -1 fits as
    // 0xFFFF.
    QTest::newRow("from 32,768") << 32768 << -1 << true;
    QTest::newRow("from -32,769") << -32769 << -1 << true;
    QTest::newRow("to 40,000") << 1 << 40000 << true;
    QTest::newRow("limits fit") << -32768 << 32767 << false;
}

void TestComDlgOther::printDlgPageOutside16BitsOverflows()
{
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(bool, overflows);
    // The overflow rows queue no answer, because the overflow is expected before the dialog is
    // asked, and an unused answer would fail cleanup.
    if (!overflows) {
        m_script->expectPrint([](PRINTDLG &pd) {
            return pd.nFromPage == 0x8000 && pd.nToPage == 0x7FFF ? BOOL(0) : BOOL(2);
        });
    }
    clsComDlg dlg;
    clsComDlg::PrintDlgParams p{.FromPage = fromPage, .ToPage = toPage};
    int errorNumber = 0;
    try {
        dlg.VBPrintDlg(p);
    } catch (const RuntimeError &e) {
        errorNumber = e.number();
    }
    QCOMPARE(errorNumber, overflows ? int(ErrOverflow) : 0);
    // APIReturn 0 in the fitting row requires the dialog to see exactly 0x8000 and 0x7FFF; any
    // other values give 2.
    QCOMPARE(dlg.APIReturn(), 0);
}

// ---- Page setup ------------------------------------------------------------------------------

void TestComDlgOther::pageSetupRecord_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<uint>("expectedFlags");
    QTest::addColumn<int>("expectedTop");
    // Units 0 (inches) scales the margins by 1000 and sets 0x4. Any other units mean millimetres,
    // scaled by 100 with 0x8. 0x3 is always present. Each disabled part adds one bit: margins
    // 0x10, orientation 0x100, paper 0x200 and printer 0x20.
    QTest::newRow("inches") << 0 << QString() << 0x7u << 1000;
    QTest::newRow("millimetres") << 1 << QString() << 0xBu << 100;
    QTest::newRow("any other units are millimetres") << 2 << QString() << 0xBu << 100;
    QTest::newRow("margins disabled") << 0 << u"margins"_s << 0x17u << 1000;
    QTest::newRow("orientation disabled") << 0 << u"orientation"_s << 0x107u << 1000;
    QTest::newRow("paper disabled") << 0 << u"paper"_s << 0x207u << 1000;
    QTest::newRow("printer disabled") << 0 << u"printer"_s << 0x27u << 1000;
}

void TestComDlgOther::pageSetupRecord()
{
    QFETCH(int, units);
    QFETCH(QString, disabled);
    QFETCH(uint, expectedFlags);
    QFETCH(int, expectedTop);
    PAGESETUPDLG seen;
    m_script->expectPageSetup([&seen](PAGESETUPDLG &psd) {
        seen = psd;
        return BOOL(0);
    });
    clsComDlg dlg;
    clsComDlg::PageSetupDlgParams p{.Owner = -1,
                                    .DisableMargins = disabled == u"margins",
                                    .DisableOrientation = disabled == u"orientation",
                                    .DisablePaper = disabled == u"paper",
                                    .DisablePrinter = disabled == u"printer",
                                    .LeftMargin = 2,
                                    .MinLeftMargin = 3,
                                    .RightMargin = 4,
                                    .MinRightMargin = 5,
                                    .TopMargin = 1,
                                    .MinTopMargin = 6,
                                    .BottomMargin = 7,
                                    .MinBottomMargin = 8,
                                    .Units = units};
    dlg.VBPageSetupDlg(p);
    // f is the scale factor, so TopMargin 1 becomes 1000 in inches and 100 in millimetres.
    const int f = expectedTop;
    QCOMPARE(seen.lStructSize, DWORD(84));
    QCOMPARE(seen.hwndOwner, -1); // passed unchanged
    QCOMPARE(seen.Flags, DWORD(expectedFlags));
    // Each margin keeps its side: LeftMargin 2 becomes rtMargin.left 2000 in inches, and
    // MinTopMargin 6 becomes rtMinMargin.top 6000.
    QCOMPARE(seen.rtMargin.left, 2 * f);
    QCOMPARE(seen.rtMargin.top, 1 * f);
    QCOMPARE(seen.rtMargin.right, 4 * f);
    QCOMPARE(seen.rtMargin.bottom, 7 * f);
    QCOMPARE(seen.rtMinMargin.left, 3 * f);
    QCOMPARE(seen.rtMinMargin.top, 6 * f);
    QCOMPARE(seen.rtMinMargin.right, 5 * f);
    QCOMPARE(seen.rtMinMargin.bottom, 8 * f);
}

void TestComDlgOther::pageSetupChoice_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("returnedTop");
    QTest::addColumn<int>("expectedTop");
    // With Units left at its default, returned margins are divided by 1000 and rounded half to
    // even. 1500 gives 2, 2500 gives 2, 500 gives 0 and -1500 gives -2, but 2501 gives 3.
    QTest::newRow("margin kept") << 1 << 1000 << 1;
    QTest::newRow("1.5 rounds to 2") << 1 << 1500 << 2;
    QTest::newRow("2.5 rounds to 2") << 1 << 2500 << 2;
    QTest::newRow("0.5 rounds to 0") << 1 << 500 << 0;
    QTest::newRow("-1.5 rounds to -2") << 1 << -1500 << -2;
    QTest::newRow("2.501 rounds to 3") << 1 << 2501 << 3;
    QTest::newRow("any nonzero return confirms") << 2 << 3000 << 3;
}

void TestComDlgOther::pageSetupChoice()
{
    QFETCH(int, code);
    QFETCH(int, returnedTop);
    QFETCH(int, expectedTop);
    m_script->setExtendedError(CDERR_DIALOGFAILURE);
    HGLOBAL block = 0;
    m_script->expectPageSetup([&](PAGESETUPDLG &psd) {
        psd.rtMargin.top = returnedTop;
        // Left 250 comes back as 0 and minimum bottom 750 as 1, both rounded to the nearest whole
        // number.
        psd.rtMargin.left = 250;
        psd.rtMinMargin.bottom = 750;
        block = psd.hDevMode = devModeBlock(2, DMCOLLATE_FALSE, DMORIENT_LANDSCAPE, 8, 1200);
        return BOOL(code);
    });
    // Page setup makes four property calls, as realPageSetupDialog counts. Refusing the first
    // leaves orientation, paper size and print quality, all read from the returned device mode.
    RecordingPrinter printer(1);
    clsComDlg dlg;
    clsComDlg::PageSetupDlgParams p{.TopMargin = 1, .Printer = &printer};
    QVERIFY(dlg.VBPageSetupDlg(p));
    QCOMPARE(p.TopMargin, expectedTop);
    QCOMPARE(p.LeftMargin, 0);
    QCOMPARE(p.MinBottomMargin, 1);
    QCOMPARE(p.PaperSize, 8);
    QCOMPARE(p.Orientation, 2);
    QCOMPARE(p.PrintQuality, 1200);
    QCOMPARE(printer.settings,
             (QStringList{u"Orientation=2"_s, u"PaperSize=8"_s, u"PrintQuality=1200"_s}));
    QCOMPARE(dlg.APIReturn(), 0);
    QCOMPARE(dlg.ExtendedError(), 0);
    QCOMPARE(GlobalSize(block), std::size_t(0));
}

void TestComDlgOther::pageSetupCancelChangesNothing()
{
    // The dialog writes a margin and a device mode but cancels. Every field therefore keeps its
    // default (paper 1, orientation 1, quality -1), and no property reaches the printer.
    m_script->expectPageSetup([](PAGESETUPDLG &psd) {
        psd.rtMargin.top = 5000;
        psd.hDevMode = devModeBlock(2, DMCOLLATE_FALSE, DMORIENT_LANDSCAPE, 8, 1200);
        return BOOL(0);
    });
    RecordingPrinter printer;
    clsComDlg dlg;
    clsComDlg::PageSetupDlgParams p{.TopMargin = 1, .Printer = &printer};
    QVERIFY(!dlg.VBPageSetupDlg(p));
    QCOMPARE(p.TopMargin, 1);
    QCOMPARE(p.PaperSize, 1);
    QCOMPARE(p.Orientation, 1);
    QCOMPARE(p.PrintQuality, -1);
    QVERIFY(printer.settings.isEmpty());
}

void TestComDlgOther::pageSetupMarginOverflows_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("minimum");
    QTest::addColumn<bool>("overflows");
    // Inches multiply by 1000: 2147483 × 1000 = 2,147,483,000 fits a 32-bit int, but 2147484 ×
    // 1000 = 2,147,484,000 does not, and neither does its negative. Millimetres multiply by 100:
    // 21474836 gives 2,147,483,600, while 21474837 gives 2,147,483,700, past 2,147,483,647.
    QTest::newRow("inches, largest that fits") << 0 << 2147483 << false << false;
    QTest::newRow("inches, one more") << 0 << 2147484 << false << true;
    QTest::newRow("inches, minimum margin") << 0 << 2147484 << true << true;
    QTest::newRow("inches, negative") << 0 << -2147484 << false << true;
    QTest::newRow("millimetres, largest that fits") << 1 << 21474836 << false << false;
    QTest::newRow("millimetres, one more") << 1 << 21474837 << false << true;
}

void TestComDlgOther::pageSetupMarginOverflows()
{
    QFETCH(int, units);
    QFETCH(int, margin);
    QFETCH(bool, minimum);
    QFETCH(bool, overflows);
    if (!overflows)
        m_script->expectPageSetup([](PAGESETUPDLG &) { return BOOL(0); });
    clsComDlg dlg;
    clsComDlg::PageSetupDlgParams p{.Units = units};
    (minimum ? p.MinBottomMargin : p.BottomMargin) = margin;
    int errorNumber = 0;
    try {
        dlg.VBPageSetupDlg(p);
    } catch (const RuntimeError &e) {
        errorNumber = e.number();
    }
    QCOMPARE(errorNumber, overflows ? int(ErrOverflow) : 0);
}

// ---- The real dialogs ------------------------------------------------------------------------

void TestComDlgOther::realColorDialog()
{
    useRealDialogs();
    QColor initial;
    QColor firstCustom;
    ModalDriver<QColorDialog> driver([&](QColorDialog *dialog) {
        // Read inside the driver while the dialog is open, to see what clsComDlg handed it.
        initial = dialog->currentColor();
        firstCustom = QColorDialog::customColor(0);
        dialog->setCurrentColor(QColor(0x40, 0x80, 0xFF));
        dialog->accept();
    });
    clsComDlg dlg;
    clsComDlg::ChooseColorParams p{.Color = 0x00336699};
    QVERIFY(dlg.VBChooseColor(p));
    QVERIFY(driver.seen());
    // A COLORREF keeps red in its low byte, so 0x00336699 opens the dialog on red 0x99, green 0x66
    // and blue 0x33. The chosen (0x40, 0x80, 0xFF) comes back as 0x00FF8040.
    QCOMPARE(initial, QColor(0x99, 0x66, 0x33));
    const DWORD scrollBar = GetSysColor(0);
    // The Qt dialog's first custom colour is entry 0 of the object's table, split into bytes the
    // same way.
    QCOMPARE(firstCustom, QColor(scrollBar & 0xFF, (scrollBar >> 8) & 0xFF, scrollBar >> 16));
    QCOMPARE(p.Color, 0x00FF8040);
    QCOMPARE(dlg.APIReturn(), 1);
}

void TestComDlgOther::realColorDialogCancelled()
{
    useRealDialogs();
    ModalDriver<QColorDialog> driver([](QColorDialog *dialog) { dialog->reject(); });
    clsComDlg dlg;
    clsComDlg::ChooseColorParams p{.Color = 0x00336699};
    QVERIFY(!dlg.VBChooseColor(p));
    QVERIFY(driver.seen());
    // A rejected dialog sets Color to -1 and APIReturn to 0, just as the scripted cancel does.
    QCOMPARE(p.Color, -1);
    QCOMPARE(dlg.APIReturn(), 0);
}

void TestComDlgOther::realFontDialog()
{
    useRealDialogs();
    // The tests' own families (initTestCase): one with an italic face, one with a bold face.
    const QString initialFamily = u"Quillory Test Slant"_s;
    const QString family = u"Quillory Test Heavy"_s;
    QFont initial;
    ModalDriver<QFontDialog> driver([&](QFontDialog *dialog) {
        // The dialog opens on the family, size and italic passed in CurFont, which the checks
        // below confirm.
        initial = dialog->currentFont();
        QFont chosen(family);
        chosen.setPointSize(12);
        chosen.setBold(true);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    clsComDlg dlg;
    // The Qt dialog offers whole point sizes only.
    clsComDlg::ChooseFontParams p{.CurFont = {.Name = initialFamily, .Size = 9, .Italic = true}};
    QVERIFY(dlg.VBChooseFont(p));
    QVERIFY(driver.seen());
    QCOMPARE(initial.family(), initialFamily);
    QCOMPARE(initial.pointSizeF(), 9.0);
    QVERIFY(initial.italic());
    QCOMPARE(p.CurFont.Name, family);
    QCOMPARE(p.CurFont.Size, 12.0);
    QVERIFY(p.CurFont.Bold);
    // Italic was passed in, but the font set in the dialog is not italic, so Italic comes back
    // false. Bold and weight 700 follow from the bold font chosen.
    QVERIFY(!p.CurFont.Italic);
    QCOMPARE(p.CurFont.Weight, 700);
    QCOMPARE(p.PrinterDC, 0);
}

void TestComDlgOther::realPrintDialog()
{
    useRealDialogs();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath(u"scrap.pdf"_s);
    ModalDriver<QPrintDialog> driver([&](QPrintDialog *dialog) {
        // With no printer installed, PDF output is where the dialog prints.
        if (auto *file = dialog->findChild<QLineEdit *>(u"filename"_s))
            file->setText(output);
        // The copies spin box must exist; the value 2 set here is what p.Copies is checked
        // against.
        auto *copies = dialog->findChild<QSpinBox *>(u"copies"_s);
        QVERIFY(copies);
        copies->setValue(2);
        dialog->accept();
    });
    clsComDlg dlg;
    clsComDlg::PrintDlgParams p;
    const bool printed = dlg.VBPrintDlg(p);
    QVERIFY(driver.seen());
    QVERIFY(printed);
    QVERIFY(p.hdc != 0);
    // printerOfDC maps the returned device context back to the QPrinter behind it. PrintToFile is
    // true exactly when that printer writes PDF.
    QPrinter *printer = printerOfDC(p.hdc);
    QVERIFY(printer);
    QCOMPARE(p.Copies, SHORT(2));
    QCOMPARE(p.PrintRange, LONG(clsComDlg::AllPages));
    QCOMPARE(p.PrintToFile, printer->outputFormat() == QPrinter::PdfFormat);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        QVERIFY(p.PrintToFile);
        QCOMPARE(printer->outputFileName(), output);
    }
    // The device context returned in hdc is released here.
    QVERIFY(DeleteDC(p.hdc));
}

void TestComDlgOther::realPageSetupDialog()
{
    useRealDialogs();
    ModalDriver<QPageSetupDialog> driver([](QPageSetupDialog *dialog) { dialog->accept(); });
    RecordingPrinter printer;
    clsComDlg dlg;
    clsComDlg::PageSetupDlgParams p{.TopMargin = 1, .Printer = &printer};
    QVERIFY(dlg.VBPageSetupDlg(p));
    QVERIFY(driver.seen());
    // TopMargin 1 comes back unchanged from the dialog, and orientation comes back as 1.
    QCOMPARE(p.TopMargin, 1);
    QCOMPARE(p.Orientation, 1);
    // Accepted as it came: the paper of a fresh printer (A4 or Letter, by locale).
    QCOMPARE(p.PaperSize, QPrinter(QPrinter::HighResolution).pageLayout().pageSize().windowsId());
    QVERIFY(p.PrintQuality > 0);
    // All four property calls reach the printer when the dialog is accepted.
    QCOMPARE(printer.settings.size(), 4);
}

// QTEST_MAIN builds the application object and runs the slots. The moc include is needed because
// TestComDlgOther is declared with Q_OBJECT in this .cpp file.
QTEST_MAIN(TestComDlgOther)
#include "tst_comdlg_other.moc"
