#include "EmoticonPicker.h"

#include "PictureClock.h"
#include "PictureControl.h"
#include "editing/Scrap.h"
#include "platform/Twips.h"
#include "resources/Pictures.h"

#include <QPushButton>
#include <algorithm>
#include <vector>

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
