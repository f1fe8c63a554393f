#pragma once

#include "TextSlices.h"

#include <QPlainTextEdit>
#include <memory>

class QAction;
class QMenu;

// The scrap box as the program's commands see it: text with CR LF line breaks, a selection whose
// start and length count a line break as two characters, a few whole moves, and exactly one
// change notification per change, whether typed or made by a command.
//
// The document itself stores a line break as one block separator; every conversion happens here
// and costs no more than the text it touches.
class ScrapBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ScrapBox(QWidget *parent = nullptr);
    ~ScrapBox() override;

    QString text() const;
    // The document's own text a slice at a time, U+2029 for each line break, so that saving a
    // large scrap makes no copy of it. The box must not change while the slices are read.
    class Slices;
    QString selectedText() const;
    qsizetype selStart() const;
    qsizetype selLength() const;
    // Selects length characters from start (both in CR LF units, clamped to the text; a
    // position inside a line break moves to its start).
    void setSelection(qsizetype start, qsizetype length);
    // The length of text() without building it.
    qsizetype characterCount() const;

    // The selection is replaced; the caret ends after the new text with nothing selected.
    void replaceSelection(const QString &text);
    // The whole content is replaced; the caret goes to the start. Always notifies.
    void setText(QString text);

    // Any mix of CR LF, lone LF and lone CR becomes the document's own line break.
    static QString toDocumentText(QString text);

    // The box's context menu: the standard entries, then the commands added here, in order.
    void addContextMenuAction(QAction *action);
    QMenu *createContextMenu();

Q_SIGNALS:
    void changed();

protected:
    // Paste and drop take text only; content without text inserts nothing.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void onContentsChanged();
    bool fitWrappingToLongLines(int position, int added);
    qsizetype toScrapPosition(int documentPosition) const;
    int toDocumentPosition(qsizetype scrapPosition) const;

    QList<QAction *> m_menuActions;
    // Moves made by the program gather the document's notifications into one.
    int m_moveDepth = 0;
    bool m_changedDuringMove = false;
    // How many blocks are marked as long lines; the marks live in the blocks themselves, so a
    // block that goes away takes its mark with it.
    std::shared_ptr<int> m_longLines = std::make_shared<int>(0);
    QTextOption::WrapMode m_ordinaryWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    class Layout;
    Layout *m_layout;
};

class ScrapBox::Slices : public TextSlices
{
public:
    explicit Slices(const ScrapBox &box);
    ~Slices() override;
    QString next() override;
    bool paragraphSeparatorIsLineBreak() const override { return true; }

private:
    struct Reader;
    std::unique_ptr<Reader> m_reader;
};
