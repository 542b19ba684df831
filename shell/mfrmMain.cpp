#include "mfrmMain.h"

#include "appicon.h"
#include "documentfiles.h"
#include "journal.h"
#include "recovery.h"
#include "document/clipboard.h"
#include "document/frmDesign.h"
#include "format/uiform.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/display/scale.h"
#include "platform/display/syscolors.h"
#include "platform/input/pointercapture.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace platform;

namespace {

// The sub-window property that keeps whether a minimised document was
// maximised before.
constexpr char maximisedBeforeMinimised[] = "oxbeamMaximisedBeforeMinimised";

// What the journal keeps of a document is what a save writes, and a copy
// opens as a file opens, read by the same reader.
DocumentBytes journalBytes(DocumentFiles *files)
{
    return {
        [](frmDesign *doc) { return DocumentFiles::bytesOf(doc); },
        [files](frmDesign *doc) { return files->pathOf(doc); },
        [](const QByteArray &bytes) {
            const auto read = uiform::read(bytes);
            const auto *error = std::get_if<uiform::Error>(&read);
            if (!error)
                return QString();
            return error->line > 0 ? QStringLiteral("line %1: %2").arg(error->line).arg(error->message) : error->message;
        },
        [files](const QByteArray &bytes, const QString &path, const QString &title) {
            QString why;
            return files->openBytes(bytes, path, title, &why);
        },
    };
}

} // namespace

mfrmMain::mfrmMain()
    : m_picture1(new PictureBox)
    , m_lblLocation(new Label(m_picture1))
    , m_lstToolbox(new Toolbox)
    , m_histories(new QUndoGroup(this))
    , m_journal(new Journal(Journal::defaultFolder(), this))
    , m_files(new DocumentFiles(this))
{
    m_journal->setDocumentBytes(journalBytes(m_files));
    setWindowTitle(QStringLiteral("Oxbeam Content Editor"));
    mdiArea()->setBackground(systemColour(SystemColour::AppWorkspace));
    setNormalClientArea(QRectF(165, 780, 9435, 4605));

    // The top bar spans the frame; the toolbox takes the left edge below it.
    m_picture1->setName(QStringLiteral("Picture1"));
    m_picture1->setFixedHeight(toPixels(375, Qt::Vertical));
    m_picture1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // It only shows the readout: the focus stays in the documents and the
    // toolbox, and screen readers find the readout where they look for one.
    m_picture1->setFocusPolicy(Qt::NoFocus);
    m_picture1->setAccessibleName(QStringLiteral("Bounds bar"));
    m_picture1->setAccessibleRole(QAccessible::StatusBar);
    m_lblLocation->setName(QStringLiteral("lblLocation"));
    m_lblLocation->Move(120, 120);
    m_lblLocation->setAutoSize(true);
    m_lblLocation->setAccessibleName(QStringLiteral("Bounds of the selection"));

    m_lstToolbox->setName(QStringLiteral("lstToolbox"));
    m_lstToolbox->setFixedWidth(toPixels(2760, Qt::Horizontal));
    m_lstToolbox->setFrameShape(QFrame::StyledPanel);
    QFont toolboxFont(QStringLiteral("Sans Serif"));
    toolboxFont.setPointSizeF(8.25);
    m_lstToolbox->setFont(toolboxFont);

    auto *workspace = new QWidget;
    auto *column = new QVBoxLayout(workspace);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_picture1);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(m_lstToolbox);
    row->addWidget(mdiArea(), 1);
    column->addLayout(row, 1);
    setCentralWidget(workspace);

    buildMenus();
    connect(m_lstToolbox, &Toolbox::ItemClick, this,
            guarded(m_lstToolbox->handlerName("ItemClick"),
                    [this](const Toolbox::Item *item) { lstToolbox_ItemClick(item); }));
    connect(this, &MdiFrame::Load, this, guarded(handlerName("Load"), [this] { Frame_Load(); }));
    connect(mdiArea(), &QMdiArea::subWindowActivated, this,
            guarded(handlerName("SubWindowActivated"),
                    [this](QMdiSubWindow *window) { activeDocumentChanged(window); }));
    // The session's end asks as the window's close does; cancelled, the
    // session goes on.
    connect(qApp, &QGuiApplication::commitDataRequest, this, guarded(QStringLiteral("Session_CommitData"), [this](QSessionManager &manager) {
                if (manager.allowsInteraction()) {
                    const bool mayEnd = m_files->mayCloseAll();
                    manager.release();
                    if (!mayEnd)
                        manager.cancel();
                }
            }));
}

