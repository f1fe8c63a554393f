#pragma once

#include "dialogs/ToolWindows.h"
#include "editing/Markup.h"
#include "editing/Scrap.h"
#include "effects/FormFade.h"

#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class ScrapBox;
class TextSlices;

// The program's only main window: the scrap box, the buttons and lists that decorate it, the
// character counter and the link to the community page.
class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The one-level undo snapshot; the tool windows write it through scrap().
    QString strUndo;
    // Made first: the scrap below is built on it.
    ScrapBox *txtScrap;

    // The scrap box and the snapshot together, as commands and tool windows change them.
    Scrap &scrap() { return m_scrap; }
    ToolWindows &toolWindows() { return *m_toolWindows; }

    void showCentred();

    // The commands, by name: the buttons, and anything else that offers a command, run these.
    // Once the window has begun to close, each of them does nothing.
    void newScrap();
    void openScrap();
    void saveScrap();
    void copyScrap();
    void pasteScrap();
    void undoScrap();
    void formatSelection(markup::Format format);
    void applyParagraph();
    void insertPicture();
    void insertVideo();
    void openFlash();
    void insertMp3();
    void insertFlashClock();
    void openPicker(ToolWindows::Picker picker);
    void openCommunityPage();

    // True from the first close request on: the window is fading out or gone.
    bool isClosing() const { return m_fade.isClosing(); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    // The main window's shortcuts, and the same commands in the scrap box's context menu.
    void buildKeyboard();
    void presentToAssistiveTechnology();
    void Form_Load();
    void Form_Activate();
    // False when a close is already under way and this request adds nothing.
    bool Form_QueryUnload();

    void txtScrap_Change();
    void lblCommuLink_Click();
    void cboColor_Click();
    void cmdFormat_Click(int index);
    void cmdApply_Click();
    void cmdInsertRich_Click(int index);
    void cmdInsertIcons_Click(int index);
    void cmdMain_Click(int index);
    // Commands beyond the window's buttons: keys and the scrap box's context menu.
    void addCommands();

    QString LoadScrapFile(const QString &fileName);
    // The text comes from the scrap box a slice at a time (ScrapBox::Slices).
    void SaveScrapFile(const QString &fileName, TextSlices &text);

    bool bActivated = false;
    FormFade m_fade;
    Scrap m_scrap;
    std::unique_ptr<ToolWindows> m_toolWindows;

    QComboBox *cboColor = nullptr;
    QComboBox *cboAlign = nullptr;
    QComboBox *cboFont = nullptr;
    QComboBox *cboFontSize = nullptr;
    QPushButton *cmdApply = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblCommuLink = nullptr;
    QButtonGroup *cmdFormat = nullptr;
    QButtonGroup *cmdInsertRich = nullptr;
    QButtonGroup *cmdInsertIcons = nullptr;
    QButtonGroup *cmdMain = nullptr;
    QList<QAction *> m_commandActions;
};
