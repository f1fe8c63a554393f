#include "ScrapBox.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextCursor>
#include <QTextDocument>
// Save walks the document's store in order (ScrapBox::Slices); the public calls look every line
// up from the start and made a large Save several times slower. The package depends on the exact
// Qt release for this, and the byte-exact Save tests fail if its layout moves.
#include <QtGui/private/qtextdocument_p.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A large text goes into the document a slice at a time (see ScrapBox::setText).
constexpr qsizetype kSliceLength = qsizetype(1) << 20;
// And comes out in the usual smaller ones; a run of the document's own store at least kLongRun
// long goes out as it stands, shorter ones are gathered.
constexpr int kReadSliceLength = int(TextSlices::kLength);
constexpr int kLongRun = 16 * 1024;

// Breaking at a word boundary costs time that grows with the square of a line that has none: Qt
// looks for the next break opportunity to the line's end once per screen line. While any line is
// longer than this, the box breaks anywhere instead, which takes time in proportion to the line.
// A line counts as long until it is half that again, so that typing around the limit does not
// switch back and forth.
constexpr int kLongLine = 32 * 1024;
constexpr int kNoLongerLong = kLongLine / 2;

class LongLineMark : public QTextBlockUserData
{
public:
    explicit LongLineMark(std::shared_ptr<int> count) : m_count(std::move(count)) { ++*m_count; }
    ~LongLineMark() override { --*m_count; }
    LongLineMark(const LongLineMark &) = delete;
    LongLineMark &operator=(const LongLineMark &) = delete;

private:
    std::shared_ptr<int> m_count;
};

// Blocks are separated by U+2029 in the document's raw text; each becomes CR LF. The text grows
// in its own memory and every line moves once, from the last one back: QString::replace moves the
// whole tail once per thousand separators, which made taking the text of a large scrap quadratic.
QString fromDocumentText(QString text)
{
    const QStringView raw(text);
    std::vector<qsizetype> separators;
    for (qsizetype at = raw.indexOf(QChar::ParagraphSeparator); at >= 0;
         at = raw.indexOf(QChar::ParagraphSeparator, at + 1))
        separators.push_back(at);
    if (separators.empty())
        return text;
    qsizetype lineEnd = text.size();
    text.resize(text.size() + qsizetype(separators.size()));
    QChar *const data = text.data();
    for (size_t k = separators.size(); k-- > 0;) {
        // Every separator before this one, and this one, adds a character ahead of the line.
        const qsizetype at = separators[k];
        const qsizetype shift = qsizetype(k) + 1;
        std::memmove(data + at + 1 + shift, data + at + 1,
                     size_t(lineEnd - at - 1) * sizeof(QChar));
        data[at + shift - 1] = QLatin1Char('\r');
        data[at + shift] = QLatin1Char('\n');
        lineEnd = at;
    }
    return text;
}

// Paste and drop take text and nothing else. The base class's rich path is never taken: the
// scrap is plain text, and under X an empty clipboard's data made it crash. Empty text counts
// as none, so that a selection stays when another program's clipboard answers with nothing.
QString insertableText(const QMimeData *source)
{
    return source && source->hasText() ? source->text() : QString();
}

} // namespace

// The box's layout asks the box to fit its wrapping to the changed text before it lays anything
// out: the document tells its layout of a change before anyone else, and may lay the changed
// line out at once.
class ScrapBox::Layout final : public QPlainTextDocumentLayout
{
public:
    Layout(QTextDocument *document, ScrapBox *box) : QPlainTextDocumentLayout(document), m_box(box)
    {
    }
    void detach() { m_box = nullptr; }

protected:
    void documentChanged(int from, int removed, int added) override
    {
        // Changing the wrapping or the font reports the whole document as changed, more than
        // once; it is laid out once, below.
        if (m_refitting)
            return;
        m_refitting = true;
        const bool refitted = m_box && m_box->fitWrappingToLongLines(from, added);
        m_refitting = false;
        if (refitted)
            QPlainTextDocumentLayout::documentChanged(0, 0, document()->characterCount());
        else
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    ScrapBox *m_box;
    bool m_refitting = false;
};

ScrapBox::ScrapBox(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *doc = new QTextDocument(this);
    m_layout = new Layout(doc, this);
    doc->setDocumentLayout(m_layout);
    setDocument(doc);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    // The box's usual wrapping, which a document of our own does not start with.
    setWordWrapMode(m_ordinaryWrap);
    connect(document(), &QTextDocument::contentsChanged, this, &ScrapBox::onContentsChanged);
}

ScrapBox::~ScrapBox()
{
    // The document outlives the box's own members.
    m_layout->detach();
}

QString ScrapBox::toDocumentText(QString text)
{
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    if (std::none_of(text.cbegin(), text.cend(), isBreak))
        return text;
    // CR LF, a lone CR and a lone LF each become one separator, in a single pass (see
    // fromDocumentText), in place when the caller handed over the only copy. The document keeps
    // the text it is given as it is, with a separator of its own after it for each line break;
    // given separators already, its lines and breaks lie in order, and Save reads them as one.
    QChar *const begin = text.data();
    const QChar *const end = begin + text.size();
    QChar *out = begin;
    for (const QChar *in = begin; in != end; ++in) {
        if (!isBreak(*in))
            *out++ = *in;
        else if (*in == QLatin1Char('\n') || in + 1 == end || in[1] != QLatin1Char('\n'))
            *out++ = QChar::ParagraphSeparator;
    }
    text.truncate(out - begin);
    return text;
}

QString ScrapBox::text() const
{
    return fromDocumentText(document()->toRawText());
}

struct ScrapBox::Slices::Reader
{
    explicit Reader(const QTextDocument *document)
        : buffer(QTextDocumentPrivate::get(document)->buffer()),
          fragment(QTextDocumentPrivate::get(document)->begin()),
          // The document ends in a block separator of its own that the text leaves out.
          left(QTextDocumentPrivate::get(document)->length() - 1)
    {
    }

