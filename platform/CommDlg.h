#pragma once

// The common dialogs (file, colour, font, print, page setup), the system colours, device contexts
// and movable memory blocks, as the dialog wrapper class calls them.
//
// Records follow the shapes the callers build: numbers in their 32/16-bit sizes, ANSI strings as
// byte strings that may hold NULs (the ANSI code page is UTF-8 here). A null QByteArray is a null
// string pointer; an empty one is a present, empty string. Pointer-sized fields cannot keep the
// old 32-bit layout on a 64-bit build, so lStructSize carries the size the callers know (76 for
// OPENFILENAME, ...), and each entry point checks that value. Buffer sizes (nMaxFile, the size
// given to GetFileTitleA) count characters, the ending NUL included, not bytes: a UTF-8
// character may take several bytes, and a buffer grows to hold what is written into it.
//
// Device contexts are small handles of our own (HDC, nonzero, from 0xDC0 upward in steps of 4)
// that name a QPrinter set up by a dialog; DeleteDC releases one. Movable memory blocks
// (HGLOBAL) are handles of our own too, from 0x6100 upward.
//
// Extended errors keep the system's numbers for the same conditions (CDERR_..., FNERR_..., ...):
// CommDlgExtendedError returns the one the last dialog call left, 0 after a choice or a cancel.

#include "System.h"
#include "Types.h"

#include <QByteArray>
#include <functional>

class QPrinter;

namespace platform {

using HGLOBAL = std::int32_t;

// ---- Extended errors -------------------------------------------------------------------------

inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
inline constexpr DWORD CFERR_MAXLESSTHANMIN = 0x2002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

DWORD CommDlgExtendedError();

// ---- File dialogs ----------------------------------------------------------------------------

inline constexpr DWORD OFN_READONLY = 0x1;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
inline constexpr DWORD OFN_HIDEREADONLY = 0x4;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x8;
inline constexpr DWORD OFN_ENABLEHOOK = 0x20;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x40;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x400;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

inline constexpr DWORD kOpenFileNameSize = 76;

struct OPENFILENAME
{
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    QByteArray lpstrFilter;       // pairs of description and pattern, each ended by NUL; NUL NUL
    QByteArray lpstrCustomFilter; // unused by these dialogs
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0; // 1-based pair of lpstrFilter
    QByteArray lpstrFile;   // in: initial name; out: chosen path (NUL-ended)
    DWORD nMaxFile = 0;     // characters, the ending NUL included
    QByteArray lpstrFileTitle;
    DWORD nMaxFileTitle = 0;
    QByteArray lpstrInitialDir;
    QByteArray lpstrTitle;
    DWORD Flags = 0;
    WORD nFileOffset = 0;    // byte offset of the name in lpstrFile
    WORD nFileExtension = 0; // byte offset of the extension in lpstrFile, 0 when it has none
    QByteArray lpstrDefExt;
    LONG lCustData = 0;
    std::intptr_t lpfnHook = 0;
    QByteArray lpTemplateName;
};

// 1 for a choice, 0 for a cancel or a failure (then see CommDlgExtendedError). A chosen path that
// does not fit in nMaxFile characters is a failure (FNERR_BUFFERTOOSMALL). Several files chosen
// with OFN_ALLOWMULTISELECT come back as the folder, then each name, all NUL-ended, then a NUL.
BOOL GetOpenFileNameA(OPENFILENAME *ofn);
BOOL GetSaveFileNameA(OPENFILENAME *ofn);

// The length of a byte string up to its first NUL.
int lstrlenA(const QByteArray &text);

// The name of sFile without its folder, written NUL-ended into title when it fits in size
// characters.
// 0 on success; the size that is needed when title is null or too small; -1 for a name that has
// no title (empty, or ending in a folder separator).
SHORT GetFileTitleA(const QByteArray &file, QByteArray *title, WORD size);

// ---- Colour dialog ---------------------------------------------------------------------------

inline constexpr DWORD CC_RGBINIT = 0x1;
inline constexpr DWORD CC_FULLOPEN = 0x2;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x4;
inline constexpr DWORD CC_SOLIDCOLOR = 0x80;
inline constexpr DWORD CC_ANYCOLOR = 0x100;

inline constexpr DWORD kChooseColorSize = 36;

struct CHOOSECOLOR
{
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    COLORREF rgbResult = 0;
    COLORREF *lpCustColors = nullptr; // 16 entries, edited in place by the dialog
    DWORD Flags = 0;
    LONG lCustData = 0;
    std::intptr_t lpfnHook = 0;
    QByteArray lpTemplateName;
};

BOOL ChooseColorA(CHOOSECOLOR *cc);

// System colour number index (0 scroll bar ... 15 button face, and on to 30) in the 0x00BBGGRR
// form, taken from the application's palette; 0 for numbers it does not know.
DWORD GetSysColor(int index);

// ---- Font dialog -----------------------------------------------------------------------------

inline constexpr DWORD CF_SCREENFONTS = 0x1;
inline constexpr DWORD CF_PRINTERFONTS = 0x2;
inline constexpr DWORD CF_ENABLEHOOK = 0x8;
inline constexpr DWORD CF_ENABLETEMPLATE = 0x10;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x40;
inline constexpr DWORD CF_EFFECTS = 0x100;
inline constexpr DWORD CF_APPLY = 0x200;
inline constexpr DWORD CF_LIMITSIZE = 0x2000;
inline constexpr DWORD CF_FIXEDPITCHONLY = 0x4000;
inline constexpr DWORD CF_SCALABLEONLY = 0x20000;

inline constexpr WORD BOLD_FONTTYPE = 0x100;
inline constexpr WORD ITALIC_FONTTYPE = 0x200;
inline constexpr WORD REGULAR_FONTTYPE = 0x400;
inline constexpr WORD SCREEN_FONTTYPE = 0x2000;

inline constexpr int LF_FACESIZE = 32;

struct LOGFONT
{
    LONG lfHeight = 0; // negative: the character height in pixels (96 per inch)
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONT) == 60);

