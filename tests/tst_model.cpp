// A random walk through the whole program: every action is performed on the real windows and on
// a small model of what the scrap should become, and the two are compared after every step.
// A failing run prints its seed; QUILLORY_MODEL_SEED=<seed> (with QUILLORY_FADE_PACE_MS=0, as
// CTest runs it) replays just that one.

#include "ClipboardContent.h"
#include "MainWindow.h"
#include "dialogs/ToolWindows.h"
#include "dialogs/frmPreview.h"
#include "editing/Markup.h"
#include "platform/CommDlg.h"
#include "preview/MarkupModel.h"
#include "resources/Addresses.h"
#include "resources/StringTable.h"
#include "tst_comdlg_support.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using namespace testing;

namespace {

// The scrap's line break; wherever the model takes typed or copied text, "\n" becomes this.
const QString kCrLf = QStringLiteral("\r\n");

// What the scrap should be: text with CR LF breaks, the selection, the snapshot, and the state of
// the controls whose changes insert or gate insertion.
struct Model
{
    QString text;
    // Offsets count QChar units in text; with selLength 0, selStart is the caret.
    qsizetype selStart = 0;
    qsizetype selLength = 0;
    // The snapshot that the Undo button restores; only insertions made by the window's commands
    // update it, typing does not.
    QString undo;
    // Index into kColours of cboColor's current entry; 0 is "None".
    int colour = 0;

    // A mirror of the Flash dialog: its three boxes, its auto-size check box and whether Insert is
    // enabled. A freshly opened dialog has auto on and Insert disabled.
    struct Flash
    {
        QString url, height, width;
        bool autoSize = true;
        bool insertEnabled = false;
    };
    // Holds a value exactly while the model takes the Flash dialog to be open; difference() checks
    // this against toolWindows().flash().
    std::optional<Flash> flash;

