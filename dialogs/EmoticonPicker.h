#pragma once

#include "ToolForm.h"
#include "resources/Palettes.h"

#include <QElapsedTimer>
#include <QMap>
#include <vector>

class PictureClock;
class PictureControl;
class QPushButton;

// frmOrkut, frmYahoo and frmOther: one window that shows any palette. A pick inserts the
// picture's text into the scrap, and the picker stays open for further picks until it is closed.
class EmoticonPicker : public ToolForm
{
    Q_OBJECT

public:
    EmoticonPicker(const palettes::Palette &palette, Scrap &scrap, QWidget *owner);

    const palettes::Palette &palette() const { return m_palette; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void cmdClose_Click();
    // imgOrkut_Click, imgYahoo_Click, imgOthers_Click.
    void img_Click(int index);
    // imgOrkut_DblClick; the other palettes ignore the double-click notification.
    void img_DblClick(int index);

    // The keyboard's way through the pictures: rows from the top, each from left to right.
    void arrangeRows();
    PictureControl *focusedPicture() const;
    void focusPicture(PictureControl *picture);
    void moveFocus(int key);
    void typeAhead(const QString &text);

    const palettes::Palette &m_palette;
    // Every animated picture of the window runs on it.
    PictureClock *m_clock;
    QPushButton *cmdClose = nullptr;
    QMap<int, PictureControl *> m_pictures;
    std::vector<std::vector<PictureControl *>> m_rows;
    std::vector<PictureControl *> m_readingOrder;
    QString m_typed;
    QElapsedTimer m_sinceTyped;
};
