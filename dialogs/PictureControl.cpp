#include "PictureControl.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>

PictureControl::PictureControl(const QString &picture, QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (picture.isEmpty())
        return;
    if (QImageReader(picture).supportsAnimation()) {
        auto *movie = new QMovie(picture, QByteArray(), this);
        setMovie(movie);
        movie->start();
    } else {
        setPixmap(QPixmap(picture));
    }
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = std::exchange(m_pressed, false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}