    void snapshot() { undo = text; }
    // Example: text "abcd" with selection 1+2 and with "X" gives "aXd", caret 2, length 0.
    void replaceSelection(const QString &with)
    {
        text = text.left(selStart) + with + text.mid(selStart + selLength);
        selStart += with.size();
        selLength = 0;
    }
    // Example: "hello" with "ell" selected and the B tags gives "h[B] ell [/B]o"; with nothing
    // selected, the bare marker "[B]" is inserted at the caret.
    void wrap(const QString &marker, const QString &opening, const QString &closing)
    {
        const QString selected = text.mid(selStart, selLength);
        replaceSelection(selected.isEmpty() ? marker : opening + selected + closing);
    }
    // Puts the caret at the start with nothing selected.
    void replaceAll(const QString &with)
    {
        text = with;
        selStart = selLength = 0;
    }
    // A position inside a CR LF is taken to the start of that line break.
    qsizetype snap(qsizetype p) const
    {
        p = qBound<qsizetype>(0, p, text.size());
        if (p > 0 && p < text.size() && text[p - 1] == u'\r' && text[p] == u'\n')
            --p;
        return p;
    }
    // Both ends are snapped separately. Example: in "abc", select(4, 4) gives 3+0.
    void select(qsizetype start, qsizetype length)
    {
        const qsizetype a = snap(start);
        const qsizetype b = snap(start + length);
        selStart = a;
        selLength = b - a;
    }
};

// 0 gives "[tag]", 1 gives "[tag] ", anything else gives " [/tag]". wrap uses 0 as the marker and
// 1 and 2 around a selection.
QString tagged(const QString &tag, int which)
{
    switch (which) {
    case 0:
        return QLatin1Char('[') + tag + QLatin1Char(']');
    case 1:
        return QLatin1Char('[') + tag + QLatin1String("] ");
    default:
        return QLatin1String(" [/") + tag + QLatin1Char(']');
    }
}

// Same order as cboColor's entries, so an index here is also an index there.
const QStringList kColours = {
    QStringLiteral("None"),    QStringLiteral("aqua"),   QStringLiteral("blue"),
    QStringLiteral("fuchsia"), QStringLiteral("gold"),   QStringLiteral("gray"),
    QStringLiteral("green"),   QStringLiteral("lime"),   QStringLiteral("maroon"),
    QStringLiteral("navy"),    QStringLiteral("olive"),  QStringLiteral("orange"),
    QStringLiteral("pink"),    QStringLiteral("purple"), QStringLiteral("red"),
    QStringLiteral("silver"),  QStringLiteral("teal"),   QStringLiteral("violet"),
    QStringLiteral("yellow")};
// Indices match the entries of cboAlign and cboFont that actApply selects by index.
const QStringList kAligns = {QStringLiteral("Left"), QStringLiteral("Center"),
                             QStringLiteral("Right")};
const QStringList kFonts = {QStringLiteral("Arial"),         QStringLiteral("Arial Black"),
                            QStringLiteral("Comic Sans MS"), QStringLiteral("Impact"),
                            QStringLiteral("Tahoma"),        QStringLiteral("Times New Roman"),
                            QStringLiteral("Verdana")};
// The code that picture imgOrkut_i inserts, indexed by i.
const QStringList kOrkutCodes = {
    QStringLiteral("[8)]"), QStringLiteral("[:(]"), QStringLiteral("[:x]"),
    QStringLiteral("[:)]"), QStringLiteral("[;)]"), QStringLiteral("[:D]"),
    QStringLiteral("[:o]"), QStringLiteral("[:P]"), QStringLiteral("[/)]")};
// 0 to 79 and 100 to 108, 89 numbers in all, each naming a picture imgYahoo_n.
const QList<int> kYahooNumbers = [] {
    QList<int> n;
    for (int i = 0; i <= 79; ++i)
        n.append(i);
    for (int i = 100; i <= 108; ++i)
        n.append(i);
    return n;
}();

// Typed text: letters, blanks, markup characters and non-ASCII letters; "\n" stands for Return.
const QString kTypingAlphabet = QStringLiteral("abcXYZ  .,[]<>&%\"'\u00E9\u00DF\u20AC\u4E2D\n");

// keyClicks takes Latin-1 only; a key event carrying the text types any character.
void typeCharacter(QWidget *widget, QChar c)
{
    // Key_unknown carries only the text, so no shortcut or editing key is triggered by the
    // character.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Drives one window and the Model side by side. step() performs one random action on both, and
// difference() compares them. Every random choice, including the chance() calls inside the
// actions, is drawn from m_random, so a seed replays the same sequence of actions.
class Driver
{
public:
    // The model starts from the window's current text and undo snapshot, with the caret at 0.
    Driver(quint32 seed, frmMain &window, const QString &folder)
        : m_random(seed), m_window(window), m_folder(folder)
    {
        m_model.undo = window.strUndo;
        m_model.text = window.txtScrap->text();
        // Starting with an empty clipboard matches m_clipboard, which starts with no value.
        fillClipboard(ClipboardContent::Empty);
    }

    // Runs one random action on both sides; returns its description.
    QString step()
    {
        // m_log collects every say() of this step and becomes the return value.
        m_log.clear();
        // Past 6000 characters the step is always New, which keeps the scrap, and the comparisons,
        // small.
        if (m_model.text.size() > 6000) {
            say(QStringLiteral("New (scrap too long)"));
            actNew();
            return m_log;
        }
        // While the dialog is open, 60 of 100 steps act on it and the rest fall through to the
        // draw below.
        if (m_model.flash && chance(60)) {
            actFlash();
            return m_log;
        }
        // 23 outcomes: type, 3 draws; select, picker, undo and clipboard keys, 2 each; the rest, 1
        // each. Value 19 has no case of its own and reaches default, so Insert-twice gets one
        // draw.
        switch (m_random.bounded(23)) {
        case 0:
        case 1:
        case 2:
            actType();
            break;
        case 3:
        case 4:
            actSelect();
            break;
        case 5:
            actFormat();
            break;
        case 6:
            actColour();
            break;
        case 7:
            actApply();
            break;
        case 8:
            actPrompted();
            break;
        case 9:
            actClock();
            break;
        case 10:
            actOpenFlash();
            break;
        case 11:
        case 12:
            actPicker();
            break;
        case 13:
            actNew();
            break;
        case 14:
            actSaveOpen();
            break;
        case 15:
            actCopyPaste();
            break;
        case 16:
        case 17:
            actUndo();
            break;
        case 18:
            actReentrantOpenings();
            break;
        case 20:
        case 21:
            actClipboardKeys();
            break;
        case 22:
            actPreview();
            break;
        default:
            actFlashInsertTwice();
            break;
        }
        return m_log;
    }

    // Empty when the windows agree with the model.
    QString difference() const
    {
        const ScrapBox *box = m_window.txtScrap;
        QStringList diffs;
        if (box->text() != m_model.text)
            diffs << QStringLiteral("text %1 vs model %2")
                         .arg(quoted(box->text()), quoted(m_model.text));
        if (box->selStart() != m_model.selStart || box->selLength() != m_model.selLength)
            diffs << QStringLiteral("selection %1+%2 vs model %3+%4")
                         .arg(box->selStart())
                         .arg(box->selLength())
                         .arg(m_model.selStart)
                         .arg(m_model.selLength);
        if (m_window.strUndo != m_model.undo)
            diffs << QStringLiteral("strUndo %1 vs model %2")
                         .arg(quoted(m_window.strUndo), quoted(m_model.undo));
        if (m_model.flash.has_value() != (m_window.toolWindows().flash() != nullptr))
            diffs << QStringLiteral("Flash dialog open: %1 vs model %2")
                         .arg(m_window.toolWindows().flash() != nullptr)
                         .arg(m_model.flash.has_value());
        if (m_model.flash) {
            const auto *insert = flashButton(QStringLiteral("cmdInsert"));
            // A dialog without an Insert button found is not compared.
            if (insert && insert->isEnabled() != m_model.flash->insertEnabled)
                diffs << QStringLiteral("Insert enabled %1 vs model %2")
                             .arg(insert->isEnabled())
                             .arg(m_model.flash->insertEnabled);
        }
        // m_previewDifference is never cleared, so once set it is reported by this and every later
        // call.
        if (!m_previewDifference.isEmpty())
            diffs << m_previewDifference;
        return diffs.join(QStringLiteral("; "));
    }

private:
    static QString quoted(const QString &s)
    {
        // Strings over 160 characters are shown as their first 70, "..." and their last 70, and CR
        // LF is written as escapes so each log entry stays on one line.
        QString shown = s.size() > 160 ? s.left(70) + QStringLiteral("...") + s.right(70) : s;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n"));
        return u'"' + shown + u'"';
    }
    void say(const QString &what) { m_log += what; }
    // bounded(100) gives 0 to 99, so chance(40) is true for 40 of the 100 values and chance(0) is
    // never true.
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    template <typename T> const T &pick(const QList<T> &list)
    {
        // Each element is equally likely; the list must not be empty.
        return list[qsizetype(m_random.bounded(quint32(list.size())))];
    }
    QString randomText(int maxLength, bool withBreaks)
    {
        QString s;
        // The length is drawn from 0 to maxLength inclusive, so empty text is possible.
        const int n = int(m_random.bounded(maxLength + 1));
        for (int i = 0; i < n; ++i) {
            QChar c = kTypingAlphabet[qsizetype(m_random.bounded(quint32(kTypingAlphabet.size())))];
            // Without breaks, a drawn "\n" becomes a blank, so the length stays the same.
            if (c == u'\n' && !withBreaks)
                c = u' ';
            s += c;
        }
        return s;
    }
    ScrapBox *box() const { return m_window.txtScrap; }
    // A command by its button, or now and then by its shortcut, wherever the focus is.
    void press(const QString &name)
    {
        static const QHash<QString, QKeyCombination> kShortcuts = {
            {QStringLiteral("cmdFormat_0"), QKeyCombination(Qt::CTRL, Qt::Key_B)},
            {QStringLiteral("cmdFormat_1"), QKeyCombination(Qt::CTRL, Qt::Key_I)},
            {QStringLiteral("cmdFormat_2"), QKeyCombination(Qt::CTRL, Qt::Key_U)},
            {QStringLiteral("cmdMain_0"), QKeyCombination(Qt::CTRL, Qt::Key_N)},
            {QStringLiteral("cmdMain_1"), QKeyCombination(Qt::CTRL, Qt::Key_O)},
            {QStringLiteral("cmdMain_2"), QKeyCombination(Qt::CTRL, Qt::Key_S)},
            {QStringLiteral("cmdMain_3"), QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_C)},
            {QStringLiteral("cmdInsertIcons_0"), QKeyCombination(Qt::CTRL, Qt::Key_1)},
            {QStringLiteral("cmdInsertIcons_1"), QKeyCombination(Qt::CTRL, Qt::Key_2)},
            {QStringLiteral("cmdInsertIcons_2"), QKeyCombination(Qt::CTRL, Qt::Key_3)},
            {QStringLiteral("cmdInsertRich_2"), QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_F)},
        };
        const auto keys = kShortcuts.constFind(name);
        // Keys are used only when the main window is active, because only then do its shortcuts
        // receive them; otherwise, and in 60 of 100 cases, the button is clicked.
        if (keys != kShortcuts.cend() && QApplication::activeWindow() == &m_window && chance(40)) {
            say(QStringLiteral(" [%1]").arg(QKeySequence(*keys).toString()));
            // The key goes to whichever widget has the focus, so shortcuts are exercised from the
            // combo boxes and buttons too, not only from the scrap.
            QWidget *focus = m_window.focusWidget() ? m_window.focusWidget() : box();
            QTest::keyClick(focus, keys->key(), keys->keyboardModifiers());
            // As QTest's mouse click does: what the command queued runs before the next step.
            QCoreApplication::processEvents();
            return;
        }
        click(&m_window, name);
    }

