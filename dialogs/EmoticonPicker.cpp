#include "EmoticonPicker.h"

#include "PictureClock.h"
#include "PictureControl.h"
#include "editing/Scrap.h"
#include "platform/Twips.h"
#include "resources/Pictures.h"

#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace {

// Typed letters further apart than this start a new search.
constexpr qint64 kTypeAheadPauseMs = 1000;

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

EmoticonPicker::EmoticonPicker(const palettes::Palette &palette, Scrap &scrap, QWidget *owner)
    : ToolForm(owner, scrap, QString::fromLatin1(palette.formName),
               QString::fromLatin1(palette.title), QSize(palette.clientWidth, palette.clientHeight),
               palette.fadeStep),
      m_palette(palette), m_clock(new PictureClock(this))
{
    buildControls();
    Form_Load();
}

void EmoticonPicker::buildControls()
{
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(m_palette.closeLeft, m_palette.closeTop, m_palette.closeWidth,
                                      m_palette.closeHeight));
    cmdClose->setFocus();
    setCancelButton(cmdClose);
    // Arrows on Close lead into the pictures instead of along the tab order.
    cmdClose->installEventFilter(this);
    connect(cmdClose, &QPushButton::clicked, this, &EmoticonPicker::cmdClose_Click);

    std::vector<PictureControl *> byArea;
    for (const palettes::Picture &entry : m_palette.pictures) {
        const QString path = entry.picture ? QString::fromLatin1(entry.picture) : QString();
        auto *picture = new PictureControl(path, *m_clock, this);
        picture->setObjectName(QLatin1String(m_palette.arrayName) + QLatin1Char('_') +
                               QString::number(entry.index));
        picture->setGeometry(
            QRect(twips::point(entry.left, entry.top), QSize(entry.width, entry.height)));
        if (entry.tooltip)
            picture->setToolTip(QString::fromLatin1(entry.tooltip));
        picture->setAccessibleName(entry.tooltip ? QString::fromLatin1(entry.tooltip)
                                                 : QStringLiteral("Emoticon %1").arg(entry.index));
        picture->setAccessibleDescription(m_palette.text(entry));
        const int index = entry.index;
        connect(picture, &PictureControl::clicked, this, [this, index] { img_Click(index); });
        connect(picture, &PictureControl::doubleClicked, this,
                [this, index] { img_DblClick(index); });
        m_pictures.insert(index, picture);
        byArea.push_back(picture);
    }
    // Where pictures overlap (the Angel's square under Star and Quote End, a few neighbours in
    // the Yahoo rows), the smaller one lies on top and takes the click there. Under it, it would
    // lose part of its little area; the larger one keeps most of its own and its transparent
    // margins are what the smaller one covers.
    std::stable_sort(byArea.begin(), byArea.end(), [](const QWidget *a, const QWidget *b) {
        return a->width() * a->height() > b->width() * b->height();
    });
    for (PictureControl *picture : byArea)
        picture->raise();
    arrangeRows();
}

void EmoticonPicker::arrangeRows()
{
    std::vector<PictureControl *> byTop(m_pictures.begin(), m_pictures.end());
    std::stable_sort(byTop.begin(), byTop.end(),
                     [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    // A picture whose middle lies below the first picture of the current row starts the next
    // row: the palettes place their rows on a grid, with a few pictures a little off it.
    for (PictureControl *picture : byTop) {
        if (m_rows.empty() ||
            picture->geometry().center().y() > m_rows.back().front()->geometry().bottom())
            m_rows.emplace_back();
        m_rows.back().push_back(picture);
    }
    for (auto &row : m_rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        m_readingOrder.insert(m_readingOrder.end(), row.begin(), row.end());
    }
}

void EmoticonPicker::Form_Load()
{
    const QCursor hand = handCursor();
    for (PictureControl *picture : std::as_const(m_pictures))
        picture->setCursor(hand);
    loadInvisible();
}

void EmoticonPicker::cmdClose_Click()
{
    close();
}

void EmoticonPicker::img_Click(int index)
{
    if (isClosing())
        return; // a picker on its way out takes no more picks
    const auto entry =
        std::find_if(m_palette.pictures.begin(), m_palette.pictures.end(),
                     [index](const palettes::Picture &p) { return p.index == index; });
    if (entry == m_palette.pictures.end())
        return;
    scrap().takeSnapshot();
    scrap().replaceSelection(m_palette.text(*entry));
    returnFocusToScrap();
}

void EmoticonPicker::img_DblClick(int index)
{
    if (!m_palette.doubleClickPicks)
        return;
    img_Click(index);
    img_Click(index);
}

bool EmoticonPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmdClose && event->type() == QEvent::KeyPress &&
        isArrow(static_cast<QKeyEvent *>(event)->key())) {
        moveFocus(static_cast<QKeyEvent *>(event)->key());
        return true;
    }
    return ToolForm::eventFilter(watched, event);
}

