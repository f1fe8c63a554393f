#pragma once

#include <QAbstractButton>
#include <QPixmap>

class PictureClock;

// A picture in a picker: a plain image with no border that reports clicks. The control keeps
// the size it is given, whatever the picture file holds, and plays animated pictures on its
// window's clock.
//
// A click is a left press and release on the control. The second press of a double-click
// arrives as a double-click notification instead, so it is never also a click. From the
// keyboard, Return and Space click; the picker moves the focus between its pictures.
class PictureControl : public QAbstractButton
{
    Q_OBJECT

public:
    // An empty path makes an empty spot that still takes clicks.
    PictureControl(const QString &picture, PictureClock &clock, QWidget *parent);

    // What is shown now: the still picture, or the animation's current frame; null for an empty
    // spot.
    QPixmap currentPicture() const { return m_picture; }
    // The clock shows an animation's next frame.
    void showFrame(const QPixmap &frame);

    QSize sizeHint() const override;

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
};
