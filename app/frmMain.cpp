/*
 * Builds and runs the main editing window: a fixed-size form of button groups, lists and a scrap
 * box laid out in twips, given keyboard shortcuts and assistive-technology roles by the
 * constructor. Clicks arrive as QButtonGroup ids and are sent through index tables to small
 * commands. These commands take an undo snapshot and wrap the selection in markup through m_scrap,
 * or open tool windows, dialogs and files. Most of them return at once while isClosing() reports a
 * close under way. The window fades in on its first completed activation and fades out on close
 * before the tool windows it owns are closed.
 */
#include "frmMain.h"

#include "Accessibility.h"
#include "commondlg/clsComDlg.h"
#include "editing/RichMedia.h"
#include "editing/ScrapBox.h"
#include "editing/ScrapFile.h"
#include "effects/ActivationFallback.h"
#include "effects/clsDropShadow.h"
#include "effects/clsShellEx.h"
#include "platform/BusyCursor.h"
#include "platform/Prompts.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "platform/Window.h"
#include "resources/Addresses.h"
#include "resources/Pictures.h"
#include "resources/VersionRecord.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

using twips::toPixels;

// The counter turns red from this count: 1023 characters keep the normal colour, 1024 turn it red.
constexpr int kCounterRedFrom = 1024;

// Pairs a description and a pattern around a bar; open and save both use it as their only filter.
QString scrapFileFilter()
{
    return QStringLiteral("Text Files (*.txt)|*.txt");
}

// Takes the font by value and returns the changed copy, so a base such as twips::tahoma(true) can
// be styled differently for each control.
QFont styled(QFont font, bool italic, bool underline)
{
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// A label that reports a click, as the community link needs.
class LinkLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        // The base runs first; the click fires only for a left button released inside the label,
        // so dragging off it cancels, and an unset onClick is skipped.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick)
            onClick();
    }
};

// One etched rule in pixels; vertical picks which edge paintEvent highlights.
struct Rule
{
    QLine line;
    bool vertical;
};

// The etched rules under the section headings and beside the colour list: a two-pixel shadow
// with a one-pixel highlight along its lower or right edge.
const std::vector<Rule> &rules()
{
    // Built once, on the first call, from twip positions; all four horizontal rules end at 8400
    // twips, past the window's 8055-twip width.
    static const std::vector<Rule> kRules = {
        {QLine(toPixels(1800), toPixels(240), toPixels(8400), toPixels(240)), false},
        {QLine(toPixels(2400), toPixels(1200), toPixels(8400), toPixels(1200)), false},
        {QLine(toPixels(1080), toPixels(2160), toPixels(8400), toPixels(2160)), false},
        {QLine(toPixels(720), toPixels(3120), toPixels(8400), toPixels(3120)), false},
        {QLine(toPixels(2520), toPixels(2160), toPixels(2520), toPixels(3120)), true},
    };
    return kRules;
}

// Runs the entry of a button array's table that the pressed button's index names.
template <typename Table> void runIndexed(const Table &table, int index)
{
    // An index outside the table, negative or past its end, runs nothing.
    if (index >= 0 && size_t(index) < table.size())
        table[size_t(index)]();
}

} // namespace

// m_scrap works on the txtScrap box and strUndo, and the tool windows on m_scrap, so each is
// handed the one made before it.
frmMain::frmMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      txtScrap(new ScrapBox(this)), m_fade(this, 4), m_scrap(*txtScrap, strUndo),
      m_toolWindows(std::make_unique<ToolWindows>(this, m_scrap))
{
    setObjectName(QStringLiteral("frmMain"));
    // Controls come first: the keyboard and assistive steps look them up by pointer and by name.
    buildControls();
    buildKeyboard();
    presentToAssistiveTechnology();
    // Runs after buildControls connected cboColor, so filling and setting the colour list already
    // passes through cboColor_Click.
    Form_Load();
    // Handed Form_Activate as a callback; repeated calls do nothing once bActivated is set.
    new ActivationFallback(this, [this] { Form_Activate(); });
}

frmMain::~frmMain()
{
    // The tool windows write into the scrap and the snapshot, which go before ~QWidget would
    // delete them: they go first.
    m_toolWindows->destroyAll();
}

