// Open and Save of large scraps, through scrap files and through the main window (with the file
// dialogs answering the path), against reading and writing the same bytes with plain C++
// streams: write with std::ofstream and flush; read with std::ifstream into a string, and for
// Open also build a text box's document from it with QPlainTextEdit::setPlainText.
//
//     bench_files [rounds]      (default 9, all sizes interleaved in every round)
//
// Then Open through the main window of a scrap that is one long line, with and without blanks,
// at 64 KiB, 1 MiB and 4 MiB, against the same bytes in lines of 80 characters (a third as many
// rounds).

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "editing/ScrapBox.h"
#include "editing/ScrapEncoder.h"
#include "editing/ScrapFile.h"
#include "platform/CommDlg.h"
#include "platform/Prompts.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <array>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace bench;

constexpr std::array<qsizetype, 3> kSizes = {1 * MiB, 16 * MiB, 64 * MiB};

enum Way {
    PlainWrite,
    PlainWriteSynced,
    BoxText,
    BoxSlices,
    ScrapFileWrite,
    WindowSave,
    PlainRead,
    PlainReadAndBuild,
    ScrapFileRead,
    WindowOpen,
    WayCount
};
constexpr std::array<const char *, WayCount> kWayNames = {
    "plain write (ofstream + flush)",
    "  plain write + fsync",
    "  whole text of the box (for Copy)",
    "  box read and converted (Save, no file)",
    "scrapfile::write",
    "Save (main window)",
    "plain read (ifstream -> string)",
    "plain read + setPlainText",
    "scrapfile::read",
    "Open (main window)",
};

void settle()
{
    QCoreApplication::processEvents();
}

