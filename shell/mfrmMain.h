#pragma once

#include "platform/windows/mdiframe.h"
#include "platform/windows/toolbox.h"

#include <QPointer>

namespace platform {
class Label;
class PictureBox;
}
class frmDesign;
class QAction;
class QMenu;
class QMdiSubWindow;

// The editor's main window: the toolbox of control kinds on the left, the top
// bar with the bounds label, the File menu, and the hidden menu that the
// documents open as their controls' context menu. It holds no document
// state: commands go to the active document by member name.
class mfrmMain : public platform::MdiFrame {
    Q_OBJECT

public:
    mfrmMain();
    ~mfrmMain() override;

    // Creates a design document, connects what it asks of the main window,
    // and shows it.
    frmDesign *openDocument();

    platform::PictureBox *Picture1() const { return m_picture1; }
    platform::Label *lblLocation() const { return m_lblLocation; }
    platform::Toolbox *lstToolbox() const { return m_lstToolbox; }
    QMenu *mnuFile() const { return m_mnuFile; }
    QMenu *mnuControl() const { return m_mnuControl; }
    QAction *mnuFileNew() const { return m_mnuFileNew; }
    QAction *mnuFileOpen() const { return m_mnuFileOpen; }
    QAction *mnuFileSave() const { return m_mnuFileSave; }
    QAction *mnuFileClose() const { return m_mnuFileClose; }
    QAction *mnuFileExit() const { return m_mnuFileExit; }
    QAction *mnuControlDelete() const { return m_mnuControlDelete; }

private:
    void Frame_Load();
    void BuildToolbox();
    void buildMenus();
    void mnuFileNew_Click();
    void mnuFileClose_Click();
    void mnuControlDelete_Click();
    void lstToolbox_ItemClick(const platform::Toolbox::Item *item);
    void activeDocumentChanged(QMdiSubWindow *window);

    platform::PictureBox *m_picture1;
    platform::Label *m_lblLocation;
    platform::Toolbox *m_lstToolbox;
    // The document whose selection the top bar shows.
    QPointer<frmDesign> m_readoutDocument;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuControl = nullptr;
    QAction *m_mnuFileNew = nullptr;
    QAction *m_mnuFileOpen = nullptr;
    QAction *m_mnuFileSave = nullptr;
    QAction *m_mnuFileClose = nullptr;
    QAction *m_mnuFileExit = nullptr;
    QAction *m_mnuControlDelete = nullptr;
};
