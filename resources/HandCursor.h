#pragma once

#include <QCursor>

// The pointing hand shown over the community link and over every picker picture.
QCursor handCursor();
