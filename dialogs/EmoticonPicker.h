#pragma once

#include "ToolForm.h"
#include "resources/Palettes.h"

#include <QMap>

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

private:
    void buildControls();
    void Form_Load();
    void cmdClose_Click();
    // imgOrkut_Click, imgYahoo_Click, imgOthers_Click.
    void img_Click(int index);
    // imgOrkut_DblClick; the other palettes ignore the double-click notification.
    void img_DblClick(int index);

    const palettes::Palette &m_palette;
    // Every animated picture of the window runs on it.
    PictureClock *m_clock;
    QPushButton *cmdClose = nullptr;
    QMap<int, PictureControl *> m_pictures;
};
