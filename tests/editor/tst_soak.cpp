// A seeded random user: toolbox clicks, drags on the handles along wild
// paths with any buttons, clicks and double-clicks on controls and on the
// surface, the context menu, Del, a typed full stop, Tab, nudges, the
// keyboard's menus and Escape, new and closed documents, switching between
// them, Undo and Redo by their keys and from the Edit menu, and now and then a
// program's direct call of the sizer with a hostile value. After every action
// the invariants of every open document are checked; at the end each open
// document's history is undone to the document as it opened and redone to
// the document as it ended.
//
// OXBEAM_SOAK_ACTIONS sets the number of actions (20000 by default) and
// OXBEAM_SOAK_SEED replays one seed; without it a fixed seed runs and then a
// new one, printed so that a failure can be replayed (OXBEAM_SOAK_SEEDS=fixed
// leaves the new one out). OXBEAM_SOAK_TRACE
// prints every action as it starts.

#include "documentstate.h"
#include "drawnanew.h"
#include "editentries.h"
#include "fragment.h"
#include "keytable.h"
#include "kinds.h"
#include "plainbytes.h"
#include "readout.h"
#include "screenpixels.h"
#include "testsupport.h"
#include "waits.h"

#include "document/clipboard.h"
#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"
#include "platform/core/settings.h"
#include "platform/input/pointercapture.h"
#include "platform/windows/form.h"
#include "platform/windows/loadedwindows.h"
#include "shell/journal.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <limits>
#include <random>

using namespace platform;

namespace {

constexpr quint32 fixedSeed = 20240607;
constexpr int defaultActions = 20000;
// A user opens a few documents, not hundreds.
constexpr int manyDocuments = 6;
// Every so many actions, with no button held, the screen shows each open
// document as painting it anew does; that repaint also renews what the
// inverting layer keeps, so a stale picture below the outline has that many
// actions to show.
constexpr int pixelsEvery = 10;

// The pointer far outside the window is the point of some moves; QTest warns
// about each of them.
QtMessageHandler previousHandler = nullptr;
void quietOutsideMoves(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("occurs outside target window")))
        return;
    // The offscreen platform's notes on what it leaves out.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

bool isHandle(const Control *control)
{
    return control->Tag().contains(QLatin1String(handles::tag));
}

class Soak {
public:
    Soak(Editor &editor, quint32 seed)
        : m_editor(editor)
        , m_rng(seed)
    {
    }

    // Runs the actions; the first broken invariant ends the run and is
    // returned with the actions that led to it.
    QString run(int actions)
    {
        for (frmDesign *doc : openDocuments(m_editor.main()))
            m_baselines.insert(doc, {doc, stateOf(doc)});
        for (m_action = 1; m_action <= actions; ++m_action) {
            act();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QString broken = check();
            if (!broken.isEmpty())
                return QStringLiteral("action %1: %2\nlast actions:\n%3")
                    .arg(m_action)
                    .arg(broken, m_history.join(QLatin1Char('\n')));
        }
        releaseAll();
        if (const QString broken = check(); !broken.isEmpty())
            return broken;
        return replayHistories();
    }

    int overflows() const { return m_overflows; }
    int replayed() const { return m_replayed; }

private:
    // ---- random choices ----

    int below(int n) { return n <= 0 ? 0 : int(m_rng() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    T pick(const QList<T> &items) { return items.at(below(int(items.size()))); }

    QPoint inside(const QWidget *widget)
    {
        return QPoint(below(widget->width()), below(widget->height()));
    }

    Qt::MouseButton anyButton()
    {
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return buttons[below(4)];
    }

    // A point of a drag: a step near the last one, far outside the window,
    // or past the form's origin.
    QPoint dragPoint(QPoint last)
    {
        switch (below(10)) {
        case 0:
        case 1:
            return QPoint(below(400001) - 200000, below(400001) - 200000);
        case 2:
            return QPoint(-below(3000), -below(3000));
        default:
            return last + QPoint(below(81) - 40, below(81) - 40);
        }
    }

    void note(const QString &what)
    {
        m_history.append(QStringLiteral("%1 %2").arg(m_action).arg(what));
        if (m_trace)
            std::fprintf(stderr, "%s\n", qPrintable(m_history.last()));
        if (m_history.size() > 40)
            m_history.removeFirst();
    }

    // ---- input at window level ----

    QWindow *mainWindow() const { return input::windowOf(m_editor.main()); }

    // A point of the main window; QTest puts a press at (0, 0) in the middle.
    static QPoint windowPoint(QPoint p) { return p.isNull() ? QPoint(1, 0) : p; }

    // Any press, release or key may open a menu: the controls' context menu
    // on a right-button release, the sub-windows' own menu on a right-button
    // press on a title bar. Each is answered as a user would.
    void pressAt(QPoint p, Qt::MouseButton button)
    {
        m_held |= button;
        answerMenu();
        QTest::mousePress(mainWindow(), button, {}, windowPoint(p));
    }

    void releaseAt(QPoint p, Qt::MouseButton button)
    {
        m_held &= ~Qt::MouseButtons(button);
        answerMenu();
        QTest::mouseRelease(mainWindow(), button, {}, windowPoint(p));
    }

    void doubleClickAt(QPoint p)
    {
        answerMenu();
        QTest::mouseDClick(mainWindow(), Qt::LeftButton, {}, windowPoint(p));
    }

    void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
    {
        answerMenu();
        input::key(m_editor.main(), key, modifiers, text);
    }

    // A move with a button held over the menu bar opens the menu under it
    // again, as a drag along the bar does.
    void moveTo(QPoint p)
    {
        answerMenu();
        m_last = windowPoint(p);
        QTest::mouseMove(mainWindow(), m_last);
    }

    void releaseAll()
    {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (m_held & b)
                releaseAt(m_last, b);
        }
        m_dragButton = Qt::NoButton;
    }

    // Answers the menu that the next input may open: the controls' context
    // menu with the mouse on "&Delete" or with Escape, any other with Escape.
    void answerMenu()
    {
        const bool choose = chance(50);
        QTimer::singleShot(0, &m_answers, [this, choose] { answerOpenMenu(choose); });
    }

    // A key opens its menu only after it has run what was waiting, the
    // answer too: the answer waits for the menu instead.
    void typeMenuKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text = {})
    {
        const bool choose = chance(50);
        QList<QMetaObject::Connection> waiting;
        for (QMenu *menu : {m_editor.main()->mnuControl(), m_editor.main()->mnuFile(), m_editor.main()->mnuEdit()}) {
            waiting << QObject::connect(menu, &QMenu::aboutToShow, &m_answers, [this, choose] {
                QTimer::singleShot(0, &m_answers, [this, choose] { answerOpenMenu(choose); });
            });
        }
        input::key(m_editor.main(), key, modifiers, text);
        for (const QMetaObject::Connection &c : std::as_const(waiting))
            QObject::disconnect(c);
        QCoreApplication::processEvents(); // the answer to a menu that does not wait
    }

