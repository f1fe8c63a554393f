#pragma once

#include <QAccessible>
#include <functional>

class QWidget;

namespace accessibility {

// Assistive technology sees the widget in this role, named by its accessible name (a label
// without one by its text), with a list's current entry as its value. A press action, when
// given, is offered to it and runs the function.
//
// Needed where Qt's own view of a widget says something else: a label that is a link or a
// status, and lists, which Qt on Linux names by their current entry instead of their caption.
void present(QWidget *widget, QAccessible::Role role, std::function<void()> press = {});

} // namespace accessibility
