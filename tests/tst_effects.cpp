/*
 * Tests the window effects. clsLayerWindow's percent-to-alpha mapping and style bits are checked,
 * along with clsDropShadow's class-wide style, handles that die with their windows, and clsShellEx
 * handing an address to a caught URL handler. FormFade is tested through its fade-in and fade-out
 * level sequences and through reentrant cases: a close arriving during fade-in, a second close
 * during fade-out, and deletion mid-fade. FadeRecorder hooks the global opacity observer to log
 * each step of one window as a percent. FadingWindow sends every close through fadeOut. init sets
 * the fade pace to 0 ms so that fades finish without waiting.
 */
#include "UrlCatcher.h"
#include "effects/FormFade.h"
#include "effects/clsDropShadow.h"
#include "effects/clsLayerWindow.h"
#include "effects/clsShellEx.h"
#include "platform/Errors.h"
#include "platform/Window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

using namespace platform;

// Lets QList<int> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Records the opacity, in per cent, that each step gives one window.
class FadeRecorder
{
public:
    explicit FadeRecorder(HWND hwnd)
    {
        // The previous observer is saved and is not called while this one is installed, so
        // recorders must be destroyed in reverse order of creation.
        m_previous = setOpacityObserver([this, hwnd](HWND h, BYTE alpha) {
            // Steps of other windows are ignored, so only the given handle's fade is recorded.
            if (h != hwnd)
                return;
            m_levels.append(percentOf(alpha));
            // onStep receives the number of steps so far, starting at 1, which lets tests act at a
            // chosen step.
            if (onStep)
                onStep(m_levels.size());
        });
    }
    ~FadeRecorder() { setOpacityObserver(std::move(m_previous)); }

    QList<int> levels() const { return m_levels; }
    std::function<void(int step)> onStep;

private:
    static int percentOf(BYTE alpha)
    {
        // Inverts opacityByte by trying every percent from 0 to 100 and returning the first that
        // maps to alpha; the result is -1 if none does.
        for (int p = 0; p <= 100; ++p)
            if (clsLayerWindow::opacityByte(BYTE(p)) == alpha)
                return p;
        return -1;
    }

    OpacityObserver m_previous;
    QList<int> m_levels;
};

// A window that fades as every form of the program does.
class FadingWindow : public QWidget
{
public:
    // load() is called before any fade starts; step is the percent added or removed on each fade
    // step.
    explicit FadingWindow(int step) : m_fade(this, step) { m_fade.load(); }

    FormFade::Result fadeIn() { return m_fade.fadeIn(); }
    int closesAccepted = 0;
    int closesDropped = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // A close goes through only when the fade-out finishes; otherwise it is ignored and
        // counted as dropped.
        if (m_fade.fadeOut() == FormFade::Result::Done) {
            ++closesAccepted;
            event->accept();
        } else {
            ++closesDropped;
            event->ignore();
        }
    }

private:
    FormFade m_fade;
};

QList<int> range(int from, int to, int step)
{
    QList<int> values;
    // Bounds are inclusive and the sign of step chooses the direction, e.g. range(99, 3, -4) gives
    // 99, 95, …, 3.
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values.append(v);
    return values;
}

} // namespace

