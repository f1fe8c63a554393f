#include "frmPreview.h"

#include "editing/Markup.h"
#include "editing/Scrap.h"
#include "editing/ScrapBox.h"
#include "platform/Twips.h"
#include "resources/Pictures.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using preview::Inline;

// The preview shows only what the pass made of the scrap: a name it did not add is never
// looked up anywhere, on disk, in the program or on the network.
class SealedDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

Qt::Alignment alignment(preview::Align align)
{
    switch (align) {
    case preview::Align::Center:
        return Qt::AlignHCenter;
    case preview::Align::Right:
        return Qt::AlignRight;
    case preview::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat charFormat(const preview::Style &style)
{
    QTextCharFormat format;
    if (style.bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    if (!style.colour.isEmpty())
        format.setForeground(QColor::fromString(style.colour));
    if (!style.face.isEmpty())
        format.setFontFamilies({style.face});
    // HTML sizes 1-7 are the points of the font size list, in its order.
    static const QStringList points = markup::fontSizes();
    if (style.size >= 1 && style.size <= points.size())
        format.setFontPointSize(points[style.size - 1].toDouble());
    return format;
}

// A length of an embed as written: pixels, or a percentage of a typical page column.
int embedLength(const QString &written, int column)
{
    bool ok = false;
    int pixels = written.endsWith(QLatin1Char('%')) ? written.chopped(1).toInt(&ok) * column / 100
                                                    : written.toInt(&ok);
    if (!ok)
        pixels = column / 2;
    return std::clamp(pixels, 16, 1600);
}

// The layout takes the picture's size from here, not from a look-up of the picture.
QTextImageFormat imageFormat(const QUrl &name, QSize size)
{
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(size.width());
    format.setHeight(size.height());
    return format;
}

} // namespace

frmPreview::frmPreview(Scrap &scrap, QWidget *owner)
    : ToolForm(owner, scrap, QStringLiteral("frmPreview"), QStringLiteral("Preview"),
               QSize(5400, 6615), 4)
{
    // Unlike the other tool windows, this one is worth making larger.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setMinimumSize(twips::size(2400, 2400));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    txtPreview = new QTextEdit(this);
    txtPreview->setObjectName(QStringLiteral("txtPreview"));
    txtPreview->setDocument(new SealedDocument(txtPreview));
    txtPreview->setReadOnly(true);
    txtPreview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblLimit = new QLabel(this);
    lblLimit->setObjectName(QStringLiteral("lblLimit"));
    lblLimit->setText(QStringLiteral("Showing the first 64 KiB of the scrap; the problems below "
                                     "cover all of it."));
    lblLimit->setWordWrap(true);
    lblLimit->hide();
    lstProblems = new QListWidget(this);
    lstProblems->setObjectName(QStringLiteral("lstProblems"));
    lstProblems->setWordWrap(true);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(txtPreview);
    splitter->addWidget(lstProblems);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblLimit);
    layout->addWidget(splitter);

    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &frmPreview::updateNow);
    connect(&scrap.box(), &ScrapBox::changed, this, &frmPreview::txtScrap_Change);
    connect(lstProblems, &QListWidget::itemActivated, this, &frmPreview::lstProblems_Activated);
    updateNow();
    loadInvisible();
}

void frmPreview::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    ToolForm::keyPressEvent(event);
}

void frmPreview::txtScrap_Change()
{
    // Still waiting: the user is typing on, so wait on. After a quiet spell a change to a
    // small scrap shows on the next turn; soon after an update, or in a scrap so long that an
    // update takes a noticeable time, it waits for a pause, so that typing never waits for it.
    const bool recent = m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < kPauseMs;
    const bool large = scrap().box().characterCount() > preview::kRenderLimit;
    m_pending.start(m_pending.isActive() || recent || large ? kPauseMs : 0);
}

void frmPreview::updateNow()
{
    m_pending.stop();
    m_analysis = preview::analyse(scrap().box().text());
    render();

    lblLimit->setVisible(!m_analysis.renderedAll);
    lstProblems->clear();
    const QStringList texts = preview::problemTexts(m_analysis);
    for (qsizetype row = 0; row < texts.size(); ++row) {
        auto *item = new QListWidgetItem(texts[row], lstProblems);
        if (row < qsizetype(m_analysis.problems.size()))
            item->setData(Qt::UserRole, int(row));
    }
    const qsizetype unlisted = m_analysis.problemCount - qsizetype(m_analysis.problems.size());
    if (unlisted > 0)
        new QListWidgetItem(QStringLiteral("%1 more problems are not listed.").arg(unlisted),
                            lstProblems);
    m_sinceUpdate.restart();
}