    void answerOpenMenu(bool choose)
    {
        {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Keys of the key table typed into the open menu first; it may
            // close on one, or run an entry.
            if (chance(50)) {
                const keytable::Key &k = anyTableKey();
                note(QStringLiteral("key %1 in menu \"%2\"").arg(QLatin1String(k.name), menu->title()));
                const QPointer<QMenu> open = menu;
                QTest::sendKeyEvent(QTest::Click, menu->windowHandle(), k.key, QLatin1String(k.text), k.modifiers);
                if (!open || !open->isVisible() || QApplication::activePopupWidget() != open) {
                    // Left or Right goes on to the menu beside it on the menu
                    // bar, which is answered in its turn.
                    if (QApplication::activePopupWidget())
                        answerOpenMenu(choose);
                    return;
                }
            }
            // The controls' menu answers Delete, or now and then Edit Text
            // where the selection has a text.
            QString wanted = chance(25) ? QStringLiteral("Edit &Text") : QStringLiteral("&Delete");
            QAction *entry = nullptr;
            for (QAction *a : menu->actions()) {
                if (a->text() == wanted)
                    entry = a;
            }
            if (entry && !entry->isEnabled()) {
                wanted = QStringLiteral("&Delete");
                entry = m_editor.main()->mnuControlDelete();
            }
            const bool deleting = choose && entry && menu == m_editor.main()->mnuControl();
            note(QStringLiteral("menu \"%1\" answered with %2").arg(menu->title(), deleting ? wanted : QStringLiteral("Escape")));
            // A line editor's own menu goes as it closes.
            const QPointer<QMenu> answered = menu;
            if (deleting)
                QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            else
                QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
            if (answered && menu->isVisible()) {
                m_stuckMenu = true;
                menu->close();
            }
        }
    }

    // Opens the File menu from the menu bar and chooses an entry with the mouse.
    void fileCommand(QAction *entry) { menuCommand(m_editor.main()->mnuFile(), entry); }