// Each helper makes a child of the window at twip coordinates; button and list also record a tab
// position, as focus order follows those numbers, not the order of creation.
void frmMain::buildControls()
{
    setFixedSize(toPixels(8055), toPixels(6615));
    setFont(twips::tahoma());
    setWindowIcon(applicationIcon());

    // Pairs of tab position and control, sorted and chained into the focus order below.
    std::vector<std::pair<int, QWidget *>> tabOrder;
    const auto heading = [this](const QString &text, int left, int top) {
        auto *label = new QLabel(text, this);
        label->setFont(twips::tahoma(true));
        label->move(toPixels(left), toPixels(top));
        label->adjustSize();
        return label;
    };
    const auto caption = [this](const QString &text, int left, int top) {
        auto *label = new QLabel(text, this);
        label->move(toPixels(left), toPixels(top));
        label->adjustSize();
        return label;
    };
    const auto button = [&](QButtonGroup *group, int index, const QString &text, QRect geometry,
                            int tab, const QString &tip = QString()) {
        auto *b = new QPushButton(text, this);
        // Names follow group_index, e.g. cmdMain_3 for Copy.
        b->setObjectName(QStringLiteral("%1_%2").arg(group->objectName()).arg(index));
        b->setGeometry(geometry);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        // The index becomes the id that idClicked passes to the _Click handlers.
        group->addButton(b, index);
        tabOrder.emplace_back(tab, b);
        return b;
    };
    const auto list = [&](const QString &name, QRect geometry, int tab) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setGeometry(geometry);
        // Not editable, so only listed entries can be chosen.
        combo->setEditable(false);
        combo->setMaxVisibleItems(20);
        tabOrder.emplace_back(tab, combo);
        return combo;
    };
    const auto group = [this](const QString &name) {
        auto *g = new QButtonGroup(this);
        g->setObjectName(name);
        return g;
    };

    heading(QStringLiteral("Insert Emoticon:"), 120, 120)
        ->setObjectName(QStringLiteral("Label1_0"));
    auto *image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(builtInPicture(QStringLiteral(":/pictures/smiley16.png")));
    image1->setGeometry(twips::rect(1565, 85, 240, 240));

    auto *link = new LinkLabel(QStringLiteral("Join Quillory Community..."), this);
    link->setObjectName(QStringLiteral("lblCommuLink"));
    link->setFont(styled(twips::tahoma(true), false, true));
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(linkPalette);
    link->move(toPixels(4800), toPixels(0));
    link->adjustSize();
    // The click runs the same command as the Link press action given to assistive technology.
    link->onClick = [this] {
        lblCommuLink_Click();
    };
    lblCommuLink = link;

    cmdInsertIcons = group(QStringLiteral("cmdInsertIcons"));
    button(cmdInsertIcons, 0, QStringLiteral("Orkut"), twips::rect(120, 480, 975, 365), 1);
    button(cmdInsertIcons, 1, QStringLiteral("Yahoo"), twips::rect(1200, 480, 975, 365), 2);
    // Tab position 25 puts More... after Apply (23), not beside the other emoticon buttons.
    button(cmdInsertIcons, 2, QStringLiteral("More..."), twips::rect(2280, 480, 975, 365), 25);

    heading(QStringLiteral("Insert Rich Media Content:"), 120, 1080)
        ->setObjectName(QStringLiteral("Label1_2"));
    cmdInsertRich = group(QStringLiteral("cmdInsertRich"));
    button(cmdInsertRich, 0, QStringLiteral("Picture"), twips::rect(120, 1440, 975, 365), 19);
    button(cmdInsertRich, 1, QStringLiteral("Video"), twips::rect(1200, 1440, 975, 365), 20);
    button(cmdInsertRich, 2, QStringLiteral("Flash"), twips::rect(2280, 1440, 975, 365), 9);
    button(cmdInsertRich, 3, QStringLiteral("MP3"), twips::rect(3360, 1440, 855, 365), 18);
    button(cmdInsertRich, 4, QStringLiteral("Flash Clock"), twips::rect(4320, 1440, 1215, 365), 26);

    heading(QStringLiteral("Formating:"), 120, 2040)->setObjectName(QStringLiteral("Label1_1"));
    caption(QStringLiteral("Font Color:"), 1440, 2340)->setObjectName(QStringLiteral("Label5"));
    caption(QStringLiteral("Font Align:"), 2760, 2340)->setObjectName(QStringLiteral("Label3"));
    caption(QStringLiteral("Font:"), 4080, 2340)->setObjectName(QStringLiteral("Label2"));
    caption(QStringLiteral("Font Size:"), 5430, 2340)->setObjectName(QStringLiteral("Label4"));

    cmdFormat = group(QStringLiteral("cmdFormat"));
    // Each format button shows its effect in its own face: bold, bold italic, bold underlined.
    button(cmdFormat, 0, QStringLiteral("B"), twips::rect(120, 2550, 395, 315), 5)
        ->setFont(twips::tahoma(true));
    button(cmdFormat, 1, QStringLiteral("I "), twips::rect(495, 2550, 395, 315), 6)
        ->setFont(styled(twips::tahoma(true), true, false));
    button(cmdFormat, 2, QStringLiteral("U"), twips::rect(870, 2550, 395, 315), 7)
        ->setFont(styled(twips::tahoma(true), false, true));

    // Captions Label5, Label3, Label2 and Label4 are matched to these lists by name in
    // presentToAssistiveTechnology.
    cboColor = list(QStringLiteral("cboColor"), twips::rect(1320, 2550, 1095, 315), 16);
    cboAlign = list(QStringLiteral("cboAlign"), twips::rect(2640, 2550, 1215, 315), 11);
    cboFont = list(QStringLiteral("cboFont"), twips::rect(3960, 2550, 1335, 315), 10);
    cboFontSize = list(QStringLiteral("cboFontSize"), twips::rect(5400, 2550, 735, 315), 12);

    // Outside every group, so it connects through its own clicked signal.
    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdApply->setGeometry(twips::rect(6240, 2520, 735, 365));
    cmdApply->setAutoDefault(false);
    tabOrder.emplace_back(23, cmdApply);

    heading(QStringLiteral("Scrap:"), 120, 3000)->setObjectName(QStringLiteral("Label1_3"));
    txtScrap->setObjectName(QStringLiteral("txtScrap"));
    txtScrap->setFont(twips::tahoma(false, 9.75));
    txtScrap->setGeometry(twips::rect(120, 3240, 6855, 2895));
    tabOrder.emplace_back(0, txtScrap);

    cmdMain = group(QStringLiteral("cmdMain"));
    button(cmdMain, 0, QStringLiteral("New"), twips::rect(7080, 3240, 855, 365), 21,
           QStringLiteral("New Scrap"));
    button(cmdMain, 1, QStringLiteral("Open"), twips::rect(7080, 3720, 855, 365), 30,
           QStringLiteral("Open Saved Scrap"));
    button(cmdMain, 2, QStringLiteral("Save"), twips::rect(7080, 4200, 855, 365), 31,
           QStringLiteral("Save Scrap"));
    button(cmdMain, 3, QStringLiteral("Copy"), twips::rect(7080, 4800, 855, 365), 22,
           QStringLiteral("Copy Scrap"));
    button(cmdMain, 4, QStringLiteral("Paste"), twips::rect(7080, 5280, 855, 365), 28,
           QStringLiteral("Paste"));
    button(cmdMain, 5, QStringLiteral("Undo"), twips::rect(7080, 5760, 855, 365), 29,
           QStringLiteral("Undo"));

    // Starts empty; txtScrap_Change sets its text and colour.
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setFont(twips::tahoma(true));
    lblCount->setGeometry(twips::rect(120, 6240, 6855, 255));

    // Tab numbers are all distinct, so the order is fixed: txtScrap (0), Orkut (1), Yahoo (2), B,
    // I, U, Flash (9), the lists, MP3 (18) onwards, ending with Open (30) and Save (31).
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each neighbouring pair is chained, n controls taking n-1 calls; starting at 1 keeps i-1 in
    // range.
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

    // Every edit of the box refreshes the character counter.
    connect(txtScrap, &ScrapBox::changed, this, &frmMain::txtScrap_Change);
    // Every change of the chosen colour is a pick, also the one the list makes for itself when
    // it is first filled.
    connect(cboColor, &QComboBox::currentIndexChanged, this, &frmMain::cboColor_Click);
    connect(cmdFormat, &QButtonGroup::idClicked, this, &frmMain::cmdFormat_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmMain::cmdApply_Click);
    connect(cmdInsertRich, &QButtonGroup::idClicked, this, &frmMain::cmdInsertRich_Click);
    connect(cmdInsertIcons, &QButtonGroup::idClicked, this, &frmMain::cmdInsertIcons_Click);
    connect(cmdMain, &QButtonGroup::idClicked, this, &frmMain::cmdMain_Click);
}

