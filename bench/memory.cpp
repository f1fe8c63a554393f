// Peak resident memory with a 16 MiB scrap open through the main window, as a multiple of the
// scrap file's size. Each figure comes from a fresh process that opens the scrap and reports its
// own VmHWM; a process that shows the window and opens nothing gives the baseline. Then what a
// Save of a 64 MiB scrap adds to the peak: the process opens it, starts its peak afresh, saves
// and compares the new peak with the memory it held before the Save.
//
//     bench_memory [runs]      (default 3 of each)
//     bench_memory --write FILE     writes the 16 MiB sample scrap, for profiling by hand:
//     bench_memory --probe FILE     opens it and prints VmHWM and VmRSS in KiB
//     bench_memory --probe-save FILE     opens it, saves it beside itself and prints the
//                                        resident memory before the Save and its peak during it

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "editing/ScrapBox.h"
#include "platform/CommDlg.h"
#include "platform/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace bench;

constexpr qsizetype kScrapBytes = 16 * MiB;
constexpr qsizetype kSavedBytes = 64 * MiB;

// VmHWM and VmRSS of this process, in KiB.
QByteArray memoryLine()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    QByteArray hwm, rss;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            hwm = line.mid(6).trimmed().split(' ').first();
        else if (line.startsWith("VmRSS:"))
            rss = line.mid(6).trimmed().split(' ').first();
    }
    return hwm + ' ' + rss;
}

// The peak so far is forgotten: VmHWM starts again from what is resident now.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Shows the main window, opens the file through Open when one is named, and prints the memory;
// with `save`, saves the scrap beside the file and prints the memory before and during the Save.
int probe(int argc, char *argv[], const QString &path, bool save = false)
{
    QApplication app(argc, argv);
    frmMain window;
    window.showCentred();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return 1;
    QCoreApplication::processEvents();
    if (!path.isEmpty()) {
        bool failed = false;
        platform::setPromptHook([&failed](const platform::PromptRequest &) {
            failed = true;
            return QString();
        });
        platform::CommDlgHooks hooks;
        hooks.getOpenFileName = [&path](platform::OPENFILENAME &ofn) {
            ofn.lpstrFile = path.toUtf8() + '\0';
            return platform::BOOL(1);
        };
        hooks.getSaveFileName = [&path](platform::OPENFILENAME &ofn) {
            ofn.lpstrFile = (path + QLatin1String(".saved")).toUtf8() + '\0';
            return platform::BOOL(1);
        };
        const platform::ScopedCommDlgHooks scripted(hooks);
        QTest::mouseClick(window.findChild<QAbstractButton *>(QStringLiteral("cmdMain_1")),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
        if (failed || window.txtScrap->characterCount() < kScrapBytes / 2)
            return 1;
        if (save) {
            if (!resetPeak())
                return 1;
            const QByteArray before = memoryLine().split(' ').last();
            QTest::mouseClick(window.findChild<QAbstractButton *>(QStringLiteral("cmdMain_2")),
                              Qt::LeftButton);
            QCoreApplication::processEvents();
            if (failed ||
                QFileInfo(path + QLatin1String(".saved")).size() != QFileInfo(path).size())
                return 1;
            std::printf("%s %s\n", before.constData(), memoryLine().split(' ').first().constData());
            return 0;
        }
    }
    std::printf("%s\n", memoryLine().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    prepareHeadlessRun();
    if (argc > 2 && QByteArray(argv[1]) == "--write") {
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly) &&
                       file.write(sampleScrap(kScrapBytes)) == kScrapBytes
                   ? 0
                   : 1;
    }
    if (argc > 1 && QByteArray(argv[1]) == "--probe")
        return probe(argc, argv, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    if (argc > 2 && QByteArray(argv[1]) == "--probe-save")
        return probe(argc, argv, QString::fromLocal8Bit(argv[2]), true);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scrap.txt"));
    const QString largePath = dir.filePath(QStringLiteral("large.txt"));
    for (const auto &[name, bytes] :
         {std::pair(path, kScrapBytes), std::pair(largePath, kSavedBytes)}) {
        QFile file(name);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(sampleScrap(bytes)) != bytes)
            return 1;
    }

    const auto measure = [](const QStringList &arguments, std::vector<double> &hwm,
                            std::vector<double> &rss) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(300000) || child.exitCode() != 0)
            return false;
        const QList<QByteArray> kib = child.readAllStandardOutput().trimmed().split(' ');
        if (kib.size() != 2)
            return false;
        hwm.push_back(kib[0].toDouble() * 1024);
        rss.push_back(kib[1].toDouble() * 1024);
        return true;
    };
    std::vector<double> baseHwm, baseRss, openHwm, openRss, beforeSave, duringSave;
    for (int i = 0; i < runs; ++i) {
        if (!measure({QStringLiteral("--probe")}, baseHwm, baseRss) ||
            !measure({QStringLiteral("--probe"), path}, openHwm, openRss) ||
            !measure({QStringLiteral("--probe-save"), largePath}, beforeSave, duringSave)) {
            std::fprintf(stderr, "bench_memory: a probe failed\n");
            return 1;
        }
    }

    const double mib = double(MiB);
    std::printf("Peak resident memory (VmHWM) of the program, fresh process per run, %d runs; "
                "median MiB\n\n",
                runs);
    std::printf("%-40s %10s %10s\n", "state", "VmHWM", "VmRSS");
    std::printf("%-40s %10.1f %10.1f\n", "main window shown, empty scrap", median(baseHwm) / mib,
                median(baseRss) / mib);
    std::printf("%-40s %10.1f %10.1f\n", "after Open of a 16 MiB scrap", median(openHwm) / mib,
                median(openRss) / mib);
    std::printf("%-40s %10.1f %10.1f\n", "64 MiB scrap open, before Save", median(beforeSave) / mib,
                median(beforeSave) / mib);
    std::printf("%-40s %10.1f %10s\n", "  peak during its Save", median(duringSave) / mib, "");
    std::printf("\n");
    const double multiple = median(openHwm) / double(kScrapBytes);
    const double added = (median(openHwm) - median(baseHwm)) / double(kScrapBytes);
    summary("memory", QStringLiteral("peak resident memory with a 16 MiB scrap open"),
            fixed(multiple) + QLatin1String("x the scrap's size (") +
                fixed(median(openHwm) / mib, 1) + QLatin1String(" MiB; ") + fixed(added) +
                QLatin1String("x above the empty program's ") + fixed(median(baseHwm) / mib, 1) +
                QLatin1String(" MiB)"),
            QStringLiteral("< 8x"), multiple < 8);
    std::vector<double> saveRatios;
    for (size_t i = 0; i < duringSave.size(); ++i)
        saveRatios.push_back(duringSave[i] / beforeSave[i]);
    const double saveRatio = median(saveRatios);
    summary("memory", QStringLiteral("peak resident memory during a 64 MiB Save"),
            fixed(saveRatio) + QLatin1String("x the memory before it (") +
                fixed(median(duringSave) / mib, 1) + QLatin1String(" vs ") +
                fixed(median(beforeSave) / mib, 1) + QLatin1String(" MiB)"),
            QStringLiteral("<= 1.1x"), saveRatio <= 1.1);
    return 0;
}
