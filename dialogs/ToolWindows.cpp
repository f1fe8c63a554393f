#include "ToolWindows.h"

#include "EmoticonPicker.h"
#include "Placement.h"
#include "ToolForm.h"
#include "frmFlash.h"
#include "frmPreview.h"
#include "platform/Twips.h"

#include <QList>
#include <QScopedValueRollback>
#include <utility>

namespace {

// Pickers stand this far below the top of the main window.
constexpr int kPickerDropTwips = 415;

// Closes the window if it is open (its fade-out runs) and forgets it; a closed window destroys
// itself.
template <typename Form> void closeAndDiscard(QPointer<Form> &form)
{
    if (const QPointer<Form> old = std::exchange(form, nullptr); old && old->isVisible())
        old->close();
}

const palettes::Palette &paletteOf(ToolWindows::Picker picker)
{
    switch (picker) {
    case ToolWindows::Picker::Orkut:
        return palettes::frmOrkut;
    case ToolWindows::Picker::Yahoo:
        return palettes::frmYahoo;
    case ToolWindows::Picker::Other:
        return palettes::frmOther;
    }
    Q_UNREACHABLE();
    return palettes::frmOrkut;
}

} // namespace

ToolWindows::ToolWindows(QWidget *owner, Scrap &scrap) : m_owner(owner), m_scrap(scrap) {}

ToolWindows::~ToolWindows() = default;

QWidget *ToolWindows::flash() const
{
    return m_flash;
}

QWidget *ToolWindows::picker() const
{
    for (const QPointer<EmoticonPicker> &picker : m_pickers)
        if (picker)
            return picker;
    return nullptr;
}

void ToolWindows::openFlash()
{
    // A press that arrives while the old dialog fades out is served by the opening under way.
    if (m_openingFlash)
        return;
    const unsigned closeAllCount = m_closeAllCount;
    {
        const QScopedValueRollback opening(m_openingFlash, true);
        closeAndDiscard(m_flash);
    }
    if (closeAllCount != m_closeAllCount)
        return;                               // the main window closed meanwhile
    m_flash = new frmFlash(m_scrap, m_owner); // places itself as it loads
    m_flash->showModeless();
}

void ToolWindows::openPicker(Picker picker)
{
    m_requestedPicker = picker;
    // A press that arrives while the old picker fades out changes what the opening under way
    // opens: the latest press wins.
    if (m_openingPicker)
        return;
    const unsigned closeAllCount = m_closeAllCount;
    {
        const QScopedValueRollback opening(m_openingPicker, true);
        for (QPointer<EmoticonPicker> &open : m_pickers)
            closeAndDiscard(open);
    }
    if (closeAllCount != m_closeAllCount)
        return;

    const Picker wanted = m_requestedPicker;
    auto *opened = new EmoticonPicker(paletteOf(wanted), m_scrap, m_owner);
    m_pickers[size_t(wanted)] = opened;
    const QRect main = m_owner->frameGeometry();
    int top = main.top() + twips::toPixels(kPickerDropTwips);
    if (wanted == Picker::Other)
        top += opened->outerSize().height();
    const QPoint standing(main.left() + main.width(), top);
    opened->move(placement::toolWindowPosition(m_owner, opened->outerSize(), standing,
                                               placement::Side::Right));
    opened->showModeless();
}

QWidget *ToolWindows::preview() const
{
    return m_preview;
}

void ToolWindows::openPreview()
{
    if (m_preview && !m_preview->isClosing()) {
        m_preview->showModeless();
        return;
    }
    m_preview = new frmPreview(m_scrap, m_owner);
    // Against the main window's left edge, level with its top.
    const QRect main = m_owner->frameGeometry();
    const QSize outer = m_preview->outerSize();
    m_preview->move(placement::toolWindowPosition(
        m_owner, outer, QPoint(main.left() - outer.width(), main.top()), placement::Side::Left));
    m_preview->showModeless();
}

void ToolWindows::closeAll()
{
    ++m_closeAllCount;
    closeAndDiscard(m_flash);
    for (QPointer<EmoticonPicker> &picker : m_pickers)
        closeAndDiscard(picker);
    closeAndDiscard(m_preview);
}

void ToolWindows::destroyAll()
{
    ++m_closeAllCount;
    QList<QPointer<ToolForm>> forms;
    for (ToolForm *form : m_owner->findChildren<ToolForm *>(Qt::FindDirectChildrenOnly))
        forms.append(form);
    for (const QPointer<ToolForm> &form : std::as_const(forms))
        delete form.data(); // null if destroying another one took it along
}
