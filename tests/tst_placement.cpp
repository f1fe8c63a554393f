/*
 * Data-driven QtTest of placement::toolWindowPosition, which takes a main window's frame, a tool
 * window's size, the point that tool window's own rule asks for, the side it sits on and the
 * screen rectangle, and returns where the tool window goes. The data slot adds one row per case,
 * and the test slot fetches a row and compares the result with its expected point. The rows cover
 * a fit, mirroring to the main window's other side, vertical clamping, a screen away from the
 * origin, neither side fitting, a screen smaller than the tool, and a dialog placed over the main
 * window.
 */
#include "dialogs/Placement.h"

#include <QTest>

using placement::Side;

// Registers Side as a meta-type, which QTest::addColumn and QFETCH need for the side column.
Q_DECLARE_METATYPE(Side)

namespace {

// A 1280 x 1024 screen; a main window frame of 545 x 470; the Yahoo picker's frame.
const QRect kScreen(0, 0, 1280, 1024);
// Same size as kScreen but starting at x 1280, so its rows check that the bounds come from the
// given screen and not from the origin.
const QRect kSecondScreen(1280, 0, 1280, 1024);
constexpr QSize kMain(545, 470);
constexpr QSize kPicker(241, 380);
constexpr QSize kFlash(327, 223);
// Right-side rows want the picker this far below the main window's top, e.g. 200 + 28 = 228.
constexpr int kDrop = 28;

} // namespace

class tst_placement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolWindowPosition_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("tool");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<Side>("side");
        QTest::addColumn<QPoint>("expected");

        QTest::newRow("middle: as its rule puts it")
            << kScreen << QRect(QPoint(300, 200), kMain) << kPicker << QPoint(845, 228)
            << Side::Right << QPoint(845, 228);
        // 494 + 545 = 1039 and 1039 + 241 = 1280, so a picker that ends exactly on the right edge
        // still counts as fitting.
        QTest::newRow("touching the screen's right edge still fits")
            << kScreen << QRect(QPoint(494, 200), kMain) << kPicker << QPoint(1039, 228)
            << Side::Right << QPoint(1039, 228);
        QTest::newRow("flush right: mirrored to the left edge, same height")
            << kScreen << QRect(QPoint(735, 200), kMain) << kPicker << QPoint(1280, 228)
            << Side::Right << QPoint(494, 228);
        // 1040 + 241 = 1281 passes the edge, so the picker goes to the main window's left: 495 -
        // 241 = 254.
        QTest::newRow("one pixel past the right edge: mirrored")
            << kScreen << QRect(QPoint(495, 200), kMain) << kPicker << QPoint(1040, 228)
            << Side::Right << QPoint(254, 228);
        QTest::newRow("flush left, right side: as its rule puts it")
            << kScreen << QRect(QPoint(0, 200), kMain) << kPicker << QPoint(545, 228) << Side::Right
            << QPoint(545, 228);
        QTest::newRow("flush left, left side: mirrored to the right edge")
            << kScreen << QRect(QPoint(0, 200), kMain) << kPicker << QPoint(-241, 200) << Side::Left
            << QPoint(545, 200);
        QTest::newRow("middle, left side: as its rule puts it")
            << kScreen << QRect(QPoint(300, 200), kMain) << kPicker << QPoint(59, 200) << Side::Left
            << QPoint(59, 200);
        // 728 + 380 = 1108 passes the bottom at 1024, so y becomes 1024 - 380 = 644.
        QTest::newRow("low on the screen: moved up only as much as needed")
            << kScreen << QRect(QPoint(300, 700), kMain) << kPicker << QPoint(845, 700 + kDrop)
            << Side::Right << QPoint(845, 644);
        QTest::newRow("low and flush right: mirrored and moved up")
            << kScreen << QRect(QPoint(735, 700), kMain) << kPicker << QPoint(1280, 700 + kDrop)
            << Side::Right << QPoint(494, 644);
        QTest::newRow("above the screen's top: moved down onto it")
            << kScreen << QRect(QPoint(300, -100), kMain) << kPicker << QPoint(845, -72)
            << Side::Right << QPoint(845, 0);
        QTest::newRow("second screen, middle: stays on it")
            << kSecondScreen << QRect(QPoint(1580, 200), kMain) << kPicker << QPoint(2125, 228)
            << Side::Right << QPoint(2125, 228);
        QTest::newRow("second screen, flush right: mirrored")
            << kSecondScreen << QRect(QPoint(2015, 200), kMain) << kPicker << QPoint(2560, 228)
            << Side::Right << QPoint(1774, 228);
        // Mirroring to 1039 would leave the second screen, so the picker goes to the main window's
        // right edge at 1280 + 545 = 1825.
        QTest::newRow("second screen, flush left, left side: not onto the first screen")
            << kSecondScreen << QRect(QPoint(1280, 200), kMain) << kPicker << QPoint(1039, 200)
            << Side::Left << QPoint(1825, 200);
        // Neither 1100 + 241 nor 100 - 241 fits; clamped to 1039, the picker covers 1100 - 1039 =
        // 61 columns of the main window, against 141 at x 0.
        QTest::newRow("neither side fits: the right edge overlaps less")
            << kScreen << QRect(100, 200, 1000, 470) << kPicker << QPoint(1100, 228) << Side::Right
            << QPoint(1039, 228);
        // Here x 0 covers 241 - 180 = 61 columns and 1039 covers 1180 - 1039 = 141, so x 0 wins.
        QTest::newRow("neither side fits: the left edge overlaps less")
            << kScreen << QRect(180, 200, 1000, 470) << kPicker << QPoint(1180, 228) << Side::Right
            << QPoint(0, 228);
        // The picker's rows 400 to 780 miss the main window's rows 0 to 100, so both overlaps are
        // zero, and 1039, which is 241 from the wanted 1280, beats 0.
        QTest::newRow("neither side fits, no overlap either way: the nearer edge")
            << kScreen << QRect(0, 0, 1280, 100) << kPicker << QPoint(1280, 400) << Side::Right
            << QPoint(1039, 400);
        QTest::newRow("screen smaller than the picker: its top-left corner on the screen")
            << QRect(0, 0, 200, 300) << QRect(QPoint(0, 0), kMain) << kPicker << QPoint(545, kDrop)
            << Side::Right << QPoint(0, 0);
        QTest::newRow("Flash dialog, middle: as its rule puts it")
            << kScreen << QRect(QPoint(300, 200), kMain) << kFlash << QPoint(382, 312) << Side::Over
            << QPoint(382, 312);
        // 1182 + 327 and 1012 + 223 both pass the edges; with Over the point is clamped to 1280 -
        // 327 = 953 and 1024 - 223 = 801 instead of being mirrored.
        QTest::newRow("Flash dialog, low and flush right: kept on the screen, not mirrored")
            << kScreen << QRect(QPoint(1100, 900), kMain) << kFlash << QPoint(1182, 1012)
            << Side::Over << QPoint(953, 801);
    }

    void toolWindowPosition()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, main);
        QFETCH(QSize, tool);
        QFETCH(QPoint, wanted);
        QFETCH(Side, side);
        QFETCH(QPoint, expected);
        QCOMPARE(placement::toolWindowPosition(main, tool, wanted, side, screen), expected);
    }
};

// Runs without an application object, since the rows pass only geometry values.
QTEST_APPLESS_MAIN(tst_placement)
#include "tst_placement.moc"
