#pragma once

#include "ToolForm.h"
#include "preview/MarkupModel.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QTextImageFormat>
#include <QTimer>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMovie;
class QTextDocument;
class QTextEdit;

// The scrap as its reader will see it, above the problems of its markup. It follows every change
// of the scrap: the first change after a quiet spell shows on the next turn of the event loop,
// and while the user types on it waits for a pause. Rendering covers the first part of a long
// scrap; the check covers all of it.
class frmPreview : public ToolForm
{
    Q_OBJECT

public:
    frmPreview(Scrap &scrap, QWidget *owner);

    // Reads the scrap and shows it now, whatever is pending.
    void updateNow();
    // True while a change waits to be shown.
    bool isUpdatePending() const { return m_pending.isActive(); }

    // The pause that typing must leave before the window follows it.
    static constexpr int kPauseMs = 150;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void txtScrap_Change();
    void lstProblems_Activated(QListWidgetItem *item);
    void render();
    QTextImageFormat picture(QTextDocument &document, const QString &path);
    QTextImageFormat placeholder(QTextDocument &document, const preview::Inline &item);

    QTextEdit *txtPreview = nullptr;
    QLabel *lblLimit = nullptr;
    QListWidget *lstProblems = nullptr;
    QTimer m_pending;
    QElapsedTimer m_sinceUpdate;
    preview::Analysis m_analysis;
    // The palettes' animated pictures, each played once however often the scrap shows it.
    QMap<QString, QMovie *> m_movies;
    QSet<QString> m_shownPictures; // by the render under way
};
