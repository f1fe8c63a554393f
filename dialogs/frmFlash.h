#pragma once

#include "ToolForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The Flash dialog: asks for a Flash movie's address and its size (explicit height and width,
// or "100% (Auto)"), and inserts the filled Flash embed into the scrap.
class frmFlash : public ToolForm
{
    Q_OBJECT

public:
    frmFlash(Scrap &scrap, QWidget *owner);

private:
    void buildControls();
    void Form_Load();
    void chkAuto_Click();
    void txtURL_Change();
    void txtHeight_Change();
    void txtWidth_Change();
    void cmdInsert_Click();
    void cmdCancel_Click();

    // Insert follows the box edited last, whatever the others hold.
    void followEditedBox(const QLineEdit *box);
    void paintBox(QLineEdit *box, QPalette::ColorRole colour);

    QLineEdit *txtURL = nullptr;
    QLineEdit *txtHeight = nullptr;
    QLineEdit *txtWidth = nullptr;
    QCheckBox *chkAuto = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdCancel = nullptr;
};
