#include "ToolWindows.h"

ToolWindows::ToolWindows(QWidget *owner, Scrap &scrap) : m_owner(owner), m_scrap(scrap) {}

ToolWindows::~ToolWindows() = default;

void ToolWindows::openFlash() {}

void ToolWindows::openPicker(int index)
{
    Q_UNUSED(index);
}

void ToolWindows::closeAll()
{
    if (m_flash)
        m_flash->close();
    if (m_picker)
        m_picker->close();
}
