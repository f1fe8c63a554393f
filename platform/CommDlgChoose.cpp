// The colour and font dialogs.

#include "CodePage.h"
#include "CommDlg.h"
#include "CommDlgInternal.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <algorithm>
#include <cmath>

namespace platform {

using namespace commdlg;

namespace {

// Number of custom colour slots copied both ways between the caller's lpCustColors array and Qt's
// custom colour table, so that array must hold at least this many entries.
constexpr int kCustomColors = 16;
// Font heights are in device-independent pixels, 96 to the inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

} // namespace

BOOL ChooseColorA(CHOOSECOLOR *cc)
{
    // beginCall clears the extended error before any check, so each early return below leaves only
    // its own error code.
    CommDlgHooks *hooks = beginCall();
    if (!cc) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // With hooks installed, the scripted answer is given before lStructSize is checked, so a
    // test's record need not carry the right size.
    if (hooks)
        return scripted(*hooks, hooks->chooseColor, *cc, "ChooseColorA");
    if (cc->lStructSize != kChooseColorSize) {
        setExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cc->lpCustColors) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }

    // The Qt dialog has one full layout and blends no colours, so the open/solid flags have
    // nothing to change.
    QColorDialog dialog(ownerWidget(cc->hwndOwner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    makeModal(dialog, cc->hwndOwner);
    // QColorDialog keeps custom colours in a static table, so they are loaded from the caller
    // before the dialog runs and copied back after it is accepted.
    for (int i = 0; i < kCustomColors; ++i)
        QColorDialog::setCustomColor(i, fromColorRef(cc->lpCustColors[i]));
    // Without CC_RGBINIT the dialog starts at black, whatever rgbResult holds.
    dialog.setCurrentColor((cc->Flags & CC_RGBINIT) ? fromColorRef(cc->rgbResult) : Qt::black);
    // On Cancel, rgbResult and the caller's custom colours are left unchanged and the extended
    // error stays cleared.
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    cc->rgbResult = toColorRef(dialog.selectedColor());
    for (int i = 0; i < kCustomColors; ++i)
        cc->lpCustColors[i] = toColorRef(QColorDialog::customColor(i));
    return TRUE;
}

BOOL ChooseFontA(CHOOSEFONT *cf)
{
    CommDlgHooks *hooks = beginCall();
    if (!cf) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (hooks)
        return scripted(*hooks, hooks->chooseFont, *cf, "ChooseFontA");
    if (cf->lStructSize != kChooseFontSize) {
        setExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cf->lpLogFont) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    const bool limitSize = cf->Flags & CF_LIMITSIZE;
    // Equal limits pass the check and pin the chosen size to that one value.
    if (limitSize && cf->nSizeMax < cf->nSizeMin) {
        setExtendedError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }

    LOGFONT &logFont = *cf->lpLogFont;
    QFont font = QApplication::font();
    if (cf->Flags & CF_INITTOLOGFONTSTRUCT) {
        // The copy bounds the length search to LF_FACESIZE bytes, so a face name with no NUL in
        // the array is read up to that size and no further.
        const QByteArray face(logFont.lfFaceName,
                              lstrlenA(QByteArray(logFont.lfFaceName, LF_FACESIZE)));
        if (!face.isEmpty())
            font.setFamily(fromAnsi(face));
        // Either sign of lfHeight is read as a pixel height at 96 per inch: -16 gives 16 / (96 /
        // 72) = 12 points. Zero keeps the application font's size.
        if (logFont.lfHeight != 0)
            font.setPointSizeF(std::abs(logFont.lfHeight) / kPixelsPerPoint);
        // A weight of 0 keeps the application font's weight; other weights are clamped to 1..1000
        // before conversion to QFont::Weight.
        if (logFont.lfWeight > 0)
            font.setWeight(QFont::Weight(std::clamp<LONG>(logFont.lfWeight, 1, 1000)));
        font.setItalic(logFont.lfItalic);
        font.setUnderline(logFont.lfUnderline);
        font.setStrikeOut(logFont.lfStrikeOut);
    }

    QFontDialog dialog(ownerWidget(cf->hwndOwner));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    makeModal(dialog, cf->hwndOwner);
    // These options only narrow the fonts the dialog lists; nothing checks the font afterwards.
    if (cf->Flags & CF_SCALABLEONLY)
        dialog.setOption(QFontDialog::ScalableFonts);
    if (cf->Flags & CF_FIXEDPITCHONLY)
        dialog.setOption(QFontDialog::MonospacedFonts);
    dialog.setCurrentFont(font);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;

    const QFont chosen = dialog.selectedFont();
    // A font sized in pixels reports a point size of -1, so its pixel size is converted instead:
    // 16 px gives 12 points.
    double points = chosen.pointSizeF();
    if (points <= 0)
        points = chosen.pixelSize() / kPixelsPerPoint;
    // The Qt dialog knows no size limits; a size outside them is brought back inside.
    if (limitSize)
        points = std::clamp<double>(points, cf->nSizeMin, cf->nSizeMax);

    // iPointSize is in tenths of a point, so 10.5 points gives 105; lfHeight is stored negative,
    // 10.5 * 96 / 72 = 14 giving -14.
    cf->iPointSize = int(std::lround(points * 10));
    logFont.lfHeight = -LONG(std::lround(points * kPixelsPerPoint));
    logFont.lfWidth = 0;
    logFont.lfWeight = chosen.weight();
    logFont.lfItalic = chosen.italic();
    logFont.lfUnderline = chosen.underline();
    logFont.lfStrikeOut = chosen.strikeOut();
    // copyAnsiName keeps at most LF_FACESIZE - 1 bytes without splitting a character and ends the
    // name with a NUL.
    copyAnsiName(toAnsi(chosen.family()), logFont.lfFaceName, LF_FACESIZE);
    // nFontType is rebuilt from scratch; REGULAR_FONTTYPE is added only when the font is neither
    // bold nor italic.
    cf->nFontType = SCREEN_FONTTYPE;
    if (chosen.bold())
        cf->nFontType |= BOLD_FONTTYPE;
    if (chosen.italic())
        cf->nFontType |= ITALIC_FONTTYPE;
    if (!chosen.bold() && !chosen.italic())
        cf->nFontType |= REGULAR_FONTTYPE;
    return TRUE;
}

} // namespace platform