    // Home, then Right until the picture has the focus, then Return or Space.
    void pickByKeys(QWidget *picker, QWidget *picture)
    {
        // The picker must be active for its focused widget to receive the keys.
        QApplication::setActiveWindow(picker);
        QTest::keyClick(picker->focusWidget(), Qt::Key_Home);
        // Capped at 100 presses, so a picture the arrows never reach fails the check below instead
        // of looping forever.
        for (int i = 0; i < 100 && picker->focusWidget() != picture; ++i)
            QTest::keyClick(picker->focusWidget(), Qt::Key_Right);
        QVERIFY2(picker->focusWidget() == picture, "every picture is reached by the arrow keys");
        QTest::keyClick(picture, chance(50) ? Qt::Key_Return : Qt::Key_Space);
    }

    // Typing updates the selection and text but takes no snapshot, since strUndo only follows the
    // window's own commands.
    void actType()
    {
        const QString typed = randomText(8, true);
        say(QStringLiteral("type %1").arg(quoted(typed)));
        for (const QChar c : typed) {
            if (c == u'\n')
                QTest::keyClick(box(), Qt::Key_Return);
            else
                typeCharacter(box(), c);
        }
        // Zero characters sends no key, so the selection must stay as it was.
        if (typed.isEmpty())
            return; // no key, no change: the selection stays
        QString inserted = typed;
        inserted.replace(QLatin1Char('\n'), kCrLf);
        m_model.replaceSelection(inserted);
    }

