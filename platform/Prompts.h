#pragma once

// The two standard modal prompts: a message box with an OK button and no icon, and a text input
// box with OK and Cancel. Tests answer them through a hook instead of a person.

#include <QString>
#include <functional>

class QWidget;

namespace platform {

struct PromptRequest
{
    enum Kind { Message, Input };
    Kind kind = Message;
    QWidget *owner = nullptr;
    QString text;
    QString caption;
};

// Shows the message and waits until it is dismissed.
void messageBox(QWidget *owner, const QString &text, const QString &caption);

// Returns what the user typed, or the empty string on Cancel.
QString inputBox(QWidget *owner, const QString &prompt, const QString &caption);

// While installed, the hook answers every prompt instead of the user: for an input box its
// result is the answer (empty means Cancel); for a message box it is ignored.
using PromptHook = std::function<QString(const PromptRequest &)>;
PromptHook setPromptHook(PromptHook hook);

} // namespace platform
