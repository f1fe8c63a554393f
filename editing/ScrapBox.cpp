#include "ScrapBox.h"

#include <QMimeData>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A large text goes into the document a slice at a time (see ScrapBox::setText).
constexpr qsizetype kSliceLength = qsizetype(1) << 20;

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

} // namespace

ScrapBox::ScrapBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    connect(document(), &QTextDocument::contentsChanged, this, &ScrapBox::onContentsChanged);
}

QString ScrapBox::toDocumentText(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // CR LF and a lone CR each become one LF, in a single pass (see fromDocumentText), in place
    // when the caller handed over the only copy.
    QChar *const begin = text.data();
    const QChar *const end = begin + text.size();
    QChar *out = begin;
    for (const QChar *in = begin; in != end; ++in) {
        if (*in != QLatin1Char('\r'))
            *out++ = *in;
        else if (in + 1 == end || in[1] != QLatin1Char('\n'))
            *out++ = QLatin1Char('\n');
    }
    text.truncate(out - begin);
    return text;
}

QString ScrapBox::text() const
{
    return fromDocumentText(document()->toRawText());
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
    if (text.size() <= kSliceLength || !text.isDetached()) {
        setPlainText(text);
    } else {
        // A slice could end between the CR and the LF of a line break, which would then count
        // twice: every break is made a single character first.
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

void ScrapBox::insertFromMimeData(const QMimeData *source)
{
    // Text pasted from another program may carry any kind of line break.
    if (source && source->hasText()) {
        QTextCursor cursor = textCursor();
        cursor.insertText(source->text());
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void ScrapBox::onContentsChanged()
{
    if (m_moveDepth > 0)
        m_changedDuringMove = true;
    else
        Q_EMIT changed();
}
