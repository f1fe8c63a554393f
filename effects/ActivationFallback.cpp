#include "ActivationFallback.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace activationwait {

namespace {
int waitMs = 250;
} // namespace

int milliseconds()
{
    return waitMs;
}

void setMilliseconds(int ms)
{
    waitMs = ms < 0 ? 0 : ms;
}

} // namespace activationwait

ActivationFallback::ActivationFallback(QWidget *window, std::function<void()> onFirstActivation)
    : QObject(window), m_window(window), m_onFirstActivation(std::move(onFirstActivation))
{
    window->installEventFilter(this);
}

void ActivationFallback::showActivated(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void ActivationFallback::stopWatching()
{
    m_waiting = false;
    m_window->removeEventFilter(this);
}

bool ActivationFallback::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::Close: // the close fades the window out; a fade-in must not follow
        stopWatching();
        break;
    case QEvent::Paint:
        if (!m_waiting && m_window->isVisible()) {
            m_waiting = true;
            // Bound to this object, so nothing runs once the window has been destroyed.
            QTimer::singleShot(activationwait::milliseconds(), this, [this] {
                if (!m_waiting)
                    return;
                stopWatching();
                // The handler may destroy the window and this object with it: nothing follows.
                const std::function<void()> activate = m_onFirstActivation;
                activate();
            });
        }
        break;
    default:
        break;
    }
    return false;
}
