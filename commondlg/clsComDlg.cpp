/*
 * Wraps the system's common dialogs behind parameter records: each VB* method builds the system's
 * record from the caller's fields, converting strings to the ANSI code page and sizes or margins
 * to the dialog's units, runs the dialog, and on a return of 1 writes the results back into the
 * same record. Checks on path length, filter length, page numbers, margins and font size throw
 * before any dialog appears. The file, colour, font and print operations keep the dialog's return
 * in m_APIReturn and, when it is neither 0 nor 1, CommDlgExtendedError in m_ExtendedError. The
 * custom colour table is filled on first use and kept for later calls on the same object.
 */
#include "clsComDlg.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace platform;

namespace {

// File names and titles travel in buffers of this many characters.
constexpr int kMaxPath = 260;
// The filter is walked with a 16-bit position that must also reach one past its end.
constexpr qsizetype kMaxFilterLength = 32766;
// The device-mode block's leading part that the object keeps.
constexpr std::size_t kDevModeBytes = 122;
// Font heights go through the screen's vertical twips per pixel: 15 at 96 pixels to the inch,
// which is what Qt's device-independent pixels are.
constexpr qint64 kTwipsPerPixelY = 15;

// Empty but not null, so callers see a cleared field rather than an absent one.
QString emptyString()
{
    return QStringLiteral("");
}

// Absent stays null, so that the dialog falls back to its own default.
QByteArray ansiOrNull(const QString &text)
{
    return text.isNull() ? QByteArray() : toAnsi(text);
}

// num / den (den > 0) to the nearest integer, halves to the even one.
qint64 divideHalfEven(qint64 num, qint64 den)
{
    // C++ division truncates toward zero; for a negative num the remainder is moved into [0, den)
    // and the quotient down by one, so -7 / 2 gives -3 remainder -1, adjusted to -4 remainder 1.
    qint64 quotient = num / den;
    qint64 remainder = num % den;
    if (remainder < 0) {
        remainder += den;
        --quotient;
    }
    // Rounds up past the half, and at exactly the half only from an odd quotient: 15 / 10 gives 2,
    // and 25 / 10 also gives 2.
    if (2 * remainder > den || (2 * remainder == den && (quotient & 1)))
        ++quotient;
    return quotient;
}

LONG toLong(qint64 value)
{
    // Values outside LONG's range throw instead of wrapping.
    if (value < std::numeric_limits<LONG>::min() || value > std::numeric_limits<LONG>::max())
        throwOverflow();
    return LONG(value);
}

// A page number in the record's 16-bit field.
WORD toPageNumber(LONG value)
{
    // Checked against the signed 16-bit range and stored as its bit pattern, so the default ToPage
    // of -1 becomes 0xFFFF.
    if (value < std::numeric_limits<SHORT>::min() || value > std::numeric_limits<SHORT>::max())
        throwOverflow();
    return WORD(SHORT(value));
}

// The font size as a decimal with four places: ten-thousandths of a point.
qint64 fixedPointOf(double value)
{
    const double scaled = value * 10000.0;
    // Large enough for any font, small enough that the products below stay exact.
    if (!(std::fabs(scaled) < 1e15))
        throwOverflow();
    // Floor, then round half to even: a scaled 3.5 becomes 4 and 2.5 stays 2, while -2.5 floors to
    // -3 with fraction 0.5 and, -3 being odd, becomes -2.
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    qint64 result = qint64(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1)))
        ++result;
    return result;
}

// The dialog's movable blocks, freed whichever way the operation ends.
struct ReturnedBlocks
{
    // References to the dialog record's own handle fields, so the destructor frees whatever the
    // dialog stored there and skips null ones; an instance declared after its record is destroyed
    // before it.
    HGLOBAL &devMode;
    HGLOBAL &devNames;
    ~ReturnedBlocks()
    {
        if (devMode)
            GlobalFree(devMode);
        if (devNames)
            GlobalFree(devNames);
    }
};

