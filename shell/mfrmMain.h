#pragma once

#include "platform/windows/mdiframe.h"
#include "platform/windows/toolbox.h"

#include <QPointer>

namespace platform {
class Label;
class PictureBox;
}
class DocumentFiles;
class frmDesign;
class Journal;
class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QMdiSubWindow;
class QUndoGroup;

// The editor's main window: the toolbox of control kinds on the left, the top
// bar with the bounds label, the File menu, and the hidden menu that the
// documents open as their controls' context menu. It holds no document
// state: commands go to the active document by member name.
class mfrmMain : public platform::MdiFrame {
    Q_OBJECT

public:
    mfrmMain();
    ~mfrmMain() override;

    // Creates a design document (or takes one built from a file, not yet
    // shown), connects what it asks of the main window, and shows it.
    frmDesign *openDocument(frmDesign *doc = nullptr, const QString &path = {});
    // The documents' files: saving, opening, the question before a close.
    DocumentFiles *files() const { return m_files; }
    // Whether the commands of the menus, the toolbox and their shortcuts
    // are held back: a button is held on a document, and the gesture keeps
    // the input until it ends. Every command that changes a document asks.
    static bool commandsHeld();

    platform::PictureBox *Picture1() const { return m_picture1; }
    platform::Label *lblLocation() const { return m_lblLocation; }
    platform::Toolbox *lstToolbox() const { return m_lstToolbox; }
    QMenu *mnuFile() const { return m_mnuFile; }
    QMenu *mnuEdit() const { return m_mnuEdit; }
    QMenu *mnuControl() const { return m_mnuControl; }
    QAction *mnuFileNew() const { return m_mnuFileNew; }
    QAction *mnuFileOpen() const { return m_mnuFileOpen; }
    QAction *mnuFileSave() const { return m_mnuFileSave; }
    QAction *mnuFileSaveAs() const { return m_mnuFileSaveAs; }
    QMenu *mnuFileRecent() const { return m_mnuFileRecent; }
    QAction *mnuFileClose() const { return m_mnuFileClose; }
    QAction *mnuFileExit() const { return m_mnuFileExit; }
    QAction *mnuEditUndo() const { return m_mnuEditUndo; }
    QAction *mnuEditRedo() const { return m_mnuEditRedo; }
    QAction *mnuEditCut() const { return m_mnuEditCut; }
    QAction *mnuEditCopy() const { return m_mnuEditCopy; }
    QAction *mnuEditPaste() const { return m_mnuEditPaste; }
    QAction *mnuEditDuplicate() const { return m_mnuEditDuplicate; }
    QAction *mnuControlEditText() const { return m_mnuControlEditText; }
    QAction *mnuControlDelete() const { return m_mnuControlDelete; }
    // The documents' histories; the active document's is the active one.
    QUndoGroup *histories() const { return m_histories; }
    // The copies of the unsaved documents, kept as each step ends.
    Journal *journal() const { return m_journal; }

protected:
    void changeEvent(QEvent *event) override;
    // Asks before modified documents close with the window.
    void closeEvent(QCloseEvent *event) override;

private:
    void Frame_Load();
    void BuildToolbox();
    void buildMenus();
    void mnuFileNew_Click();
    void mnuFileClose_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void mnuControlEditText_Click();
    void mnuControlDelete_Click();
    void buildEditMenu();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDuplicate_Click();
    // The active document, if any.
    frmDesign *activeDocument() const;
    // The line editor open on the active document, whose text the Edit
    // menu's entries act on while it is open.
    QLineEdit *activeTextEditor() const;
    // A document's line editor opened or closed.
    void textEditingChanged(frmDesign *doc);
    void followTextEditing(QLineEdit *editor);
    // The clipboard holds data of the editor's type again, or no longer.
    void clipboardChanged();
    // The Edit menu's entries on or off: all of them while a button is held,
    // those that act on the selection without one, Paste without data of
    // the editor's type on the clipboard or a document. Followed as each of
    // these changes: the capture's gesture, the active document, its
    // selection, the clipboard.
    void followEditState();
    void lstToolbox_ItemClick(const platform::Toolbox::Item *item);
    void activeDocumentChanged(QMdiSubWindow *window);

    platform::PictureBox *m_picture1;
    platform::Label *m_lblLocation;
    platform::Toolbox *m_lstToolbox;
    // The document whose selection the top bar shows.
    QPointer<frmDesign> m_readoutDocument;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuEdit = nullptr;
    QMenu *m_mnuControl = nullptr;
    QAction *m_mnuFileNew = nullptr;
    QAction *m_mnuFileOpen = nullptr;
    QAction *m_mnuFileSave = nullptr;
    QAction *m_mnuFileSaveAs = nullptr;
    QMenu *m_mnuFileRecent = nullptr;
    QAction *m_mnuFileClose = nullptr;
    QAction *m_mnuFileExit = nullptr;
    QAction *m_mnuEditUndo = nullptr;
    QAction *m_mnuEditRedo = nullptr;
    QAction *m_mnuEditCut = nullptr;
    QAction *m_mnuEditCopy = nullptr;
    QAction *m_mnuEditPaste = nullptr;
    QAction *m_mnuEditDuplicate = nullptr;
    // The Edit menu's entries, all off while a button is held.
    QActionGroup *m_editCommands = nullptr;
    // What the entries follow (the gesture, the documents' selections) is
    // connected through this one object, so that the teardown drops it all.
    QObject *m_editFollower = nullptr;
    bool m_editHeld = false;
    bool m_clipboardHoldsControl = false;
    QAction *m_mnuControlEditText = nullptr;
    QAction *m_mnuControlDelete = nullptr;
    QUndoGroup *m_histories;
    Journal *m_journal;
    DocumentFiles *m_files;
};
