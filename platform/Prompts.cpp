/*
 * Shows a message box or a text input box, or passes the request to an installed hook instead. The
 * hook is held in one function-local static, so setting it affects every later prompt.
 * setPromptHook returns the previous hook so it can be restored.
 */
#include "Prompts.h"

#include <QInputDialog>
#include <QMessageBox>
#include <utility>

namespace platform {

namespace {
PromptHook &promptHook()
{
    static PromptHook hook;
    return hook;
}
} // namespace

void messageBox(QWidget *owner, const QString &text, const QString &caption)
{
    if (promptHook()) {
        promptHook()({PromptRequest::Message, owner, text, caption});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

QString inputBox(QWidget *owner, const QString &prompt, const QString &caption)
{
    if (promptHook())
        return promptHook()({PromptRequest::Input, owner, prompt, caption});
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancel and an accepted empty entry both come back as the empty string.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

PromptHook setPromptHook(PromptHook hook)
{
    return std::exchange(promptHook(), std::move(hook));
}

} // namespace platform