void frmMain::addCommands()
{
    // The Preview: F5 anywhere in the window, and an entry under the scrap box's own.
    auto *preview = new QAction(QStringLiteral("Preview"), this);
    preview->setObjectName(QStringLiteral("actPreview"));
    preview->setShortcut(QKeySequence(Qt::Key_F5));
    preview->setShortcutContext(Qt::WindowShortcut);
    addAction(preview);
    // Ignored while closing, like the button commands.
    connect(preview, &QAction::triggered, this, [this] {
        if (!isClosing())
            m_toolWindows->openPreview();
    });
    // Listed with the other commands, so the context menu and the shortcut filter include F5 as
    // well.
    m_commandActions.append(preview);
}

// Gives eleven buttons a window-wide shortcut that clicks them, adds Preview, then hands the whole
// list to the scrap box.
void frmMain::buildKeyboard()
{
    struct Command
    {
        QKeySequence keys;
        QString text;
        QAbstractButton *control;
    };
    // QButtonGroup::button returns null for an unknown id, so buildControls must have added every
    // button first.
    const std::array<Command, 11> commands = {{
        {QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("Bold"), cmdFormat->button(0)},
        {QKeySequence(Qt::CTRL | Qt::Key_I), QStringLiteral("Italic"), cmdFormat->button(1)},
        {QKeySequence(Qt::CTRL | Qt::Key_U), QStringLiteral("Underline"), cmdFormat->button(2)},
        {QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("New Scrap"), cmdMain->button(0)},
        {QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open Saved Scrap..."),
         cmdMain->button(1)},
        {QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Save Scrap..."), cmdMain->button(2)},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QStringLiteral("Copy Scrap"),
         cmdMain->button(3)},
        {QKeySequence(Qt::CTRL | Qt::Key_1), QStringLiteral("Orkut Emoticons..."),
         cmdInsertIcons->button(0)},
        {QKeySequence(Qt::CTRL | Qt::Key_2), QStringLiteral("Yahoo Emoticons..."),
         cmdInsertIcons->button(1)},
        {QKeySequence(Qt::CTRL | Qt::Key_3), QStringLiteral("More Emoticons..."),
         cmdInsertIcons->button(2)},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), QStringLiteral("Flash..."),
         cmdInsertRich->button(2)},
    }};
    for (const Command &command : commands) {
        auto *action = new QAction(command.text, this);
        action->setShortcut(command.keys);
        // Active while any widget of this window has focus, the scrap box included.
        action->setShortcutContext(Qt::WindowShortcut);
        // Through the control itself, so a shortcut is in every way the click.
        connect(action, &QAction::triggered, command.control, &QAbstractButton::click);
        addAction(action);
        m_commandActions.append(action);
    }
    // After the loop, so Preview is appended after the eleven shortcuts.
    addCommands();
    // The box's context menu offers them all after its own entries.
    for (QAction *action : std::as_const(m_commandActions))
        txtScrap->addContextMenuAction(action);
    // The box would keep some of these keys for itself (Ctrl+U deletes the line in some key
    // schemes): the window's commands come first.
    txtScrap->installEventFilter(this);
}

