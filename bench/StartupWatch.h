#pragma once

// Shared by the two start-up probes: ends the event loop once the window has been activated and
// painted, which is when a person sees it.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

class StartupWatch : public QObject
{
public:
    explicit StartupWatch(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
        m_active = window->isActiveWindow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Paint)
                m_painted = true;
            else if (event->type() == QEvent::WindowActivate)
                m_active = true;
            if (m_painted && m_active && !m_quitting) {
                m_quitting = true;
                // Queued, so the paint under way completes first.
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                          Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_painted = false;
    bool m_active = false;
    bool m_quitting = false;
};