    void actSelect()
    {
        const qsizetype size = m_model.text.size();
        // start and length range from 0 to size + 1, one past the end, so the clamping in
        // Model::select is exercised; in 20 of 100 cases length is 0. Example: size 5 draws start
        // from 0 to 6.
        const qsizetype start = qsizetype(m_random.bounded(quint32(size + 2)));
        const qsizetype length = chance(20) ? 0 : qsizetype(m_random.bounded(quint32(size + 2)));
        say(QStringLiteral("select %1+%2").arg(start).arg(length));
        box()->setSelection(start, length);
        m_model.select(start, length);
    }

    void actFormat()
    {
        static const QStringList tags = {QStringLiteral("B"), QStringLiteral("I"),
                                         QStringLiteral("U")};
        const int index = int(m_random.bounded(3));
        say(QStringLiteral("format %1").arg(tags[index]));
        press(QStringLiteral("cmdFormat_%1").arg(index));
        // The snapshot is taken before the wrap, so Undo brings back the text from before the
        // formatting.
        m_model.snapshot();
        m_model.wrap(tagged(tags[index], 0), tagged(tags[index], 1), tagged(tags[index], 2));
    }

    void actColour()
    {
        auto *colours = child<QComboBox>(&m_window, QStringLiteral("cboColor"));
        int target = 0;
        if (chance(60)) {
            const bool down = chance(60);
            say(QStringLiteral("colour key %1").arg(down ? u"Down" : u"Up"));
            colours->setFocus();
            QTest::keyClick(colours, down ? Qt::Key_Down : Qt::Key_Up);
            // Clamped like the combo box: Up at "None" stays at 0, and Down at "yellow" (18) stays
            // at 18.
            target = qBound(0, m_model.colour + (down ? 1 : -1), int(kColours.size()) - 1);
        } else {
            target = int(m_random.bounded(quint32(kColours.size())));
            say(QStringLiteral("colour choose %1").arg(kColours[target]));
            colours->setCurrentIndex(target); // as a choice from the open list does
        }
        // Also covers the clamped key presses, which leave the entry where it was.
        if (target == m_model.colour)
            return; // the same entry again is no change, so no pick
        m_model.colour = target;
        m_model.snapshot();
        // Choosing "None" still takes a snapshot but inserts nothing.
        if (target != 0)
            m_model.wrap(tagged(kColours[target], 0), tagged(kColours[target], 1),
                         tagged(kColours[target], 2));
    }

    void actApply()
    {
        const int align = int(m_random.bounded(3));
        const int font = int(m_random.bounded(7));
        const int size = int(m_random.bounded(7));
        say(QStringLiteral("apply %1/%2/%3").arg(align).arg(font).arg(size));
        child<QComboBox>(&m_window, QStringLiteral("cboAlign"))->setCurrentIndex(align);
        child<QComboBox>(&m_window, QStringLiteral("cboFont"))->setCurrentIndex(font);
        child<QComboBox>(&m_window, QStringLiteral("cboFontSize"))->setCurrentIndex(size);
        press(QStringLiteral("cmdApply"));
        // Example: align 1, font 6, size 2 gives <p align="Center"><font face="Verdana" size="3">
        // with a trailing blank; the size index plus one gives 1 to 7.
        const QString opening = QStringLiteral("<p align=\"%1\"><font face=\"%2\" size=\"%3\"> ")
                                    .arg(kAligns[align], kFonts[font])
                                    .arg(size + 1);
        m_model.snapshot();
        // The opening tag is also the marker, so with nothing selected only the opening tag is
        // inserted, with no closing tag.
        m_model.wrap(opening, opening, QStringLiteral("</font></p>"));
    }

    void actPrompted()
    {
        // Buttons 0, 1 and 3 (Picture, Video, MP3) ask for an answer; Flash and Flash Clock have
        // their own actions.
        static const int buttons[] = {0, 1, 3};
        const int button = buttons[m_random.bounded(3)];
        QString answer;
        switch (m_random.bounded(3)) {
        case 0:
            // A null string as the prompt's Cancel; case 1 gives an empty but non-null answer.
            answer = QString(); // Cancel
            break;
        case 1:
            answer = QStringLiteral("");
            break;
        default:
            answer = randomText(12, false) + QStringLiteral("&x=1");
        }
        say(QStringLiteral("rich %1 answered %2").arg(button).arg(quoted(answer)));
        // Kept alive until the press below has asked its question.
        ScriptedPrompts prompts;
        prompts.answer(answer);
        press(QStringLiteral("cmdInsertRich_%1").arg(button));
        // Both Cancel and an empty answer leave text and strUndo unchanged.
        if (answer.isEmpty())
            return;
        QString inserted = answer;
        // Only MP3 wraps the answer, substituting it for %mp3% in the embed template; the other
        // buttons insert the answer as typed.
        if (button == 3) {
            inserted = strings::load(strings::IdMp3Embed);
            inserted.replace(QStringLiteral("%mp3%"), answer);
        }
        m_model.snapshot();
        m_model.replaceSelection(inserted);
    }

