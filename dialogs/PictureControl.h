#pragma once

#include <QLabel>

// A picture in a picker: a plain image with no border that reports clicks. The control keeps
// the size it is given, whatever the picture file holds, and plays animated pictures.
//
// A click is a left press and release on the control. The second press of a double-click
// arrives as a double-click notification instead, so it is never also a click.
class PictureControl : public QLabel
{
    Q_OBJECT

public:
    // An empty path makes an empty spot that still takes clicks.
    PictureControl(const QString &picture, QWidget *parent);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
