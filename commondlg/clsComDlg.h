#pragma once

// clsComDlg: the system's common dialogs (file, colour, font, print, page setup).
//
// Each dialog operation takes one parameter record whose fields are the operation's parameters,
// with their defaults; it reads the record and writes the outputs back into it, and returns true
// when the user confirmed. An absent string is a null QString (the dialog's own default), unlike
// an empty one. Make a fresh object per command:
//
//     clsComDlg dlg;
//     clsComDlg::OpenFileNameParams open{.FileMustExist = true,
//                                        .Filter = u"Text Files (*.txt)|*.txt"_s,
//                                        .DefaultExt = u"TXT"_s,
//                                        .Owner = platform::handleOf(this),
//                                        .flags = platform::OFN_HIDEREADONLY};
//     if (dlg.VBGetOpenFileName(open))
//         LoadScrapFile(open.Filename);
//
//     clsComDlg::SaveFileNameParams save{.Filter = u"Text Files (*.txt)|*.txt"_s,
//                                        .DefaultExt = u"TXT"_s,
//                                        .Owner = platform::handleOf(this)};
//     if (dlg.VBGetSaveFileName(save))
//         SaveScrapFile(save.Filename);
//
// Errors are not caught here: a Filename or FileTitle over 260 characters throws
// platform::RuntimeError (invalid argument), as does a filter over 32,766 characters, a page
// number outside 16 bits or a margin too large (overflow), all before any dialog is shown.
// Cancels and dialog failures only return false; APIReturn and ExtendedError say which.

#include "platform/CommDlg.h"
#include "platform/Types.h"

#include <QString>
#include <array>

// The font object of VBChooseFont. Size is in points and is read to four decimal places;
// Weight is 400 for normal, 700 for bold.
struct ComDlgFont
{
    QString Name{};
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Weight = 400;
};

// A printer whose settings the print and page-setup dialogs hand on. Properties are set by
// name ("Copies", "Orientation", "PaperSize", "PrintQuality"); a setter may throw, and the
// dialog then goes on with the next property.
class ComDlgPrinter
{
public:
    virtual ~ComDlgPrinter() = default;
    virtual void setProperty(const QString &name, int value) = 0;
};

class clsComDlg
{
public:
    using LONG = platform::LONG;
    using HWND = platform::HWND;
    using SHORT = platform::SHORT;

    struct OpenFileNameParams
    {
        QString Filename{};  // in: the name shown first; out: the chosen path
        QString FileTitle{}; // out: the chosen file's name without its folder
        bool FileMustExist = true;
        bool MultiSelect = false;
        bool ReadOnly = false; // out: becomes true when the read-only box was chosen
        bool HideReadOnly = false;
        QString Filter = QStringLiteral("All (*.*)| *.*"); // "|"-separated; out: chosen entry
        LONG FilterIndex = 1;                              // 1-based; out: the chosen entry
        QString InitDir{};
        QString DlgTitle{};
        QString DefaultExt{};
        HWND Owner = -1; // -1: no owner window
        LONG flags = 0;  // further OFN_ bits; out: the flags the dialog returned
    };

    struct SaveFileNameParams
    {
        QString Filename{};
        QString FileTitle{};
        bool OverWritePrompt = true;
        QString Filter = QStringLiteral("All (*.*)| *.*");
        LONG FilterIndex = 1;
        QString InitDir{};
        QString DlgTitle{};
        QString DefaultExt{};
        HWND Owner = -1;
        LONG flags = 0;
    };

    struct ChooseColorParams
    {
        LONG Color = 0; // 0x00BBGGRR; out: the chosen colour, -1 when none
        bool AnyColor = true;
        bool FullOpen = false;
        bool DisableFullOpen = false;
        HWND Owner = -1;
        LONG flags = 0; // has no effect: the dialog's flags come from the fields above
    };

    struct ChooseFontParams
    {
        ComDlgFont CurFont{}; // in/out
        LONG PrinterDC = -1;  // -1: none, or the default printer with CF_PRINTERFONTS; in/out
        HWND Owner = -1;
        LONG Color = 0; // in/out
        LONG MinSize = 0;
        LONG MaxSize = 0;
        LONG flags = 0; // CF_ bits; in/out
    };

    enum PrintRangeCode : LONG { AllPages = 0, PageNumbers = 1, Selection = 2 };

    struct PrintDlgParams
    {
        LONG hdc = 0; // out: the printer's device context (platform::DeleteDC releases it)
        LONG PrintRange = AllPages; // in/out
        bool DisablePageNumbers = false;
        LONG FromPage = 1; // in/out; 16-bit values
        LONG ToPage = -1;  // in/out; -1 is the last page
        bool DisableSelection = false;
        SHORT Copies = 0; // out
        bool ShowPrintToFile = false;
        bool DisablePrintToFile = true;
        bool PrintToFile = false; // in/out
        bool Collate = false;     // in/out
        bool PreventWarning = false;
        HWND Owner = 0;
        ComDlgPrinter *Printer = nullptr; // optional; receives the chosen settings
        LONG flags = 0;                   // has no effect
    };

    struct PageSetupDlgParams
    {
        HWND Owner = 0;
        bool DisableMargins = false;
        bool DisableOrientation = false;
        bool DisablePaper = false;
        bool DisablePrinter = false;
        // Margins are in inches (Units 0) or millimetres (any other Units); in/out.
        LONG LeftMargin = 0;
        LONG MinLeftMargin = 0;
        LONG RightMargin = 0;
        LONG MinRightMargin = 0;
        LONG TopMargin = 0;
        LONG MinTopMargin = 0;
        LONG BottomMargin = 0;
        LONG MinBottomMargin = 0;
        LONG PaperSize = 1;     // out: the system's paper number
        LONG Orientation = 1;   // out: 1 portrait, 2 landscape
        LONG PrintQuality = -1; // out
        LONG Units = 0;
        ComDlgPrinter *Printer = nullptr;
        LONG flags = 0; // has no effect
    };

    LONG APIReturn() const { return m_APIReturn; }
    LONG ExtendedError() const { return m_ExtendedError; }

    bool VBGetOpenFileName(OpenFileNameParams &p);
    bool VBGetSaveFileName(SaveFileNameParams &p);
    QString VBGetFileTitle(const QString &sFile);
    bool VBChooseColor(ChooseColorParams &p);
    LONG CustomColor(SHORT index);
    void CustomColor(SHORT index, LONG iValue);
    bool VBChooseFont(ChooseFontParams &p);
    bool VBPrintDlg(PrintDlgParams &p);
    bool VBPageSetupDlg(PageSetupDlgParams &p);

private:
    friend class TestComDlgFiles;

    static QString TextBeforeNul(const QString &text);
    static QString FilterPairAt(const QString &list, LONG index);

    static QString filterList(const QString &filter);
    static QString fileBuffer(const QString &name);
    // What both file dialogs give back: the choice, or the outputs reset after a cancel or a
    // failure (with FilterIndex set to cancelledFilterIndex).
    template <typename Params>
    bool fileDialogOutcome(Params &p, const platform::OPENFILENAME &ofn, LONG cancelledFilterIndex);
    static void setPrinter(ComDlgPrinter *printer, const platform::DEVMODE &devMode);
    void fillCustomColors();

    LONG m_APIReturn = 0;
    LONG m_ExtendedError = 0;
    std::array<platform::COLORREF, 16> m_customColors{};
    bool m_customColorsFilled = false;
    platform::DEVMODE m_devMode{};
};
