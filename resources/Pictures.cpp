/*
 * Reads bundled pictures in the format their file suffix names, and builds the application icon
 * and the hand cursor from them.
 */
#include "Pictures.h"

#include <QFileInfo>
#include <QImageReader>

QPixmap builtInPicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // With detection off, the reader uses only the suffix's format; a file of another format fails
    // to read.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(
            builtInPicture(QStringLiteral(":/icons/hicolor/%1x%1/apps/quillory.png").arg(size)));
    return icon;
}

QCursor handCursor()
{
    // The fingertip is the hot spot.
    return QCursor(builtInPicture(QStringLiteral(":/cursors/hand.png")), 5, 0);
}