inline constexpr DWORD kChooseFontSize = 60;

struct CHOOSEFONT
{
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HDC hDC = 0;
    LOGFONT *lpLogFont = nullptr;
    int iPointSize = 0; // tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    LONG lCustData = 0;
    std::intptr_t lpfnHook = 0;
    QByteArray lpTemplateName;
    HINSTANCE hInstance = 0;
    QByteArray lpszStyle;
    WORD nFontType = 0;
    int nSizeMin = 0;
    int nSizeMax = 0;
};

BOOL ChooseFontA(CHOOSEFONT *cf);

// ---- Device mode, device contexts and movable memory -----------------------------------------

inline constexpr DWORD DM_ORIENTATION = 0x1;
inline constexpr DWORD DM_PAPERSIZE = 0x2;
inline constexpr DWORD DM_COPIES = 0x100;
inline constexpr DWORD DM_PRINTQUALITY = 0x400;
inline constexpr DWORD DM_COLLATE = 0x8000;
inline constexpr SHORT DMORIENT_PORTRAIT = 1;
inline constexpr SHORT DMORIENT_LANDSCAPE = 2;
inline constexpr SHORT DMPAPER_USER = 256;
inline constexpr SHORT DMCOLLATE_FALSE = 0;
inline constexpr SHORT DMCOLLATE_TRUE = 1;

// A printer's settings as the print and page-setup dialogs hand them back. Paper sizes use the
// system's paper numbers (1 letter, 9 A4, ...); print quality is in dots per inch.
struct DEVMODE
{
    char dmDeviceName[32] = {};
    WORD dmSpecVersion = 0;
    WORD dmDriverVersion = 0;
    WORD dmSize = 0;
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    SHORT dmOrientation = 0;
    SHORT dmPaperSize = 0;
    SHORT dmPaperLength = 0; // tenths of a millimetre
    SHORT dmPaperWidth = 0;
    SHORT dmScale = 0;
    SHORT dmCopies = 0;
    SHORT dmDefaultSource = 0;
    SHORT dmPrintQuality = 0;
    SHORT dmColor = 0;
    SHORT dmDuplex = 0;
    SHORT dmYResolution = 0;
    SHORT dmTTOption = 0;
    SHORT dmCollate = 0;
    char dmFormName[32] = {};
    WORD dmLogPixels = 0;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFlags = 0;
    DWORD dmDisplayFrequency = 0;
};
static_assert(sizeof(DEVMODE) == 124);

inline constexpr UINT GMEM_MOVEABLE = 0x2;
inline constexpr UINT GMEM_ZEROINIT = 0x40;

// Movable memory: a block is reached only between GlobalLock and GlobalUnlock.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void *GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block); // 0 when freed, the handle itself when it was unknown
std::size_t GlobalSize(HGLOBAL block);

// The device context of the default printer (or, with no printer installed, of PDF output),
// made on first use and kept for the rest of the run.
HDC defaultPrinterDC();
// The printer behind a device context, or nullptr for 0 or an unknown handle.
QPrinter *printerOfDC(HDC dc);
BOOL DeleteDC(HDC dc);

// ---- Print dialog ----------------------------------------------------------------------------