    void menuCommand(QMenu *file, QAction *entry)
    {
        QMenuBar *bar = m_editor.main()->menuBar();
        QCoreApplication::processEvents(); // no answer may wait for this menu
        const QPoint onBar = bar->actionGeometry(file->menuAction()).center();
        QTest::mouseClick(input::windowOf(bar), Qt::LeftButton, {}, input::inWindow(bar, onBar));
        if (QApplication::activePopupWidget() != file) {
            note(QStringLiteral("the menu %1 did not open").arg(file->title()));
            return;
        }
        QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {}, file->actionGeometry(entry).center());
        if (file->isVisible())
            QTest::keyClick(file->windowHandle(), Qt::Key_Escape);
    }

    // ---- what a user does ----

    frmDesign *activeDocument() const { return m_editor.document(); }

    QList<Control *> controlsOf(frmDesign *doc, bool handles)
    {
        QList<Control *> found;
        for (int i = 0; i < doc->Controls().Count(); ++i) {
            Control *c = doc->Controls().Item(i);
            if (isHandle(c) == handles && c->isVisible() && c->width() > 0 && c->height() > 0)
                found.append(c);
        }
        return found;
    }

    CControlSizer *draggingSizer() const
    {
        for (frmDesign *doc : openDocuments(m_editor.main())) {
            if (doc->Sizer() && doc->Sizer()->Dragging())
                return doc->Sizer();
        }
        return nullptr;
    }

    // A press somewhere; if it started a drag, the button stays held and the
    // following actions move the pointer, otherwise it is released at once.
    // With `mayHold`, a press that began no drag may be held as well, for
    // the moves that turn it into a drag of the control's body.
    void pressAndMaybeHold(const QWidget *target, QPoint local, Qt::MouseButton button, const QString &what,
                           bool mayHold = false)
    {
        const QPoint p = input::inWindow(target, local);
        note(QStringLiteral("press %1 with button %2 at (%3, %4)").arg(what).arg(int(button)).arg(p.x()).arg(p.y()));
        // The control the press goes to: the topmost there, whatever the
        // soak aimed at.
        Control *pressed = Control::owning(QApplication::widgetAt(m_editor.main()->mapToGlobal(windowPoint(p))));
        pressAt(p, button);
        m_last = p;
        if (draggingSizer() || (mayHold && chance(50))) {
            m_dragButton = button;
            // What the gesture began on: the control the handles frame when a
            // handle took the press, none when the surface did.
            const CControlSizer *sizer = draggingSizer();
            takeSnapshot(sizer ? sizer->AttachedControl() : pressed && !isHandle(pressed) ? pressed : nullptr);
            // A title bar's drag is the window system's own, which holds no
            // input back; a right-button press that began no drag ends in the
            // context menu, whose command acts on the selection its release
            // made.
            m_snapshot.valid = platform::PointerCapture::isActive() && (sizer || button != Qt::RightButton);
            return;
        }
        releaseAt(p, button);
    }

    // ---- what a gesture may change ----

    // The documents as a held press left them: what its release may change
    // is the control it began on, and nothing else.
    struct Placed {
        QPointer<Control> control;
        QString name;
        float left, top, width, height;
        bool visible;
    };
    struct Selection {
        QPointer<frmDesign> doc;
        QPointer<Control> attached;
        bool shown;
        QList<Placed> controls;
    };
    struct Snapshot {
        bool valid = false;
        QPointer<Control> gestureControl;
        QList<Selection> documents;
    };

    void takeSnapshot(Control *gestureControl)
    {
        m_snapshot = {};
        m_snapshot.valid = true;
        m_snapshot.gestureControl = gestureControl;
        for (frmDesign *doc : openDocuments(m_editor.main())) {
            Selection selection{doc, doc->Sizer()->AttachedControl(), doc->Sizer()->handlesShown(), {}};
            for (int i = 0; i < doc->Controls().Count(); ++i) {
                Control *c = doc->Controls().Item(i);
                if (!isHandle(c))
                    selection.controls.append({c, QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()), c->Left(),
                                               c->Top(), c->Width(), c->Height(), c->Visible()});
            }
            m_snapshot.documents.append(selection);
        }
    }

    // Empty when the release left every document as the press did but for
    // the control the gesture began on (moved, resized, or deleted from the
    // context menu that a right-button release opens), else what changed.
    QString gestureFault()
    {
        const Snapshot before = std::exchange(m_snapshot, {});
        if (!before.valid)
            return {};
        const QList<frmDesign *> now = openDocuments(m_editor.main());
        if (now.size() != before.documents.size())
            return QStringLiteral("%1 documents open after a gesture that began with %2")
                .arg(now.size())
                .arg(before.documents.size());
        for (const Selection &was : before.documents) {
            if (!was.doc || !now.contains(was.doc))
                return QStringLiteral("a document closed during a gesture");
            frmDesign *doc = was.doc;
            const bool gestureHere = before.gestureControl && doc->isAncestorOf(before.gestureControl);
            const Control *attached = doc->Sizer()->AttachedControl();
            const bool attachedMayGo = gestureHere && was.attached == before.gestureControl && !attached;
            if (attached != was.attached && !attachedMayGo)
                return QStringLiteral("%1 selects %2 after a gesture on %3 that began with %4 selected")
                    .arg(doc->accessibleName(), attached ? attached->accessibleName() : QStringLiteral("none"),
                         before.gestureControl ? before.gestureControl->accessibleName() : QStringLiteral("no control"),
                         was.attached ? was.attached->accessibleName() : QStringLiteral("none"));
            if (!gestureHere && doc->Sizer()->handlesShown() != was.shown)
                return QStringLiteral("%1 shows or hides its handles during a gesture on %2")
                    .arg(doc->accessibleName(),
                         before.gestureControl ? before.gestureControl->Name() : QStringLiteral("no control"));
            int controls = 0;
            for (int i = 0; i < doc->Controls().Count(); ++i)
                controls += isHandle(doc->Controls().Item(i)) ? 0 : 1;
            if (controls > was.controls.size())
                return QStringLiteral("%1 gained a control during a gesture").arg(doc->accessibleName());
            for (const Placed &p : was.controls) {
                if (p.control && p.control == before.gestureControl)
                    continue;
                const Control *c = p.control;
                if (!c)
                    return QStringLiteral("%1 left during a gesture on another control").arg(p.name);
                if (c->Left() != p.left || c->Top() != p.top || c->Width() != p.width || c->Height() != p.height
                    || c->Visible() != p.visible)
                    return QStringLiteral("%1 changed during a gesture on another control").arg(p.name);
            }
        }
        return {};
    }

    void act()
    {
        if (m_dragButton != Qt::NoButton)
            actWhileDragging();
        else
            actIdle();
    }

    void actIdle()
    {
        frmDesign *doc = activeDocument();
        // An open line editor with the focus takes most of what the user
        // types next.
        if (doc && doc->textEditor() && QApplication::focusWidget() == doc->textEditor() && chance(60))
            return typeIntoEditor(doc);
        const int documents = int(openDocuments(m_editor.main()).size());
        const int roll = below(100);
        if (roll < 14) {
            static const QStringList captions = kinds::toolboxCaptions();
            const QString caption = pick(captions);
            note(QStringLiteral("toolbox %1").arg(caption));
            m_editor.clickToolboxItem(caption);
        } else if (roll < 34) {
            const QList<Control *> handles = doc ? controlsOf(doc, true) : QList<Control *>();
            if (handles.isEmpty())
                return actIdle();
            Control *h = pick(handles);
            pressAndMaybeHold(h, inside(h), anyButton(), QStringLiteral("handle ") + h->Name());
        } else if (roll < 50) {
            const QList<Control *> controls = doc ? controlsOf(doc, false) : QList<Control *>();
            if (controls.isEmpty())
                return actIdle();
            Control *c = pick(controls);
            pressAndMaybeHold(c, inside(c), anyButton(), QStringLiteral("control ") + c->Name(), true);
        } else if (roll < 54) {
            const QList<Control *> controls = doc ? controlsOf(doc, false) : QList<Control *>();
            if (controls.isEmpty())
                return actIdle();
            Control *c = pick(controls);
            note(QStringLiteral("double-click control ") + c->Name());
            doubleClickAt(input::inWindow(c, inside(c)));
        } else if (roll < 61) {
            if (!doc)
                return actIdle();
            pressAndMaybeHold(doc, inside(doc), anyButton(), QStringLiteral("surface"));
        } else if (roll < 63) {
            if (!doc)
                return actIdle();
            note(QStringLiteral("double-click surface"));
            doubleClickAt(input::inWindow(doc, inside(doc)));
        } else if (roll < 66) {
            pressAndMaybeHold(m_editor.main(), inside(m_editor.main()), anyButton(), QStringLiteral("main window"));
        } else if (roll < 71) {
            note(QStringLiteral("Del"));
            typeKey(Qt::Key_Delete);
        } else if (roll < 73) {
            note(QStringLiteral("full stop"));
            typeKey(Qt::Key_Period, {}, QStringLiteral("."));
        } else if (roll < 75) {
            note(QStringLiteral("F2"));
            typeKey(Qt::Key_F2);
        } else if (roll < 78) {
            if (documents >= manyDocuments)
                return closeDocument();
            note(QStringLiteral("New Content"));
            if (chance(50))
                typeKey(Qt::Key_N, Qt::ControlModifier);
            else
                fileCommand(m_editor.main()->mnuFileNew());
        } else if (roll < 81 || documents >= manyDocuments) {
            closeDocument();
        } else if (roll < 85) {
            switchDocument();
        } else if (roll < 88) {
            if (chance(40))
                clipboardAction();
            else
                historyAction();
        } else if (roll < 94) {
            keyboardAction();
        } else {
            hostileCall();
        }
    }

    // What a user without a mouse does: Tab and Shift+Tab, nudges, the
    // context menu from the keyboard, the menu bar, Escape.
    void keyboardAction()
    {
        static const std::pair<Qt::Key, const char *> keys[] = {
            {Qt::Key_Tab, "Tab"},     {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Left, "Left"},
            {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"},             {Qt::Key_Down, "Down"},
            {Qt::Key_F10, "F10"},     {Qt::Key_Menu, "Menu"},         {Qt::Key_Escape, "Escape"},
            {Qt::Key_Return, "Enter"}};
        const auto &[key, name] = keys[below(int(std::size(keys)))];
        Qt::KeyboardModifiers modifiers;
        if (key == Qt::Key_Backtab || (key >= Qt::Key_Left && key <= Qt::Key_Down && chance(50)))
            modifiers |= Qt::ShiftModifier;
        if (key >= Qt::Key_Left && key <= Qt::Key_Down && chance(50))
            modifiers |= Qt::ControlModifier;
        if (key == Qt::Key_F10 && chance(50))
            modifiers |= Qt::ShiftModifier;
        note(QStringLiteral("key %1%2%3")
                 .arg(modifiers & Qt::ControlModifier ? "Ctrl+" : "", modifiers & Qt::ShiftModifier ? "Shift+" : "",
                      QLatin1String(name)));
        // Any of them may open a menu: Down opens File while the menu bar
        // holds the keyboard.
        typeMenuKey(key, modifiers);
    }

    // A key of the key table typed into the open line editor: the document
    // stays as it was while the editor is open; once a key closed it, at most
    // one step was added, the text's, which Undo takes back whole.
    void typeIntoEditor(frmDesign *doc)
    {
        const keytable::Key &k = anyTableKey();
        const QPointer<frmDesign> typedIn = doc;
        const QPointer<QLineEdit> editor = doc->textEditor();
        const DocumentState before = stateOf(doc);
        const int index = doc->history()->index();
        note(QStringLiteral("key %1 into the text editor").arg(QLatin1String(k.name)));
        typeMenuKey(k.key, k.modifiers, QLatin1String(k.text));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!typedIn || !m_historyFault.isEmpty())
            return;
        QUndoStack *history = doc->history();
        if (editor && doc->textEditor() == editor) {
            if (history->index() != index || !(stateOf(doc) == before))
                m_historyFault = QStringLiteral("%1 typed into the text editor changed the document: %2")
                                     .arg(QLatin1String(k.name), stateOf(doc).differenceFrom(before));
            return;
        }
        if (history->index() == index) {
            if (!stateOf(doc).sameContent(before))
                m_historyFault = QStringLiteral("%1 closed the text editor and changed the document with no step: %2")
                                     .arg(QLatin1String(k.name), stateOf(doc).differenceFrom(before));
            return;
        }
        if (history->index() != index + 1 || !history->undoText().startsWith(QLatin1String("Change "))) {
            m_historyFault = QStringLiteral("%1 closed the text editor with the history at %2 (from %3), named \"%4\"")
                                 .arg(QLatin1String(k.name))
                                 .arg(history->index())
                                 .arg(index)
                                 .arg(history->undoText());
            return;
        }
        const DocumentState after = stateOf(doc);
        history->undo();
        if (!stateOf(doc).sameContent(before))
            m_historyFault = QStringLiteral("undoing a text typed in place: ") + stateOf(doc).differenceFrom(before);
        history->redo();
        if (m_historyFault.isEmpty() && !stateOf(doc).sameContent(after))
            m_historyFault = QStringLiteral("redoing a text typed in place: ") + stateOf(doc).differenceFrom(after);
    }

    // Undo or Redo by a key or from the Edit menu; an undo is now and then
    // redone at once, which must give the document back as it was.
    void historyAction()
    {
        frmDesign *doc = activeDocument();
        mfrmMain *main = m_editor.main();
        const bool undo = chance(60);
        const DocumentState before = doc ? stateOf(doc) : DocumentState();
        const int index = doc ? doc->history()->index() : 0;
        const bool fromMenu = chance(25);
        if (fromMenu) {
            note(undo ? QStringLiteral("Edit > Undo") : QStringLiteral("Edit > Redo"));
            menuCommand(main->mnuEdit(), undo ? main->mnuEditUndo() : main->mnuEditRedo());
        } else if (undo) {
            note(QStringLiteral("Ctrl+Z"));
            typeKey(Qt::Key_Z, Qt::ControlModifier);
        } else {
            const bool y = chance(50);
            note(y ? QStringLiteral("Ctrl+Y") : QStringLiteral("Ctrl+Shift+Z"));
            typeKey(y ? Qt::Key_Y : Qt::Key_Z, y ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        }
        if (!doc || activeDocument() != doc || doc->history()->index() == index)
            return;
        if (doc->history()->index() != index + (undo ? -1 : 1)) {
            m_historyFault = QStringLiteral("one %1 moved the history from %2 to %3")
                                 .arg(undo ? "Undo" : "Redo")
                                 .arg(index)
                                 .arg(doc->history()->index());
            return;
        }
        // The same way: the offscreen platform leaves a closed menu the
        // active window until the next click.
        if (undo && chance(30)) {
            note(QStringLiteral("Redo at once"));
            if (fromMenu)
                menuCommand(main->mnuEdit(), main->mnuEditRedo());
            else
                typeKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!stateOf(doc).sameContent(before))
                m_historyFault = QStringLiteral("Undo and Redo did not give the document back: ")
                    + stateOf(doc).differenceFrom(before);
        }
    }

    // Copy, Cut, Paste or Duplicate by its key or from the Edit menu; now and
    // then another program has put something on the clipboard first that
    // is no control of this editor, and a paste of it changes nothing.
    void clipboardAction()
    {
        mfrmMain *main = m_editor.main();
        const struct {
            Qt::Key key;
            QAction *entry;
            const char *name;
        } commands[] = {{Qt::Key_C, main->mnuEditCopy(), "Copy"},
                        {Qt::Key_X, main->mnuEditCut(), "Cut"},
                        {Qt::Key_V, main->mnuEditPaste(), "Paste"},
                        {Qt::Key_D, main->mnuEditDuplicate(), "Duplicate"}};
        const auto &command = commands[below(int(std::size(commands)))];
        const bool hostile = command.key == Qt::Key_V && chance(20);
        if (hostile) {
            const Fragment button;
            const QByteArray payloads[] = {
                with(button, &Fragment::pool, QStringLiteral("Browser")).bytes(),
                with(button, &Fragment::left, QStringLiteral("1e300")).bytes(),
                with(button, &Fragment::width, QStringLiteral("-9")).bytes(),
                Fragment::picturebox("!!").bytes(),
                with(button, &Fragment::inForm, QByteArray("  <layout class=\"QVBoxLayout\" name=\"column\"/>\n")).bytes(),
                "\xff\xfe not a control",
            };
            const int which = below(int(std::size(payloads)) + 1);
            auto *data = new QMimeData;
            data->setText(QStringLiteral("Button Left: 0 Top: 0 Height: 9 Width: 9"));
            if (which < int(std::size(payloads)))
                data->setData(QLatin1String(clipboard::mimeType), payloads[which]);
            note(QStringLiteral("another program's clipboard %1").arg(which));
            QGuiApplication::clipboard()->setMimeData(data);
        }
        frmDesign *doc = activeDocument();
        const DocumentState before = doc ? stateOf(doc) : DocumentState();
        const int count = doc ? doc->history()->count() : 0;
        const int index = doc ? doc->history()->index() : 0;
        if (chance(25)) {
            note(QStringLiteral("Edit > %1").arg(QLatin1String(command.name)));
            menuCommand(main->mnuEdit(), command.entry);
        } else {
            note(QStringLiteral("Ctrl+%1").arg(QChar(char16_t(command.key))));
            typeKey(command.key, Qt::ControlModifier);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!doc || activeDocument() != doc)
            return;
        const bool stepped = doc->history()->index() != index;
        if (hostile && (stepped || !stateOf(doc).sameContent(before))) {
            m_historyFault = QStringLiteral("a paste of another program's clipboard changed the document: ")
                + stateOf(doc).differenceFrom(before);
        } else if (command.key == Qt::Key_C && (stepped || !(stateOf(doc) == before))) {
            m_historyFault = QStringLiteral("Copy changed the document");
        } else if (stepped && (doc->history()->index() != index + 1 || doc->history()->count() > index + 1
                               || !doc->history()->undoText().startsWith(QLatin1String(command.name)))) {
            m_historyFault = QStringLiteral("%1 left the history at %2 of %3 (from %4 of %5), named \"%6\"")
                                 .arg(QLatin1String(command.name))
                                 .arg(doc->history()->index())
                                 .arg(doc->history()->count())
                                 .arg(index)
                                 .arg(count)
                                 .arg(doc->history()->undoText());
        }
    }

    // A document undone step by step to what it was when it opened (or when
    // a program last wrote its bounds), then redone to how it ended. Done
    // for each document before it closes and for those open at the end.
    QString replayHistory(frmDesign *doc)
    {
        const Baseline baseline = m_baselines.value(doc);
        if (!baseline.document)
            return QStringLiteral("an open document was never seen opening");
        // What is typed in an open line editor is the document's first, as
        // closing the document makes it.
        doc->commitText();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const DocumentState ended = stateOf(doc);
        QUndoStack *history = doc->history();
        const int steps = history->index();
        while (history->canUndo()) {
            history->undo();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (const QString broken = check(); !broken.isEmpty())
                return QStringLiteral("undoing everything: ") + broken;
        }
        if (!stateOf(doc).sameContent(baseline.state))
            return QStringLiteral("undoing %1 steps does not give the document as it opened: %2")
                .arg(steps)
                .arg(stateOf(doc).differenceFrom(baseline.state));
        // Up to where it ended, then on through the steps it had undone.
        while (history->canRedo()) {
            history->redo();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (const QString broken = check(); !broken.isEmpty())
                return QStringLiteral("redoing everything: ") + broken;
            if (history->index() == steps && !stateOf(doc).sameContent(ended))
                return QStringLiteral("redoing %1 steps does not give the document as it ended: %2")
                    .arg(steps)
                    .arg(stateOf(doc).differenceFrom(ended));
        }
        m_replayed += history->count();
        return {};
    }

    QString replayHistories()
    {
        for (frmDesign *doc : openDocuments(m_editor.main())) {
            if (const QString broken = replayHistory(doc); !broken.isEmpty())
                return broken;
        }
        return {};
    }

    void closeDocument()
    {
        if (frmDesign *doc = activeDocument(); doc && m_historyFault.isEmpty()) {
            note(QStringLiteral("replay the history"));
            m_historyFault = replayHistory(doc);
        }
        note(QStringLiteral("Close"));
        fileCommand(m_editor.main()->mnuFileClose());
    }

    void switchDocument()
    {
        const QList<frmDesign *> documents = openDocuments(m_editor.main());
        if (documents.isEmpty())
            return;
        QMdiSubWindow *window = pick(documents)->subWindow();
        if (!window)
            return;
        const int titleHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        const QPoint onTitle(window->width() / 2, std::max(1, titleHeight / 2));
        note(QStringLiteral("switch document"));
        const QPoint p = input::inWindow(window, onTitle);
        pressAt(p, Qt::LeftButton);
        releaseAt(p, Qt::LeftButton);
    }

    void actWhileDragging()
    {
        const int roll = below(100);
        if (roll < 62) {
            const QPoint p = dragPoint(m_last);
            note(QStringLiteral("drag to (%1, %2)").arg(p.x()).arg(p.y()));
            moveTo(p);
        } else if (roll < 78) {
            const QPoint p = chance(70) ? m_last : dragPoint(m_last);
            note(QStringLiteral("release button %1 at (%2, %3)").arg(int(m_dragButton)).arg(p.x()).arg(p.y()));
            m_last = p;
            releaseAt(p, m_dragButton);
            m_dragButton = Qt::NoButton;
            m_gestureFault = gestureFault();
            releaseAll();
        } else if (roll < 86) {
            // Another button pressed or let go in the middle of the drag.
            Qt::MouseButton other = anyButton();
            if (other == m_dragButton)
                other = m_dragButton == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
            note(QStringLiteral("extra button %1 %2").arg(int(other)).arg(m_held & other ? "up" : "down"));
            if (m_held & other)
                releaseAt(m_last, other);
            else
                pressAt(m_last, other);
        } else if (roll < 93) {
            const keytable::Key &k = anyTableKey();
            note(QStringLiteral("key %1 while a button is held").arg(QLatin1String(k.name)));
            // Undo and Redo do nothing while a drag runs, nor the clipboard's
            // commands and Duplicate.
            const bool history = k.key == Qt::Key_Z || k.key == Qt::Key_Y || k.key == Qt::Key_C
                || k.key == Qt::Key_X || k.key == Qt::Key_V || k.key == Qt::Key_D;
            const CControlSizer *sizer = draggingSizer();
            const frmDesign *dragged = sizer ? static_cast<const frmDesign *>(sizer->BoundForm()) : nullptr;
            const DocumentState before = history && dragged ? stateOf(dragged) : DocumentState();
            typeMenuKey(k.key, k.modifiers, QLatin1String(k.text));
            if (history && dragged && draggingSizer() == sizer && !(stateOf(dragged) == before))
                m_historyFault = QStringLiteral("Undo or Redo changed the document during a drag: ")
                    + stateOf(dragged).differenceFrom(before);
        } else if (roll < 96) {
            // With a button that is not held: the one held cannot go down
            // again.
            const Qt::MouseButton other = m_dragButton == Qt::LeftButton ? (chance(50) ? Qt::RightButton : Qt::MiddleButton)
                                                                        : Qt::LeftButton;
            if (m_held & other)
                return;
            const QToolButton *item = m_editor.main()->lstToolbox()->allItems().at(3)->button();
            const QPoint p = input::inWindow(item, input::centre(item));
            note(QStringLiteral("toolbox click with button %1 while dragging").arg(int(other)));
            pressAt(p, other);
            releaseAt(p, other);
            // Back over the held press's place, which may be the menu bar:
            // QMenuBar still counts its press as held after Escape closed
            // the menu it opened, so the move opens that menu again.
            moveTo(m_last);
        } else {
            // The program itself may change any control meanwhile.
            m_snapshot.valid = false;
            hostileCall();
        }
    }

    // Any key of the key table.
    const keytable::Key &anyTableKey() { return keytable::keys[below(int(std::size(keytable::keys)))]; }

    // The program calls the sizer directly, with values a user cannot give.
    void hostileCall()
    {
        const QList<frmDesign *> documents = openDocuments(m_editor.main());
        if (documents.isEmpty())
            return;
        CControlSizer *sizer = pick(documents)->Sizer();
        switch (below(5)) {
        case 0: {
            static const int32_t sizes[] = {0, -8, std::numeric_limits<int32_t>::max(), 8, 8};
            const int32_t size = sizes[below(5)];
            note(QStringLiteral("GridSize = %1").arg(size));
            sizer->setGridSize(size);
            break;
        }
        case 1: {
            static const int32_t sizes[] = {0, -5, 1073741824, 8};
            const int32_t size = sizes[below(4)];
            note(QStringLiteral("HandleSize = %1").arg(size));
            sizer->setHandleSize(size);
            break;
        }
        case 2:
            note(QStringLiteral("AttachControl with no control"));
            sizer->AttachControl(nullptr);
            break;
        case 3:
            note(QStringLiteral("SaveControls"));
            try {
                sizer->SaveControls();
            } catch (const std::exception &e) {
                m_storeFailure = QString::fromUtf8(e.what());
            }
            break;
        default: {
            note(QStringLiteral("LoadControls"));
            auto *doc = static_cast<frmDesign *>(sizer->BoundForm());
            const DocumentState before = stateOf(doc);
            sizer->LoadControls();
            // A program's own write of bounds is no step: the history begins
            // again from what it wrote.
            if (!stateOf(doc).sameContent(before)) {
                doc->history()->clear();
                m_baselines.insert(doc, {doc, stateOf(doc)});
            }
            break;
        }
        }
    }

    // ---- the invariants ----

    QString check()
    {
        if (m_stuckMenu)
            return QStringLiteral("the context menu did not close when answered");
        if (!m_storeFailure.isEmpty())
            return QStringLiteral("SaveControls failed on a working store: ") + m_storeFailure;
        if (QWidget *popup = QApplication::activePopupWidget())
            return QStringLiteral("a popup menu is still open: \"%1\"")
                .arg(qobject_cast<QMenu *>(popup) ? static_cast<QMenu *>(popup)->title() : popup->windowTitle());
        if (!m_historyFault.isEmpty())
            return m_historyFault;

        QStringList errors = m_editor.unhandledErrors();
        for (int i = m_errorsSeen; i < errors.size(); ++i) {
            // The one error a user can provoke: a drag of a control whose
            // bounds are so near the 32-bit limits that its edges overflow.
            if (errors.at(i).contains(QLatin1String(": ")) && errors.at(i).contains(QLatin1String("out of range")) && errors.at(i).startsWith(QLatin1Char('p'))
                && nearLimits())
                ++m_overflows;
            else
                return QStringLiteral("an error reached the event loop: ") + errors.at(i);
        }
        m_errorsSeen = int(errors.size());

        int dragging = 0;
        for (frmDesign *doc : openDocuments(m_editor.main())) {
            const QString broken = checkDocument(doc, dragging);
            if (!broken.isEmpty())
                return broken;
            if (!m_baselines.value(doc).document)
                m_baselines.insert(doc, {doc, stateOf(doc)});
        }
        if (const QString fault = editMenuFault(); !fault.isEmpty())
            return fault;
        const bool pressed = m_dragButton != Qt::NoButton;
        if (dragging > (pressed ? 1 : 0))
            return QStringLiteral("%1 sizers drag at once").arg(dragging);
        if (const QString fault = readoutFault(); !fault.isEmpty())
            return fault;
        if (!pressed && !m_held && m_action % pixelsEvery == 0) {
            if (const QString fault = pixelFault(); !fault.isEmpty())
                return fault;
        }
        if (!m_held && platform::PointerCapture::isActive())
            return QStringLiteral("the pointer is still captured with no button held");
        if (!m_gestureFault.isEmpty())
            return std::exchange(m_gestureFault, {});

        bool answered = false;
        QTimer::singleShot(0, qApp, [&answered] { answered = true; });
        QCoreApplication::processEvents();
        if (!answered)
            return QStringLiteral("the program does not answer");
        return {};
    }

    // While a drag runs in the active document the top bar reads the bounds
    // that its outline proposes, edges in order and one unit apart at least.
    QString readoutFault() const
    {
        const CControlSizer *sizer = draggingSizer();
        if (!sizer || sizer->BoundForm() != m_editor.main()->ActiveForm())
            return {};
        const EdgeRect r = sizer->OutlineRect();
        const int64_t left = std::min(r.Left, r.Right);
        const int64_t top = std::min(r.Top, r.Bottom);
        const int64_t width = std::max<int64_t>(1, int64_t(std::max(r.Left, r.Right)) - left);
        const int64_t height = std::max<int64_t>(1, int64_t(std::max(r.Top, r.Bottom)) - top);
        constexpr int64_t limit = std::numeric_limits<int32_t>::max();
        if (left + width > limit || top + height > limit)
            return {}; // an outline that no release can apply either
        auto text = [](int64_t v) { return platform::singleToText(float(v)); };
        const QString expected = QStringLiteral("Left: ") + text(left) + QStringLiteral(" Top: ") + text(top)
            + QStringLiteral(" Height: ") + text(height) + QStringLiteral(" Width: ") + text(width);
        const QString shown = readoutText(m_editor.main());
        if (shown != expected)
            return QStringLiteral("the top bar reads \"%1\" during a drag, not \"%2\"").arg(shown, expected);
        return {};
    }

    // The controls, the grid and the handles on the screen, in every part of
    // a document that shows, are the document drawn anew.
    QString pixelFault()
    {
        for (frmDesign *doc : openDocuments(m_editor.main())) {
            // The line editor's cursor blinks on a timer of its own.
            if (doc->textEditor())
                continue;
            const QRegion part = shownPart(doc);
            if (part.isEmpty())
                continue;
            const auto screen = [doc](QRect r) {
                return screenPixels::screen().copy(screenPixels::deviceRect(doc, r));
            };
            if (const QString fault = differsFromDrawnAnew(doc, part, screen); !fault.isEmpty())
                return QStringLiteral("\"%1\": %2").arg(doc->windowTitle(), fault);
        }
        return {};
    }

    // The Edit menu's entries are on as the editor's state makes them due,
    // all of them off while a button is held; Undo and Redo speak of the
    // active document's history.
    QString editMenuFault() const
    {
        const mfrmMain *main = m_editor.main();
        if (const QStringList on = editEntriesOn(main), due = editEntriesDue(main); on != due)
            return QStringLiteral("the Edit menu has \"%1\" on where \"%2\" are due")
                .arg(on.join(QStringLiteral(", ")), due.join(QStringLiteral(", ")));
        const frmDesign *doc = activeDocument();
        if (!doc)
            return {};
        const QUndoStack *history = doc->history();
        // With the line editor open they act on its text and name no step.
        const bool editing = doc->textEditor() != nullptr;
        auto expected = [editing](const char *verb, const QString &step) {
            if (editing || step.isEmpty())
                return QString::fromLatin1(verb);
            return QLatin1String(verb) + QLatin1Char(' ') + step;
        };
        if (main->mnuEditUndo()->text() != expected("&Undo", history->undoText())
            || main->mnuEditRedo()->text() != expected("&Redo", history->redoText()))
            return QStringLiteral("the Edit menu reads \"%1\" and \"%2\" for a history at %3 of %4")
                .arg(main->mnuEditUndo()->text(), main->mnuEditRedo()->text())
                .arg(history->index())
                .arg(history->count());
        return {};
    }

    bool nearLimits() const
    {
        constexpr double limit = 1 << 30;
        for (frmDesign *doc : openDocuments(m_editor.main())) {
            const Control *c = doc->Sizer()->AttachedControl();
            if (c
                && (std::fabs(double(c->Left())) >= limit || std::fabs(double(c->Top())) >= limit
                    || std::fabs(double(c->Left()) + double(c->Width())) >= limit
                    || std::fabs(double(c->Top()) + double(c->Height())) >= limit))
                return true;
        }
        return false;
    }

    QString checkDocument(frmDesign *doc, int &dragging)
    {
        CControlSizer *sizer = doc->Sizer();
        if (!sizer)
            return QStringLiteral("an open document has no sizer");
        int handles = 0;
        int shown = 0;
        for (int i = 0; i < doc->Controls().Count(); ++i) {
            const Control *c = doc->Controls().Item(i);
            if (!std::isfinite(c->Left()) || !std::isfinite(c->Top()) || !std::isfinite(c->Width())
                || !std::isfinite(c->Height()))
                return QStringLiteral("%1(%2) has bounds that are not finite").arg(c->Name()).arg(i);
            if (isHandle(c)) {
                ++handles;
                shown += c->Visible() ? 1 : 0;
            }
        }
        if (handles != 9)
            return QStringLiteral("a document has %1 handles").arg(handles);
        // Screen readers hear as selected the one control the handles show.
        const Control *framed = sizer->handlesShown() ? sizer->AttachedControl() : nullptr;
        for (int i = 0; i < doc->Controls().Count(); ++i) {
            const Control *c = doc->Controls().Item(i);
            if (c->isSelected() != (c == framed))
                return QStringLiteral("%1(%2) is %3 to screen readers while the handles %4")
                    .arg(c->Name())
                    .arg(c->Index())
                    .arg(c->isSelected() ? "selected" : "not selected", framed ? "frame it" : "frame no control");
        }
        if (shown != 0 && shown != 9)
            return QStringLiteral("%1 of the nine handles are shown").arg(shown);
        for (int id = 0; id < handles::Count; ++id) {
            if (!sizer->handle(handles::Id(id)))
                return QStringLiteral("the sizer lost handle %1").arg(id);
        }
        if (const QString fault = outlineFault(doc); !fault.isEmpty())
            return fault;
        if (sizer->Dragging()) {
            ++dragging;
            if (m_dragButton == Qt::NoButton)
                return QStringLiteral("a drag goes on with no button held");
        }
        for (int16_t counter : {doc->TextBoxCount(), doc->ButtonCount(), doc->PictCount(), doc->TextCount()}) {
            if (counter < 0)
                return QStringLiteral("a counter fell to %1").arg(counter);
        }
        return {};
    }

    Editor &m_editor;
    std::mt19937 m_rng;
    QObject m_answers; // the pending menu answers go with the soak
    // Every action as it starts, on stderr, for a replay that crashes.
    const bool m_trace = qEnvironmentVariableIsSet("OXBEAM_SOAK_TRACE");
    int m_action = 0;
    QStringList m_history;
    Qt::MouseButtons m_held;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    Snapshot m_snapshot;
    QString m_gestureFault;
    QPoint m_last;
    bool m_stuckMenu = false;
    QString m_storeFailure;
    int m_errorsSeen = 0;
    int m_overflows = 0;
    QString m_historyFault;
    int m_replayed = 0; // steps undone and redone whole
    // Each document as it opened, or as a program's write of its bounds left it.
    struct Baseline {
        QPointer<frmDesign> document;
        DocumentState state;
    };
    QHash<const frmDesign *, Baseline> m_baselines;
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(quietOutsideMoves);
        QVERIFY(m_store.isValid());
    }

    void cleanupTestCase()
    {
        platform::setSettingsFile({});
        qInstallMessageHandler(previousHandler);
    }

    // Opening a document while an outline is shown resizes the form under
    // the inverting layer as it takes its picture of what lies below. No key
    // opens one while a button is held, the program still may.
    void newDocumentWhileDragging()
    {
        platform::setSettingsFile(m_store.filePath(QStringLiteral("new-while-dragging.ini")));
        Editor editor;
        for (int i = 0; i < 3; ++i)
            input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        frmDesign *doc = editor.document();
        // Maximised, so that the next document to open takes its place.
        QMdiSubWindow *window = doc->subWindow();
        const int titleHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        input::doubleClick(window, QPoint(window->width() / 2, titleHeight / 2));
        QVERIFY(window->isMaximized());
        PictureBox *pBL = doc->Sizer()->handle(handles::pBL);
        doc->Sizer()->AttachControl(doc->Member(QStringLiteral("Pict"), 0));
        input::press(pBL, QPoint(2, 2), Qt::MiddleButton);
        QVERIFY(doc->Sizer()->Dragging());
        editor.main()->openDocument();
        input::move(pBL, QPoint(50, 40));
        input::release(pBL, QPoint(50, 40), Qt::MiddleButton);
        QVERIFY(!doc->Sizer()->Dragging());
        QVERIFY(doc->invertedPixels().isEmpty());
        QCOMPARE(openDocuments(editor.main()).size(), 5);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Other buttons pressed and let go while a handle is held belong to that
    // drag: they neither end it nor start another, and only the release of
    // the button that began it ends it.
    void otherButtonsDuringADrag_data()
    {
        QTest::addColumn<int>("dragButton");
        QTest::addColumn<int>("otherButton");
        QTest::addColumn<bool>("otherOutlasts");
        QTest::newRow("right-within-left") << int(Qt::LeftButton) << int(Qt::RightButton) << false;
        QTest::newRow("middle-within-left") << int(Qt::LeftButton) << int(Qt::MiddleButton) << false;
        QTest::newRow("left-within-right") << int(Qt::RightButton) << int(Qt::LeftButton) << false;
        QTest::newRow("right-outlasting-left") << int(Qt::LeftButton) << int(Qt::RightButton) << true;
    }
    void otherButtonsDuringADrag()
    {
        QFETCH(int, dragButton);
        QFETCH(int, otherButton);
        QFETCH(bool, otherOutlasts);
        const auto drag = Qt::MouseButton(dragButton);
        const auto other = Qt::MouseButton(otherButton);
        platform::setSettingsFile(m_store.filePath(QStringLiteral("other-buttons.ini")));
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        CControlSizer *sizer = doc->Sizer();
        PictureBox *pBR = sizer->handle(handles::pBR);
        QWindow *window = input::windowOf(pBR);
        auto at = [pBR](QPoint local) { return input::inWindow(pBR, local); };
        auto outlineIsTheBox = [&] {
            return sizer->OutlineShown() == sizer->Dragging()
                && doc->invertedPixels()
                == (sizer->Dragging() ? outlinePixels(sizer->OutlineRect()) : QRegion());
        };

        QTest::mousePress(window, drag, {}, at(QPoint(2, 2)));
        QTest::mouseMove(window, at(QPoint(18, 10)));
        const EdgeRect first = sizer->OutlineRect();
        QTest::mousePress(window, other, {}, at(QPoint(18, 10)));
        QVERIFY(sizer->Dragging());
        QCOMPARE(sizer->OutlineRect(), first);
        QVERIFY(outlineIsTheBox());
        if (!otherOutlasts) {
            QTest::mouseRelease(window, other, {}, at(QPoint(18, 10)));
            QVERIFY(sizer->Dragging());
            QCOMPARE(sizer->OutlineRect(), first);
        }
        QTest::mouseMove(window, at(QPoint(34, 26)));
        QVERIFY(outlineIsTheBox());
        QTest::mouseRelease(window, drag, {}, at(QPoint(34, 26)));
        QVERIFY(!sizer->Dragging());
        if (otherOutlasts)
            QTest::mouseRelease(window, other, {}, at(QPoint(34, 26)));

        QVERIFY(outlineIsTheBox());
        QVERIFY(!platform::PointerCapture::isActive());
        // 3135 + 480 and 1335 + 360 twips, snapped to 120.
        QCOMPARE(pict->Width(), 3600.f - 1920.f);
        QCOMPARE(pict->Height(), 1680.f - 840.f);
        QVERIFY(sizer->handlesShown());
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void randomUser_data()
    {
        QTest::addColumn<quint32>("seed");
        bool replay = false;
        const quint32 given = quint32(qEnvironmentVariable("OXBEAM_SOAK_SEED").toULong(&replay));
        if (replay) {
            QTest::newRow("given-seed") << given;
            return;
        }
        QTest::newRow("fixed-seed") << fixedSeed;
        // Seeds that once found a fault, kept as they were found: this one
        // pressed a text box deleted while another button was held on it.
        QTest::newRow("press-on-a-deleted-control") << quint32(3483821777);
        // This one pressed the menu bar with the left button through a text
        // box dragged off its document, gave up the menu that opened, and
        // moved back over the menu bar with the button still held.
        QTest::newRow("menu-bar-pressed-and-held") << quint32(1218366810);
        // CTest runs this row as an entry of its own (tst_soak_new_seed), so
        // that the fixed seeds and a new one fail apart.
        if (qEnvironmentVariable("OXBEAM_SOAK_SEEDS") != QLatin1String("fixed"))
            QTest::newRow("new-seed") << quint32(std::random_device()());
    }

    void randomUser()
    {
        QFETCH(quint32, seed);
        const int actions = envInt("OXBEAM_SOAK_ACTIONS", defaultActions);
        qInfo("soak: %d actions with seed %u; replay with OXBEAM_SOAK_SEED=%u OXBEAM_SOAK_ACTIONS=%d", actions, seed,
              seed, actions);
        // A store of the run's own, so that a replay starts from the same.
        const QString store = m_store.filePath(QStringLiteral("soak-%1.ini").arg(seed));
        QFile::remove(store);
        platform::setSettingsFile(store);
        // Its unsaved documents kept as it goes, in bytes of the tests' own.
        Editor editor(plainDocumentBytes);
        Soak soak(editor, seed);
        const QString broken = soak.run(actions);
        qInfo("soak: %d steps undone to the documents as they opened and redone", soak.replayed());
        if (soak.overflows() > 0)
            qInfo("soak: %d drags reported edges beyond the 32-bit range", soak.overflows());
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("seed %1, ").arg(seed) + broken));
        const QString lost = journalFault(editor);
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("seed %1, ").arg(seed) + lost));
    }