    QString buffer; // shares the document's store, which stays as it is while the box does
    QTextDocumentPrivate::FragmentIterator fragment;
    int offset = 0; // into the current piece
    int left;       // characters not read yet

    // The next run of pieces that lie in order in the store.
    QStringView nextRun();
};

ScrapBox::Slices::Slices(const ScrapBox &box) : m_reader(std::make_unique<Reader>(box.document()))
{
}

ScrapBox::Slices::~Slices() = default;

QStringView ScrapBox::Slices::Reader::nextRun()
{
    if (left <= 0)
        return {};
    const qsizetype start = fragment.value()->stringPosition + offset;
    qsizetype length = 0;
    const QChar *const store = buffer.constData();
    while (left > 0 && length < kReadSliceLength) {
        const QTextFragmentData *piece = fragment.value();
        if (length > 0 && piece->stringPosition != start + length) {
            // A text given to the document keeps its line breaks where they were, while each
            // block separator made for one lies at the store's end: the one in place reads the
            // same and keeps the run going.
            const bool separator = piece->size_array[0] == 1 &&
                                   store[piece->stringPosition] == QChar::ParagraphSeparator;
            if (!separator || start + length >= buffer.size() ||
                store[start + length] != QChar::ParagraphSeparator)
                break;
            ++length;
            --left;
            ++fragment;
            continue;
        }
        const int size = int(piece->size_array[0]);
        const int taken = std::min({size - offset, left, int(kReadSliceLength - length)});
        length += taken;
        left -= taken;
        offset += taken;
        if (offset < size)
            break;
        ++fragment;
        offset = 0;
    }
    return QStringView(buffer).sliced(start, length);
}

QString ScrapBox::Slices::next()
{
    // The document's pieces are read in order straight from its own store: looking a position
    // up costs a search of the whole document for every line, which made a large Save slow.
    // Pieces that also follow each other in the store, as a loaded text's lines and line breaks
    // do, are one run, handed out as the store itself; short runs, as an edited text has, are
    // gathered into slices of a useful size.
    Reader &r = *m_reader;
    QStringView run = r.nextRun();
    if (run.size() >= kLongRun)
        return QString::fromRawData(run.data(), run.size());
    QString slice;
    while (!run.isEmpty()) {
        slice.append(run);
        if (slice.size() >= kReadSliceLength)
            break;
        run = r.nextRun();
    }
    return slice;
}

QString ScrapBox::selectedText() const
{
    return fromDocumentText(textCursor().selectedText());
}

qsizetype ScrapBox::toScrapPosition(int documentPosition) const
{
    // Each line break before the position adds one character: the CR of its CR LF.
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int ScrapBox::toDocumentPosition(qsizetype scrapPosition) const
{
    const QTextDocument *doc = document();
    if (scrapPosition <= 0)
        return 0;
    if (scrapPosition >= characterCount())
        return doc->characterCount() - 1;
    // The last block whose start, counted in scrap characters, is not past the position.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= scrapPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const qsizetype offset = scrapPosition - (block.position() + low);
    // An offset past the block's text lies inside its CR LF: that is the end of the line.
    return block.position() + static_cast<int>(qMin<qsizetype>(offset, block.length() - 1));
}

qsizetype ScrapBox::selStart() const
{
    return toScrapPosition(textCursor().selectionStart());
}

qsizetype ScrapBox::selLength() const
{
    const QTextCursor cursor = textCursor();
    return toScrapPosition(cursor.selectionEnd()) - toScrapPosition(cursor.selectionStart());
}

void ScrapBox::setSelection(qsizetype start, qsizetype length)
{
    QTextCursor cursor(document());
    cursor.setPosition(toDocumentPosition(start));
    cursor.setPosition(toDocumentPosition(start + qMax<qsizetype>(length, 0)),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

qsizetype ScrapBox::characterCount() const
{
    // The document counts one separator per block, including a final one that holds no text.
    const QTextDocument *doc = document();
    return qsizetype(doc->characterCount()) - 1 + (doc->blockCount() - 1);
}

void ScrapBox::replaceSelection(const QString &text)
{
    ++m_moveDepth;
    const auto notify = qScopeGuard([this] {
        if (--m_moveDepth == 0 && std::exchange(m_changedDuringMove, false))
            Q_EMIT changed();
    });
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void ScrapBox::setText(QString text)
{
    ++m_moveDepth;
    const auto notify = qScopeGuard([this] {
        if (--m_moveDepth == 0) {
            m_changedDuringMove = false;
            Q_EMIT changed();
        }
    });
    // setPlainText also drops the box's own undo history, which would otherwise keep a copy of
    // the text it replaces.
    // Breaks made the document's own first leave the document holding the lines and their
    // breaks in order, which Save reads fastest (Slices). A text shared with its giver is not
    // converted: that would make one more copy of it.
    if (text.size() <= kSliceLength) {
        setPlainText(toDocumentText(std::move(text)));
    } else if (!text.isDetached()) {
        setPlainText(text);
    } else {
        // And a slice cannot then end between the CR and the LF of a break, which would count
        // twice.
        text = toDocumentText(std::move(text));
        // The document keeps its own copy of the text. Fed the last slice first, the text can
        // give back each slice as soon as the document holds it, so that a large scrap is not
        // held twice over while it loads.
        setPlainText(QString());
        QTextDocument *doc = document();
        const bool undoRedo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        while (!text.isEmpty()) {
            qsizetype cut = qMax<qsizetype>(0, text.size() - kSliceLength);
            if (cut > 0 && text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
                --cut;
            cursor.setPosition(0);
            cursor.insertText(text.sliced(cut));
            text.truncate(cut);
            text.squeeze();
        }
        cursor.endEditBlock();
        doc->setUndoRedoEnabled(undoRedo);
        doc->setModified(false);
    }
    moveCursor(QTextCursor::Start);
}

bool ScrapBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !insertableText(source).isEmpty();
}

void ScrapBox::insertFromMimeData(const QMimeData *source)
{
    const QString text = insertableText(source);
    if (text.isEmpty())
        return;
    // Text pasted from another program may carry any kind of line break.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ScrapBox::addContextMenuAction(QAction *action)
{
    m_menuActions.append(action);
}

QMenu *ScrapBox::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    if (!m_menuActions.isEmpty())
        menu->addSeparator();
    menu->addActions(m_menuActions);
    return menu;
}

void ScrapBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The box owns the menu: should the box go while the menu is open, the menu goes too.
    const QPointer<QMenu> menu = createContextMenu();
    menu->exec(event->globalPos());
    delete menu.data();
}

void ScrapBox::onContentsChanged()
{
    if (m_moveDepth > 0)
        m_changedDuringMove = true;
    else
        Q_EMIT changed();
}

bool ScrapBox::fitWrappingToLongLines(int position, int added)
{
    // Only the blocks that now hold the changed text can have become long or short: any other
    // block either kept its length or went away with its mark.
    const QTextDocument *doc = document();
    const QTextBlock last = doc->findBlock(position + added);
    for (QTextBlock block = doc->findBlock(position); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (!block.userData() && length > kLongLine) {
            block.setUserData(new LongLineMark(m_longLines));
            // A laid-out line normally drops its glyphs and break opportunities, and every
            // later question about the caret's place (painting it, moving it) works them out
            // again for the whole line. A long line keeps them until it changes.
            block.layout()->setCacheEnabled(true);
        } else if (block.userData() && length <= kNoLongerLong) {
            block.setUserData(nullptr);
            block.layout()->setCacheEnabled(false);
        }
        if (block == last)
            break;
    }
    const bool longLines = *m_longLines > 0;
    const QTextOption::WrapMode wanted = longLines ? QTextOption::WrapAnywhere : m_ordinaryWrap;
    if (wordWrapMode() == wanted)
        return false;
    setWordWrapMode(wanted);
    // Shaping (kerning, ligatures) is half the cost of laying out a long line and only cosmetic
    // for most scripts, so it is left out while one is there. The box's own font stays as set.
    QFont font = document()->defaultFont();
    font.setStyleStrategy(longLines ? QFont::PreferNoShaping : this->font().styleStrategy());
    document()->setDefaultFont(font);
    return true;
}