bool readDevMode(HGLOBAL block, DEVMODE &out)
{
    // A failed lock returns false and leaves out untouched.
    const void *data = GlobalLock(block);
    if (!data)
        return false;
    // Copies the first kDevModeBytes, or the whole block when it is smaller.
    std::memcpy(&out, data, std::min(kDevModeBytes, GlobalSize(block)));
    GlobalUnlock(block);
    return true;
}

OPENFILENAME fileRecord(DWORD flags, const QString &filename, const QString &fileTitle,
                        const QString &filterList, LONG filterIndex, const QString &initDir,
                        const QString &dlgTitle, const QString &defaultExt, HWND owner)
{
    OPENFILENAME ofn;
    // Hook and template bits are dropped from the caller's flags, so no custom procedure or
    // template is requested.
    ofn.Flags = flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    ofn.lStructSize = kOpenFileNameSize;
    // -1 means no owner, and hwndOwner is then left unset.
    if (owner != -1)
        ofn.hwndOwner = owner;
    ofn.lpstrInitialDir = ansiOrNull(initDir);
    ofn.lpstrDefExt = ansiOrNull(defaultExt);
    ofn.lpstrTitle = ansiOrNull(dlgTitle);
    // The filter, file and title always go through toAnsi, unlike the three optional strings
    // above; file and title arrive padded to kMaxPath, matching nMaxFile and nMaxFileTitle.
    ofn.lpstrFilter = toAnsi(filterList);
    ofn.nFilterIndex = DWORD(filterIndex);
    ofn.lpstrFile = toAnsi(filename);
    ofn.nMaxFile = kMaxPath;
    ofn.lpstrFileTitle = toAnsi(fileTitle);
    ofn.nMaxFileTitle = kMaxPath;
    return ofn;
}

} // namespace

QString clsComDlg::TextBeforeNul(const QString &text)
{
    // With no NUL, indexOf gives -1 and left(-1) returns the whole string, so such text comes back
    // unchanged.
    return text.left(text.indexOf(QChar(u'\0')));
}

QString clsComDlg::FilterPairAt(const QString &list, LONG index)
{
    // Entries are 1-based; an index of 0 or below, or an empty list, yields an empty string.
    if (list.isEmpty() || index < 1)
        return emptyString();
    const QChar nul(u'\0');
    // Past the last entry there is nothing but the list's closing NULs.
    qsizetype lastText = list.size() - 1;
    // The closing NULs are skipped, so a start beyond the last character of text ends the search.
    while (lastText >= 0 && list[lastText] == nul)
        --lastText;
    qsizetype start = 0;
    for (;;) {
        if (start > lastText)
            return emptyString();
        // Each entry is a description, a NUL and a pattern; p1 ends the description and p2 ends
        // the pattern.
        const qsizetype p1 = list.indexOf(nul, start);
        if (p1 < 0)
            return emptyString();
        const qsizetype p2 = list.indexOf(nul, p1 + 1);
        // For "Text\0*.txt\0All\0*.*\0\0" and index 2, the first pass moves start to 11, and the
        // second finds p1 at 14 and p2 at 18 and returns "All\0*.*", the pair with its inner NUL.
        if (index == 1)
            return p2 < 0 ? list.mid(start) : list.mid(start, p2 - start);
        // An entry with no NUL after its pattern ends the list before the requested index is
        // reached.
        if (p2 < 0)
            return emptyString();
        start = p2 + 1;
        --index;
    }
}

QString clsComDlg::filterList(const QString &filter)
{
    if (filter.size() > kMaxFilterLength)
        throwOverflow();
    QString list = filter;
    for (QChar &c : list) {
        // Both '|' and ':' become NULs: "Text (*.txt)|*.txt" becomes "Text (*.txt)\0*.txt",
        // followed by the two closing NULs appended below.
        if (c == u'|' || c == u':')
            c = QChar(u'\0');
    }
    return list + QString(2, QChar(u'\0'));
}