    void actClock()
    {
        say(QStringLiteral("Flash Clock"));
        press(QStringLiteral("cmdInsertRich_4"));
        m_model.snapshot();
        // The clock asks nothing, so it always inserts its template and always takes a snapshot.
        m_model.replaceSelection(strings::load(strings::IdClockEmbed));
    }

    void actOpenFlash()
    {
        say(QStringLiteral("open Flash"));
        press(QStringLiteral("cmdInsertRich_2"));
        // QTRY because the dialog may appear only after the event loop has run.
        QTRY_VERIFY(m_window.toolWindows().flash());
        // The model takes a fresh dialog's state here, whether or not one was already open.
        m_model.flash = Model::Flash{};
    }

    QWidget *flashWindow() const { return m_window.toolWindows().flash(); }
    QAbstractButton *flashButton(const QString &name) const
    {
        QWidget *flash = flashWindow();
        return flash ? button(flash, name) : nullptr;
    }

    // The change rule: Insert follows the box edited last.
    void flashBoxChanged(QString Model::Flash::*field, const QString &value)
    {
        // Value unchanged, nothing happens. Otherwise Insert is enabled exactly when the new value
        // is not empty: clearing the width after typing a URL disables it.
        Model::Flash &f = *m_model.flash;
        if (f.*field == value)
            return;
        f.*field = value;
        f.insertEnabled = !value.isEmpty();
    }

    void actFlash()
    {
        QWidget *flash = flashWindow();
        Model::Flash &f = *m_model.flash;
        // Six outcomes: two edit a box, one toggles auto size, two press Insert, one closes the
        // dialog.
        switch (m_random.bounded(6)) {
        case 0:
        case 1: {
            static const char *const boxes[] = {"txtURL", "txtHeight", "txtWidth"};
            static QString Model::Flash::*const fields[] = {
                &Model::Flash::url, &Model::Flash::height, &Model::Flash::width};
            const int which = int(m_random.bounded(3));
            auto *edit = child<QLineEdit>(flash, QLatin1String(boxes[which]));
            // A disabled box takes no keys, so the model is left as it is.
            if (!edit->isEnabled()) {
                say(QStringLiteral("flash %1 is disabled").arg(QLatin1String(boxes[which])));
                return;
            }
            if (chance(25)) {
                say(QStringLiteral("flash clear %1").arg(QLatin1String(boxes[which])));
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                flashBoxChanged(fields[which], QString());
            } else {
                // Every typed value ends with the %height% placeholder. Because insertFlash
                // substitutes %swf% first, a copy inside the URL is then replaced together with
                // the template's.
                const QString typed = randomText(5, false) + QStringLiteral("%height%");
                say(QStringLiteral("flash type %1 into %2")
                        .arg(quoted(typed), QLatin1String(boxes[which])));
                edit->setFocus();
                edit->end(false);
                QString value = f.*fields[which];
                // Each keystroke is a change of its own, so the model is updated one character at
                // a time.
                for (const QChar c : typed) {
                    typeCharacter(edit, c);
                    value += c;
                    flashBoxChanged(fields[which], value);
                }
            }
            return;
        }
        case 2: {
            say(QStringLiteral("flash toggle auto"));
            QTest::mouseClick(child<QCheckBox>(flash, QStringLiteral("chkAuto")), Qt::LeftButton);
            // Turning auto on clears both size boxes and forces Insert on; turning it off leaves
            // the boxes and Insert as they were.
            f.autoSize = !f.autoSize;
            if (f.autoSize) {
                flashBoxChanged(&Model::Flash::height, QString());
                flashBoxChanged(&Model::Flash::width, QString());
                f.insertEnabled = true;
            }
            return;
        }
        case 3:
        case 4: {
            say(QStringLiteral("flash Insert (enabled %1)").arg(f.insertEnabled));
            // The click is sent even when Insert is disabled; the model changes only when the
            // button is enabled.
            QTest::mouseClick(flashButton(QStringLiteral("cmdInsert")), Qt::LeftButton);
            if (!f.insertEnabled)
                return;
            insertFlash();
            return;
        }
        default:
            if (chance(50)) {
                say(QStringLiteral("flash Cancel"));
                QTest::mouseClick(flashButton(QStringLiteral("cmdCancel")), Qt::LeftButton);
            } else {
                say(QStringLiteral("flash Esc"));
                QTest::keyClick(flash, Qt::Key_Escape);
            }
            // Cancel and Esc both end with the dialog gone; its state is dropped from the model.
            QTRY_VERIFY(!flashWindow());
            m_model.flash.reset();
        }
    }

    void insertFlash()
    {
        const Model::Flash &f = *m_model.flash;
        QString embed = strings::load(strings::IdFlashEmbed);
        embed.replace(QStringLiteral("%swf%"), f.url);
        // With auto size, the height and width boxes are ignored and 100% is used for both.
        embed.replace(QStringLiteral("%height%"), f.autoSize ? QStringLiteral("100%") : f.height);
        embed.replace(QStringLiteral("%width%"), f.autoSize ? QStringLiteral("100%") : f.width);
        m_model.snapshot();
        m_model.replaceSelection(embed);
        // After inserting, the dialog must close, and the model drops it.
        QTRY_VERIFY(!flashWindow());
        m_model.flash.reset();
    }

