/*
 * Builds the Insert Flash tool window by hand, places it over its owner, and fills a Flash embed
 * template from the address and size the user gives, replacing the scrap's selection with the
 * result. The constructor creates and wires the controls before Form_Load sets their starting
 * state, so that state changes already reach the handlers. The Auto box drives the two size boxes,
 * and every box edit drives the Insert button. Insert takes an undo snapshot of the scrap before
 * changing it, then closes the window.
 */
#include "frmFlash.h"

#include "Placement.h"
#include "editing/Scrap.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 4785;
constexpr int kClientHeight = 2910;
constexpr int kFadeStep = 2;

} // namespace

frmFlash::frmFlash(Scrap &scrap, QWidget *owner)
    : ToolForm(owner, scrap, QStringLiteral("frmFlash"), QStringLiteral("Insert Flash"),
               QSize(kClientWidth, kClientHeight), kFadeStep)
{
    buildControls();
    Form_Load();
}

void frmFlash::buildControls()
{
    // Places a label at a twips position and sizes it to its text, so a caption never clips; bold
    // captions use bold Tahoma.
    const auto label = [this](const QString &name, const QString &text, int left, int top,
                              bool bold) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        if (bold)
            l->setFont(twips::tahoma(true));
        l->move(twips::point(left, top));
        l->adjustSize();
        return l;
    };
    // A separator as long as the design draws it, past the window's right edge.
    const auto line = [this](const QString &name, int top) {
        auto *l = new QWidget(this);
        l->setObjectName(name);
        l->setGeometry(QRect(twips::point(0, top), QSize(twips::toPixels(5040), 1)));
        l->setBackgroundRole(QPalette::Dark); // the application-workspace colour
        l->setAutoFillBackground(true);
    };
    const auto box = [this](const QString &name, QRect geometry) {
        auto *b = new QLineEdit(this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        return b;
    };
    const auto button = [this](const QString &name, const QString &text, QRect geometry) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        return b;
    };

    // Each box is named for assistive technology by its caption, without the colon.
    const auto captionOf = [](QLabel *caption, QLineEdit *named) {
        caption->setBuddy(named);
        // For example, "Flash File URL:" gives the accessible name "Flash File URL"; chopped(1)
        // drops exactly one character, so every caption passed here must end in its colon.
        named->setAccessibleName(caption->text().chopped(1));
    };
    QLabel *urlCaption =
        label(QStringLiteral("Label1_0"), QStringLiteral("Flash File URL:"), 120, 120, true);
    line(QStringLiteral("Line1_0"), 360);
    txtURL = box(QStringLiteral("txtURL"), twips::rect(120, 480, 4575, 345));
    captionOf(urlCaption, txtURL);
    // This caption and the "OR" label get no buddy, since neither names a single box.
    label(QStringLiteral("Label1_1"), QStringLiteral("Height X Width:"), 120, 1080, true);
    line(QStringLiteral("Line1_1"), 1320);
    QLabel *heightCaption =
        label(QStringLiteral("Label2_0"), QStringLiteral("Height:"), 240, 1560, false);
    txtHeight = box(QStringLiteral("txtHeight"), twips::rect(840, 1495, 735, 325));
    captionOf(heightCaption, txtHeight);
    label(QStringLiteral("Label4"), QStringLiteral("Pixels"), 1680, 1560, false);
    QLabel *widthCaption =
        label(QStringLiteral("Label2_1"), QStringLiteral("Width:"), 240, 1920, false);
    txtWidth = box(QStringLiteral("txtWidth"), twips::rect(840, 1860, 735, 325));
    captionOf(widthCaption, txtWidth);
    label(QStringLiteral("Label5"), QStringLiteral("Pixels"), 1680, 1920, false);
    label(QStringLiteral("Label3"), QStringLiteral("OR"), 2520, 1680, true);

    chkAuto = new QCheckBox(QStringLiteral("100% (Auto)"), this);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkAuto->setGeometry(twips::rect(3000, 1680, 1815, 255));

    cmdInsert = button(QStringLiteral("cmdInsert"), QStringLiteral("Insert"),
                       twips::rect(2400, 2400, 1095, 365));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                       twips::rect(3600, 2400, 1095, 365));
    setCancelButton(cmdCancel);

    // The design's tab order; labels take no focus.
    setTabOrder(txtURL, txtHeight);
    setTabOrder(txtHeight, txtWidth);
    setTabOrder(txtWidth, cmdInsert);
    setTabOrder(cmdInsert, cmdCancel);
    // The check box comes last, after Cancel, although on screen it sits above the buttons.
    setTabOrder(cmdCancel, chkAuto);

    // These are connected before Form_Load runs, so its setChecked(true) already reaches
    // chkAuto_Click.
    connect(chkAuto, &QCheckBox::toggled, this, &frmFlash::chkAuto_Click);
    connect(txtURL, &QLineEdit::textChanged, this, &frmFlash::txtURL_Change);
    connect(txtHeight, &QLineEdit::textChanged, this, &frmFlash::txtHeight_Change);
    connect(txtWidth, &QLineEdit::textChanged, this, &frmFlash::txtWidth_Change);
    connect(cmdInsert, &QPushButton::clicked, this, &frmFlash::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFlash::cmdCancel_Click);
}

