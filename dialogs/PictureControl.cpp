#include "PictureControl.h"

#include "PictureClock.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

PictureControl::PictureControl(const QString &picture, PictureClock &clock, QWidget *parent)
    : QAbstractButton(parent)
{
    // The pickers' tab order holds only their Close button; the picker gives a picture the
    // focus when the arrow keys ask for it.
    setFocusPolicy(Qt::NoFocus);
    if (!picture.isEmpty())
        clock.add(this, PictureFrames::of(picture));
}

void PictureControl::showFrame(const QPixmap &frame)
{
    m_picture = frame;
    update();
}

QSize PictureControl::sizeHint() const
{
    return currentPicture().size();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    // Drawn at its own size from the top-left corner: the control may be smaller or larger.
    painter.drawPixmap(0, 0, currentPicture());
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Not a press: the release that follows it makes no click.
    setDown(false);
    event->accept();
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void PictureControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            click();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->ignore(); // for the picker, which knows where the pictures lie
        return;
    default:
        QAbstractButton::keyPressEvent(event); // Space clicks on its release
    }
}