void EmoticonPicker::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (isArrow(key) || key == Qt::Key_Home || key == Qt::Key_End) {
        moveFocus(key);
        return;
    }
    if (plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        typeAhead(event->text());
        return;
    }
    ToolForm::keyPressEvent(event);
}

PictureControl *EmoticonPicker::focusedPicture() const
{
    // The picture focused last, also while the main window is the active one.
    return qobject_cast<PictureControl *>(focusWidget());
}

void EmoticonPicker::focusPicture(PictureControl *picture)
{
    // Shown with its focus frame, however the focus came to it.
    setAttribute(Qt::WA_KeyboardFocusChange);
    picture->setFocus(Qt::OtherFocusReason);
}

void EmoticonPicker::moveFocus(int key)
{
    if (isClosing() || m_readingOrder.empty())
        return;
    PictureControl *current = focusedPicture();
    const auto at = std::find(m_readingOrder.begin(), m_readingOrder.end(), current);
    if (key == Qt::Key_Home || (!current && isArrow(key))) {
        focusPicture(m_readingOrder.front());
    } else if (key == Qt::Key_End) {
        focusPicture(m_readingOrder.back());
    } else if (key == Qt::Key_Left) {
        if (at != m_readingOrder.begin())
            focusPicture(*(at - 1));
    } else if (key == Qt::Key_Right) {
        if (at + 1 != m_readingOrder.end())
            focusPicture(*(at + 1));
    } else {
        const auto row = std::find_if(m_rows.begin(), m_rows.end(), [current](const auto &r) {
            return std::find(r.begin(), r.end(), current) != r.end();
        });
        const bool up = key == Qt::Key_Up;
        if ((up && row == m_rows.begin()) || (!up && row + 1 == m_rows.end()))
            return;
        const auto &next = up ? *(row - 1) : *(row + 1);
        const int x = current->geometry().center().x();
        focusPicture(
            *std::min_element(next.begin(), next.end(), [x](const QWidget *a, const QWidget *b) {
                return std::abs(a->geometry().center().x() - x) <
                       std::abs(b->geometry().center().x() - x);
            }));
    }
}

void EmoticonPicker::typeAhead(const QString &text)
{
    if (isClosing())
        return;
    if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > kTypeAheadPauseMs)
        m_typed.clear();
    m_sinceTyped.start();
    m_typed += text;
    const qsizetype count = qsizetype(m_readingOrder.size());
    const auto at = std::find(m_readingOrder.begin(), m_readingOrder.end(), focusedPicture());
    // A first letter looks past the focused picture; further letters may keep it.
    qsizetype start = at == m_readingOrder.end() ? 0 : at - m_readingOrder.begin();
    if (m_typed.size() == 1 && at != m_readingOrder.end())
        ++start;
    for (qsizetype i = 0; i < count; ++i) {
        PictureControl *picture = m_readingOrder[size_t((start + i) % count)];
        if (picture->toolTip().startsWith(m_typed, Qt::CaseInsensitive)) {
            focusPicture(picture);
            return;
        }
    }
}