QString clsComDlg::fileBuffer(const QString &name)
{
    // A name of exactly kMaxPath characters passes and gets no padding; one more character throws.
    if (name.size() > kMaxPath)
        throwInvalidArgument();
    // Padded with NULs to exactly kMaxPath characters, the size the dialog is told it may write.
    return name + QString(kMaxPath - name.size(), QChar(u'\0'));
}

template <typename Params>
bool clsComDlg::fileDialogOutcome(Params &p, const OPENFILENAME &ofn, LONG cancelledFilterIndex)
{
    // 1 means the user confirmed; 0 is a cancel, and any other value a failure whose extended
    // error is read.
    if (m_APIReturn == 1) {
        p.Filename = TextBeforeNul(fromAnsi(ofn.lpstrFile));
        p.FileTitle = TextBeforeNul(fromAnsi(ofn.lpstrFileTitle));
        p.flags = LONG(ofn.Flags);
        p.FilterIndex = LONG(ofn.nFilterIndex);
        p.Filter = FilterPairAt(fromAnsi(ofn.lpstrFilter), p.FilterIndex);
        return true;
    }
    if (m_APIReturn != 0)
        m_ExtendedError = LONG(CommDlgExtendedError());
    // After a cancel or a failure the outputs are cleared rather than left holding the inputs, and
    // FilterIndex gets the caller's marker: -1 for open, 0 for save.
    p.Filename = p.FileTitle = p.Filter = emptyString();
    p.flags = 0;
    p.FilterIndex = cancelledFilterIndex;
    return false;
}

bool clsComDlg::VBGetOpenFileName(OpenFileNameParams &p)
{
    // Cleared first, so a throw from filterList or fileBuffer below leaves zeros rather than a
    // previous call's result.
    m_APIReturn = 0;
    m_ExtendedError = 0;
    const DWORD flags =
        (p.FileMustExist ? OFN_FILEMUSTEXIST : 0) | (p.MultiSelect ? OFN_ALLOWMULTISELECT : 0) |
        (p.ReadOnly ? OFN_READONLY : 0) | (p.HideReadOnly ? OFN_HIDEREADONLY : 0) | DWORD(p.flags);
    const QString filter = filterList(p.Filter);
    OPENFILENAME ofn = fileRecord(flags, fileBuffer(p.Filename), fileBuffer(p.FileTitle), filter,
                                  p.FilterIndex, p.InitDir, p.DlgTitle, p.DefaultExt, p.Owner);
    m_APIReturn = GetOpenFileNameA(&ofn);
    const bool chosen = fileDialogOutcome(p, ofn, -1);
    // The box only ever adds read-only: a caller's True stays True.
    if (chosen && (ofn.Flags & OFN_READONLY))
        p.ReadOnly = true;
    return chosen;
}

bool clsComDlg::VBGetSaveFileName(SaveFileNameParams &p)
{
    m_APIReturn = 0;
    m_ExtendedError = 0;
    const DWORD flags =
        (p.OverWritePrompt ? OFN_OVERWRITEPROMPT : 0) | DWORD(p.flags) | OFN_HIDEREADONLY;
    const QString filter = filterList(p.Filter);
    OPENFILENAME ofn = fileRecord(flags, fileBuffer(p.Filename), fileBuffer(p.FileTitle), filter,
                                  p.FilterIndex, p.InitDir, p.DlgTitle, p.DefaultExt, p.Owner);
    m_APIReturn = GetSaveFileNameA(&ofn);
    return fileDialogOutcome(p, ofn, 0);
}

QString clsComDlg::VBGetFileTitle(const QString &sFile)
{
    QByteArray buffer = toAnsi(QString(kMaxPath, QChar(u'\0')));
    // Zero means success; any other result gives an empty string.
    if (GetFileTitleA(toAnsi(sFile), &buffer, kMaxPath) == 0)
        return TextBeforeNul(fromAnsi(buffer));
    return emptyString();
}