std::string plainRead(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::string bytes(size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

void plainWrite(const std::string &path, const QByteArray &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    out.flush();
}

// What QSaveFile::commit adds before it renames the file into place: the data reach the disk.
void sync(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    prepareHeadlessRun();
    QApplication app(argc, argv);
    // An argument below 3 is raised to 3, so "2" gives 3 rounds and a non-number gives 3 too;
    // without one, 9 rounds are run.
    const int rounds = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 9;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bool failed = false;
    // Any message box the window would show instead marks the run failed and prints its text; the
    // earlier hook is given back once the timed rounds end.
    const platform::PromptHook previousPrompts =
        platform::setPromptHook([&failed](const platform::PromptRequest &request) {
            std::fprintf(stderr, "bench_files: %s\n", qPrintable(request.text));
            failed = true;
            return QString();
        });
    QString answer;
    platform::CommDlgHooks hooks;
    // Both file dialogs are answered with whatever path answer holds when the dialog is asked for,
    // so each click below sets answer first.
    const auto answerPath = [&answer](platform::OPENFILENAME &ofn) {
        ofn.lpstrFile = answer.toUtf8() + '\0';
        return platform::BOOL(1);
    };
    hooks.getOpenFileName = answerPath;
    hooks.getSaveFileName = answerPath;
    hooks.unexpected = [&failed](const char *) {
        failed = true;
    };
    const platform::ScopedCommDlgHooks scripted(hooks);

    frmMain window;
    window.showCentred();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return 1;
    // The buttons are found by object name: cmdMain_1 is Open and cmdMain_2 is Save, the same
    // indices the main window's button group uses.
    QAbstractButton *open = window.findChild<QAbstractButton *>(QStringLiteral("cmdMain_1"));
    QAbstractButton *save = window.findChild<QAbstractButton *>(QStringLiteral("cmdMain_2"));
    // The yardstick's text box: a plain one of the same size and font.
    QPlainTextEdit plainBox;
    plainBox.setFont(window.txtScrap->font());
    plainBox.resize(window.txtScrap->size());
    plainBox.show();

    struct Sample
    {
        qsizetype size;
        QByteArray bytes;
        QString text;
        QString source; // the file every read reads
        std::array<std::vector<double>, WayCount> times;
    };
    std::vector<Sample> samples;
    // Each size gets its source file written once, before any timing; every read in every round
    // reads that same file.
    for (qsizetype size : kSizes) {
        // Aggregate order: size, bytes, text (filled on the next line from the bytes), source,
        // then empty timing lists.
        Sample s{
            size, sampleScrap(size), {}, dir.filePath(QStringLiteral("in-%1.txt").arg(size)), {}};
        s.text = QString::fromUtf8(s.bytes);
        plainWrite(s.source.toStdString(), s.bytes);
        samples.push_back(std::move(s));
    }

    // Rotation as in the editing bench: in round 1 the order is 16 MiB, 64 MiB, 1 MiB, so no size
    // always runs first or last.
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < samples.size(); ++k) {
            Sample &s = samples[(k + size_t(round)) % samples.size()];
            const QString out = dir.filePath(QStringLiteral("out-%1.txt").arg(s.size));
            const std::string source = s.source.toStdString();

            // Writes go to out and reads come from source, so no read meets a file that was just
            // written in this round.
            s.times[PlainWrite].push_back(timeMs([&] { plainWrite(out.toStdString(), s.bytes); }));
            s.times[PlainWriteSynced].push_back(timeMs([&] {
                plainWrite(out.toStdString(), s.bytes);
                sync(out.toStdString());
            }));
            s.times[ScrapFileWrite].push_back(timeMs([&] {
                if (scrapfile::write(out, s.text))
                    failed = true;
            }));
            s.times[PlainRead].push_back(timeMs([&] {
                if (plainRead(source).size() != size_t(s.size))
                    failed = true;
            }));
            s.times[PlainReadAndBuild].push_back(timeMs([&] {
                const std::string bytes = plainRead(source);
                plainBox.setPlainText(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
                settle();
            }));
            // Emptying the yardstick box outside the timing keeps the teardown of its large
            // document out of the next plain read + setPlainText figure.
            plainBox.clear();
            s.times[ScrapFileRead].push_back(timeMs([&] {
                if (scrapfile::read(s.source).text.size() != s.text.size())
                    failed = true;
            }));
            // The steps from here depend on their order: Open fills the scrap box from source, the
            // two box readings time that filled box, and Save writes it to out.
            answer = s.source;
            s.times[WindowOpen].push_back(timeMs([&] {
                QTest::mouseClick(open, Qt::LeftButton);
                settle();
            }));
            // After Open the scrap box must hold exactly the decoded text; otherwise the box
            // readings and Save below would time the wrong content.
            if (window.txtScrap->characterCount() != s.text.size())
                failed = true;
            s.times[BoxText].push_back(timeMs([&] {
                if (window.txtScrap->text().size() != s.text.size())
                    failed = true;
            }));
            // The box is read a slice at a time and each slice encoded with paragraph breaks as CR
            // LF; only lengths are summed and the chunk is emptied each time, so the figure holds
            // the reading and encoding but no file.
            s.times[BoxSlices].push_back(timeMs([&] {
                ScrapBox::Slices slices(*window.txtScrap);
                ScrapEncoder encoder(ScrapEncoder::Breaks::ParagraphSeparatorIsCrLf);
                QByteArray chunk;
                qsizetype length = 0;
                for (QString slice = slices.next(); !slice.isEmpty(); slice = slices.next()) {
                    encoder.append(slice, chunk);
                    length += chunk.size();
                    chunk.resize(0);
                }
                // finish hands over whatever the encoder still holds, and the total must equal the
                // sample's UTF-8 size, which holds because sampleScrap breaks its lines with CR
                // LF.
                encoder.finish(chunk);
                if (length + chunk.size() != s.bytes.size())
                    failed = true;
            }));
            answer = out;
            s.times[WindowSave].push_back(timeMs([&] {
                QTest::mouseClick(save, Qt::LeftButton);
                settle();
            }));
        }
    }
    platform::setPromptHook(previousPrompts);
    if (failed) {
        std::fprintf(stderr, "bench_files: a read or write went wrong\n");
        return 1;
    }

    std::printf("Open and Save of large scraps: median ms (%d rounds, files in %s)\n\n", rounds,
                qPrintable(dir.path()));
    std::printf("%-34s", "way");
    for (qsizetype size : kSizes)
        std::printf(" %10s", qPrintable(sizeName(size)));
    std::printf("\n");
    // medians[way][i] follows kSizes order, since samples were made in that order and the rotation
    // changed only the visiting order.
    std::array<std::vector<double>, WayCount> medians;
    for (int way = 0; way < WayCount; ++way) {
        std::printf("%-34s", kWayNames[way]);
        for (const Sample &s : samples) {
            medians[way].push_back(median(s.times[way]));
            std::printf(" %10.1f", medians[way].back());
        }
        std::printf("\n");
    }
    std::printf("\n");

    // r is the way's median over the yardstick's at one size, for example 30 ms against 20 ms
    // gives 1.50x; the target is met only if every size stays at or under it.
    const auto ratios = [&](Way way, Way yardstick, double target) {
        QStringList parts;
        bool met = true;
        for (size_t i = 0; i < kSizes.size(); ++i) {
            const double r = medians[way][i] / medians[yardstick][i];
            met = met && r <= target;
            parts.append(fixed(r) + QLatin1String("x at ") + sizeName(kSizes[i]));
        }
        summary("files",
                QString::fromLatin1(kWayNames[way]).trimmed() + QLatin1String(" vs ") +
                    QString::fromLatin1(kWayNames[yardstick]).trimmed(),
                parts.join(QLatin1String(", ")),
                QLatin1String("<= ") + QString::number(target) + QLatin1Char('x'), met);
    };
    ratios(ScrapFileWrite, PlainWrite, 2);
    ratios(WindowSave, PlainWrite, 2);
    // Saving replaces the file only once its bytes are on the disk (QSaveFile syncs before it
    // renames), which the plain write does not wait for: the same comparison against a plain
    // write that syncs too.
    ratios(ScrapFileWrite, PlainWriteSynced, 1.3);
    ratios(WindowSave, PlainWriteSynced, 1.3);
    // Open is compared with a plain read that also builds a text box's document, since Open must
    // fill the scrap box too.
    ratios(ScrapFileRead, PlainReadAndBuild, 4);
    ratios(WindowOpen, PlainReadAndBuild, 4);

    // One long line against the same bytes in short lines.
    enum LongShape { InLines, NoBlanks, Blanks, LongShapeCount };
    constexpr std::array<const char *, LongShapeCount> kLongShapeNames = {
        "same bytes, 80-char lines", "one line, no blanks", "one line, blanks"};
    constexpr std::array<qsizetype, 3> kLongSizes = {64 * KiB, 1 * MiB, 4 * MiB};
    std::array<std::array<QString, kLongSizes.size()>, LongShapeCount> longFiles;
    std::array<std::array<qsizetype, kLongSizes.size()>, LongShapeCount> longLengths;
    std::array<std::array<std::vector<double>, kLongSizes.size()>, LongShapeCount> longTimes;
    for (int shape = 0; shape < LongShapeCount; ++shape) {
        for (size_t i = 0; i < kLongSizes.size(); ++i) {
            // InLines and NoBlanks start from the same blank-free line; InLines then turns each
            // 79th and 80th byte into CR LF, so both files have equal size and differ only in line
            // breaks.
            const QByteArray line = sampleOneLine(kLongSizes[i], shape == Blanks);
            const QByteArray bytes = shape == InLines ? inLines(line) : line;
            longFiles[shape][i] = dir.filePath(QStringLiteral("long-%1-%2.txt").arg(shape).arg(i));
            // The expected count is the decoded text's length, checked against the scrap box after
            // each Open.
            longLengths[shape][i] = QString::fromUtf8(bytes).size();
            plainWrite(longFiles[shape][i].toStdString(), bytes);
        }
    }
    // A third of the rounds but never fewer than 3: 9 rounds give 3, 15 give 5.
    const int longRounds = std::max(3, rounds / 3);
    for (int round = 0; round < longRounds; ++round) {
        for (int shape = 0; shape < LongShapeCount; ++shape) {
            for (size_t i = 0; i < kLongSizes.size(); ++i) {
                // Every file of every shape and size is opened once per round, each through the
                // Open button with the dialog answered by that file's path.
                answer = longFiles[shape][i];
                longTimes[shape][i].push_back(timeMs([&] {
                    QTest::mouseClick(open, Qt::LeftButton);
                    settle();
                    // The first line laid out now, as a window on screen would, so that the
                    // figure holds the layout.
                    window.txtScrap->document()->documentLayout()->blockBoundingRect(
                        window.txtScrap->document()->firstBlock());
                }));
                if (window.txtScrap->characterCount() != longLengths[shape][i])
                    failed = true;
            }
        }
    }
    if (failed) {
        std::fprintf(stderr, "bench_files: opening a long line went wrong\n");
        return 1;
    }
    std::printf("\nOpen (main window) of one long line: median ms (%d rounds)\n\n", longRounds);
    std::printf("%-34s", "scrap");
    for (qsizetype size : kLongSizes)
        std::printf(" %10s", qPrintable(sizeName(size)));
    std::printf("\n");
    for (int shape = 0; shape < LongShapeCount; ++shape) {
        std::printf("%-34s", kLongShapeNames[shape]);
        for (size_t i = 0; i < kLongSizes.size(); ++i)
            std::printf(" %10.1f", median(longTimes[shape][i]));
        std::printf("\n");
    }
    std::printf("\n");
    // Each long-line shape is compared with the 80-character lines at the same size; all three
    // sizes must stay at or under 2x.
    for (int shape : {NoBlanks, Blanks}) {
        QStringList parts;
        bool met = true;
        for (size_t i = 0; i < kLongSizes.size(); ++i) {
            const double r = median(longTimes[shape][i]) / median(longTimes[InLines][i]);
            met = met && r <= 2;
            parts.append(fixed(r) + QLatin1String("x at ") + sizeName(kLongSizes[i]));
        }
        summary("files",
                QLatin1String("Open of ") + QLatin1String(kLongShapeNames[shape]) +
                    QLatin1String(" vs as many bytes in 80-char lines"),
                parts.join(QLatin1String(", ")), QStringLiteral("<= 2x"), met);
    }
    return 0;
}
