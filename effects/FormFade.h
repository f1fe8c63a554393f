#pragma once

class QWidget;

// How long each fade step lets pending events run, in milliseconds. A fade is visible whatever
// the machine's speed; 0 (as in tests) runs a fade as fast as events can be processed. The
// environment variable QUILLORY_FADE_PACE_MS sets the starting value.
namespace fadepace {
int milliseconds();
void setMilliseconds(int ms);
} // namespace fadepace

// The fade every window of the program shares: invisible at load, a fade-in on the first
// activation and a fade-out on every close, each step followed by processing pending events.
// Those events may close or destroy the window mid-fade, so the fade never touches a window
// after it has gone and lets only one close run.
class FormFade
{
public:
    enum class Result {
        Done,        // the fade ran to its end
        Interrupted, // another fade of this window took over, or one is already running
        Gone,        // the window was destroyed: the caller must not touch it again
    };

    FormFade(QWidget *form, int step);

    // Opacity 0 before the window is first shown.
    void load();
    // Form_Activate's fade: 0, step, ... up to 99, then 100.
    Result fadeIn();
    // Form_QueryUnload's fade: 99, 99 - step, ... down to 0, then 0. Interrupted means a close
    // is already under way and this request should be dropped.
    Result fadeOut();

    bool isClosing() const { return m_state == State::FadingOut || m_state == State::Closed; }

private:
    enum class State { Loaded, FadingIn, Open, FadingOut, Closed };

    QWidget *m_form;
    int m_step;
    State m_state = State::Loaded;
};