void clsComDlg::fillCustomColors()
{
    // The table is filled only once per object, so colours set through the dialog or CustomColor
    // are kept for later calls.
    if (m_customColorsFilled)
        return;
    // Each slot starts as the system colour with the same index.
    for (int i = 0; i < int(m_customColors.size()); ++i)
        m_customColors[i] = GetSysColor(i);
    m_customColorsFilled = true;
}

bool clsComDlg::VBChooseColor(ChooseColorParams &p)
{
    fillCustomColors();
    CHOOSECOLOR cc;
    cc.lStructSize = kChooseColorSize;
    if (p.Owner != -1)
        cc.hwndOwner = p.Owner;
    cc.rgbResult = COLORREF(p.Color);
    // The dialog writes the user's custom colours straight into this array, which is why the array
    // lives in the object.
    cc.lpCustColors = m_customColors.data();
    cc.Flags = CC_RGBINIT | (p.AnyColor ? CC_ANYCOLOR : CC_SOLIDCOLOR) |
               (p.FullOpen ? CC_FULLOPEN : 0) | (p.DisableFullOpen ? CC_PREVENTFULLOPEN : 0);
    m_APIReturn = ChooseColorA(&cc);

    if (m_APIReturn == 1) {
        p.Color = LONG(cc.rgbResult);
        return true;
    }
    if (m_APIReturn != 0)
        m_ExtendedError = LONG(CommDlgExtendedError());
    // -1 marks that no colour was chosen, since 0 is black.
    p.Color = -1;
    return false;
}

LONG clsComDlg::CustomColor(SHORT index)
{
    fillCustomColors();
    // Indexes outside the table read as -1.
    if (index < 0 || index >= SHORT(m_customColors.size()))
        return -1;
    return LONG(m_customColors[index]);
}

void clsComDlg::CustomColor(SHORT index, LONG iValue)
{
    fillCustomColors();
    // Indexes outside the table are ignored.
    if (index < 0 || index >= SHORT(m_customColors.size()))
        return;
    m_customColors[index] = COLORREF(iValue);
}

bool clsComDlg::VBChooseFont(ChooseFontParams &p)
{
    m_APIReturn = 0;
    m_ExtendedError = 0;

    DWORD flags = DWORD(p.flags);
    // -1 takes the default printer's DC only when printer fonts are asked for, and 0 otherwise;
    // any other DC turns printer fonts on.
    if (p.PrinterDC == -1)
        p.PrinterDC = (flags & CF_PRINTERFONTS) ? defaultPrinterDC() : 0;
    else
        flags |= CF_PRINTERFONTS;
    if (!(flags & CF_PRINTERFONTS))
        flags |= CF_SCREENFONTS;
    if (p.Color != 0)
        flags |= CF_EFFECTS;
    if (p.MinSize != 0 || p.MaxSize != 0)
        flags |= CF_LIMITSIZE;
    // Hook, template and Apply are always removed, and the starting font always comes from
    // logFont; p.flags gets these flags even if the dialog is then cancelled.
    flags &= ~(CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_APPLY);
    flags |= CF_INITTOLOGFONTSTRUCT;
    p.flags = LONG(flags);

    const ComDlgFont &font = p.CurFont;
    const qint64 size = fixedPointOf(font.Size);
    LOGFONT logFont;
    // Points to pixels through twips: 12 points is 120000 ten-thousandths, and 120000 * 20 /
    // 150000 gives a height of -16; 12.5 points gives 16.67, rounded to -17.
    logFont.lfHeight = toLong(-divideHalfEven(size * 20, kTwipsPerPixelY * 10000));
    logFont.lfWeight = font.Weight;
    logFont.lfItalic = font.Italic;
    logFont.lfUnderline = font.Underline;
    logFont.lfStrikeOut = font.Strikethrough;
    const QByteArray face = toAnsi(font.Name).left(LF_FACESIZE);
    std::memcpy(logFont.lfFaceName, face.constData(), size_t(face.size()));

    CHOOSEFONT cf;
    cf.lStructSize = kChooseFontSize;
    if (p.Owner != -1)
        cf.hwndOwner = p.Owner;
    cf.hDC = p.PrinterDC;
    cf.lpLogFont = &logFont;
    // iPointSize is in tenths of a point, so 12.5 points gives 125.
    cf.iPointSize = toLong(divideHalfEven(size * 10, 10000));
    cf.Flags = flags;
    cf.rgbColors = COLORREF(p.Color);
    cf.nSizeMin = p.MinSize;
    cf.nSizeMax = p.MaxSize;
    m_APIReturn = ChooseFontA(&cf);

    if (m_APIReturn == 1) {
        p.flags = LONG(cf.Flags);
        p.Color = LONG(cf.rgbColors);
        ComDlgFont &out = p.CurFont;
        // Bold is taken from the returned font type, apart from Weight.
        out.Bold = cf.nFontType & BOLD_FONTTYPE;
        out.Italic = logFont.lfItalic != 0;
        out.Strikethrough = logFont.lfStrikeOut != 0;
        out.Underline = logFont.lfUnderline != 0;
        out.Weight = int(logFont.lfWeight);
        out.Size = cf.iPointSize / 10.0;
        // The face name comes back as all 32 bytes; the name is what precedes the first NUL.
        out.Name = TextBeforeNul(fromAnsi(QByteArray(logFont.lfFaceName, LF_FACESIZE)));
        return true;
    }
    if (m_APIReturn != 0)
        m_ExtendedError = LONG(CommDlgExtendedError());
    return false;
}

