#include "Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace placement {

namespace {

// The nearest start on [low, high - length]; the low end when the span is too short.
int clampInto(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

bool fitsBetween(int start, int length, int low, int high)
{
    return start >= low && start + length <= high;
}

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QPoint toolWindowPosition(const QRect &mainFrame, QSize toolFrame, QPoint wanted, Side side,
                          const QRect &screen)
{
    const int w = toolFrame.width();
    const int h = toolFrame.height();
    const int left = screen.left();
    const int right = screen.left() + screen.width();
    const int top = clampInto(wanted.y(), h, screen.top(), screen.top() + screen.height());

    if (side == Side::Over || fitsBetween(wanted.x(), w, left, right))
        return {clampInto(wanted.x(), w, left, right), top};

    const int mirrored =
        side == Side::Right ? mainFrame.left() - w : mainFrame.left() + mainFrame.width();
    if (fitsBetween(mirrored, w, left, right))
        return {mirrored, top};

    // Overlap with the main window, as a function of the left edge, rises, levels and falls, so
    // one of the screen's two edges overlaps least; on a tie the one nearer the wanted place.
    const int atLeft = clampInto(left, w, left, right);
    const int atRight = clampInto(right - w, w, left, right);
    const qint64 overlapLeft = overlapArea(QRect(atLeft, top, w, h), mainFrame);
    const qint64 overlapRight = overlapArea(QRect(atRight, top, w, h), mainFrame);
    if (overlapLeft != overlapRight)
        return {overlapLeft < overlapRight ? atLeft : atRight, top};
    return {std::abs(wanted.x() - atLeft) <= std::abs(wanted.x() - atRight) ? atLeft : atRight,
            top};
}

QPoint toolWindowPosition(const QWidget *owner, QSize toolFrame, QPoint wanted, Side side)
{
    const QScreen *screen = owner->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    return toolWindowPosition(owner->frameGeometry(), toolFrame, wanted, side,
                              screen->availableGeometry());
}

} // namespace placement
