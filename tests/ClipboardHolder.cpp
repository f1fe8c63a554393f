// Holds the clipboard for the tests as another program would: fills it, says "ready", and keeps
// serving it until its standard input closes.

#include "ClipboardContent.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    testing::fillClipboard(testing::ClipboardContent(QByteArray(argv[1]).toInt()));
    // Ready once the window system has the claim: the event loop sends it on its first turn.
    QTimer::singleShot(0, &app, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
