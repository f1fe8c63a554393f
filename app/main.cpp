#include "Main.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

namespace {

// Without a display Qt would print a stack of warnings and abort; one clear line is enough.
bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fputs("quillory: no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.quillory.Quillory"));
    Main();
    const int status = QApplication::exec();
    releaseMainForm();
    return status;
}
