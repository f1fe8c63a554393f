#include "Main.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would print a stack of warnings and abort; one clear line is enough.
bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// While the application connects to the display, a failure would come as a stack of platform
// messages and an abort; say it in one line instead.
void reportDisplayFailure(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg) {
        std::fputs("quillory: cannot open the display; is a desktop session running?\n", stderr);
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fputs("quillory: no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                   stderr);
        return 1;
    }
    const QtMessageHandler previousHandler = qInstallMessageHandler(reportDisplayFailure);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.quillory.Quillory"));
    Main();
    const int status = QApplication::exec();
    releaseMainForm();
    return status;
}
