// Quillory's own start-up, as app/main.cpp runs it, ending once the main window is shown,
// activated and painted. With --count it prints what the main window holds instead, so the bare
// probe can build a window of the same make-up.

#include "StartupWatch.h"
#include "app/Main.h"
#include "app/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    const bool count = argc > 1 && std::strcmp(argv[1], "--count") == 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.quillory.Quillory"));
    const std::unique_ptr<frmMain> owned = Main();
    frmMain *window = owned.get();
    if (count) {
        int labels = 0, buttons = 0, lists = 0, editors = 0, others = 0;
        for (QWidget *w : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QPlainTextEdit *>(w))
                ++editors;
            else if (qobject_cast<QComboBox *>(w))
                ++lists;
            else if (qobject_cast<QAbstractButton *>(w))
                ++buttons;
            else if (qobject_cast<QLabel *>(w))
                ++labels;
            else
                ++others;
        }
        std::printf("%d %d %d %d %d %d %d\n", labels, buttons, lists, editors, others,
                    window->width(), window->height());
        return 0;
    }
    StartupWatch watch(window);
    return QApplication::exec();
}