void frmPreview::render()
{
    // Built apart from the view and handed over whole, the document is laid out once instead
    // of after every insertion.
    auto *document = new SealedDocument(txtPreview);
    document->setDefaultFont(txtPreview->font());
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    for (const preview::Block &block : m_analysis.blocks) {
        QTextBlockFormat format;
        format.setAlignment(alignment(block.align));
        if (std::exchange(first, false))
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        for (const Inline &item : block.inlines) {
            if (item.kind == Inline::Text) {
                cursor.insertText(item.text, charFormat(item.style));
                continue;
            }
            QTextImageFormat image = item.kind == Inline::Picture ? picture(*document, item.picture)
                                                                  : placeholder(*document, item);
            image.setToolTip(item.text);
            cursor.insertImage(image);
        }
    }
    // What Copy puts under the scrap, greyed: the reader sees it, the user did not write it.
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat signature;
    signature.setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    cursor.insertText(markup::signatureLine(), signature);
    cursor.endEditBlock();

    // A picture gone from the scrap stops playing.
    for (auto it = m_movies.begin(); it != m_movies.end();) {
        if (m_shownPictures.contains(it.key())) {
            ++it;
        } else {
            delete it.value();
            it = m_movies.erase(it);
        }
    }
    m_shownPictures.clear();

    QTextDocument *old = txtPreview->document();
    const int scrolled = txtPreview->verticalScrollBar()->value();
    txtPreview->setDocument(document);
    txtPreview->verticalScrollBar()->setValue(scrolled);
    delete old;
}

QTextImageFormat frmPreview::picture(QTextDocument &document, const QString &path)
{
    m_shownPictures.insert(path);
    const QUrl name(QStringLiteral("picture:") + path);
    const auto shown = [&](const QPixmap &pixmap) {
        document.addResource(QTextDocument::ImageResource, name, pixmap);
        return imageFormat(name, pixmap.size());
    };
    if (QMovie *movie = m_movies.value(path))
        return shown(movie->currentPixmap());
    // Animated where the pickers animate it.
    if (QImageReader(path).supportsAnimation()) {
        auto *movie = new QMovie(path, QByteArray(), this);
        m_movies.insert(path, movie);
        connect(movie, &QMovie::frameChanged, this, [this, movie, name] {
            txtPreview->document()->addResource(QTextDocument::ImageResource, name,
                                                movie->currentPixmap());
            txtPreview->viewport()->update();
        });
        movie->start();
        return shown(movie->currentPixmap());
    }
    return shown(builtInPicture(path));
}

QTextImageFormat frmPreview::placeholder(QTextDocument &document, const Inline &item)
{
    QString label;
    bool embed = true;
    switch (item.kind) {
    case Inline::Unknown:
        label = item.text;
        embed = false;
        break;
    case Inline::Video:
        label = QStringLiteral("Video: ") + item.text;
        embed = false;
        break;
    case Inline::FlashMovie:
        label = QStringLiteral("Flash movie: ") + item.text;
        break;
    case Inline::Mp3Player:
        label = QStringLiteral("MP3 player: ") + item.text;
        break;
    default:
        label = QStringLiteral("Flash clock");
        break;
    }
    const QFontMetrics metrics(font());
    const QSize size =
        embed ? QSize(embedLength(item.width, 400), embedLength(item.height, 300))
              : QSize(std::min(metrics.horizontalAdvance(label) + 12, 400), metrics.height() + 8);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(QPalette::AlternateBase));
    {
        QPainter painter(&image);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(font());
        // One line, shortened in the middle: an embed may be as low as a player's 20 pixels.
        painter.drawText(image.rect(), Qt::AlignCenter,
                         metrics.elidedText(label, Qt::ElideMiddle, size.width() - 8));
    }
    const QUrl name(QStringLiteral("placeholder:%1").arg(document.characterCount()));
    document.addResource(QTextDocument::ImageResource, name, image);
    return imageFormat(name, size);
}

void frmPreview::lstProblems_Activated(QListWidgetItem *item)
{
    if (m_pending.isActive()) {
        // The list is about to change: find the same row in the scrap as it is now.
        const int row = lstProblems->row(item);
        updateNow();
        item = lstProblems->item(row);
    }
    if (!item || !item->data(Qt::UserRole).isValid())
        return;
    const preview::Problem &problem = m_analysis.problems[size_t(item->data(Qt::UserRole).toInt())];
    scrap().box().setSelection(problem.start, problem.length);
    returnFocusToScrap();
}
