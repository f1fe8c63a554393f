// The cost of one editing command as the scrap grows: typing a character, B on a selected word,
// Undo, Paste of 1 KiB and a Yahoo pick, on scraps of 1 KiB to 16 MiB, each through the main
// window's own widgets and including the repaint that follows.
//
//     bench_editing [rounds]      (default 15; typing is sampled 5 times a round)
//
// The windows for all sizes are open at once and every round visits each of them, so the sizes
// are compared side by side.
//
// Then the same commands on a scrap that is one long line, with and without blanks, at 64 KiB,
// 1 MiB and 4 MiB (typing at the line's end), a third as many rounds; and Paste of each of
// those whole scraps into an empty one, against the same bytes in lines of 80 characters.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "editing/Scrap.h"
#include "editing/ScrapBox.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <array>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace bench;

constexpr std::array<qsizetype, 4> kSizes = {1 * KiB, 64 * KiB, 1 * MiB, 16 * MiB};
enum Operation { Type, Bold, Undo, Paste, YahooPick, OperationCount };
constexpr std::array<const char *, OperationCount> kOperationNames = {
    "type one character", "B on a selected word", "Undo", "Paste 1 KiB", "Yahoo pick"};
constexpr int kTypingSamplesPerRound = 5;

void settle()
{
    QCoreApplication::processEvents();
}

enum Shape { ScrapLines, OneLineNoBlanks, OneLineBlanks, BlobLines, ShapeCount };
constexpr std::array<const char *, ShapeCount> kShapeNames = {
    "80-char lines", "one line, no blanks", "one line, blanks", "same bytes, 80-char lines"};
constexpr std::array<qsizetype, 3> kLongSizes = {64 * KiB, 1 * MiB, 4 * MiB};

QByteArray sample(Shape shape, qsizetype size)
{
    switch (shape) {
    case OneLineNoBlanks:
        return sampleOneLine(size, false);
    case OneLineBlanks:
        return sampleOneLine(size, true);
    case BlobLines:
        return inLines(sampleOneLine(size, false));
    default:
        return sampleScrap(size);
    }
}

void layOutCaretLine(ScrapBox *box)
{
    box->document()->documentLayout()->blockBoundingRect(box->textCursor().block());
}

struct Subject
{
    qsizetype size = 0;
    Shape shape = ScrapLines;
    std::unique_ptr<frmMain> window;
    QString original;
    QWidget *yahooPicture = nullptr;
    std::array<std::vector<double>, OperationCount> times;

    ScrapBox *box() const { return window->txtScrap; }
    QAbstractButton *button(const char *name) const
    {
        return window->findChild<QAbstractButton *>(QLatin1String(name));
    }

    // Caret (or, with a word, selection) in the middle of the scrap; not timed. In a scrap
    // that is one long line the caret goes to that line's end, which Paste may have moved
    // away from the scrap's end.
    void placeInMiddle(bool selectWord)
    {
        QTextCursor cursor(box()->document());
        if (shape != ScrapLines && !selectWord) {
            cursor.movePosition(QTextCursor::EndOfBlock);
            box()->setTextCursor(cursor);
            return;
        }
        cursor.setPosition(box()->document()->characterCount() / 2);
        if (selectWord) {
            cursor.movePosition(QTextCursor::StartOfWord);
            cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        }
        box()->setTextCursor(cursor);
    }

    void click(QWidget *target) { QTest::mouseClick(target, Qt::LeftButton); }

    void measure(Operation operation, const std::function<void()> &prepare,
                 const std::function<void()> &act)
    {
        QApplication::setActiveWindow(window.get());
        prepare();
        settle();
        times[operation].push_back(timeMs([&] {
            act();
            settle();
            // A long line is laid out when it is painted, which the offscreen platform may put
            // off past the settling, or skip: lay out the caret's line now, as a window on
            // screen would, so that the figure holds the layout.
            if (shape != ScrapLines)
                layOutCaretLine(box());
        }));
    }

    // Typing and the commands slowly change the scrap; put it back when it has drifted.
    void restoreWhenDrifted()
    {
        const qsizetype count = box()->characterCount();
        if (std::abs(count - original.size()) * 100 > original.size())
            window->scrap().replaceWholeText(original);
    }
};

// Opens the Yahoo picker of the window through its button and finds a picture to click in it.
QWidget *openYahooPicker(Subject &subject)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    const QSet<QWidget *> old(before.begin(), before.end());
    QAbstractButton *yahoo = subject.button("cmdInsertIcons_1");
    if (!yahoo)
        return nullptr;
    subject.click(yahoo);
    settle();
    static const QRegularExpression pictureName(QStringLiteral("^imgYahoo_(\\d+)$"));
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (old.contains(top) || !top->isVisible())
            continue;
        QWidget *first = nullptr;
        int firstIndex = 0;
        for (QWidget *w : top->findChildren<QWidget *>(pictureName)) {
            const int index = pictureName.match(w->objectName()).captured(1).toInt();
            if (!first || index < firstIndex) {
                first = w;
                firstIndex = index;
            }
        }
        if (first)
            return first;
    }
    return nullptr;
}

