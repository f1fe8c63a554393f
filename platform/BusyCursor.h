#pragma once

#include <QGuiApplication>
#include <utility>

namespace platform {

// The busy cursor over every window of the program for as long as this object lives, so that
// long work shows it is under way and every way out, a failure too, puts the cursor back.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Back to the usual cursor before the work ends: a message about it is not busy work.
    void restore()
    {
        if (std::exchange(m_shown, false))
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_shown = true;
};

} // namespace platform