// The workspace and its documents outlive this part of the window while it
// is torn down, and what their teardown tells finds no Edit menu to follow.
mfrmMain::~mfrmMain()
{
    disconnect(mdiArea(), nullptr, this, nullptr);
    delete m_editFollower;
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
}

frmDesign *mfrmMain::openDocument(frmDesign *doc, const QString &path)
{
    if (!doc)
        doc = new frmDesign;
    auto showTools = [this](bool visible) {
        m_picture1->setVisible(visible);
        m_lstToolbox->setVisible(visible);
    };
    m_histories->addStack(doc->history());
    m_journal->follow(doc);
    connect(doc, &frmDesign::loaded, this, [showTools] { showTools(true); });
    connect(doc, &frmDesign::lastUnloading, this, [showTools] { showTools(false); });
    // The top bar speaks of the active document only: a drag that goes on
    // in another one (a new document opened from the keyboard meanwhile)
    // does not write over it.
    connect(doc, &frmDesign::readout, m_lblLocation, [this, doc](const QString &text) {
        if (ActiveForm() == doc)
            m_lblLocation->setCaption(text);
    });
    connect(doc, &frmDesign::selectionChanged, m_editFollower,
            guarded(QStringLiteral("mnuEdit_FollowSelection"), [this] { followEditState(); }));
    connect(doc, &frmDesign::textEditingChanged, m_editFollower,
            guarded(QStringLiteral("mnuEdit_FollowTextEditing"), [this, doc] { textEditingChanged(doc); }));
    connect(doc, &frmDesign::contextMenuWanted, this,
            guarded(QStringLiteral("mnuControl_Popup"), [this, doc] { doc->PopupMenu(m_mnuControl); }));
    connect(doc, &frmDesign::keyboardMenuWanted, this,
            guarded(QStringLiteral("mnuControl_Popup"), [this, doc](Control *at) { doc->PopupMenu(m_mnuControl, at); }));
    doc->Show();
    // Whether the document was maximised as it was minimised: the sub-window
    // forgets it, and a placement brings the document back to it.
    if (QMdiSubWindow *window = doc->subWindow()) {
        connect(window, &QMdiSubWindow::windowStateChanged, window, [window](Qt::WindowStates before, Qt::WindowStates now) {
            if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
                window->setProperty(maximisedBeforeMinimised, bool(before & Qt::WindowMaximized));
        });
    }
    m_files->adopt(doc, path);
    return doc;
}

void mfrmMain::buildMenus()
{
    auto command = [this](QMenu *menu, const QString &caption, const QKeySequence &shortcut, void (mfrmMain::*handler)(),
                          const char *handlerName) {
        QAction *action = menu->addAction(caption);
        action->setShortcut(shortcut);
        if (handler) {
            connect(action, &QAction::triggered, this,
                    guarded(QLatin1String(handlerName), [this, handler] { (this->*handler)(); }));
        }
        return action;
    };

    m_mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    m_mnuFileNew = command(m_mnuFile, QStringLiteral("&New Content"), QKeySequence(Qt::CTRL | Qt::Key_N),
                           &mfrmMain::mnuFileNew_Click, "mnuFileNew_Click");
    m_mnuFile->addSeparator();
    m_mnuFileOpen = command(m_mnuFile, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                            &mfrmMain::mnuFileOpen_Click, "mnuFileOpen_Click");
    m_mnuFileSave = command(m_mnuFile, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                            &mfrmMain::mnuFileSave_Click, "mnuFileSave_Click");
    m_mnuFileSaveAs = command(m_mnuFile, QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                              &mfrmMain::mnuFileSaveAs_Click, "mnuFileSaveAs_Click");
    m_mnuFileRecent = m_mnuFile->addMenu(QStringLiteral("Open &Recent"));
    connect(m_mnuFileRecent, &QMenu::aboutToShow, this,
            guarded(QStringLiteral("mnuFileRecent_Show"), [this] { m_files->fillRecentMenu(m_mnuFileRecent); }));
    m_mnuFile->addSeparator();
    m_mnuFileClose = command(m_mnuFile, QStringLiteral("&Close"), {}, &mfrmMain::mnuFileClose_Click, "mnuFileClose_Click");
    m_mnuFile->addSeparator();
    m_mnuFileExit = command(m_mnuFile, QStringLiteral("E&xit"), {}, &mfrmMain::mnuFileExit_Click, "mnuFileExit_Click");

    buildEditMenu();

    // Never on the menu bar; its Delete entry's shortcut works all the same.
    m_mnuControl = new QMenu(QStringLiteral("Control RightClick Menu"), this);
    // Screen readers name an open menu by its window's title.
    m_mnuControl->setWindowTitle(m_mnuControl->title());
    m_mnuControlEditText = command(m_mnuControl, QStringLiteral("Edit &Text"), QKeySequence(Qt::Key_F2),
                                   &mfrmMain::mnuControlEditText_Click, "mnuControlEditText_Click");
    addAction(m_mnuControlEditText);
    m_mnuControlDelete = command(m_mnuControl, QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
                                 &mfrmMain::mnuControlDelete_Click, "mnuControlDelete_Click");
    addAction(m_mnuControlDelete);
}

