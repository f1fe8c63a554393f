#include "ToolForm.h"

#include "editing/Scrap.h"
#include "editing/ScrapBox.h"
#include "effects/ActivationFallback.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

ToolForm::ToolForm(QWidget *owner, Scrap &scrap, const QString &name, const QString &title,
                   QSize clientTwips, int fadeStep)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_scrap(scrap), m_fade(this, fadeStep)
{
    setObjectName(name);
    setWindowTitle(title);
    setFixedSize(twips::size(clientTwips.width(), clientTwips.height()));
    setFont(twips::tahoma());
    setAttribute(Qt::WA_DeleteOnClose);
    new ActivationFallback(this, [this] { Form_Activate(); });
}

QSize ToolForm::outerSize() const
{
    if (isVisible())
        return frameGeometry().size();
    const QWidget *owner = parentWidget();
    if (!owner)
        return size();
    return size() + (owner->frameGeometry().size() - owner->size());
}

void ToolForm::showModeless()
{
    ActivationFallback::showActivated(this);
}

bool ToolForm::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    // As for the main window: the fade's event loop runs after Qt's activation has finished.
    if (type == QEvent::WindowActivate && !bActivated)
        QTimer::singleShot(0, this, &ToolForm::Form_Activate);
    return handled;
}

void ToolForm::Form_Activate()
{
    if (bActivated || m_fadingIn)
        return;
    m_fadingIn = true;
    const FormFade::Result result = m_fade.fadeIn();
    if (result == FormFade::Result::Gone)
        return;
    m_fadingIn = false;
    if (result == FormFade::Result::Done)
        bActivated = true;
    else if (m_destroyAfterFadeIn)
        deleteLater(); // closed while fading in; the activation that ran the fade is unwinding
}

bool ToolForm::Form_QueryUnload()
{
    return m_fade.fadeOut() == FormFade::Result::Done;
}

void ToolForm::closeEvent(QCloseEvent *event)
{
    // The close is never refused; a second request during the fade-out is left to the first.
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_fadingIn) {
        // The fade-in that this close interrupted is still on the stack, inside the window's
        // activation: destroying the window now would pull it from under both.
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_destroyAfterFadeIn = true;
    }
}

void ToolForm::keyPressEvent(QKeyEvent *event)
{
    if (m_cancelButton && event->matches(QKeySequence::Cancel)) {
        m_cancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToolForm::returnFocusToScrap()
{
    m_scrap.returnFocus();
    m_scrap.box().activateWindow();
}