class tst_effects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A pace of 0 ms makes every fade run to its end without waiting between steps.
    void init() { fadepace::setMilliseconds(0); }

    void opacityByte_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("alpha");
        QTest::newRow("invisible") << 0 << 0;
        // Alpha is percent × 255 / 100, rounded: 3 gives 7.65 → 8, 4 gives 10.2 → 10, 96 gives
        // 244.8 → 245, 99 gives 252.45 → 252.
        QTest::newRow("7.65 rounds up") << 3 << 8;
        QTest::newRow("10.2 rounds down") << 4 << 10;
        QTest::newRow("96") << 96 << 245;
        QTest::newRow("99") << 99 << 252;
        QTest::newRow("opaque") << 100 << 255;
    }
    void opacityByte()
    {
        QFETCH(int, percent);
        QFETCH(int, alpha);
        QWidget window;
        const HWND hwnd = handleOf(&window);
        // With false as the last argument, only the alpha flag is set and no transparent style is
        // added.
        clsLayerWindow().ApplyTransparency(hwnd, BYTE(percent), false);
        const LayeredState state = layeredStateOf(hwnd);
        QCOMPARE(int(state.alpha), alpha);
        QCOMPARE(state.flags, LWA_ALPHA);
        QVERIFY(state.exStyle & WS_EX_LAYERED);
    }

    void styleBitsAreOnlyEverAdded()
    {
        QWidget window;
        const HWND hwnd = handleOf(&window);
        // A bit already set beforehand must survive both calls.
        SetWindowLongA(hwnd, GWL_EXSTYLE, 0x100);
        clsLayerWindow layer;
        layer.ApplyTransparency(hwnd, 50, true);
        // Passing false later does not remove the WS_EX_TRANSPARENT that the earlier true added;
        // only the alpha changes.
        layer.ApplyTransparency(hwnd, 100, false);
        QCOMPARE(GetWindowLongA(hwnd, GWL_EXSTYLE), 0x100 | WS_EX_LAYERED | WS_EX_TRANSPARENT);
        QCOMPARE(int(layeredStateOf(hwnd).alpha), 255);
    }

    void opacityAbove100OverflowsBeforeTouchingTheWindow()
    {
        QWidget window;
        const HWND hwnd = handleOf(&window);
        try {
            clsLayerWindow().ApplyTransparency(hwnd, 101, false);
            QFAIL("no error");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), int(ErrOverflow));
        }
        // 101 throws ErrOverflow before any change, so the window's style and alpha stay unset.
        QCOMPARE(GetWindowLongA(hwnd, GWL_EXSTYLE), 0);
        QVERIFY(!layeredStateOf(hwnd).alphaSet);
    }

    void dropShadowIsClassWideAndIdempotent()
    {
        QWidget first;
        QWidget other;
        setWindowClass(&other, QStringLiteral("SomeOtherClass"));
        clsDropShadow shadow;
        // The shadow is a class style, so a later window of the same class gets it too, while a
        // window of another class does not.
        shadow.ApplyDropShadow(handleOf(&first));
        const DWORD once = GetClassLongA(handleOf(&first), GCL_STYLE);
        shadow.ApplyDropShadow(handleOf(&first));
        QCOMPARE(GetClassLongA(handleOf(&first), GCL_STYLE), once);
        QVERIFY(once & CS_DROPSHADOW);
        QWidget later; // same class, made afterwards
        QVERIFY(GetClassLongA(handleOf(&later), GCL_STYLE) & CS_DROPSHADOW);
        QVERIFY(!(GetClassLongA(handleOf(&other), GCL_STYLE) & CS_DROPSHADOW));
    }

    void handlesOfDestroyedWindowsAreDead()
    {
        HWND hwnd = 0;
        {
            QWidget window;
            hwnd = handleOf(&window);
            QVERIFY(hwnd != 0);
            QCOMPARE(windowOf(hwnd), &window);
        }
        // Once its window is destroyed, a handle maps to no widget and layered calls on it fail.
        QCOMPARE(windowOf(hwnd), nullptr);
        QCOMPARE(SetLayeredWindowAttributes(hwnd, 0, 10, LWA_ALPHA), FALSE);
    }

    void shellOpensTheAddress()
    {
        UrlCatcher catcher;
        // The http handler catches the address, so no real browser opens; it is removed before the
        // checks so that a failing check cannot leave it installed.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        const LONG result = clsShellEx().ShellExe(QStringLiteral("http://example.org/a?b=1"), 0,
                                                  QString(), QString(), 1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // As with ShellExecute, any result above 32 means success.
        QVERIFY(result > 32);
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("http://example.org/a?b=1"))});
    }

    void fadeLevels_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("in");
        QTest::addColumn<QList<int>>("out");
        // A fade-in climbs by the step and then jumps to 100; a fade-out starts at 99, falls by
        // the step and ends at 0.
        QTest::newRow("step 4") << 4 << range(0, 96, 4) + QList<int>{100}
                                << range(99, 3, -4) + QList<int>{0};
        QTest::newRow("step 2") << 2 << range(0, 98, 2) + QList<int>{100}
                                << range(99, 1, -2) + QList<int>{0};
        QTest::newRow("step 1") << 1 << range(0, 99, 1) + QList<int>{100}
                                << range(99, 0, -1) + QList<int>{0};
    }
    void fadeLevels()
    {
        QFETCH(int, step);
        QFETCH(QList<int>, in);
        QFETCH(QList<int>, out);
        FadingWindow window(step);
        FadeRecorder recorder(handleOf(&window));
        QCOMPARE(window.fadeIn(), FormFade::Result::Done);
        QCOMPARE(recorder.levels(), in);
        // A window fades in only once; a second call reports Interrupted.
        QCOMPARE(window.fadeIn(), FormFade::Result::Interrupted); // once only
        // close() runs the fade-out from closeEvent, so the levels that follow the fade-in are the
        // fade-out's.
        window.close();
        QCOMPARE(recorder.levels().mid(in.size()), out);
    }

    void closeDuringFadeInHandsTheWindowToTheFadeOut()
    {
        FadingWindow window(4);
        window.show();
        FadeRecorder recorder(handleOf(&window));
        recorder.onStep = [&](int step) {
            // The close is queued at the third step (level 8) and runs inside the fade-in's own
            // event processing.
            if (step == 3)
                QTimer::singleShot(0, &window, [&] { window.close(); });
        };
        QCOMPARE(window.fadeIn(), FormFade::Result::Interrupted);
        QCOMPARE(window.closesAccepted, 1);
        QVERIFY(!window.isVisible());
        const QList<int> levels = recorder.levels();
        QCOMPARE(levels.mid(0, 3), (QList<int>{0, 4, 8}));
        // The fade-in is abandoned and the fade-out runs in full from 99, closing the window once.
        QCOMPARE(levels.mid(3), range(99, 3, -4) + QList<int>{0});
    }

    void secondCloseDuringFadeOutIsDropped()
    {
        FadingWindow window(1);
        window.show();
        FadeRecorder recorder(handleOf(&window));
        recorder.onStep = [&](int step) {
            // A close() queued while the window is already closing adds neither a close nor a
            // second fade.
            if (step == 10)
                QTimer::singleShot(0, &window, [&] { window.close(); });
        };
        window.close();
        QCOMPARE(window.closesAccepted, 1);
        QCOMPARE(recorder.levels(), range(99, 0, -1) + QList<int>{0});
        // A request that reaches the window itself mid-fade is dropped, not run twice.
        FadingWindow second(1);
        second.show();
        FadeRecorder secondRecorder(handleOf(&second));
        secondRecorder.onStep = [&](int step) {
            if (step == 10) {
                // A close event sent straight to the window mid-fade is ignored and counted as
                // dropped, and the fade carries on to 0.
                QCloseEvent request;
                QCoreApplication::sendEvent(&second, &request);
                QVERIFY(!request.isAccepted());
            }
        };
        second.close();
        QCOMPARE(second.closesDropped, 1);
        QCOMPARE(second.closesAccepted, 1);
        QCOMPARE(secondRecorder.levels(), range(99, 0, -1) + QList<int>{0});
    }

    void windowDestroyedDuringItsFadeIsNotTouchedAgain()
    {
        // The QPointer becomes null when the window is deleted, which lets the test see the
        // delete.
        QPointer<FadingWindow> window = new FadingWindow(1);
        window->show();
        FadeRecorder recorder(handleOf(window));
        // The delete runs inside the fade's own event processing.
        recorder.onStep = [&](int step) {
            if (step == 5)
                QTimer::singleShot(0, [window] { delete window.data(); });
        };
        QCOMPARE(window->fadeIn(), FormFade::Result::Gone);
        QVERIFY(window.isNull());
        // No step is recorded after the deletion, and fadeIn reports Gone.
        QCOMPARE(recorder.levels().size(), 5);
    }
};

QTEST_MAIN(tst_effects)
#include "tst_effects.moc"
