#pragma once

#include <QString>

class ScrapBox;

// The scrap as every command and tool window changes it: the main window's text box and its
// one-level undo snapshot, and the five moves that commands make on them, in the order each
// command's own table gives.
class Scrap
{
public:
    Scrap(ScrapBox &box, QString &undo) : m_box(box), m_undo(undo) {}

    ScrapBox &box() const { return m_box; }
    const QString &undo() const { return m_undo; }

    // The snapshot becomes a copy of the whole current text.
    void takeSnapshot();
    void replaceSelection(const QString &text);
    // An empty selection (exactly the empty string) gets the marker; anything else, blanks and
    // line breaks included, is wrapped as opening + selection + closing.
    void wrapSelection(const QString &marker, const QString &opening, const QString &closing);
    // Taken by value: a large scrap handed over is not held twice while the box takes it.
    void replaceWholeText(QString text);
    void returnFocus();

    // Undo: the whole text becomes the snapshot, which itself stays as it is.
    void restoreSnapshot();
    // New: an empty scrap and an empty snapshot.
    void clear();

private:
    ScrapBox &m_box;
    QString &m_undo;
};
