#pragma once

// Shared by the tests that drive the whole main window.

#include "app/frmMain.h"
#include "editing/ScrapBox.h"
#include "effects/ActivationFallback.h"
#include "platform/Prompts.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <memory>

namespace testing {

// Makes a shown window the active one. A real X server with no window manager gives the focus
// only to a window that is already mapped, when asked.
inline bool activate(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A main window as the program shows it: loaded, shown, active and faded in.
inline std::unique_ptr<frmMain> showMainWindow()
{
    auto window = std::make_unique<frmMain>();
    window->showCentred();
    if (!activate(window.get()))
        return nullptr;
    if (!QTest::qWaitFor([&] {
            return platform::layeredStateOf(platform::handleOf(window.get())).alpha == 255;
        }))
        return nullptr;
    return window;
}

// Plays a desktop that maps new windows without activating them: while it lives, no window of
// the program hears of an activation but the ones that activate() plays.
class DesktopWithoutActivation : public QObject
{
public:
    DesktopWithoutActivation() { QCoreApplication::instance()->installEventFilter(this); }
    ~DesktopWithoutActivation() override { QCoreApplication::instance()->removeEventFilter(this); }

    void activate(QWidget *window)
    {
        m_letThrough = true;
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activation);
        m_letThrough = false;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return !m_letThrough && event->type() == QEvent::WindowActivate;
    }

private:
    bool m_letThrough = false;
};

// How long windows wait for their first activation, until the guard returned goes.
[[nodiscard]] inline auto activationWaitOf(int ms)
{
    const int before = activationwait::milliseconds();
    activationwait::setMilliseconds(ms);
    return qScopeGuard([before] { activationwait::setMilliseconds(before); });
}

template <typename T = QWidget> T *child(const QWidget *window, const QString &name)
{
    return window ? window->findChild<T *>(name) : nullptr;
}

inline QAbstractButton *button(QWidget *window, const QString &name)
{
    return child<QAbstractButton>(window, name);
}

inline void click(QWidget *window, const QString &name)
{
    QAbstractButton *b = button(window, name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Answers the input prompts in turn and records every prompt, messages included; an input
// prompt nobody expected makes allAnswered() false.
class ScriptedPrompts
{
public:
    ScriptedPrompts()
    {
        m_previous = platform::setPromptHook([this](const platform::PromptRequest &request) {
            m_seen.append(request);
            if (request.kind == platform::PromptRequest::Message)
                return QString(); // recorded; tests read seen()
            if (m_answers.isEmpty()) {
                m_unexpected = true;
                return QString();
            }
            return m_answers.takeFirst();
        });
    }
    ~ScriptedPrompts() { platform::setPromptHook(std::move(m_previous)); }

    void answer(const QString &text) { m_answers.append(text); }
    const QList<platform::PromptRequest> &seen() const { return m_seen; }
    bool allAnswered() const { return m_answers.isEmpty() && !m_unexpected; }

private:
    platform::PromptHook m_previous;
    QStringList m_answers;
    QList<platform::PromptRequest> m_seen;
    bool m_unexpected = false;
};

} // namespace testing