    // A second press of Insert arrives while the dialog fades out: one insertion only.
    void actFlashInsertTwice()
    {
        // With no dialog open, this action opens one instead.
        if (!m_model.flash) {
            actOpenFlash();
            return;
        }
        // Toggles auto once. If that turns auto off, Insert stays disabled and the step ends
        // without inserting.
        if (!m_model.flash->insertEnabled) {
            say(QStringLiteral("flash enable by auto: "));
            QCheckBox *autoBox = child<QCheckBox>(flashWindow(), QStringLiteral("chkAuto"));
            QTest::mouseClick(autoBox, Qt::LeftButton);
            Model::Flash &f = *m_model.flash;
            f.autoSize = !f.autoSize;
            if (f.autoSize) {
                flashBoxChanged(&Model::Flash::height, QString());
                flashBoxChanged(&Model::Flash::width, QString());
                f.insertEnabled = true;
            }
            if (!f.insertEnabled)
                return;
        }
        say(QStringLiteral("flash Insert twice"));
        // The QPointer lets the queued click find out that the button has been deleted, so it
        // clicks only a live, visible button.
        QPointer<QAbstractButton> insert = flashButton(QStringLiteral("cmdInsert"));
        // The zero timer fires from the event loop after the first click, which means during the
        // waits in insertFlash while the dialog fades; the model still counts one insertion.
        QTimer::singleShot(0, insert, [insert] {
            if (insert && insert->isVisible())
                QTest::mouseClick(insert, Qt::LeftButton);
        });
        QTest::mouseClick(insert, Qt::LeftButton);
        insertFlash();
    }

    // Picker and Flash openings requested while other tool windows are still fading.
    void actReentrantOpenings()
    {
        const int first = int(m_random.bounded(3));
        const int second = int(m_random.bounded(3));
        say(QStringLiteral("open picker %1 and, during its fades, picker %2 and Flash")
                .arg(first)
                .arg(second));
        QPointer<frmMain> window(&m_window);
        // A Flash dialog already open would satisfy the wait below before the queued presses
        // have run; they must not be left to go off in some later step.
        const auto pressed = std::make_shared<int>(0);
        // Both clicks are queued before the first press and run once the event loop turns, while
        // the first picker's fade is under way; the QPointer skips them if the window is gone.
        QTimer::singleShot(0, &m_window, [window, second, pressed] {
            ++*pressed;
            if (window)
                QTest::mouseClick(button(window, QStringLiteral("cmdInsertIcons_%1").arg(second)),
                                  Qt::LeftButton);
        });
        QTimer::singleShot(0, &m_window, [window, pressed] {
            ++*pressed;
            if (window)
                QTest::mouseClick(button(window, QStringLiteral("cmdInsertRich_2")),
                                  Qt::LeftButton);
        });
        press(QStringLiteral("cmdInsertIcons_%1").arg(first));
        // Waits until both queued clicks have run, so neither can go off during a later step.
        QTRY_COMPARE(*pressed, 2);
        QTRY_VERIFY(m_window.toolWindows().flash() && m_window.toolWindows().picker());
        m_model.flash = Model::Flash{}; // a fresh, empty dialog
        // -1 makes actPicker reopen a palette before picking from it.
        m_openPicker = -1;              // whichever request came last
    }