void clsComDlg::setPrinter(ComDlgPrinter *printer, const DEVMODE &devMode)
{
    if (!printer)
        return;
    const std::pair<const char *, SHORT> properties[] = {
        {"Copies", devMode.dmCopies},
        {"Orientation", devMode.dmOrientation},
        {"PaperSize", devMode.dmPaperSize},
        {"PrintQuality", devMode.dmPrintQuality},
    };
    for (const auto &[name, value] : properties) {
        // A printer that refuses one setting still gets the others.
        try {
            printer->setProperty(QLatin1String(name), value);
        } catch (...) {
        }
    }
}

bool clsComDlg::VBPrintDlg(PrintDlgParams &p)
{
    m_APIReturn = 0;
    m_ExtendedError = 0;

    // PD_USEDEVMODECOPIESANDCOLLATE puts copies and collation in the device mode, and PD_RETURNDC
    // makes the dialog hand back a printer DC.
    DWORD flags = (p.DisablePageNumbers ? PD_NOPAGENUMS : 0) |
                  (p.DisablePrintToFile ? PD_DISABLEPRINTTOFILE : 0) |
                  (p.DisableSelection ? PD_NOSELECTION : 0) | (p.PrintToFile ? PD_PRINTTOFILE : 0) |
                  (p.ShowPrintToFile ? 0 : PD_HIDEPRINTTOFILE) |
                  (p.PreventWarning ? PD_NOWARNING : 0) | (p.Collate ? PD_COLLATE : 0) |
                  PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC;
    // Any other PrintRange adds neither bit, which means all pages.
    if (p.PrintRange == PageNumbers)
        flags |= PD_PAGENUMS;
    else if (p.PrintRange == Selection)
        flags |= PD_SELECTION;

    PRINTDLG pd;
    pd.lStructSize = kPrintDlgSize;
    pd.hwndOwner = p.Owner;
    pd.Flags = flags;
    pd.nFromPage = toPageNumber(p.FromPage);
    pd.nToPage = toPageNumber(p.ToPage);
    pd.nMinPage = 1;
    pd.nMaxPage = 0xFFFF;
    // Frees the device-mode and device-names blocks when the method returns, after their contents
    // have been copied.
    ReturnedBlocks blocks{pd.hDevMode, pd.hDevNames};
    m_APIReturn = SHORT(PrintDlgA(&pd));

    if (m_APIReturn == 1) {
        p.hdc = pd.hDC;
        // PD_PAGENUMS wins when both bits are set; neither bit means all pages.
        p.PrintRange = (pd.Flags & PD_PAGENUMS)    ? PageNumbers
                       : (pd.Flags & PD_SELECTION) ? Selection
                                                   : AllPages;
        // Read back as signed 16-bit values, so 0xFFFF becomes -1.
        p.FromPage = SHORT(pd.nFromPage);
        p.ToPage = SHORT(pd.nToPage);
        p.PrintToFile = pd.Flags & PD_PRINTTOFILE;
        // The device mode is kept in m_devMode before its block is freed; Copies and Collate are
        // read from that copy.
        readDevMode(pd.hDevMode, m_devMode);
        p.Copies = m_devMode.dmCopies;
        p.Collate = m_devMode.dmCollate == 1;
        setPrinter(p.Printer, m_devMode);
        return true;
    }
    if (m_APIReturn != 0)
        m_ExtendedError = LONG(CommDlgExtendedError());
    return false;
}