// The Edit menu: Undo and Redo name the step they would take back or take
// again and are off when there is none (Qt's own entries of the documents'
// histories), then the clipboard's commands and Duplicate. The platform's
// keys reach them from anywhere in the window, also from a control that
// edits text, and Ctrl+Y redoes wherever the platform's Redo keys lack it.
void mfrmMain::buildEditMenu()
{
    m_mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_editFollower = new QObject(this);
    m_editCommands = new QActionGroup(this);
    m_editCommands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    QList<std::pair<QAction *, const char *>> icons;
    auto add = [this, &icons](QAction *action, const QList<QKeySequence> &keys, const char *icon) {
        action->setShortcuts(keys);
        icons.append({action, icon});
        m_mnuEdit->addAction(action);
        m_editCommands->addAction(action);
        addAction(action);
        return action;
    };
    auto entry = [this, add](const QString &caption, const QList<QKeySequence> &keys, const char *icon,
                             void (mfrmMain::*handler)(), const char *handlerName) {
        QAction *action = add(new QAction(caption, this), keys, icon);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this,
                guarded(QLatin1String(handlerName), [this, handler] { (this->*handler)(); }));
        return action;
    };
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (const QKeySequence y(Qt::CTRL | Qt::Key_Y); !redoKeys.contains(y))
        redoKeys.append(y);
    m_mnuEditUndo = add(m_histories->createUndoAction(this, QStringLiteral("&Undo")),
                        QKeySequence::keyBindings(QKeySequence::Undo), "edit-undo");
    m_mnuEditRedo = add(m_histories->createRedoAction(this, QStringLiteral("&Redo")), redoKeys, "edit-redo");
    m_mnuEdit->addSeparator();
    m_mnuEditCut = entry(QStringLiteral("Cu&t"), QKeySequence::keyBindings(QKeySequence::Cut), "edit-cut",
                         &mfrmMain::mnuEditCut_Click, "mnuEditCut_Click");
    m_mnuEditCopy = entry(QStringLiteral("&Copy"), QKeySequence::keyBindings(QKeySequence::Copy), "edit-copy",
                          &mfrmMain::mnuEditCopy_Click, "mnuEditCopy_Click");
    m_mnuEditPaste = entry(QStringLiteral("&Paste"), QKeySequence::keyBindings(QKeySequence::Paste), "edit-paste",
                           &mfrmMain::mnuEditPaste_Click, "mnuEditPaste_Click");
    m_mnuEditDuplicate = entry(QStringLiteral("&Duplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, "edit-duplicate",
                               &mfrmMain::mnuEditDuplicate_Click, "mnuEditDuplicate_Click");
    // While a document's line editor is open, Undo and Redo act on its text:
    // the histories' group has no active stack then, and does nothing.
    connect(m_mnuEditUndo, &QAction::triggered, this, guarded(QStringLiteral("mnuEditUndo_Click"), [this] {
                if (QLineEdit *editor = activeTextEditor())
                    editor->undo();
            }));
    connect(m_mnuEditRedo, &QAction::triggered, this, guarded(QStringLiteral("mnuEditRedo_Click"), [this] {
                if (QLineEdit *editor = activeTextEditor())
                    editor->redo();
            }));
    // The theme's first look-up reads its whole index: after the first frame.
    afterFirstPaint(this, this, guarded(QStringLiteral("mnuEdit_ThemeIcons"), [icons] {
                        for (const auto &[action, icon] : icons)
                            action->setIcon(QIcon::fromTheme(QLatin1String(icon)));
                    }));

    QClipboard *clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this,
            guarded(QStringLiteral("Clipboard_DataChanged"), [this] { clipboardChanged(); }));
    clipboardChanged();
    // A press that starts a gesture turns the entries off before the next
    // event is delivered; its release turns them on again.
    connect(&PointerCapture::notifier(), &PointerCapture::Notifier::activeChanged, m_editFollower,
            guarded(QStringLiteral("mnuEdit_FollowGesture"), [this] { followEditState(); }));
}

