#pragma once

// Shared by the common dialog tests: scripted answers for the dialog entry points, and a driver
// for the real Qt dialogs.

#include "platform/CommDlg.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

// One scripted answer per dialog kind; a call with no answer waiting fails the test, and so
// does an answer left unused (see unused()).
class ScriptedDialogs
{
public:
    template <typename Record> using Answer = std::function<platform::BOOL(Record &)>;

    ScriptedDialogs()
        : m_scope(platform::CommDlgHooks{
              [this](platform::OPENFILENAME &r) { return take(m_open, r, "GetOpenFileNameA"); },
              [this](platform::OPENFILENAME &r) { return take(m_save, r, "GetSaveFileNameA"); },
              [this](platform::CHOOSECOLOR &r) { return take(m_color, r, "ChooseColorA"); },
              [this](platform::CHOOSEFONT &r) { return take(m_font, r, "ChooseFontA"); },
              [this](platform::PRINTDLG &r) { return take(m_print, r, "PrintDlgA"); },
              [this](platform::PAGESETUPDLG &r) { return take(m_pageSetup, r, "PageSetupDlgA"); },
              0,
              [](const char *entryPoint) { unexpected(entryPoint); },
          })
    {
    }

    void expectOpen(Answer<platform::OPENFILENAME> answer) { m_open = std::move(answer); }
    void expectSave(Answer<platform::OPENFILENAME> answer) { m_save = std::move(answer); }
    void expectColor(Answer<platform::CHOOSECOLOR> answer) { m_color = std::move(answer); }
    void expectFont(Answer<platform::CHOOSEFONT> answer) { m_font = std::move(answer); }
    void expectPrint(Answer<platform::PRINTDLG> answer) { m_print = std::move(answer); }
    void expectPageSetup(Answer<platform::PAGESETUPDLG> answer) { m_pageSetup = std::move(answer); }

    // What CommDlgExtendedError reports from now on.
    void setExtendedError(platform::DWORD error) { m_scope.hooks().extendedError = error; }

    QStringList unused() const
    {
        QStringList names;
        const std::pair<bool, const char *> answers[] = {
            {bool(m_open), "open"}, {bool(m_save), "save"},   {bool(m_color), "colour"},
            {bool(m_font), "font"}, {bool(m_print), "print"}, {bool(m_pageSetup), "page setup"},
        };
        for (const auto &[waiting, name] : answers) {
            if (waiting)
                names.append(QLatin1String(name));
        }
        return names;
    }

private:
    template <typename Record>
    static platform::BOOL take(Answer<Record> &answer, Record &record, const char *entryPoint)
    {
        if (!answer) {
            unexpected(entryPoint);
            return 0;
        }
        return std::exchange(answer, nullptr)(record);
    }

    static void unexpected(const char *entryPoint)
    {
        const QByteArray message = QByteArray(entryPoint) + " was called with no answer scripted";
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }

    Answer<platform::OPENFILENAME> m_open;
    Answer<platform::OPENFILENAME> m_save;
    Answer<platform::CHOOSECOLOR> m_color;
    Answer<platform::CHOOSEFONT> m_font;
    Answer<platform::PRINTDLG> m_print;
    Answer<platform::PAGESETUPDLG> m_pageSetup;
    platform::ScopedCommDlgHooks m_scope;
};

// A file dialog answer that chooses path, the way the real dialog fills its record.
inline ScriptedDialogs::Answer<platform::OPENFILENAME> choosing(const QString &path)
{
    return [path](platform::OPENFILENAME &ofn) {
        ofn.lpstrFile = path.toUtf8() + '\0';
        return platform::BOOL(1);
    };
}

// Waits for the first modal dialog of type T, runs the action on it, and closes it if the
// action left it open. Declare it before the call that shows the dialog. A dialog that never
// comes is reported by seen(); a different modal window showing up meanwhile is closed so that
// nothing waits on a person.
template <typename T> class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(T *)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start();
    }

    bool seen() const { return m_seen; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<T *>(modal);
        if (!dialog) {
            if (++m_ticks < kMaxTicks)
                return;
            m_timer.stop();
            if (auto *stray = qobject_cast<QDialog *>(modal))
                stray->reject();
            return;
        }
        m_timer.stop();
        m_seen = true;
        m_action(dialog);
        if (dialog->isVisible())
            dialog->reject();
    }

    static constexpr int kMaxTicks = 1000;
    std::function<void(T *)> m_action;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_seen = false;
};

// No dialog may outlive its test.
inline bool noVisibleTopLevels()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(),
                        [](const QWidget *w) { return w->isVisible(); });
}

// Text with '|' standing for NUL, for readable expectations.
inline QString nuls(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('|'), QChar(u'\0'));
    return out;
}

inline QByteArray nulBytes(const QByteArray &text)
{
    QByteArray out = text;
    out.replace('|', '\0');
    return out;
}