void frmFlash::Form_Load()
{
    // The window is only moved when it has an owner; without one, no position is set here.
    if (const QWidget *owner = parentWidget()) {
        const QRect main = owner->frameGeometry();
        const QSize outer = outerSize();
        // The wanted top-left lies a quarter of this window's outer width right of the owner's
        // left edge and half its outer height below the owner's top; for an outer size of 320 by
        // 200 that is 80 and 100 pixels in, before placement adjusts it.
        const QPoint wanted(main.left() + qRound(outer.width() / 4.0),
                            main.top() + qRound(outer.height() / 2.0));
        move(placement::toolWindowPosition(owner, outer, wanted, placement::Side::Over));
    }
    // Checking Auto fires chkAuto_Click, which enables Insert; the next line disables it again, so
    // Insert waits for the user's first edit.
    chkAuto->setChecked(true);
    cmdInsert->setEnabled(false);
    loadInvisible();
    txtURL->setFocus();
}

void frmFlash::chkAuto_Click()
{
    if (chkAuto->isChecked()) {
        txtHeight->setEnabled(false);
        txtWidth->setEnabled(false);
        paintBox(txtWidth, QPalette::Button);
        paintBox(txtHeight, QPalette::Button);
        // The clears must come before Insert is enabled: a box that held text fires
        // followEditedBox as it empties, and that would disable Insert.
        txtHeight->clear();
        txtWidth->clear();
        cmdInsert->setEnabled(true);
    } else {
        // Unchecking leaves Insert as it was; the next edit of any box decides it.
        txtHeight->setEnabled(true);
        txtWidth->setEnabled(true);
        paintBox(txtHeight, QPalette::Base);
        paintBox(txtWidth, QPalette::Base);
    }
}

void frmFlash::paintBox(QLineEdit *box, QPalette::ColorRole colour)
{
    // Only the box's Base colour changes, taken from the form's active palette: Button greys the
    // box while Auto holds it, and Base restores the normal editing colour.
    QPalette boxPalette = box->palette();
    boxPalette.setColor(QPalette::Base, palette().color(QPalette::Active, colour));
    box->setPalette(boxPalette);
}

void frmFlash::followEditedBox(const QLineEdit *box)
{
    // Any non-empty edited box enables Insert; with Auto off, typing a height alone enables it
    // even while the URL and width are still empty.
    cmdInsert->setEnabled(!box->text().isEmpty());
}

void frmFlash::txtURL_Change()
{
    followEditedBox(txtURL);
}

void frmFlash::txtHeight_Change()
{
    followEditedBox(txtHeight);
}

void frmFlash::txtWidth_Change()
{
    followEditedBox(txtWidth);
}

void frmFlash::cmdInsert_Click()
{
    if (isClosing())
        return; // the press that started the close has inserted already
    // The snapshot is taken before the replacement, so Undo brings back the scrap as it was before
    // the embed went in.
    scrap().takeSnapshot();
    QString embed = strings::load(strings::IdFlashEmbed);
    // In this order: an address that itself holds "%height%" gets the height too.
    strings::fill(embed, u"%swf%", txtURL->text());
    const bool automatic = chkAuto->isChecked();
    // With Auto checked, both sizes become 100% whatever the boxes hold; chkAuto_Click keeps them
    // empty in that state anyway.
    const QString hundred = QStringLiteral("100%");
    strings::fill(embed, u"%height%", automatic ? hundred : txtHeight->text());
    strings::fill(embed, u"%width%", automatic ? hundred : txtWidth->text());
    scrap().replaceSelection(embed);
    returnFocusToScrap();
    close();
}

void frmFlash::cmdCancel_Click()
{
    // Cancel leaves the scrap untouched.
    close();
}