frmDesign *mfrmMain::activeDocument() const
{
    return qobject_cast<frmDesign *>(ActiveForm());
}

QLineEdit *mfrmMain::activeTextEditor() const
{
    const frmDesign *doc = activeDocument();
    return doc ? doc->textEditor() : nullptr;
}

// Only the active document's editor takes the Edit menu over; one that
// closes as another document becomes active leaves that one's history be.
void mfrmMain::textEditingChanged(frmDesign *doc)
{
    if (doc != activeDocument())
        return;
    QLineEdit *editor = doc->textEditor();
    m_histories->setActiveStack(editor ? nullptr : doc->history());
    if (editor) {
        connect(editor, &QLineEdit::textChanged, m_editFollower,
                guarded(QStringLiteral("mnuEdit_FollowText"), [this] { followEditState(); }));
        connect(editor, &QLineEdit::selectionChanged, m_editFollower,
                guarded(QStringLiteral("mnuEdit_FollowText"), [this] { followEditState(); }));
    }
    followEditState();
}

// The entries as a text field's: Undo and Redo while there is a change to
// take back or take again, Cut and Copy with a selected text, Paste with a
// text on the clipboard. Duplicate has nothing to act on.
void mfrmMain::followTextEditing(QLineEdit *editor)
{
    m_mnuEditUndo->setEnabled(editor->isUndoAvailable());
    m_mnuEditRedo->setEnabled(editor->isRedoAvailable());
    m_mnuEditCut->setEnabled(editor->hasSelectedText());
    m_mnuEditCopy->setEnabled(editor->hasSelectedText());
    m_mnuEditDuplicate->setEnabled(false);
    m_mnuEditPaste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

// Only the clipboard's types are looked at here: its data can be large, is
// another program's to send, and is read and checked by a paste.
void mfrmMain::clipboardChanged()
{
    m_clipboardHoldsControl = clipboard::mayHoldCopy(QGuiApplication::clipboard()->mimeData());
    followEditState();
}

void mfrmMain::followEditState()
{
    if (const bool held = commandsHeld(); held != m_editHeld) {
        m_editHeld = held;
        m_editCommands->setEnabled(!held);
    }
    const frmDesign *doc = activeDocument();
    if (m_mnuControlEditText)
        m_mnuControlEditText->setEnabled(doc && doc->canEditText());
    if (QLineEdit *editor = doc ? doc->textEditor() : nullptr) {
        followTextEditing(editor);
        return;
    }
    const platform::Control *selected = doc ? doc->selectedControl() : nullptr;
    const bool member = selected && selected->isArrayMember();
    m_mnuEditCut->setEnabled(member);
    m_mnuEditCopy->setEnabled(member);
    m_mnuEditDuplicate->setEnabled(member);
    m_mnuEditPaste->setEnabled(doc && m_clipboardHoldsControl);
}

void mfrmMain::mnuEditCopy_Click()
{
    if (QLineEdit *editor = activeTextEditor()) {
        editor->copy();
        return;
    }
    if (frmDesign *doc = activeDocument()) {
        if (const auto copy = doc->copyOfSelection())
            QGuiApplication::clipboard()->setMimeData(clipboard::toMimeData(*copy));
    }
}

void mfrmMain::mnuEditCut_Click()
{
    if (QLineEdit *editor = activeTextEditor()) {
        editor->cut();
        return;
    }
    if (frmDesign *doc = activeDocument()) {
        if (const auto copy = doc->copyOfSelection()) {
            QGuiApplication::clipboard()->setMimeData(clipboard::toMimeData(*copy));
            doc->cutSelection();
        }
    }
}

// Whatever the clipboard holds is read and checked now: the entry came on
// for its type alone, and another program may have changed it since.
void mfrmMain::mnuEditPaste_Click()
{
    if (QLineEdit *editor = activeTextEditor()) {
        editor->paste();
        return;
    }
    if (frmDesign *doc = activeDocument()) {
        if (const auto copy = clipboard::fromMimeData(QGuiApplication::clipboard()->mimeData()))
            doc->paste(*copy);
    }
}

void mfrmMain::mnuEditDuplicate_Click()
{
    if (activeTextEditor())
        return;
    if (frmDesign *doc = activeDocument())
        doc->duplicateSelection();
}

void mfrmMain::Frame_Load()
{
    BuildToolbox();
    // The first document is painted in the frame that start-up shows; what
    // editors that died left unsaved is asked after it.
    frmDesign *first = openDocument();
    m_files->setFirstDocument(first);
    setAppIconAfterFirstPaint(this, first);
    afterFirstPaint(first, this, guarded(QStringLiteral("Frame_Recovery"), [this] { offerRecovery(this, *m_journal); }));
}

void mfrmMain::BuildToolbox()
{
    Toolbox::Bars &bars = m_lstToolbox->BarsOf();
    bars.Add(QStringLiteral("Toolbox"), {}, QStringLiteral("Controls"), -1);
    Toolbox::Items &items = m_lstToolbox->BarsOf().Item(QStringLiteral("Toolbox"))->ItemsOf();
    static const std::pair<const char *, const char *> kinds[] = {
        {"Textbox", "TextBox"}, {"Browser", "WebBrowser"}, {"Text", "Label"}, {"Button", "Button"}, {"Picture", "Picture"},
    };
    for (const auto &[key, caption] : kinds)
        items.Add(QLatin1String(key), {}, QLatin1String(caption), -1);
}

// The commands wait for no gesture: while a button is held on a document
// (a drag running, say) they do nothing, whatever triggered them (a key the
// capture let through, a screen reader's action), so that the release lands
// on the control it began on.
bool mfrmMain::commandsHeld()
{
    return PointerCapture::isActive();
}

void mfrmMain::mnuFileNew_Click()
{
    if (commandsHeld())
        return;
    openDocument();
}

// With no document open, the commands that act on one have nothing to do.
void mfrmMain::mnuFileClose_Click()
{
    if (commandsHeld())
        return;
    if (auto *doc = activeDocument(); doc && m_files->mayClose(doc))
        doc->Unload();
}

void mfrmMain::mnuFileOpen_Click()
{
    if (!commandsHeld())
        m_files->open();
}

void mfrmMain::mnuFileSave_Click()
{
    if (frmDesign *doc = activeDocument(); doc && !commandsHeld())
        m_files->save(doc);
}

void mfrmMain::mnuFileSaveAs_Click()
{
    if (frmDesign *doc = activeDocument(); doc && !commandsHeld())
        m_files->saveAs(doc);
}

void mfrmMain::mnuFileExit_Click()
{
    if (!commandsHeld())
        close();
}

void mfrmMain::closeEvent(QCloseEvent *event)
{
    bool mayClose = true;
    guarded(QStringLiteral("Frame_QueryClose"), [&] { mayClose = m_files->mayCloseAll(); })();
    if (!mayClose) {
        event->ignore();
        return;
    }
    MdiFrame::closeEvent(event);
}

void mfrmMain::mnuControlEditText_Click()
{
    if (commandsHeld())
        return;
    if (Form *form = ActiveForm())
        callMember(form, "editText");
}

// While a line editor is open its control stays: Del is the editor's own,
// also when the menu bar has the keyboard for a moment.
void mfrmMain::mnuControlDelete_Click()
{
    if (commandsHeld() || activeTextEditor())
        return;
    if (Form *form = ActiveForm())
        callMember(form, "DeleteCtrl");
}

// The top bar and the Edit menu's entries speak of the active document:
// when another one becomes active, they follow that document's selection,
// or show nothing.
void mfrmMain::activeDocumentChanged(QMdiSubWindow *window)
{
    followEditState();
    auto *doc = window ? qobject_cast<frmDesign *>(window->widget()) : nullptr;
    // No active window while the frame itself is inactive: the documents
    // are still there.
    if (!doc && !isActiveWindow())
        return;
    // An open line editor keeps Undo and Redo for its text.
    m_histories->setActiveStack(doc && !doc->textEditor() ? doc->history() : nullptr);
    if (doc && doc->textEditor())
        followEditState();
    if (doc == m_readoutDocument)
        return;
    m_readoutDocument = doc;
    if (doc)
        doc->showSelectionReadout();
    else
        m_lblLocation->setCaption(QString());
}

// A control placed into a minimised document would not be seen: the
// document comes back first to the state it had, maximised or normal.
void mfrmMain::lstToolbox_ItemClick(const Toolbox::Item *item)
{
    if (commandsHeld())
        return;
    Form *form = ActiveForm();
    if (!form)
        return;
    if (QMdiSubWindow *window = form->subWindow(); window && window->isMinimized()) {
        if (window->property(maximisedBeforeMinimised).toBool())
            window->showMaximized();
        else
            window->showNormal();
        mdiArea()->setActiveSubWindow(window);
    }
    callMember(form, "addControl", {item->Key()});
}

// The workspace keeps the brush it was given: a new palette (the desktop's
// theme changed) gives it the new workspace colour.
void mfrmMain::changeEvent(QEvent *event)
{
    MdiFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        mdiArea()->setBackground(systemColour(SystemColour::AppWorkspace));
}
