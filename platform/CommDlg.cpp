/*
 * Implements the file dialogs, extended errors, file titles and system colours on top of Qt. Each
 * entry point first calls beginCall, which clears the last error and returns any installed test
 * hooks; with hooks the record goes to scripted, otherwise showFileDialog runs a QFileDialog and
 * writes the choice back into the OPENFILENAME as UTF-8 bytes. g_hooks and g_extendedError are the
 * shared state: ScopedCommDlgHooks swaps g_hooks in and out, and CommDlgExtendedError reads the
 * hooks' value while any are installed and the global one otherwise.
 */
#include "CommDlg.h"

#include "CodePage.h"
#include "CommDlgInternal.h"
#include "FileDialogParts.h"
#include "Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// The innermost installed hooks; null means real dialogs are shown.
CommDlgHooks *g_hooks = nullptr;
DWORD g_extendedError = 0;

// The bytes before the first NUL, or all of them when there is none: "a\0b" gives "a", "ab" gives
// "ab".
QByteArray beforeNul(const QByteArray &bytes)
{
    return bytes.left(lstrlenA(bytes));
}

} // namespace

namespace commdlg {

// Called first by every entry point, so an error left by an earlier call never shows after one
// that succeeds.
CommDlgHooks *beginCall()
{
    g_extendedError = 0;
    return g_hooks;
}

void setExtendedError(DWORD error)
{
    g_extendedError = error;
}

QWidget *ownerWidget(HWND owner)
{
    // Handle 0 means no owner, and windowOf is only asked about nonzero handles.
    return owner ? windowOf(owner) : nullptr;
}

void makeModal(QDialog &dialog, HWND owner)
{
    // With an owner widget only that window is blocked; without one the whole application is.
    dialog.setWindowModality(ownerWidget(owner) ? Qt::WindowModal : Qt::ApplicationModal);
}

QColor fromColorRef(COLORREF color)
{
    // COLORREF keeps red in the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

COLORREF toColorRef(const QColor &color)
{
    // toRgb first, so a colour held in another spec still yields its RGB components; the top byte
    // stays 0.
    const QColor rgb = color.toRgb();
    return COLORREF(rgb.red()) | (COLORREF(rgb.green()) << 8) | (COLORREF(rgb.blue()) << 16);
}

void copyAnsiName(const QByteArray &text, char *out, int size)
{
    // Room for size - 1 bytes, leaving space for the NUL. For "é" (C3 A9) with size 2, length 1
    // lands on A9, a continuation byte, so it backs off to 0 and the name is empty rather than
    // half a character.
    qsizetype length = std::min<qsizetype>(text.size(), size - 1);
    // Back off to the start of a UTF-8 sequence so the name stays valid text.
    while (length > 0 && length < text.size() && (uchar(text[length]) & 0xC0) == 0x80)
        --length;
    // Zeroing the whole buffer first also writes the ending NUL.
    std::memset(out, 0, size_t(size));
    std::memcpy(out, text.constData(), size_t(length));
}

} // namespace commdlg

using namespace commdlg;

DWORD CommDlgExtendedError()
{
    // While hooks are installed the test decides which error is reported.
    return g_hooks ? g_hooks->extendedError : g_extendedError;
}

ScopedCommDlgHooks::ScopedCommDlgHooks(CommDlgHooks hooks)
    : m_previous(g_hooks), m_hooks(std::move(hooks))
{
    // The previous hooks are kept so that scopes nested inside each other put the outer hooks back
    // as they end.
    g_hooks = &m_hooks;
}

ScopedCommDlgHooks::~ScopedCommDlgHooks()
{
    g_hooks = m_previous;
}

CommDlgHooks &ScopedCommDlgHooks::hooks()
{
    return m_hooks;
}

int lstrlenA(const QByteArray &text)
{
    const qsizetype nul = text.indexOf('\0');
    return int(nul < 0 ? text.size() : nul);
}

SHORT GetFileTitleA(const QByteArray &file, QByteArray *title, WORD size)
{
    // The title is what follows the last '/'; "dir/" leaves an empty name and returns -1.
    const QByteArray path = beforeNul(file);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    if (name.isEmpty())
        return -1;
    // Counted in UTF-16 characters plus the NUL, not bytes: "dir/été" has 5 name bytes but needs
    // 4.
    const qsizetype needed = fromAnsi(name).size() + 1;
    // The needed size is capped so it still fits in a SHORT.
    if (!title || needed > size)
        return SHORT(std::min<qsizetype>(needed, 0x7FFF));
    // The buffer only grows; bytes past the written NUL stay as they were.
    if (title->size() < name.size() + 1)
        title->resize(name.size() + 1);
    std::memcpy(title->data(), name.constData(), size_t(name.size()));
    (*title)[name.size()] = '\0';
    return 0;
}

DWORD GetSysColor(int index)
{
    // Without a QGuiApplication a default-constructed palette supplies the colours.
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    const auto color = [&palette](QPalette::ColorRole role,
                                  QPalette::ColorGroup group = QPalette::Active) {
        return toColorRef(palette.color(group, role));
    };
    switch (index) {
    case 0: // scroll bar
        return color(QPalette::Midlight);
    case 1:  // desktop
    case 12: // application workspace
    case 16: // button shadow
        return color(QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
        return color(QPalette::Highlight);
    case 3: // inactive caption
        return color(QPalette::Highlight, QPalette::Inactive);
    case 4: // menu
        return color(QPalette::Window);
    case 5: // window
        return color(QPalette::Base);
    case 6:  // window frame
    case 21: // dark 3-D shadow
        return color(QPalette::Shadow);
    case 7: // menu text
        return color(QPalette::WindowText);
    case 8: // window text
        return color(QPalette::Text);
    case 9:  // caption text
    case 14: // highlighted text
        return color(QPalette::HighlightedText);
    case 10: // active border
    case 15: // button face
        return color(QPalette::Button);
    case 11: // inactive border
        return color(QPalette::Button, QPalette::Inactive);
    case 17: // grey text
        return color(QPalette::Text, QPalette::Disabled);
    case 18: // button text
        return color(QPalette::ButtonText);
    case 19: // inactive caption text
        return color(QPalette::HighlightedText, QPalette::Inactive);
    case 20: // button highlight
        return color(QPalette::Light);
    case 22: // light 3-D
        return color(QPalette::Midlight);
    case 23: // tooltip text
        return color(QPalette::ToolTipText);
    case 24: // tooltip background
        return color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return color(QPalette::Link);
    case 27: // gradient of the active caption
        return color(QPalette::Highlight);
    case 28: // gradient of the inactive caption
        return color(QPalette::Highlight, QPalette::Inactive);
    case 29: // menu highlight
        return color(QPalette::Highlight);
    case 30: // menu bar
        return color(QPalette::Window);
    // Number 25 has no case and also comes here, giving 0.
    default:
        return 0;
    }
}

// ---- File dialogs ----------------------------------------------------------------------------

namespace {

// One description and pattern from lpstrFilter, decoded from UTF-8.
struct FilterPair
{
    QString description;
    QString pattern;
};

// The list ends at its first empty description, as the NUL NUL at its end says.
QList<FilterPair> filterPairs(const QByteArray &list)
{
    QList<FilterPair> pairs;
    // "Text\0*.txt\0\0" splits into "Text", "*.txt", "", "": one pair, then the loop stops at the
    // empty description. A description with no pattern after it is dropped by the i + 1 test.
    const QList<QByteArray> parts = list.split('\0');
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2)
        pairs.append({fromAnsi(parts[i]), fromAnsi(parts[i + 1])});
    return pairs;
}

// "Description (patterns)", the form the Qt dialog reads its patterns from; the part in
// parentheses is hidden from the user. "*.*" means every file, as callers expect.
QString nameFilterOf(const FilterPair &pair)
{
    // "Text files" with "*.txt; *.*" becomes "Text files (*.txt *)"; an empty pattern becomes "*".
    QStringList patterns;
    for (const QString &part : pair.pattern.split(u';')) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            patterns.append(pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    return pair.description + u" (" + patterns.join(u' ') + u')';
}

// Writes the text NUL-ended, then NULs up to the buffer's former size.
void fillBuffer(QByteArray &buffer, const QByteArray &text)
{
    // A 260-byte buffer given 10 bytes of text ends as those 10 bytes and 250 NULs; text longer
    // than the buffer gets one NUL after it.
    const qsizetype size = std::max(buffer.size(), text.size() + 1);
    buffer = text;
    buffer.append(size - text.size(), '\0');
}

BOOL showFileDialog(OPENFILENAME &ofn, bool save)
{
    // The size is checked before anything else is read from the record.
    if (ofn.lStructSize != kOpenFileNameSize) {
        setExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (ofn.lpstrFile.isNull() || ofn.nMaxFile == 0) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }

    // Qt's own dialog everywhere: it can carry the read-only box, and it matches patterns
    // without regard to case, as the patterns of these callers are written.
    QFileDialog dialog(ownerWidget(ofn.hwndOwner));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    makeModal(dialog, ofn.hwndOwner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Multi-select is tested before OFN_FILEMUSTEXIST, so both together give ExistingFiles.
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (ofn.Flags & OFN_ALLOWMULTISELECT)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (ofn.Flags & OFN_FILEMUSTEXIST)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(ofn.Flags & OFN_OVERWRITEPROMPT));
    if (!ofn.lpstrTitle.isNull())
        dialog.setWindowTitle(fromAnsi(beforeNul(ofn.lpstrTitle)));
    // An empty initial folder leaves the dialog's own starting folder.
    if (!ofn.lpstrInitialDir.isNull() && lstrlenA(ofn.lpstrInitialDir) > 0)
        dialog.setDirectory(fromAnsi(beforeNul(ofn.lpstrInitialDir)));
    if (!ofn.lpstrDefExt.isNull())
        dialog.setDefaultSuffix(fromAnsi(beforeNul(ofn.lpstrDefExt)));

    const QList<FilterPair> pairs = filterPairs(ofn.lpstrFilter);
    QStringList nameFilters;
    for (const FilterPair &pair : pairs)
        nameFilters.append(nameFilterOf(pair));
    if (!nameFilters.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(nameFilters);
        // nFilterIndex is 1-based; 0 or a number past the list selects the first filter, so 3 of 2
        // filters gives index 0.
        const qsizetype index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= nameFilters.size()
                                    ? ofn.nFilterIndex - 1
                                    : 0;
        dialog.selectNameFilter(nameFilters[index]);
    }

    const QString initialName = fromAnsi(beforeNul(ofn.lpstrFile));
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);

    QCheckBox *readOnlyBox = nullptr;
    // When addRowBelow fails the box is deleted and readOnlyBox is null, so OFN_READONLY is later
    // left as the caller set it.
    if (!save && !(ofn.Flags & OFN_HIDEREADONLY)) {
        readOnlyBox = new QCheckBox(QFileDialog::tr("Open as &read-only"), &dialog);
        readOnlyBox->setObjectName(QStringLiteral("readOnly"));
        readOnlyBox->setChecked(ofn.Flags & OFN_READONLY);
        if (!filedialogparts::addRowBelow(dialog, readOnlyBox))
            delete std::exchange(readOnlyBox, nullptr);
    }

    if (dialog.exec() != QDialog::Accepted)
        return FALSE;

    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return FALSE;
    QString result;
    qsizetype nameStart = 0;
    // One file: "/home/a/x.txt", name at 8. Several: "/home/a\0x.txt\0y.txt\0", name start 7 + 1 =
    // 8, just past the first NUL.
    if (files.size() == 1) {
        result = QDir::toNativeSeparators(files.first());
        nameStart = result.lastIndexOf(QDir::separator()) + 1;
    } else {
        result = QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath());
        nameStart = result.size() + 1;
        for (const QString &file : files)
            result += QChar(u'\0') + QFileInfo(file).fileName();
        result += QChar(u'\0');
    }
    // nMaxFile counts characters with the ending NUL, which fillBuffer appends after result.
    if (result.size() + 1 > qsizetype(ofn.nMaxFile)) {
        setExtendedError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }

    const QString name = QFileInfo(files.first()).fileName();
    const QByteArray resultBytes = toAnsi(result);
    // Offsets are in bytes, so the prefix is measured in UTF-8: "/é/" is 3 characters but 4 bytes.
    const qsizetype nameOffset = toAnsi(result.left(nameStart)).size();
    const qsizetype dot = name.lastIndexOf(u'.');
    fillBuffer(ofn.lpstrFile, resultBytes);
    ofn.nFileOffset = WORD(nameOffset);
    // Points just past the last dot: "x.txt" at offset 8 gives 10. Several files or no dot give 0.
    ofn.nFileExtension =
        files.size() == 1 && dot >= 0 ? WORD(nameOffset + toAnsi(name.left(dot + 1)).size()) : 0;
    if (!ofn.lpstrFileTitle.isNull() && ofn.nMaxFileTitle > 0)
        fillBuffer(ofn.lpstrFileTitle, toAnsi(name.left(qsizetype(ofn.nMaxFileTitle) - 1)));

    if (!nameFilters.isEmpty()) {
        // The list shows descriptions only, and two may read alike: ask for the position.
        const QComboBox *types = filedialogparts::fileTypeList(dialog);
        // Without the type list, the position of the selected filter's text is used, and the first
        // of two identical entries wins.
        const qsizetype chosen = types ? qsizetype(types->currentIndex())
                                       : nameFilters.indexOf(dialog.selectedNameFilter());
        // A position of -1 leaves nFilterIndex as the caller set it.
        if (chosen >= 0)
            ofn.nFilterIndex = DWORD(chosen + 1);
    }
    if (readOnlyBox) {
        ofn.Flags &= ~OFN_READONLY;
        if (readOnlyBox->isChecked())
            ofn.Flags |= OFN_READONLY;
    }
    // Cleared on every success; set only for a single file whose suffix differs from lpstrDefExt,
    // ignoring case.
    ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (!ofn.lpstrDefExt.isNull() && files.size() == 1 &&
        QFileInfo(name).suffix().compare(fromAnsi(beforeNul(ofn.lpstrDefExt)),
                                         Qt::CaseInsensitive) != 0)
        ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    return TRUE;
}

} // namespace

BOOL GetOpenFileNameA(OPENFILENAME *ofn)
{
    // beginCall runs before the null check, so a null record leaves just CDERR_INITIALIZATION.
    CommDlgHooks *hooks = beginCall();
    if (!ofn) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (hooks)
        return scripted(*hooks, hooks->getOpenFileName, *ofn, "GetOpenFileNameA");
    return showFileDialog(*ofn, false);
}

BOOL GetSaveFileNameA(OPENFILENAME *ofn)
{
    CommDlgHooks *hooks = beginCall();
    if (!ofn) {
        setExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (hooks)
        return scripted(*hooks, hooks->getSaveFileName, *ofn, "GetSaveFileNameA");
    return showFileDialog(*ofn, true);
}

} // namespace platform