void frmMain::presentToAssistiveTechnology()
{
    txtScrap->setAccessibleName(QStringLiteral("Scrap"));
    const std::array<std::pair<const char *, QComboBox *>, 4> lists = {{
        {"Label5", cboColor},
        {"Label3", cboAlign},
        {"Label2", cboFont},
        {"Label4", cboFontSize},
    }};
    for (const auto &[captionName, list] : lists) {
        // findChild returns null when no child has that name, so these names must match those set
        // in buildControls.
        auto *caption = findChild<QLabel *>(QLatin1String(captionName));
        caption->setBuddy(list);
        QString name = caption->text();
        // Drops the last character, e.g. Font Color: becomes Font Color.
        name.chop(1); // the colon
        list->setAccessibleName(name);
        // The press action opens the list's popup as a click would.
        accessibility::present(list, QAccessible::ComboBox, [list] { list->showPopup(); });
    }
    const std::array<QString, 3> formats = {QStringLiteral("Bold"), QStringLiteral("Italic"),
                                            QStringLiteral("Underline")};
    for (size_t i = 0; i < formats.size(); ++i)
        cmdFormat->button(int(i))->setAccessibleName(formats[i]);
    accessibility::present(lblCommuLink, QAccessible::Link, [this] { lblCommuLink_Click(); });
    // No press is given, so the counter gets the role and keeps the default actions.
    accessibility::present(lblCount, QAccessible::StatusBar);
    findChild<QLabel *>(QStringLiteral("Image1"))->setAccessibleName(QStringLiteral("Emoticons"));
}

