// The yardstick for Quillory's start-up: a bare Qt program that builds one window with the same
// number of labels, buttons, lists and text boxes, shows it and ends at the same point.
//
//     bench_startup_bare labels buttons lists editors others width height

#include "StartupWatch.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 8)
        return 2;
    int counts[5];
    for (int i = 0; i < 5; ++i)
        counts[i] = std::atoi(argv[i + 1]);
    const int width = std::atoi(argv[6]);
    const int height = std::atoi(argv[7]);

    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(width, height);
    int slot = 0;
    const auto place = [&](QWidget *w) {
        w->setGeometry(8 + (slot % 6) * 88, 8 + (slot / 6) * 28, 80, 24);
        ++slot;
    };
    for (int i = 0; i < counts[0]; ++i)
        place(new QLabel(QStringLiteral("Label %1").arg(i), &window));
    for (int i = 0; i < counts[1]; ++i)
        place(new QPushButton(QStringLiteral("Button %1").arg(i), &window));
    for (int i = 0; i < counts[2]; ++i) {
        auto *list = new QComboBox(&window);
        list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        place(list);
    }
    for (int i = 0; i < counts[3]; ++i) {
        auto *editor = new QPlainTextEdit(&window);
        editor->setGeometry(8, height / 2, width - 80, height / 2 - 40);
    }
    for (int i = 0; i < counts[4]; ++i)
        place(new QWidget(&window));
    window.show();
    StartupWatch watch(&window);
    return QApplication::exec();
}