    void actPicker()
    {
        const int index = int(m_random.bounded(3));
        QWidget *picker = m_window.toolWindows().picker();
        // Reopens when no picker is open, when another palette is showing, or in 15 of 100 cases
        // anyway.
        if (!picker || m_openPicker != index || chance(15)) {
            say(QStringLiteral("open picker %1; ").arg(index));
            press(QStringLiteral("cmdInsertIcons_%1").arg(index));
            QTRY_VERIFY(m_window.toolWindows().picker());
            picker = m_window.toolWindows().picker();
            m_openPicker = index;
        }
        QString name;
        QString inserted;
        if (index == 0) {
            const int i = int(m_random.bounded(9));
            name = QStringLiteral("imgOrkut_%1").arg(i);
            inserted = kOrkutCodes[i];
        } else if (index == 1) {
            const int n = pick(kYahooNumbers);
            name = QStringLiteral("imgYahoo_%1").arg(n);
            // A Yahoo pick inserts a blank, the base address, the number, ".gif" and a blank.
            inserted = QLatin1Char(' ') + addresses::yahooEmoticonBase() + QString::number(n) +
                       QLatin1String(".gif ");
        } else {
            const int i = int(m_random.bounded(8));
            name = QStringLiteral("imgOthers_%1").arg(i);
            inserted = QLatin1Char(' ') + addresses::otherPicture(i);
        }
        QWidget *picture = child(picker, name);
        QVERIFY2(picture, qPrintable(name));
        // In 35 of 100 cases the picture is reached by keys; that is always a single pick.
        if (chance(35)) {
            say(QStringLiteral("keys to %1").arg(name));
            pickByKeys(picker, picture);
            m_model.snapshot(); // one pick, whichever palette
            m_model.replaceSelection(inserted);
            return;
        }
        const bool twice = chance(20);
        say(QStringLiteral("%1 %2").arg(twice ? u"double-click" : u"click", name));
        // Near the top-left corner, clear of any overlapping neighbour. A double-click goes
        // through the window, as the system delivers it: press, release, press, double-click,
        // release.
        if (twice)
            QTest::mouseDClick(picture->window()->windowHandle(), Qt::LeftButton, {},
                               picture->mapTo(picture->window(), QPoint(1, 1)));
        else
            QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(1, 1));
        // A double-click on the Orkut palette counts as three picks and on the others as one. Each
        // pick takes its own snapshot. Example: an empty scrap and [:)] give "[:)][:)][:)]" with
        // undo "[:)][:)]".
        const int picks = twice && index == 0 ? 3 : 1;
        for (int i = 0; i < picks; ++i) {
            m_model.snapshot();
            m_model.replaceSelection(inserted);
        }
    }

    void actNew()
    {
        say(QStringLiteral("New"));
        press(QStringLiteral("cmdMain_0"));
        m_model.replaceAll(QString());
        // New also empties the undo snapshot.
        m_model.undo.clear();
    }

    void actSaveOpen()
    {
        // One of three files in the temporary folder, so later steps may overwrite a file saved
        // before.
        const QString file = m_folder + QStringLiteral("/scrap%1.txt").arg(m_random.bounded(3));
        say(QStringLiteral("Save then Open %1").arg(file));
        // The scripted dialogs answer the Save and then the Open dialog with the same path.
        ScriptedDialogs dialogs;
        dialogs.expectSave(choosing(file));
        dialogs.expectOpen(choosing(file));
        press(QStringLiteral("cmdMain_2"));
        press(QStringLiteral("cmdMain_1"));
        // The text read back must equal the text saved; only the selection goes to 0+0, and
        // strUndo is unchanged.
        m_model.replaceAll(m_model.text);
    }

    void actCopyPaste()
    {
        say(QStringLiteral("Copy then Paste"));
        press(QStringLiteral("cmdMain_3"));
        // Copy puts the text, CR LF and the signature line on the clipboard.
        const QString copied = m_model.text + kCrLf + markup::signatureLine();
        // A differing clipboard is only logged; the model still pastes what Copy is expected to
        // have put there.
        if (QGuiApplication::clipboard()->text() != copied)
            say(QStringLiteral(" [clipboard differs]"));
        press(QStringLiteral("cmdMain_4"));
        m_model.replaceSelection(copied);
        // Recorded so that a later Ctrl+V in actClipboardKeys pastes the same text.
        m_clipboard = copied;
    }

    // What the user may find on the clipboard: nothing, content without text, or text from
    // this or another program (the latter only where a window system shares the clipboard).
    void fillClipboardAtRandom()
    {
        switch (m_random.bounded(6)) {
        case 0:
            say(QStringLiteral("clipboard empty; "));
            fillClipboard(ClipboardContent::Empty);
            m_clipboard.reset();
            return;
        case 1:
            say(QStringLiteral("clipboard picture; "));
            fillClipboard(ClipboardContent::Picture);
            m_clipboard.reset();
            return;
        case 2:
            say(QStringLiteral("clipboard HTML only; "));
            fillClipboard(ClipboardContent::HtmlOnly);
            m_clipboard.reset();
            return;
        case 3:
            // One in four attempts asks another program to hold the text; if it cannot start, the
            // case falls through to plain text set here.
            if (m_random.bounded(4) == 0 && m_otherProgram.start(ClipboardContent::Text)) {
                say(QStringLiteral("clipboard text from another program; "));
                // The other program's text in scrap form, as Ctrl+V is expected to paste it.
                m_clipboard = QStringLiteral("1\r\n2");
                return;
            }
            Q_FALLTHROUGH();
        default: {
            const QString text = randomText(6, true);
            say(QStringLiteral("clipboard text %1; ").arg(quoted(text)));
            QGuiApplication::clipboard()->setText(text);
            // The model keeps the clipboard text with CR LF, the form in which the box pastes it.
            m_clipboard = QString(text).replace(QLatin1Char('\n'), kCrLf);
        }
        }
    }

    // The box's own clipboard keys and undo, pressed as the user presses them.
    void actClipboardKeys()
    {
        if (chance(40))
            fillClipboardAtRandom();
        box()->setFocus();
        // Taken before the key, in scrap form, as the clipboard would get it.
        const QString selected = m_model.text.mid(m_model.selStart, m_model.selLength);
        switch (m_random.bounded(4)) {
        case 0:
            say(QStringLiteral("Ctrl+C"));
            QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier);
            // Copying or cutting with nothing selected leaves the clipboard as it was.
            if (!selected.isEmpty())
                m_clipboard = selected;
            break;
        case 1:
            say(QStringLiteral("Ctrl+X"));
            QTest::keyClick(box(), Qt::Key_X, Qt::ControlModifier);
            if (!selected.isEmpty()) {
                m_clipboard = selected;
                m_model.replaceSelection(QString());
            }
            break;
        case 2:
            say(QStringLiteral("Ctrl+V"));
            QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
            // A clipboard without text, or with empty text, pastes nothing; none of these keys
            // takes a snapshot.
            if (m_clipboard && !m_clipboard->isEmpty())
                m_model.replaceSelection(*m_clipboard);
            break;
        default:
            // The box's own undo history is not modelled: the model takes what it shows.
            say(QStringLiteral("Ctrl+Z"));
            QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
            m_model.text = box()->text();
            m_model.selStart = box()->selStart();
            m_model.selLength = box()->selLength();
        }
    }

    void actUndo()
    {
        say(QStringLiteral("Undo"));
        press(QStringLiteral("cmdMain_5"));
        // Undo restores the snapshot and moves the caret to 0; the snapshot itself stays, so
        // pressing Undo twice gives the same text.
        m_model.replaceAll(m_model.undo);
    }

    // Opens the Preview, closes it, or activates one of its problems, which selects the tag.
    void actPreview()
    {
        auto *preview = qobject_cast<frmPreview *>(m_window.toolWindows().preview());
        // F5 from the scrap when no preview is open, or in 30 of 100 cases anyway; neither F5 nor
        // Esc changes the model.
        if (!preview || chance(30)) {
            say(QStringLiteral("Preview: F5"));
            QTest::keyClick(m_window.txtScrap, Qt::Key_F5);
            return;
        }
        if (chance(30)) {
            say(QStringLiteral("Preview: Esc"));
            QTest::keyClick(preview, Qt::Key_Escape);
            return;
        }
        // Brings the list up to date before it is compared with the model's own analysis of the
        // text.
        preview->updateNow();
        const preview::Analysis expected = preview::analyse(m_model.text);
        auto *list = preview->findChild<QListWidget *>(QStringLiteral("lstProblems"));
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        if (rows != preview::problemTexts(expected)) {
            // Recorded for difference() instead of failing here, so the run's report names the
            // seed and the step.
            m_previewDifference = QStringLiteral("Preview lists %1 vs model %2")
                                      .arg(rows.join(QLatin1Char('|')),
                                           preview::problemTexts(expected).join(QLatin1Char('|')));
            return;
        }
        if (expected.problems.empty()) {
            say(QStringLiteral("Preview: no problem to activate"));
            return;
        }
        const int row = int(m_random.bounded(quint32(expected.problems.size())));
        say(QStringLiteral("Preview: activate %1").arg(rows[row]));
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Return);
        // Activating a row selects that problem's range; the model snaps its ends just as a
        // selection made by the user would be snapped.
        m_model.select(expected.problems[size_t(row)].start, expected.problems[size_t(row)].length);
    }

    // A preview mismatch found by actPreview; empty while the list agreed every time.
    QString m_previewDifference;
    QRandomGenerator m_random;
    frmMain &m_window;
    QString m_folder;
    Model m_model;
    QString m_log;
    // Index of the palette the model takes to be open in the picker; -1 when that is not known.
    int m_openPicker = -1;
    // The clipboard's text in scrap form; none when it holds no text.
    std::optional<QString> m_clipboard;
    // Used only by fillClipboardAtRandom, to put text on the clipboard from another program.
    ClipboardHolder m_otherProgram;
};

} // namespace

