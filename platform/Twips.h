#pragma once

#include <QFont>
#include <QRect>

// Windows are laid out in twips, 15 to a pixel at 96 dots per inch.
namespace twips {

// Rounds to the nearest pixel; no position is ever a tie because 15 is odd.
constexpr int toPixels(int twips)
{
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}

constexpr QPoint point(int left, int top)
{
    return QPoint(toPixels(left), toPixels(top));
}

constexpr QSize size(int width, int height)
{
    return QSize(toPixels(width), toPixels(height));
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return QRect(point(left, top), size(width, height));
}

// Every window asks for Tahoma, 8.25 pt unless a control says otherwise (the system substitutes
// a face where Tahoma is missing).
inline QFont tahoma(bool bold = false, qreal points = 8.25)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace twips