void frmMain::Form_Load()
{
    // addItems on the empty list makes entry 0 current, which reaches cboColor_Click as a None
    // pick; the next line's index may then wrap a colour.
    cboColor->addItems(markup::colourNames());
    cboColor->setCurrentIndex(markup::kStartColour);
    cboFont->addItems(markup::fontNames());
    cboFont->setCurrentIndex(markup::kStartFont);
    cboFontSize->addItems(markup::fontSizes());
    cboFontSize->setCurrentIndex(markup::kStartFontSize);
    cboAlign->addItems(markup::alignments());
    cboAlign->setCurrentIndex(markup::kStartAlignment);
    // After the lists are filled, so anything the colour pick wrapped into the scrap is replaced
    // with empty text.
    m_scrap.replaceWholeText(QString());
    m_fade.load();
    clsDropShadow().ApplyDropShadow(platform::handleOf(this));
    lblCommuLink->setCursor(handCursor());
    setWindowTitle(versionrecord::applicationTitle());
}

// Centres the whole frame, title bar included, in the primary screen's available area; with no
// screen the window keeps its position.
void frmMain::showCentred()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    ActivationFallback::showActivated(this);
}

bool frmMain::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    // The base handles the event first, and its result is returned unchanged.
    const bool handled = QWidget::event(event);
    // The fade runs the event loop: not inside Qt's activation, which holds on to the windows it
    // is (de)activating while it sends them the event, so that one destroyed meanwhile would be
    // touched again.
    if (type == QEvent::WindowActivate && !bActivated)
        QTimer::singleShot(0, this, &frmMain::Form_Activate); // may destroy the window
    return handled;
}

void frmMain::Form_Activate()
{
    // bActivated is set only when the fade-in completes, so a fade with any other result is tried
    // again at the next activation.
    if (bActivated)
        return;
    if (m_fade.fadeIn() == FormFade::Result::Done)
        bActivated = true;
}

bool frmMain::Form_QueryUnload()
{
    // alive turns null if closing the tool windows destroys this window; the result must then come
    // from alive alone.
    const QPointer<frmMain> alive(this);
    // Any result but Done keeps the close from going ahead now.
    if (m_fade.fadeOut() != FormFade::Result::Done)
        return false;
    // The window has faded away; the tool windows it owns now follow, each with its own fade.
    m_toolWindows->closeAll();
    return !alive.isNull();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closing never asks and is never cancelled; a request that arrives while the window is
    // already fading out is left to the close under way.
    if (Form_QueryUnload())
        event->accept();
    else
        event->ignore();
}

// Each rule is two filled rectangles: a 2-pixel shadow band, then a 1-pixel highlight over its
// second row, or for a vertical rule its second column.
void frmMain::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    for (const Rule &rule : rules()) {
        const QLine &l = rule.line;
        if (rule.vertical) {
            painter.fillRect(QRect(l.x1(), l.y1(), 2, l.y2() - l.y1()), shadow);
            painter.fillRect(QRect(l.x1() + 1, l.y1(), 1, l.y2() - l.y1()), highlight);
        } else {
            painter.fillRect(QRect(l.x1(), l.y1(), l.x2() - l.x1(), 2), shadow);
            // The highlight stops short of the shadow, which runs on past the window's edge.
            painter.fillRect(QRect(l.x1(), l.y1() + 1, toPixels(8040) - l.x1(), 1), highlight);
        }
    }
}