// The growth exponent between two sizes: 1 is linear.
double exponent(double tSmall, double tLarge, double sizeRatio)
{
    return std::log(tLarge / tSmall) / std::log(sizeRatio);
}

bool openSubject(Subject &s, qsizetype size, Shape shape)
{
    s.size = size;
    s.shape = shape;
    s.window = std::make_unique<frmMain>();
    s.window->showCentred();
    QApplication::setActiveWindow(s.window.get());
    if (!QTest::qWaitForWindowActive(s.window.get())) {
        std::fprintf(stderr, "bench_editing: the main window did not become active\n");
        return false;
    }
    s.original = QString::fromUtf8(sample(shape, size));
    s.window->scrap().replaceWholeText(s.original);
    settle();
    s.yahooPicture = openYahooPicker(s);
    return true;
}

void measureRound(Subject &s, const QString &pasted, bool yahooThere, int typingSamples)
{
    for (int t = 0; t < typingSamples; ++t)
        s.measure(
            Type, [&] { s.placeInMiddle(false); }, [&] { QTest::keyClick(s.box(), 'a'); });
    s.measure(
        Bold, [&] { s.placeInMiddle(true); }, [&] { s.click(s.button("cmdFormat_0")); });
    s.measure(
        Undo, [] {}, [&] { s.click(s.button("cmdMain_5")); });
    s.measure(
        Paste,
        [&] {
            QGuiApplication::clipboard()->setText(pasted);
            s.placeInMiddle(false);
        },
        [&] { s.click(s.button("cmdMain_4")); });
    if (yahooThere && s.yahooPicture)
        s.measure(
            YahooPick, [&] { s.placeInMiddle(false); }, [&] { s.click(s.yahooPicture); });
    s.restoreWhenDrifted();
}

} // namespace

