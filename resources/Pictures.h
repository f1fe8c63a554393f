#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The pictures built into the program.

// A built-in picture, read as the format its name ends with: telling the reader the format
// spares it from loading every installed image plugin to find out.
QPixmap builtInPicture(const QString &path);

// The application icon in the sizes the windows use.
QIcon applicationIcon();

// The pointing hand shown over the community link and over every picker picture.
QCursor handCursor();
