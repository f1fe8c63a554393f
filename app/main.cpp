#include "Main.h"

#include "frmMain.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Without a display Qt would print a stack of warnings and abort; one clear line is enough.
bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// While the application connects to the display, a failure comes as a stack of platform
// messages and an abort. Say it in one line, followed by Qt's own reason: the platform's warnings
// just before the failure (such as a plugin that is present but whose libraries are missing) and
// the fatal message itself.
QStringList &platformMessages()
{
    static QStringList messages;
    return messages;
}

void reportDisplayFailure(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const QString category = QLatin1String(context.category ? context.category : "");
    platformMessages().append(category.isEmpty() || category == u"default"
                                  ? text
                                  : category + QLatin1String(": ") + text);
    if (type == QtFatalMsg) {
        std::fputs("quillory: cannot open the display; is a desktop session running?\n", stderr);
        for (const QString &message : std::as_const(platformMessages())) {
            for (const QString &line : message.split(u'\n', Qt::SkipEmptyParts))
                std::fprintf(stderr, "  %s\n", qPrintable(line.trimmed()));
        }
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
    platformMessages().clear();
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.quillory.Quillory"));
    // Destroyed before the application object, while the window system is still there.
    const std::unique_ptr<frmMain> form = Main();
    return QApplication::exec();
}
