/*
 * Fades a window's opacity in or out one step at a time, letting pending events run between steps
 * so the program keeps responding. fadeIn and fadeOut share m_state: a close that starts fadeOut
 * during a fade-in makes fadeIn return Interrupted at its next check. After each step a QPointer
 * shows whether those events destroyed the window, so it is never touched afterwards. The pause
 * per step comes from fadepace, read once from the environment and cached.
 */
#include "FormFade.h"

#include "clsLayerWindow.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace fadepace {

namespace {
std::optional<int> &pace()
{
    static std::optional<int> ms;
    return ms;
}
} // namespace

int milliseconds()
{
    if (!pace()) {
        bool ok = false;
        const int fromEnv = qEnvironmentVariableIntValue("QUILLORY_FADE_PACE_MS", &ok);
        // A missing, unparsable or negative value gives 4 ms.
        pace() = ok && fromEnv >= 0 ? fromEnv : 4;
    }
    return *pace();
}

void setMilliseconds(int ms)
{
    pace() = ms < 0 ? 0 : ms;
}

} // namespace fadepace

namespace {

void letPendingEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // With a pace of 0, only the events already queued run.
    if (const int ms = fadepace::milliseconds(); ms > 0) {
        QEventLoop slice;
        QTimer::singleShot(ms, &slice, &QEventLoop::quit);
        slice.exec();
    }
}

} // namespace

FormFade::FormFade(QWidget *form, int step) : m_form(form), m_step(step) {}

void FormFade::load()
{
    clsLayerWindow().ApplyTransparency(platform::handleOf(m_form), 0, false);
}

FormFade::Result FormFade::fadeIn()
{
    if (m_state != State::Loaded)
        return Result::Interrupted;
    m_state = State::FadingIn;
    const QPointer<QWidget> alive(m_form);
    const platform::HWND hwnd = platform::handleOf(m_form);
    clsLayerWindow layer;
    for (int level = 0; level <= 99; level += m_step) {
        layer.ApplyTransparency(hwnd, static_cast<platform::BYTE>(level), false);
        letPendingEventsRun();
        if (!alive)
            return Result::Gone;
        if (m_state != State::FadingIn)
            return Result::Interrupted; // closed while fading in: the fade-out has the window
    }
    // The loop may stop short of 100: with step 7 it ends at 98.
    layer.ApplyTransparency(hwnd, 100, false);
    m_state = State::Open;
    return Result::Done;
}

FormFade::Result FormFade::fadeOut()
{
    // A second close, during or after the first, is dropped.
    if (isClosing())
        return Result::Interrupted;
    m_state = State::FadingOut;
    const QPointer<QWidget> alive(m_form);
    const platform::HWND hwnd = platform::handleOf(m_form);
    clsLayerWindow layer;
    for (int level = 99; level >= 0; level -= m_step) {
        layer.ApplyTransparency(hwnd, static_cast<platform::BYTE>(level), false);
        letPendingEventsRun();
        if (!alive)
            return Result::Gone;
    }
    layer.ApplyTransparency(hwnd, 0, false);
    m_state = State::Closed;
    return Result::Done;
}
