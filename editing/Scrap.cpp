/*
 * Forwards each edit to the main window's text box. The undo snapshot is a string that only
 * takeSnapshot and clear change; restoreSnapshot copies it back into the box.
 */
#include "Scrap.h"

#include "ScrapBox.h"

void Scrap::takeSnapshot()
{
    m_undo = m_box.text();
}

void Scrap::replaceSelection(const QString &text)
{
    m_box.replaceSelection(text);
}

void Scrap::wrapSelection(const QString &marker, const QString &opening, const QString &closing)
{
    const QString selected = m_box.selectedText();
    if (selected.isEmpty())
        m_box.replaceSelection(marker);
    else
        m_box.replaceSelection(opening + selected + closing);
}

void Scrap::replaceWholeText(QString text)
{
    m_box.setText(std::move(text));
}

void Scrap::returnFocus()
{
    m_box.setFocus(Qt::OtherFocusReason);
}

void Scrap::restoreSnapshot()
{
    m_box.setText(m_undo);
}

void Scrap::clear()
{
    m_box.setText(QString());
    m_undo.clear();
}
