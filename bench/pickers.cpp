// The emoticon pickers: how long a picker takes to open, and what an open picker costs while
// nothing happens.
//
// Opening is timed from the click on the main window's button until the picker is active, fully
// faded in and painted, the Yahoo picker against the Orkut one and against the main window's own
// start-up (made, shown, active, faded in and painted in this same process). The first opening
// of each is reported apart: it reads the pictures for the first time.
//
// Idle cost is the process's CPU time over 10 s of an idle event loop with the Yahoo picker open,
// less the same with no picker open; beside it, for scale, a timer that does nothing but wake as
// often as the picker does.
//
//     bench_pickers [rounds]      (default 21 openings of each, interleaved)

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "dialogs/ToolWindows.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <memory>

namespace {

using namespace bench;

// The main window's emoticon buttons, cmdInsertIcons_0 and _1.
constexpr int kOrkutButton = 0;
constexpr int kYahooButton = 1;
// How often an idle Yahoo picker wakes, 49 times a second (the distinct moments at which its
// animated pictures' frames fall due), in whole milliseconds between wake-ups.
constexpr int kTimerInterval = 20;

// Watches a window being shown: done once it is active, fully faded in and has been painted.
class ShownAndPainted : public QObject
{
public:
    explicit ShownAndPainted(std::function<QWidget *()> window) : m_window(std::move(window))
    {
        qApp->installEventFilter(this);
    }
    ~ShownAndPainted() override { qApp->removeEventFilter(this); }

    bool done() const
    {
        QWidget *w = m_window();
        return w && m_painted && w->isActiveWindow() &&
               platform::layeredStateOf(platform::handleOf(w)).alpha == 255;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_window())
            m_painted = true;
        return false;
    }

private:
    std::function<QWidget *()> m_window;
    bool m_painted = false;
};

// Runs events until the window is shown and painted; false after ten seconds without.
bool waitShown(const ShownAndPainted &watch)
{
    QElapsedTimer timer;
    timer.start();
    while (!watch.done()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds the process uses while its event loop runs idle for `seconds`.
double idleCpu(int seconds)
{
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const double start = processCpuSeconds();
    loop.exec();
    return processCpuSeconds() - start;
}

} // namespace

int main(int argc, char *argv[])
{
    prepareHeadlessRun();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 21;

    std::vector<double> startUp;
    const auto startMainWindow = [&startUp]() -> std::unique_ptr<frmMain> {
        std::unique_ptr<frmMain> window;
        const auto start = Clock::now();
        window = std::make_unique<frmMain>();
        ShownAndPainted watch([&window] { return window.get(); });
        window->showCentred();
        QApplication::setActiveWindow(window.get());
        if (!waitShown(watch))
            return nullptr;
        startUp.push_back(millisecondsSince(start));
        return window;
    };
    // Start-up figures from windows made and thrown away; the last one stays for the pickers.
    for (int i = 0; i < rounds; ++i) {
        if (!startMainWindow())
            return 1;
        settle();
    }
    std::unique_ptr<frmMain> window = startMainWindow();
    if (!window)
        return 1;

    const auto openPicker = [&window](int index) -> double {
        QAbstractButton *button =
            window->findChild<QAbstractButton *>(QStringLiteral("cmdInsertIcons_%1").arg(index));
        const auto start = Clock::now();
        ShownAndPainted watch([&window] { return window->toolWindows().picker(); });
        QTest::mouseClick(button, Qt::LeftButton);
        if (!waitShown(watch))
            return -1;
        return millisecondsSince(start);
    };
    const auto closePicker = [&window] {
        if (QWidget *picker = window->toolWindows().picker())
            picker->close();
        settle();
        QApplication::setActiveWindow(window.get());
        settle();
    };

    const double firstYahoo = openPicker(kYahooButton);
    closePicker();
    const double firstOrkut = openPicker(kOrkutButton);
    closePicker();
    std::vector<double> yahoo, orkut;
    for (int i = 0; i < rounds; ++i) {
        yahoo.push_back(openPicker(kYahooButton));
        closePicker();
        orkut.push_back(openPicker(kOrkutButton));
        closePicker();
    }
    if (firstYahoo < 0 || firstOrkut < 0 ||
        std::any_of(yahoo.begin(), yahoo.end(), [](double t) { return t < 0; }) ||
        std::any_of(orkut.begin(), orkut.end(), [](double t) { return t < 0; })) {
        std::fprintf(stderr, "bench_pickers: a picker did not show\n");
        return 1;
    }

    constexpr int kIdleSeconds = 10;
    const double idleNone = idleCpu(kIdleSeconds);
    if (openPicker(kYahooButton) < 0)
        return 1;
    idleCpu(1); // the opening's own work is done
    const double idleYahoo = idleCpu(kIdleSeconds);
    closePicker();
    // What waking alone costs here: a timer that does nothing, as often as the Yahoo pictures'
    // own delays make the picker wake (49 distinct moments a second).
    double idleTimer = 0;
    {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(kTimerInterval);
        idleTimer = idleCpu(kIdleSeconds);
    }

    std::printf("Emoticon pickers: median ms over %d openings (first opening apart)\n\n", rounds);
    std::printf("%-48s %10s %10s\n", "", "median", "first");
    std::printf("%-48s %10.2f %10s\n", "main window start-up (in process)", median(startUp), "");
    std::printf("%-48s %10.2f %10.2f\n", "Yahoo picker: click to shown and painted", median(yahoo),
                firstYahoo);
    std::printf("%-48s %10.2f %10.2f\n", "Orkut picker: click to shown and painted", median(orkut),
                firstOrkut);
    std::printf("\nCPU time over %d s idle: no picker %.3f s, Yahoo picker open %.3f s, "
                "a timer of %d Hz alone %.3f s\n\n",
                kIdleSeconds, idleNone, idleYahoo, 1000 / kTimerInterval, idleTimer);

    summary("pickers", QStringLiteral("Yahoo picker opening vs Orkut picker opening"),
            fixed(median(yahoo) / median(orkut)) + QLatin1String("x (") + fixed(median(yahoo)) +
                QLatin1String(" vs ") + fixed(median(orkut)) + QLatin1String(" ms; first ") +
                fixed(firstYahoo) + QLatin1String(" vs ") + fixed(firstOrkut) +
                QLatin1String(" ms)"),
            QStringLiteral("for reference"), true);
    summary("pickers", QStringLiteral("Yahoo picker opening vs main window start-up"),
            fixed(median(yahoo) / median(startUp)) + QLatin1String("x (") + fixed(median(yahoo)) +
                QLatin1String(" vs ") + fixed(median(startUp)) + QLatin1String(" ms)"),
            QStringLiteral("for reference"), true);
    const double percent = 100.0 * (idleYahoo - idleNone) / kIdleSeconds;
    summary("pickers", QStringLiteral("CPU of an idle open Yahoo picker"),
            fixed(percent) + QLatin1String("% of one core"), QStringLiteral("<= 1%"),
            percent <= 1.0);
    summary("pickers",
            QStringLiteral("CPU of a timer that does nothing, waking about as often (%1 Hz)")
                .arg(1000 / kTimerInterval),
            fixed(100.0 * (idleTimer - idleNone) / kIdleSeconds) + QLatin1String("% of one core"),
            QStringLiteral("for reference"), true);
    return 0;
}