void frmMain::txtScrap_Change()
{
    // E.g. 1024 characters show 1024 Character(s) in red; fewer take the window's ButtonText
    // colour.
    const qsizetype count = txtScrap->characterCount();
    lblCount->setText(QString::number(count) + QLatin1String(" Character(s)"));
    // Set only when the count crosses the limit: a new palette sends the label a change event
    // and a repaint, which every keystroke need not cost.
    const QColor colour =
        count >= kCounterRedFrom ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText);
    if (lblCount->palette().color(QPalette::WindowText) != colour) {
        QPalette counterPalette = lblCount->palette();
        counterPalette.setColor(QPalette::WindowText, colour);
        lblCount->setPalette(counterPalette);
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Ignoring the ShortcutOverride and returning true keeps the box from claiming the key, so Qt
    // offers it to the window's shortcuts; every other event goes on as usual.
    if (watched == txtScrap && event->type() == QEvent::ShortcutOverride) {
        // Modifiers are part of the match, so only Ctrl+Shift+C reaches Copy Scrap and a plain
        // Ctrl+C stays with the box.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : std::as_const(m_commandActions))
            if (action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::lblCommuLink_Click()
{
    openCommunityPage();
}

void frmMain::cboColor_Click()
{
    if (isClosing())
        return;
    // The snapshot comes before the index test, so even picking None replaces what Undo restores.
    m_scrap.takeSnapshot();
    const int chosen = cboColor->currentIndex();
    // Index 0 is None; -1, when the list has no current entry, is skipped too.
    if (chosen <= 0)
        return; // "None"
    const markup::Wrap tag = markup::colourTag(cboColor->itemText(chosen));
    m_scrap.wrapSelection(tag.marker, tag.opening, tag.closing);
}

void frmMain::cmdFormat_Click(int index)
{
    // Table order matches the group ids: 0 bold, 1 italic, 2 underline.
    const std::array<std::function<void()>, 3> commands = {
        [this] { formatSelection(markup::Format::Bold); },
        [this] { formatSelection(markup::Format::Italic); },
        [this] { formatSelection(markup::Format::Underline); },
    };
    runIndexed(commands, index);
}

void frmMain::cmdApply_Click()
{
    applyParagraph();
}

void frmMain::cmdInsertRich_Click(int index)
{
    // Index 2 (Flash) opens a tool window; the others insert into the scrap.
    const std::array<std::function<void()>, 5> commands = {
        [this] { insertPicture(); }, [this] { insertVideo(); },      [this] { openFlash(); },
        [this] { insertMp3(); },     [this] { insertFlashClock(); },
    };
    runIndexed(commands, index);
}

void frmMain::cmdInsertIcons_Click(int index)
{
    const std::array<std::function<void()>, 3> commands = {
        [this] { openPicker(ToolWindows::Picker::Orkut); },
        [this] { openPicker(ToolWindows::Picker::Yahoo); },
        [this] { openPicker(ToolWindows::Picker::Other); },
    };
    runIndexed(commands, index);
}

void frmMain::cmdMain_Click(int index)
{
    // Order follows the cmdMain ids, 0 New through 5 Undo.
    const std::array<std::function<void()>, 6> commands = {
        [this] { newScrap(); },  [this] { openScrap(); },  [this] { saveScrap(); },
        [this] { copyScrap(); }, [this] { pasteScrap(); }, [this] { undoScrap(); },
    };
    runIndexed(commands, index);
}

void frmMain::openCommunityPage()
{
    if (isClosing())
        return;
    // A failed launch is not reported: the result is not examined.
    clsShellEx().ShellExe(addresses::communityPage(), platform::handleOf(this), QString(),
                          QString(), platform::SW_SHOWNORMAL);
}

void frmMain::formatSelection(markup::Format format)
{
    if (isClosing())
        return;
    // Snapshot first, so Undo returns the text as it was before the wrap.
    m_scrap.takeSnapshot();
    const markup::Wrap tag = markup::formatTag(format);
    m_scrap.wrapSelection(tag.marker, tag.opening, tag.closing);
}

void frmMain::applyParagraph()
{
    if (isClosing())
        return;
    m_scrap.takeSnapshot();
    // The size goes as its 1-based place in the list, e.g. the third entry gives 3, not the
    // entry's text.
    const markup::Wrap paragraph = markup::paragraph(
        cboAlign->currentText(), cboFont->currentText(), cboFontSize->currentIndex() + 1);
    m_scrap.wrapSelection(paragraph.marker, paragraph.opening, paragraph.closing);
}

void frmMain::insertPicture()
{
    if (!isClosing())
        richmedia::insertPicture(m_scrap, this);
}

void frmMain::insertVideo()
{
    if (!isClosing())
        richmedia::insertVideo(m_scrap, this);
}

void frmMain::openFlash()
{
    if (!isClosing())
        m_toolWindows->openFlash();
}

void frmMain::insertMp3()
{
    if (!isClosing())
        richmedia::insertMp3(m_scrap, this);
}

void frmMain::insertFlashClock()
{
    if (!isClosing())
        richmedia::insertFlashClock(m_scrap);
}

void frmMain::openPicker(ToolWindows::Picker picker)
{
    if (!isClosing())
        m_toolWindows->openPicker(picker);
}

// No question is asked.
void frmMain::newScrap()
{
    if (!isClosing())
        m_scrap.clear();
}

// A failed read still empties the scrap.
void frmMain::openScrap()
{
    if (isClosing())
        return;
    clsComDlg dialog;
    clsComDlg::OpenFileNameParams open{.FileMustExist = true,
                                       .MultiSelect = false,
                                       .ReadOnly = false,
                                       .HideReadOnly = false,
                                       .Filter = scrapFileFilter(),
                                       .FilterIndex = 1,
                                       .DefaultExt = QStringLiteral("TXT"),
                                       .Owner = platform::handleOf(this),
                                       .flags = platform::OFN_HIDEREADONLY};
    // When the dialog reports no choice, the scrap is left as it was.
    if (dialog.VBGetOpenFileName(open)) {
        // LoadScrapFile shows its own busy cursor and any error box before this second busy cursor
        // covers the layout.
        QString text = LoadScrapFile(open.Filename);
        // A large scrap takes a while to lay out, as long as it took to read.
        const platform::BusyCursor busy;
        m_scrap.replaceWholeText(std::move(text));
    }
}

void frmMain::saveScrap()
{
    if (isClosing())
        return;
    clsComDlg dialog;
    clsComDlg::SaveFileNameParams save{.OverWritePrompt = true,
                                       .Filter = scrapFileFilter(),
                                       .FilterIndex = 1,
                                       .DefaultExt = QStringLiteral("TXT"),
                                       .Owner = platform::handleOf(this),
                                       .flags = 0};
    // When the dialog reports no choice, nothing is written.
    if (dialog.VBGetSaveFileName(save)) {
        ScrapBox::Slices text(*txtScrap);
        SaveScrapFile(save.Filename, text);
    }
}

void frmMain::copyScrap()
{
    if (isClosing())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard gets the scrap, a CRLF line break and then the signature line.
    clipboard->setText(txtScrap->text() + QLatin1String("\r\n") + markup::signatureLine());
}

// A clipboard without text still deletes the selection.
void frmMain::pasteScrap()
{
    if (!isClosing())
        m_scrap.replaceSelection(QGuiApplication::clipboard()->text());
}

void frmMain::undoScrap()
{
    if (!isClosing())
        m_scrap.restoreSnapshot();
}

QString frmMain::LoadScrapFile(const QString &fileName)
{
    // Restored before any message box, so the box never appears under the busy cursor.
    platform::BusyCursor busy;
    scrapfile::ReadResult read = scrapfile::read(fileName);
    busy.restore();
    if (read.failure)
        platform::messageBox(this, scrapfile::readFailureMessage(fileName, *read.failure),
                             versionrecord::productName());
    // The text is returned even after a failure, whatever the read left in it.
    return std::move(read.text);
}

// A failure is only shown to the user; the caller is not told of it.
void frmMain::SaveScrapFile(const QString &fileName, TextSlices &text)
{
    platform::BusyCursor busy;
    const auto failure = scrapfile::write(fileName, text);
    busy.restore();
    if (failure)
        platform::messageBox(this, scrapfile::writeFailureMessage(fileName, *failure),
                             versionrecord::productName());
}