int main(int argc, char *argv[])
{
    prepareHeadlessRun();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 15;

    const QString pasted = QString::fromUtf8(sampleScrap(1 * KiB));
    std::vector<Subject> subjects(kSizes.size());
    bool yahooThere = true;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        if (!openSubject(subjects[i], kSizes[i], ScrapLines))
            return 1;
        yahooThere = yahooThere && subjects[i].yahooPicture;
    }

    for (int round = 0; round < rounds; ++round) {
        // Start each round at another size, so no size always runs on a warm or cold cache.
        for (size_t k = 0; k < subjects.size(); ++k)
            measureRound(subjects[(k + size_t(round)) % subjects.size()], pasted, yahooThere,
                         kTypingSamplesPerRound);
    }

    std::printf("Editing cost as the scrap grows: median ms per command, repaint included "
                "(%d rounds)\n\n",
                rounds);
    std::printf("%-22s", "command");
    for (qsizetype size : kSizes)
        std::printf(" %10s", qPrintable(sizeName(size)));
    std::printf(" %14s\n", "exp 1->16 MiB");
    std::map<int, std::vector<double>> medians;
    for (int op = 0; op < OperationCount; ++op) {
        if (op == YahooPick && !yahooThere) {
            std::printf("%-22s skipped: the Yahoo picker (imgYahoo_<n>) is not built yet\n",
                        kOperationNames[op]);
            continue;
        }
        std::printf("%-22s", kOperationNames[op]);
        for (const Subject &s : subjects) {
            medians[op].push_back(median(s.times[op]));
            std::printf(" %10.3f", medians[op].back());
        }
        std::printf(" %14.2f\n", exponent(medians[op][2], medians[op][3], 16));
    }
    std::printf("\n");

    const double typingSmall = medians[Type].front();
    const double typingLarge = medians[Type].back();
    summary("editing", QStringLiteral("typing one character, 16 MiB vs 1 KiB"),
            fixed(typingLarge / typingSmall) + QLatin1String("x (") + fixed(typingLarge, 3) +
                QLatin1String(" ms vs ") + fixed(typingSmall, 3) + QLatin1String(" ms)"),
            QStringLiteral("<= 2x"), typingLarge <= 2 * typingSmall);
    summary("editing", QStringLiteral("typing one character at 16 MiB"),
            fixed(typingLarge, 3) + QLatin1String(" ms"), QStringLiteral("< 16 ms"),
            typingLarge < 16);
    // The commands that take the undo snapshot copy the whole text: their cost may grow with
    // the size but no faster. Between 1 and 16 MiB an exponent up to 1.15 allows for the
    // larger text no longer fitting the caches.
    for (int op : {Bold, Undo, YahooPick}) {
        if (!medians.count(op))
            continue;
        const double e = exponent(medians[op][2], medians[op][3], 16);
        summary("editing",
                QLatin1String(kOperationNames[op]) +
                    QLatin1String(": growth exponent from 1 MiB to 16 MiB"),
                fixed(e) + QLatin1String(" (") + fixed(medians[op][2], 2) +
                    QLatin1String(" ms -> ") + fixed(medians[op][3], 1) + QLatin1String(" ms)"),
                QStringLiteral("<= 1.15, linear"), e <= 1.15);
    }
    if (!yahooThere)
        std::printf("SUMMARY editing: Yahoo pick skipped: the Yahoo picker is not built yet\n");
    for (Subject &s : subjects)
        s.window->close();
    settle();

    // One long line. Laying it out is the cost, so each subject is visited on its own.
    const int longRounds = std::max(3, rounds / 3);
    std::vector<Subject> longSubjects(kLongSizes.size() * 2);
    for (size_t i = 0; i < longSubjects.size(); ++i) {
        Subject &s = longSubjects[i];
        if (!openSubject(s, kLongSizes[i % kLongSizes.size()],
                         i < kLongSizes.size() ? OneLineNoBlanks : OneLineBlanks))
            return 1;
        for (int round = 0; round < longRounds; ++round)
            measureRound(s, pasted, yahooThere, 1);
        s.window->close();
        s.window.reset();
        settle();
    }
    std::printf("One long line: median ms per command, repaint included, typing at the line's "
                "end (%d rounds)\n\n",
                longRounds);
    std::printf("%-28s", "scrap");
    for (int op = 0; op < OperationCount; ++op)
        std::printf(" %12.12s", kOperationNames[op]);
    std::printf("\n");
    for (const Subject &s : longSubjects) {
        std::printf("%-28s", qPrintable(QLatin1String(kShapeNames[s.shape]) + QLatin1String(", ") +
                                        sizeName(s.size)));
        for (int op = 0; op < OperationCount; ++op)
            std::printf(" %12.3f", median(s.times[op]));
        std::printf("\n");
    }
    std::printf("\n");

    // Paste of a whole long scrap into an empty one, against the same bytes in short lines.
    std::array<std::array<std::vector<double>, kLongSizes.size()>, ShapeCount> pasteTimes;
    {
        Subject s;
        if (!openSubject(s, 1 * KiB, ScrapLines))
            return 1;
        std::array<std::array<QString, kLongSizes.size()>, ShapeCount> texts;
        for (int shape : {OneLineNoBlanks, OneLineBlanks, BlobLines})
            for (size_t i = 0; i < kLongSizes.size(); ++i)
                texts[shape][i] = QString::fromUtf8(sample(Shape(shape), kLongSizes[i]));
        for (int round = 0; round < longRounds; ++round) {
            for (int shape : {BlobLines, OneLineNoBlanks, OneLineBlanks}) {
                for (size_t i = 0; i < kLongSizes.size(); ++i) {
                    QGuiApplication::clipboard()->setText(texts[shape][i]);
                    s.click(s.button("cmdMain_0"));
                    settle();
                    pasteTimes[shape][i].push_back(timeMs([&] {
                        s.click(s.button("cmdMain_4"));
                        settle();
                        layOutCaretLine(s.box());
                    }));
                    if (s.box()->characterCount() != texts[shape][i].size()) {
                        std::fprintf(stderr, "bench_editing: the paste went wrong\n");
                        return 1;
                    }
                }
            }
        }
        s.click(s.button("cmdMain_0"));
        s.window->close();
        settle();
    }
    std::printf("Paste of the whole scrap into an empty one: median ms (%d rounds)\n\n",
                longRounds);
    std::printf("%-28s", "scrap");
    for (qsizetype size : kLongSizes)
        std::printf(" %10s", qPrintable(sizeName(size)));
    std::printf("\n");
    for (int shape : {BlobLines, OneLineNoBlanks, OneLineBlanks}) {
        std::printf("%-28s", kShapeNames[shape]);
        for (size_t i = 0; i < kLongSizes.size(); ++i)
            std::printf(" %10.1f", median(pasteTimes[shape][i]));
        std::printf("\n");
    }
    std::printf("\n");

    for (size_t i : {size_t(1), kLongSizes.size() + 1}) {
        const double t = median(longSubjects[i].times[Type]);
        summary("editing",
                QLatin1String("typing one character at the end of one 1 MiB line (") +
                    QLatin1String(kShapeNames[longSubjects[i].shape]) + QLatin1Char(')'),
                fixed(t, 1) + QLatin1String(" ms"), QStringLiteral("< 100 ms"), t < 100);
    }
    const size_t last = kLongSizes.size() - 1;
    const double pasteLine = median(pasteTimes[OneLineNoBlanks][last]);
    const double pasteLines = median(pasteTimes[BlobLines][last]);
    summary("editing",
            QStringLiteral("Paste of one 4 MiB line without blanks vs the same bytes in 80-char "
                           "lines"),
            fixed(pasteLine / pasteLines) + QLatin1String("x (") + fixed(pasteLine, 0) +
                QLatin1String(" ms vs ") + fixed(pasteLines, 0) + QLatin1String(" ms)"),
            QStringLiteral("<= 2x"), pasteLine <= 2 * pasteLines);
    return 0;
}