private:
    // Once the journal has caught up, each open document with unsaved
    // changes has a copy, and the copy opened is that document; empty, or
    // what differs.
    static QString journalFault(Editor &editor)
    {
        Journal *journal = editor.main()->journal();
        const QList<frmDesign *> documents = openDocuments(editor.main());
        // The last steps' copy waits a frame after their paint.
        const auto caughtUp = [&] {
            return journal->caughtUp() && std::all_of(documents.cbegin(), documents.cend(), [&](frmDesign *doc) {
                return doc->history()->isClean() == journal->copyOf(doc).isEmpty();
            });
        };
        if (!QTest::qWaitFor(caughtUp, busyMachineWaitMs))
            return QStringLiteral("the journal did not keep up with the open documents");
        for (frmDesign *doc : documents) {
            if (doc->history()->isClean())
                continue;
            const auto copy = journalcopy::readFile(journal->copyOf(doc));
            if (const QString *why = std::get_if<QString>(&copy))
                return QStringLiteral("the copy of %1 cannot be read: %2").arg(doc->Caption(), *why);
            const journalcopy::Copy &read = std::get<journalcopy::Copy>(copy);
            frmDesign *restored = journal->documentBytes().open(read.bytes, read.header.file, read.header.title);
            if (!restored)
                return QStringLiteral("the copy of %1 does not open").arg(doc->Caption());
            const DocumentState was = stateOf(doc);
            const DocumentState is = stateOf(restored);
            restored->Unload();
            if (!is.sameContent(was))
                return QStringLiteral("%1 restored: %2").arg(doc->Caption(), is.differenceFrom(was));
        }
        return {};
    }

    QTemporaryDir m_store;
};

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
