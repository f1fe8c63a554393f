// Movable memory, printer device contexts, and the print and page-setup dialogs.

#include "CodePage.h"
#include "CommDlg.h"
#include "CommDlgInternal.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace platform {

using namespace commdlg;

// ---- Movable memory --------------------------------------------------------------------------

namespace {

// One movable block: its bytes, zeroed at allocation, and how many GlobalLock calls are not yet
// matched by GlobalUnlock.
struct MemoryBlock
{
    std::vector<std::byte> bytes;
    int locks = 0;
};

// Every live block by handle. Handles start nonzero and only grow by 4, so a freed handle is not
// handed out again.
struct Memory
{
    std::map<HGLOBAL, MemoryBlock> blocks;
    HGLOBAL next = 0x6100;
};

Memory &memory()
{
    static Memory m;
    return m;
}

// Null for a handle that was never allocated or is already freed; each caller turns that into its
// own failure value.
MemoryBlock *blockOf(HGLOBAL handle)
{
    auto it = memory().blocks.find(handle);
    return it == memory().blocks.end() ? nullptr : &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes)
{
    Q_UNUSED(flags); // blocks always start zeroed and never move while locked
    Memory &m = memory();
    const HGLOBAL handle = m.next;
    m.next += 4;
    // A request for 0 bytes still gets 1 byte, so GlobalLock returns a usable pointer and
    // GlobalSize reports 1.
    m.blocks[handle].bytes.assign(std::max<std::size_t>(bytes, 1), std::byte{0});
    return handle;
}

void *GlobalLock(HGLOBAL block)
{
    MemoryBlock *b = blockOf(block);
    if (!b)
        return nullptr;
    ++b->locks;
    // Map nodes do not move and nothing resizes a block after GlobalAlloc, so this pointer stays
    // valid until GlobalFree, whatever the lock count.
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    MemoryBlock *b = blockOf(block);
    if (!b || b->locks == 0)
        return FALSE;
    // TRUE while locks remain, FALSE once the count reaches zero or if the block was not locked:
    // lock twice, and the first unlock gives TRUE, the second FALSE.
    return --b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    // Zero on success and the same handle back when it is unknown. A block is erased even while
    // locked, so pointers from earlier GlobalLock calls must not be used after this.
    return memory().blocks.erase(block) ? 0 : block;
}

std::size_t GlobalSize(HGLOBAL block)
{
    const MemoryBlock *b = blockOf(block);
    return b ? b->bytes.size() : 0;
}

// ---- Device contexts -------------------------------------------------------------------------

namespace {

// Printers owned by their DC handle, which starts nonzero and grows by 4. defaultPrinter stays 0
// until defaultPrinterDC first makes one.
struct Devices
{
    std::map<HDC, std::unique_ptr<QPrinter>> printers;
    HDC next = 0xDC0;
    HDC defaultPrinter = 0;
    // Whether releaseAllDCs is queued as a post routine. It resets to false when that routine
    // runs, so the next registerDC queues it again.
    bool cleanupRegistered = false;
};

Devices &devices()
{
    static Devices d;
    return d;
}

// Printers hold on to the application's print support, so they go before it does.
void releaseAllDCs()
{
    // Clearing the map destroys every QPrinter, including the default printer's, so the default
    // handle is reset with it.
    devices().printers.clear();
    devices().defaultPrinter = 0;
    devices().cleanupRegistered = false;
}

} // namespace

namespace commdlg {

std::unique_ptr<QPrinter> makePrinter()
{
    // With no printer installed, output goes to PDF, and PrintDlgA then reports that as
    // print-to-file.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

HDC registerDC(std::unique_ptr<QPrinter> printer)
{
    Devices &d = devices();
    // A post routine needs an application object. Without one nothing is queued and the flag stays
    // false, so a later call with an application queues it.
    if (!d.cleanupRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(releaseAllDCs);
        d.cleanupRegistered = true;
    }
    const HDC dc = d.next;
    d.next += 4;
    // The registry owns the printer from here until DeleteDC or releaseAllDCs.
    d.printers[dc] = std::move(printer);
    return dc;
}

HGLOBAL devModeBlock(const QPrinter &printer)
{
    // GlobalAlloc ignores the flags and zeroes every block, so any DEVMODE field not set below
    // stays 0.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    auto *dm = static_cast<DEVMODE *>(GlobalLock(block));
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const int paperId = layout.pageSize().windowsId();
    copyAnsiName(toAnsi(printer.printerName()), dm->dmDeviceName, sizeof dm->dmDeviceName);
    copyAnsiName(toAnsi(layout.pageSize().name()), dm->dmFormName, sizeof dm->dmFormName);
    dm->dmSize = sizeof(DEVMODE);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLLATE;
    dm->dmOrientation =
        layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // windowsId is 0 for a page size with no system paper number. DMPAPER_USER is then used, and
    // only dmPaperWidth and dmPaperLength carry the size.
    dm->dmPaperSize = paperId > 0 ? SHORT(paperId) : DMPAPER_USER;
    // Paper dimensions are stored in tenths of a millimetre: a 210 mm width gives 2100.
    dm->dmPaperWidth = SHORT(std::lround(paper.width() * 10));
    dm->dmPaperLength = SHORT(std::lround(paper.height() * 10));
    dm->dmScale = 100;
    dm->dmCopies = SHORT(printer.copyCount());
    dm->dmPrintQuality = SHORT(printer.resolution());
    dm->dmYResolution = SHORT(printer.resolution());
    dm->dmColor = printer.colorMode() == QPrinter::Color ? 2 : 1;
    dm->dmCollate = printer.collateCopies() ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    GlobalUnlock(block);
    return block;
}

void applyDevMode(HGLOBAL block, QPrinter &printer)
{
    // A handle that is not a live block locks to null, and the printer is left unchanged.
    const auto *dm = static_cast<const DEVMODE *>(GlobalLock(block));
    if (!dm)
        return;
    // Each setting is taken only when dmFields marks it; a copy count of 0 or less is ignored.
    if ((dm->dmFields & DM_COPIES) && dm->dmCopies > 0)
        printer.setCopyCount(dm->dmCopies);
    if (dm->dmFields & DM_COLLATE)
        printer.setCollateCopies(dm->dmCollate == DMCOLLATE_TRUE);
    if (dm->dmFields & DM_ORIENTATION)
        printer.setPageOrientation(dm->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    if (dm->dmFields & DM_PAPERSIZE) {
        // A paper number QPageSize does not know gives an invalid size, and the printer keeps its
        // current page size.
        const QPageSize size(QPageSize::id(dm->dmPaperSize));
        if (size.isValid())
            printer.setPageSize(size);
    }
    GlobalUnlock(block);
}

} // namespace commdlg

HDC defaultPrinterDC()
{
    Devices &d = devices();
    // The default DC is made again if it was never made or was removed with DeleteDC, so the
    // returned handle is always registered.
    if (!d.defaultPrinter || !d.printers.count(d.defaultPrinter))
        d.defaultPrinter = registerDC(makePrinter());
    return d.defaultPrinter;
}

QPrinter *printerOfDC(HDC dc)
{
    auto it = devices().printers.find(dc);
    // The registry keeps ownership; the pointer is good until DeleteDC or releaseAllDCs removes
    // that DC.
    return it == devices().printers.end() ? nullptr : it->second.get();
}

BOOL DeleteDC(HDC dc)
{
    // Deleting the default printer's DC makes the next defaultPrinterDC call build a new one.
    return devices().printers.erase(dc) ? TRUE : FALSE;
}

// ---- Print dialog ----------------------------------------------------------------------------

BOOL PrintDlgA(PRINTDLG *pd)
{
    CommDlgHooks *hooks = beginCall();
    if (!pd) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (hooks)
        return scripted(*hooks, hooks->printDlg, *pd, "PrintDlgA");
    if (pd->lStructSize != kPrintDlgSize) {
        setExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }

    const DWORD flags = pd->Flags;
    // With this flag, copies and collation travel only in the DEVMODE block, and nCopies is
    // reported as 1 afterwards.
    const bool devModeCopies = flags & PD_USEDEVMODECOPIESANDCOLLATE;
    const bool havePrinters = !QPrinterInfo::availablePrinterNames().isEmpty();
    std::unique_ptr<QPrinter> printer = makePrinter();
    // The DEVMODE block is applied first so that nCopies and PD_COLLATE below take precedence over
    // it.
    if (pd->hDevMode)
        applyDevMode(pd->hDevMode, *printer);
    if (!devModeCopies && pd->nCopies > 0)
        printer->setCopyCount(pd->nCopies);
    if (flags & PD_COLLATE)
        printer->setCollateCopies(true);
    // With no printer installed, the output is PDF already, whatever this flag says.
    if ((flags & PD_PRINTTOFILE) && havePrinters)
        printer->setOutputFormat(QPrinter::PdfFormat);

    QPrintDialog dialog(printer.get(), ownerWidget(pd->hwndOwner));
    makeModal(dialog, pd->hwndOwner);
    dialog.setOption(QPrintDialog::PrintSelection, !(flags & PD_NOSELECTION));
    dialog.setOption(QPrintDialog::PrintPageRange, !(flags & PD_NOPAGENUMS));
    dialog.setOption(QPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QPrintDialog::PrintCollateCopies, true);
    // With no printer installed, PDF output is the only target there is.
    dialog.setOption(QPrintDialog::PrintToFile,
                     !havePrinters || !(flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)));
    // An inverted min/max pair leaves the dialog's own limits in place; a from/to pair starting
    // below 1 or running backwards is likewise not applied.
    if (pd->nMinPage <= pd->nMaxPage)
        dialog.setMinMax(pd->nMinPage, pd->nMaxPage);
    if (pd->nFromPage >= 1 && pd->nFromPage <= pd->nToPage)
        printer->setFromTo(pd->nFromPage, pd->nToPage);
    if (flags & PD_PAGENUMS)
        dialog.setPrintRange(QPrintDialog::PageRange);
    else if (flags & PD_SELECTION)
        dialog.setPrintRange(QPrintDialog::Selection);
    else
        dialog.setPrintRange(QPrintDialog::AllPages);

    if (dialog.exec() != QDialog::Accepted)
        return FALSE;

    // The range, file and collate flags are rebuilt from the dialog's outcome; all other caller
    // flags are kept.
    pd->Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
    if (printer->printRange() == QPrinter::PageRange) {
        pd->Flags |= PD_PAGENUMS;
        // The chosen page numbers are narrowed to WORD as they are stored.
        pd->nFromPage = WORD(printer->fromPage());
        pd->nToPage = WORD(printer->toPage());
    } else if (printer->printRange() == QPrinter::Selection) {
        pd->Flags |= PD_SELECTION;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat)
        pd->Flags |= PD_PRINTTOFILE;
    if (!devModeCopies && printer->collateCopies())
        pd->Flags |= PD_COLLATE;
    pd->nCopies = devModeCopies ? 1 : WORD(printer->copyCount());
    // The caller's DEVMODE block is freed and replaced by a new block that describes the chosen
    // settings.
    if (pd->hDevMode)
        GlobalFree(pd->hDevMode);
    pd->hDevMode = devModeBlock(*printer);
    // Without PD_RETURNDC or PD_RETURNIC the printer is destroyed on return and hDC is left as it
    // was; otherwise the new DC owns the printer.
    if (flags & (PD_RETURNDC | PD_RETURNIC))
        pd->hDC = registerDC(std::move(printer));
    return TRUE;
}

// ---- Page setup dialog -----------------------------------------------------------------------

BOOL PageSetupDlgA(PAGESETUPDLG *psd)
{
    CommDlgHooks *hooks = beginCall();
    if (!psd) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (hooks)
        return scripted(*hooks, hooks->pageSetupDlg, *psd, "PageSetupDlgA");
    if (psd->lStructSize != kPageSetupDlgSize) {
        setExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }

    // Any value without the inches flag means hundredths of a millimetre. Exactly one unit flag is
    // written back so the caller knows which unit the results use.
    const bool inches = psd->Flags & PSD_INTHOUSANDTHSOFINCHES;
    const QPageLayout::Unit unit = inches ? QPageLayout::Inch : QPageLayout::Millimeter;
    const double factor = inches ? 1000.0 : 100.0;
    psd->Flags &= ~(PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS);
    psd->Flags |= inches ? PSD_INTHOUSANDTHSOFINCHES : PSD_INHUNDREDTHSOFMILLIMETERS;

    std::unique_ptr<QPrinter> printer = makePrinter();
    if (psd->hDevMode)
        applyDevMode(psd->hDevMode, *printer);
    const RECT &in = psd->rtMargin;
    // Caller margins are applied only with PSD_MARGINS: with the inches flag, 1000 becomes 1 inch.
    if (psd->Flags & PSD_MARGINS)
        printer->setPageMargins(
            QMarginsF(in.left / factor, in.top / factor, in.right / factor, in.bottom / factor),
            unit);

    QPageSetupDialog dialog(printer.get(), ownerWidget(psd->hwndOwner));
    makeModal(dialog, psd->hwndOwner);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;

    const QPageLayout layout = printer->pageLayout();
    const QMarginsF margins = layout.margins(unit);
    // Converts back to the caller's unit: 25.4 mm becomes 2540 hundredths.
    const auto scaled = [factor](qreal value) {
        return LONG(std::lround(value * factor));
    };
    RECT out{scaled(margins.left()), scaled(margins.top()), scaled(margins.right()),
             scaled(margins.bottom())};
    // The Qt dialog knows no minimum margins of the caller's; they are kept afterwards.
    if (psd->Flags & PSD_MINMARGINS) {
        // Each side is raised to its own minimum separately.
        const RECT &min = psd->rtMinMargin;
        out = {std::max(out.left, min.left), std::max(out.top, min.top),
               std::max(out.right, min.right), std::max(out.bottom, min.bottom)};
    }
    psd->rtMargin = out;
    // fullRect covers the whole sheet, margins included, in the caller's unit: a 210 by 297 mm
    // sheet gives 21000 by 29700.
    const QSizeF paper = layout.fullRect(unit).size();
    psd->ptPaperSize = {scaled(paper.width()), scaled(paper.height())};
    // The caller's DEVMODE block is replaced, as in PrintDlgA.
    if (psd->hDevMode)
        GlobalFree(psd->hDevMode);
    psd->hDevMode = devModeBlock(*printer);
    return TRUE;
}

} // namespace platform