inline constexpr DWORD PD_SELECTION = 0x1;
inline constexpr DWORD PD_PAGENUMS = 0x2;
inline constexpr DWORD PD_NOSELECTION = 0x4;
inline constexpr DWORD PD_NOPAGENUMS = 0x8;
inline constexpr DWORD PD_COLLATE = 0x10;
inline constexpr DWORD PD_PRINTTOFILE = 0x20;
inline constexpr DWORD PD_NOWARNING = 0x80;
inline constexpr DWORD PD_RETURNDC = 0x100;
inline constexpr DWORD PD_RETURNIC = 0x200;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x80000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x100000;

inline constexpr DWORD kPrintDlgSize = 66;

struct PRINTDLG
{
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HGLOBAL hDevMode = 0;  // out: a DEVMODE block, which the caller frees
    HGLOBAL hDevNames = 0; // not used here
    HDC hDC = 0;           // out with PD_RETURNDC: see DeleteDC
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance = 0;
    LONG lCustData = 0;
    std::intptr_t lpfnPrintHook = 0;
    std::intptr_t lpfnSetupHook = 0;
    QByteArray lpPrintTemplateName;
    QByteArray lpSetupTemplateName;
    HGLOBAL hPrintTemplate = 0;
    HGLOBAL hSetupTemplate = 0;
};

// Without an installed printer the dialog offers PDF output, which it reports as printing to a
// file (PD_PRINTTOFILE); that target is then kept even under PD_DISABLEPRINTTOFILE.
BOOL PrintDlgA(PRINTDLG *pd);

// ---- Page setup dialog -----------------------------------------------------------------------

inline constexpr DWORD PSD_MINMARGINS = 0x1;
inline constexpr DWORD PSD_MARGINS = 0x2;
inline constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x4;
inline constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x8;
inline constexpr DWORD PSD_DISABLEMARGINS = 0x10;
inline constexpr DWORD PSD_DISABLEPRINTER = 0x20;
inline constexpr DWORD PSD_DISABLEORIENTATION = 0x100;
inline constexpr DWORD PSD_DISABLEPAPER = 0x200;

struct POINT
{
    LONG x = 0;
    LONG y = 0;
};

struct RECT
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

inline constexpr DWORD kPageSetupDlgSize = 84;

struct PAGESETUPDLG
{
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HGLOBAL hDevMode = 0; // out: a DEVMODE block, which the caller frees
    HGLOBAL hDevNames = 0;
    DWORD Flags = 0;
    POINT ptPaperSize; // out, in the units of Flags
    RECT rtMinMargin;  // the user may not go below these (PSD_MINMARGINS)
    RECT rtMargin;     // in/out with PSD_MARGINS
    HINSTANCE hInstance = 0;
    LONG lCustData = 0;
    std::intptr_t lpfnPageSetupHook = 0;
    std::intptr_t lpfnPagePaintHook = 0;
    QByteArray lpPageSetupTemplateName;
    HGLOBAL hPageSetupTemplate = 0;
};

// The Disable... flags have no counterpart in this dialog and are ignored.
BOOL PageSetupDlgA(PAGESETUPDLG *psd);

// ---- Scripted dialogs for tests --------------------------------------------------------------

// While installed, every dialog entry point hands its record, exactly as the caller built it, to
// the hook for its kind instead of showing a dialog, and returns what the hook returns. A kind
// without a hook reports the call through `unexpected` (a test fails there) and returns 0.
// CommDlgExtendedError returns `extendedError`.
struct CommDlgHooks
{
    std::function<BOOL(OPENFILENAME &)> getOpenFileName;
    std::function<BOOL(OPENFILENAME &)> getSaveFileName;
    std::function<BOOL(CHOOSECOLOR &)> chooseColor;
    std::function<BOOL(CHOOSEFONT &)> chooseFont;
    std::function<BOOL(PRINTDLG &)> printDlg;
    std::function<BOOL(PAGESETUPDLG &)> pageSetupDlg;
    DWORD extendedError = 0;
    std::function<void(const char *entryPoint)> unexpected;
};

// Installs hooks for its lifetime and puts back whatever was there before.
class ScopedCommDlgHooks
{
public:
    explicit ScopedCommDlgHooks(CommDlgHooks hooks);
    ~ScopedCommDlgHooks();
    ScopedCommDlgHooks(const ScopedCommDlgHooks &) = delete;
    ScopedCommDlgHooks &operator=(const ScopedCommDlgHooks &) = delete;

    CommDlgHooks &hooks();

private:
    CommDlgHooks *m_previous;
    CommDlgHooks m_hooks;
};

} // namespace platform