class tst_model : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomWalk_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        bool replay = false;
        // replay is set only when the variable holds an integer; then only that seed runs, as the
        // row "replay".
        const quint32 only = quint32(qEnvironmentVariableIntValue("QUILLORY_MODEL_SEED", &replay));
        if (replay) {
            QTest::newRow("replay") << only << 2500;
            return;
        }
        // Four fixed seeds of 2500 steps each when no replay seed is given.
        for (quint32 seed : {11u, 2024u, 31337u, 424242u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 2500;
    }
    void randomWalk()
    {
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        // Holds the files saved by actSaveOpen; the folder is removed when the test ends.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        auto window = showMainWindow();
        QVERIFY(window);
        Driver driver(seed, *window, folder.path());
        QStringList recent;
        for (int i = 0; i < steps; ++i) {
            const QString action = driver.step();
            // A QVERIFY or QTRY inside an action returns only from that helper, not from the test,
            // so every step checks for a failure and stops with the seed, step and action.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3) failed; replay with "
                                                "QUILLORY_MODEL_SEED=%1 QUILLORY_FADE_PACE_MS=0")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(action)));
            recent.append(action);
            // Keeps the last eight actions for the report.
            if (recent.size() > 8)
                recent.removeFirst();
            // The model is compared after every step, so a report points at the first step whose
            // result disagrees.
            const QString difference = driver.difference();
            if (!difference.isEmpty())
                QFAIL(qPrintable(
                    QStringLiteral("seed %1, step %2: %3\nlast actions:\n  %4\n"
                                   "replay with QUILLORY_MODEL_SEED=%1 QUILLORY_FADE_PACE_MS=0")
                        .arg(seed)
                        .arg(i)
                        .arg(difference, recent.join(QStringLiteral("\n  ")))));
        }
        window->close();
        window.reset();
        // Waits until every top-level widget, tool windows still fading out included, is gone
        // before cleanup runs.
        QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
    }
};

// Generates main(), which creates the application object and runs the test slots; the moc include
// follows because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_model)
#include "tst_model.moc"