bool clsComDlg::VBPageSetupDlg(PageSetupDlgParams &p)
{
    m_APIReturn = 0;
    m_ExtendedError = 0;

    // Units 0 means thousandths of an inch, any other value hundredths of a millimetre, so 1 inch
    // is sent as 1000.
    const bool inches = p.Units == 0;
    const qint64 factor = inches ? 1000 : 100;
    const DWORD flags = (inches ? PSD_INTHOUSANDTHSOFINCHES : PSD_INHUNDREDTHSOFMILLIMETERS) |
                        PSD_MINMARGINS | PSD_MARGINS | (p.DisableMargins ? PSD_DISABLEMARGINS : 0) |
                        (p.DisableOrientation ? PSD_DISABLEORIENTATION : 0) |
                        (p.DisablePaper ? PSD_DISABLEPAPER : 0) |
                        (p.DisablePrinter ? PSD_DISABLEPRINTER : 0);
    const auto scaled = [factor](LONG margin) {
        // The product is computed in 64 bits, so toLong throws for a margin that does not fit
        // instead of wrapping.
        return toLong(margin * factor);
    };

    PAGESETUPDLG psd;
    psd.lStructSize = kPageSetupDlgSize;
    psd.hwndOwner = p.Owner;
    psd.Flags = flags;
    psd.rtMargin = {scaled(p.LeftMargin), scaled(p.TopMargin), scaled(p.RightMargin),
                    scaled(p.BottomMargin)};
    psd.rtMinMargin = {scaled(p.MinLeftMargin), scaled(p.MinTopMargin), scaled(p.MinRightMargin),
                       scaled(p.MinBottomMargin)};
    ReturnedBlocks blocks{psd.hDevMode, psd.hDevNames};
    // A zero return ends with false and leaves every field of the record as the caller set it.
    if (PageSetupDlgA(&psd) == 0)
        return false;

    const auto unscaled = [factor](LONG value) {
        // Rounded half to even: 1500 thousandths gives 2 inches, as does 2500, while 1499 gives 1.
        return LONG(divideHalfEven(value, factor));
    };
    p.LeftMargin = unscaled(psd.rtMargin.left);
    p.TopMargin = unscaled(psd.rtMargin.top);
    p.RightMargin = unscaled(psd.rtMargin.right);
    p.BottomMargin = unscaled(psd.rtMargin.bottom);
    p.MinLeftMargin = unscaled(psd.rtMinMargin.left);
    p.MinTopMargin = unscaled(psd.rtMinMargin.top);
    p.MinRightMargin = unscaled(psd.rtMinMargin.right);
    p.MinBottomMargin = unscaled(psd.rtMinMargin.bottom);
    DEVMODE devMode;
    // When the device mode cannot be read, paper, orientation and quality keep their inputs and no
    // printer is set.
    if (readDevMode(psd.hDevMode, devMode)) {
        p.PaperSize = devMode.dmPaperSize;
        p.Orientation = devMode.dmOrientation;
        p.PrintQuality = devMode.dmPrintQuality;
        setPrinter(p.Printer, devMode);
    }
    return true;
}
