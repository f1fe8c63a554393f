#include "HandCursor.h"

#include <QPixmap>

QCursor handCursor()
{
    // The fingertip is the hot spot.
    return QCursor(QPixmap(QStringLiteral(":/cursors/hand.png")), 5, 0);
}
