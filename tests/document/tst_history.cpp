/*
 * Tests undo and redo of the design document by driving the editor as a user would, with keys,
 * clicks and drags, and holding snapshots of the document against each other. In the main test
 * prepare sets the scene for a Step, take performs it, and the history must have grown by exactly
 * one entry that Undo and Redo cross in both directions. Other tests cover what merges into one
 * step, what makes none, the Edit menu, and the history kept for each document. The helpers that
 * act on the editor run deferred deletions before they return, so that a snapshot meets a settled
 * document.
 */
#include "documentstate.h"
#include "readout.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/windows/toolbox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>

using namespace platform;

namespace {

// A point of a control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The key goes to the main window instead of calling the stack, so the shortcut and the menu entry
// behind it are tested too. During a drag or with no document open the key must have no effect,
// which nothingDuringADrag and historyPerDocument check.
void undo(const Editor &editor)
{
    input::key(editor.main(), Qt::Key_Z, Qt::ControlModifier);
    settle();
}

void redo(const Editor &editor)
{
    input::key(editor.main(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
}

// Looks in the document that is active at the time of the call. Fetch the pointer again after an
// undo or redo that takes a member out or brings it back: the returning member can be another
// object.
Control *member(const Editor &editor, const char *pool, int index)
{
    return editor.document()->Member(QLatin1String(pool), index);
}

void placeByKeyboard(Editor &editor, const QString &caption)
{
    for (const Toolbox::Item *item : editor.main()->lstToolbox()->allItems()) {
        if (item->Caption() == caption) {
            item->button()->setFocus();
            input::key(editor.main(), Qt::Key_Return);
            return;
        }
    }
}

// A press on `widget`, moves by each offset in turn, and the release at the
// last one.
void drag(const QWidget *widget, QPoint at, const QList<QPoint> &path)
{
    input::press(widget, at);
    // The offsets count from the press, not from each other: {20, 10} then {41, 25} ends 41 right
    // and 25 down, not 61 and 35. The path needs at least one entry, since the release takes its
    // last.
    for (const QPoint &by : path)
        input::move(widget, at + by);
    input::release(widget, at + path.last());
    settle();
}

// The top bar as a click on the selection writes it, or empty.
QString clickReadout(const Editor &editor)
{
    const Control *selected = editor.document()->selectedControl();
    return selected ? readoutOf(selected) : QString();
}

// One value for each row of eachStepUndoneAndRedone. prepare and take both switch on it, and a
// value without a case in prepare gets the default there: the picture box selected. A new value
// needs a case in take, or the test finds the document unchanged.
enum class Step {
    PlaceTextBox,
    PlaceButton,
    PlaceLabel,
    PlacePicture,
    PlaceCreated,
    PlaceByKeyboard,
    DeleteMemberZero,
    DeleteCreated,
    DeleteBetween,
    HandleDrag,
    BodyDrag,
    NudgeMerge,
    FullStop,
};

// What the document holds before the step of a row.
void prepare(Editor &editor, Step step)
{
    frmDesign *doc = editor.document();
    switch (step) {
    // The first button takes Button(0), so the one that take places is Button(1), a member made
    // for it. The click on the picture box moves the selection away, which gives Undo a selection
    // to put back.
    case Step::PlaceCreated:
        editor.clickToolboxItem(QStringLiteral("Button"));
        input::click(member(editor, "Pict", 0), onBody);
        break;
    case Step::DeleteMemberZero:
        editor.clickToolboxItem(QStringLiteral("Label"));
        input::click(member(editor, "Pict", 0), onBody);
        break;
    case Step::DeleteCreated:
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        break;
    // Three text boxes give indices 0, 1 and 2. Number 1 has a neighbour on either side, so its
    // return after Undo must restore its place and not just append it.
    case Step::DeleteBetween:
        for (int i = 0; i < 3; ++i)
            editor.clickToolboxItem(QStringLiteral("TextBox"));
        // The keyboard's order: the picture box, then the text boxes made.
        input::click(member(editor, "Pict", 0), onBody);
        input::key(editor.main(), Qt::Key_Tab);
        QCOMPARE(doc->selectedControl(), member(editor, "TextBox", 1));
        break;
    case Step::HandleDrag:
    case Step::BodyDrag:
    case Step::NudgeMerge:
        editor.clickToolboxItem(QStringLiteral("Button"));
        input::click(member(editor, "Button", 0), onBody);
        break;
    case Step::FullStop:
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        input::click(member(editor, "Button", 1), onBody);
        // The label selected, the button still holding the focus.
        input::click(member(editor, "Pict", 0), onBody);
        // The focus and the selection now differ on purpose: the focus is on Button(1), the
        // selection on the picture box. The row expects the step to be called Hide Button, so the
        // full stop has to go by the focus.
        member(editor, "Button", 1)->SetFocus();
        break;
    default:
        input::click(member(editor, "Pict", 0), onBody);
        break;
    }
    settle();
}

// Performs one undoable step for the value, however many events that takes; the test expects the
// count to grow by exactly 1. It relies on the selection and focus that prepare has left, so it
// must come second.
void take(Editor &editor, Step step)
{
    CControlSizer *sizer = editor.sizer();
    switch (step) {
    case Step::PlaceTextBox:
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        break;
    case Step::PlaceButton:
    case Step::PlaceCreated:
        editor.clickToolboxItem(QStringLiteral("Button"));
        break;
    case Step::PlaceLabel:
        editor.clickToolboxItem(QStringLiteral("Label"));
        break;
    case Step::PlacePicture:
        editor.clickToolboxItem(QStringLiteral("Picture"));
        break;
    case Step::PlaceByKeyboard:
        placeByKeyboard(editor, QStringLiteral("Label"));
        break;
    case Step::DeleteMemberZero:
        input::key(editor.main(), Qt::Key_Delete);
        break;
    case Step::DeleteCreated:
        rightClickAnswering(member(editor, "Button", 1), onBody, QStringLiteral("&Delete"));
        break;
    case Step::DeleteBetween:
        input::key(editor.main(), Qt::Key_Delete);
        break;
    case Step::HandleDrag:
        drag(sizer->handle(handles::pBR), QPoint(2, 2), {QPoint(20, 10), QPoint(41, 25)});
        break;
    case Step::BodyDrag:
        drag(member(editor, "Button", 0), onBody, {QPoint(10, 4), QPoint(33, 17)});
        break;
    case Step::NudgeMerge:
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right})
            input::key(editor.main(), key);
        break;
    case Step::FullStop:
        input::key(editor.main(), Qt::Key_Period, {}, QStringLiteral("."));
        break;
    }
    settle();
}

} // namespace

Q_DECLARE_METATYPE(Step)

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // The names are the step's own words and differ from the toolbox captions: the item TextBox
    // gives Place Text Box, and deleting the picture box gives Delete Picture.
    void eachStepUndoneAndRedone_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("place a text box") << Step::PlaceTextBox << QStringLiteral("Place Text Box");
        QTest::newRow("place a button") << Step::PlaceButton << QStringLiteral("Place Button");
        QTest::newRow("place a label") << Step::PlaceLabel << QStringLiteral("Place Label");
        QTest::newRow("place the picture box on view") << Step::PlacePicture << QStringLiteral("Place Picture");
        QTest::newRow("place a made member") << Step::PlaceCreated << QStringLiteral("Place Button");
        QTest::newRow("place from the keyboard") << Step::PlaceByKeyboard << QStringLiteral("Place Label");
        QTest::newRow("delete member 0 by Del") << Step::DeleteMemberZero << QStringLiteral("Delete Picture");
        QTest::newRow("delete a made member from the menu") << Step::DeleteCreated << QStringLiteral("Delete Button");
        QTest::newRow("delete a member between others") << Step::DeleteBetween << QStringLiteral("Delete Text Box");
        QTest::newRow("handle drag") << Step::HandleDrag << QStringLiteral("Resize");
        QTest::newRow("body drag") << Step::BodyDrag << QStringLiteral("Move");
        QTest::newRow("nudges merged") << Step::NudgeMerge << QStringLiteral("Move");
        QTest::newRow("full stop") << Step::FullStop << QStringLiteral("Hide Button");
    }

    // Undo gives the document exactly as it was before the step, Redo as it
    // was after, and the top bar reads the selection as a click would.
    void eachStepUndoneAndRedone()
    {
        QFETCH(Step, step);
        QFETCH(QString, name);
        Editor editor;
        frmDesign *doc = editor.document();
        mfrmMain *main = editor.main();
        prepare(editor, step);
        const int steps = doc->history()->count();
        const DocumentState before = stateOf(doc);
        take(editor, step);
        const DocumentState after = stateOf(doc);
        // Without a change of content the comparisons after Undo and Redo would pass while proving
        // nothing.
        QVERIFY(!after.sameContent(before));
        QCOMPARE(doc->history()->count(), steps + 1);
        QCOMPARE(main->mnuEditUndo()->text(), QStringLiteral("&Undo ") + name);
        QVERIFY(main->mnuEditUndo()->isEnabled());
        QVERIFY(!main->mnuEditRedo()->isEnabled());

        undo(editor);
        QCOMPARE(stateOf(doc), before);
        // The expected readout is worked out afresh from the selection that Undo restored, so a
        // label still showing the bounds from after the step is caught. With nothing selected both
        // are expected to be empty.
        QCOMPARE(main->lblLocation()->Caption(), clickReadout(editor));
        QCOMPARE(main->mnuEditRedo()->text(), QStringLiteral("&Redo ") + name);
        QVERIFY(main->mnuEditRedo()->isEnabled());

        redo(editor);
        QCOMPARE(stateOf(doc), after);
        QCOMPARE(main->lblLocation()->Caption(), clickReadout(editor));

        // A step done again comes undone again: a member loaded anew is the
        // same member to the history.
        undo(editor);
        QCOMPARE(stateOf(doc), before);
        redo(editor);
        QCOMPARE(stateOf(doc), after);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Undoing everything gives the document as it opened, the selection
    // aside, and the counters take the same members again.
    void everythingUndoneThenPlacedAgain()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        const DocumentState opened = stateOf(doc);
        // The buttons take indices 0, 1 and 2, with the picture and the label in between. The last
        // placement leaves Button(2) selected, so the Del that follows removes that one.
        for (const char *caption : {"Button", "Button", "Picture", "Label", "Button"})
            editor.clickToolboxItem(QLatin1String(caption));
        input::key(editor.main(), Qt::Key_Delete);
        input::key(editor.main(), Qt::Key_Left);
        settle();
        const DocumentState ended = stateOf(doc);
        while (doc->history()->canUndo())
            undo(editor);
        // Content alone is compared, as the selection need not be what it was at opening. After
        // redoing, the full state is compared, selection included.
        QVERIFY(stateOf(doc).sameContent(opened));
        QVERIFY(!editor.main()->mnuEditUndo()->isEnabled());
        QCOMPARE(editor.main()->mnuEditUndo()->text(), QStringLiteral("&Undo"));
        while (doc->history()->canRedo())
            redo(editor);
        QCOMPARE(stateOf(doc), ended);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // As the rows' names tell, a plain arrow moves by the grid, Ctrl goes by pixels, and Shift
    // resizes. The name expected is that of the last step, which Undo would take first: a move
    // then a resize gives 2 steps and Resize.
    void nudges_data()
    {
        QTest::addColumn<QList<int>>("keys"); // key | modifiers
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("name");
        const int right = Qt::Key_Right;
        const int shift = int(Qt::ShiftModifier);
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("arrows of both axes merge") << QList<int>{right, Qt::Key_Down, Qt::Key_Up, right} << 1 << "Move";
        QTest::newRow("a move then a resize") << QList<int>{right, right | shift} << 2 << "Resize";
        QTest::newRow("grid steps then pixels") << QList<int>{right, right | ctrl} << 2 << "Move";
        QTest::newRow("pixel resizes merge") << QList<int>{right | ctrl | shift, Qt::Key_Down | ctrl | shift} << 1
                                             << "Resize";
        // The second nudge merges into the first and cancels it, and a step with no effect is
        // dropped. The count is 0 and the Undo entry has no name.
        QTest::newRow("there and back leaves no step") << QList<int>{right, Qt::Key_Left} << 0 << "";
    }

    // Nudges of one control by one kind of key, one after another, are one
    // step; another kind of key begins another. The picture box stands on
    // whole units, so that nudging it back gives its bounds exactly.
    void nudges()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, steps);
        QFETCH(QString, name);
        Editor editor;
        frmDesign *doc = editor.document();
        input::click(member(editor, "Pict", 0), onBody);
        const DocumentState before = stateOf(doc);
        // An int carries the key and its modifiers in separate bits. For right | shift the mask
        // yields Shift, and its complement Key_Right.
        for (int key : keys)
            input::key(editor.main(), Qt::Key(key & ~int(Qt::KeyboardModifierMask)),
                       Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
        QCOMPARE(doc->history()->count(), steps);
        QCOMPARE(editor.main()->mnuEditUndo()->text(), name.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + name);
        for (int i = 0; i < steps; ++i)
            undo(editor);
        QCOMPARE(stateOf(doc), before);
    }

    // The numbers are the case labels of the switch in noStep, so rows and cases have to change
    // together.
    void noStep_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("a drag back to where it began") << 0;
        QTest::newRow("a drag given up with Escape") << 1;
        QTest::newRow("a click that selects") << 2;
        QTest::newRow("a double-click for the document's readout") << 3;
        QTest::newRow("a document opened and closed") << 4;
        QTest::newRow("the toolbox's WebBrowser") << 5;
        QTest::newRow("a nudge against the smallest size") << 6;
    }

    // Selection, the readout and documents coming and going are no steps,
    // nor a gesture that changes no bounds.
    void noStep()
    {
        QFETCH(int, action);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = member(editor, "Pict", 0);
        input::click(pict, onBody);
        PictureBox *pBR = editor.sizer()->handle(handles::pBR);
        const int steps = doc->history()->count();
        switch (action) {
        case 0:
            drag(editor.sizer()->handle(handles::pM), QPoint(2, 2), {QPoint(40, 30), QPoint(0, 0)});
            break;
        case 1:
            input::press(pBR, QPoint(2, 2));
            input::move(pBR, QPoint(60, 40));
            // Escape comes while the button is still down. The release after it must not bring the
            // abandoned resize back.
            input::key(editor.main(), Qt::Key_Escape);
            input::release(pBR, QPoint(60, 40));
            break;
        case 2:
            input::click(member(editor, "Pict", 0), QPoint(30, 20));
            break;
        case 3:
            input::doubleClick(doc, QPoint(3, 3));
            break;
        case 4:
            // The new document becomes the active one and is then closed, so the check below that
            // the editor shows doc again matters for this case.
            input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
            editor.main()->mnuFileClose()->trigger();
            settle();
            break;
        case 5:
            editor.clickToolboxItem(QStringLiteral("WebBrowser"));
            break;
        case 6:
            // Move is called on the control itself, which makes no step. Attaching again lets the
            // sizer take up the new 1 by 1 size; Shift+Left would then narrow it further, but it
            // has reached the smallest.
            pict->Move(pict->Left(), pict->Top(), 1, 1);
            editor.sizer()->AttachControl(pict);
            input::key(editor.main(), Qt::Key_Left, Qt::ShiftModifier);
            break;
        }
        QCOMPARE(editor.document(), doc);
        QCOMPARE(doc->history()->count(), steps);
        QVERIFY(!editor.main()->mnuEditUndo()->isEnabled());
    }

    // A drag holds the input: Undo and Redo wait for its end.
    void nothingDuringADrag()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        // Place, nudge and undo leave two entries with one of them undone, so both Undo and Redo
        // would have something to do during the drag.
        input::key(editor.main(), Qt::Key_Right);
        undo(editor); // something to redo as well
        PictureBox *pBR = editor.sizer()->handle(handles::pBR);
        input::press(pBR, QPoint(2, 2));
        input::move(pBR, QPoint(50, 30));
        const DocumentState during = stateOf(doc);
        const EdgeRect outline = editor.sizer()->OutlineRect();
        undo(editor);
        redo(editor);
        QVERIFY(editor.sizer()->Dragging());
        QCOMPARE(stateOf(doc), during);
        QCOMPARE(editor.sizer()->OutlineRect(), outline);
        QCOMPARE(outlineFault(doc), QString());
        input::release(pBR, QPoint(50, 30));
        // The resize takes the place of the undone nudge: placement and resize make 2. The first
        // undo below takes back the resize and keeps the button, the second takes the button away.
        QCOMPARE(doc->history()->count(), 2);
        undo(editor);
        QCOMPARE(doc->ButtonCount(), int16_t(1));
        undo(editor);
        QCOMPARE(doc->ButtonCount(), int16_t(0));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Undo and Redo after File, named for their step and off without one,
    // on the platform's own keys.
    void editMenu()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        const QList<QAction *> bar = main->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar.at(0)->menu(), main->mnuFile());
        QCOMPARE(bar.at(1)->text(), QStringLiteral("&Edit"));
        const QList<QAction *> entries = main->mnuEdit()->actions();
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries.mid(0, 2), (QList<QAction *>{main->mnuEditUndo(), main->mnuEditRedo()}));
        QVERIFY(entries.at(2)->isSeparator());
        QCOMPARE(entries.mid(3), (QList<QAction *>{main->mnuEditCut(), main->mnuEditCopy(), main->mnuEditPaste(),
                                                   main->mnuEditDuplicate()}));
        QCOMPARE(main->mnuEditUndo()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
        // The platform's Redo keys, and Ctrl+Y wherever they lack it.
        QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
        if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
            redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(main->mnuEditRedo()->shortcuts(), redoKeys);
        QCOMPARE(main->mnuEditCut()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Cut));
        QCOMPARE(main->mnuEditCopy()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Copy));
        QCOMPARE(main->mnuEditPaste()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Paste));
        QCOMPARE(main->mnuEditDuplicate()->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_D)});
        for (QAction *entry : {main->mnuEditUndo(), main->mnuEditRedo()})
            QVERIFY(!entry->isEnabled());
        QCOMPARE(main->mnuEditUndo()->text(), QStringLiteral("&Undo"));
        QCOMPARE(main->mnuEditRedo()->text(), QStringLiteral("&Redo"));

        editor.clickToolboxItem(QStringLiteral("Label"));
        // From the menu, chosen by its access keys.
        input::key(main, Qt::Key_E, Qt::AltModifier);
        // The popup may need a turn of the event loop to show, so this check is retried. U is the
        // access key of &Undo, sent to the menu itself because the popup holds the keyboard.
        QTRY_COMPARE(QApplication::activePopupWidget(), main->mnuEdit());
        QTest::keyClick(main->mnuEdit(), Qt::Key_U);
        QCOMPARE(editor.document()->TextCount(), int16_t(0));
        QCOMPARE(main->mnuEditRedo()->text(), QStringLiteral("&Redo Place Label"));
        QVERIFY(!main->mnuEditUndo()->isEnabled());
        // Also while a text box holds the focus.
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        input::click(member(editor, "TextBox", 0), onBody);
        // The focus sits on a widget inside the control, as isAncestorOf is false for the control
        // itself. A text field can claim Ctrl+Z for its own editing, so this shows that the
        // document's Undo gets the key.
        QVERIFY(QApplication::focusWidget() && member(editor, "TextBox", 0)->isAncestorOf(QApplication::focusWidget()));
        undo(editor);
        QCOMPARE(editor.document()->TextBoxCount(), int16_t(0));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Ctrl+Y redoes, as the platform's Redo keys do.
    void ctrlYRedoes()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        const DocumentState placed = stateOf(doc);
        undo(editor);
        QVERIFY(editor.main()->mnuEditRedo()->isEnabled());
        input::key(editor.main(), Qt::Key_Y, Qt::ControlModifier);
        settle();
        QCOMPARE(stateOf(doc), placed);
        QVERIFY(!editor.main()->mnuEditRedo()->isEnabled());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A placement selects the placed control and the top bar shows its
    // bounds, as the placement undone and redone shows them.
    void placementShowsItsBounds()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        input::click(member(editor, "Pict", 0), onBody);
        QCOMPARE(main->lblLocation()->Caption(), readoutOf(member(editor, "Pict", 0)));
        editor.clickToolboxItem(QStringLiteral("Button"));
        const QString placed = main->lblLocation()->Caption();
        // The literal numbers pin down where a first button is placed and how large it is; the
        // next line checks that a click would read the same. Change them together with the default
        // placement.
        QCOMPARE(placed, frmDesign::readoutText(2872.5f, 2085, 495, 1215));
        QCOMPARE(placed, clickReadout(editor));
        undo(editor);
        QCOMPARE(main->lblLocation()->Caption(), readoutOf(member(editor, "Pict", 0)));
        redo(editor);
        QCOMPARE(main->lblLocation()->Caption(), placed);
    }

    // Each document has its own history; the active one's is the one that
    // Undo takes back, and a closed document's goes with it.
    void historyPerDocument()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        frmDesign *first = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        input::key(main, Qt::Key_N, Qt::ControlModifier);
        frmDesign *second = editor.document();
        QVERIFY(second != first);
        // The first document has a step to undo, yet the entry is off, because it follows the
        // active document.
        QVERIFY(!main->mnuEditUndo()->isEnabled());
        editor.clickToolboxItem(QStringLiteral("Label"));
        QCOMPARE(main->mnuEditUndo()->text(), QStringLiteral("&Undo Place Label"));

        // Activating a window is enough to switch Undo to that document's history; the undo then
        // takes the button from the first and leaves the label in the second.
        main->mdiArea()->setActiveSubWindow(first->subWindow());
        QCOMPARE(main->mnuEditUndo()->text(), QStringLiteral("&Undo Place Button"));
        undo(editor);
        QCOMPARE(first->ButtonCount(), int16_t(0));
        QCOMPARE(second->TextCount(), int16_t(1));

        main->mdiArea()->setActiveSubWindow(second->subWindow());
        // A QPointer turns null when its object is destroyed, so it can tell that the stack went
        // with the document; a plain pointer would dangle.
        QPointer<QUndoStack> closed = second->history();
        main->mnuFileClose()->trigger();
        settle();
        QVERIFY(closed.isNull());
        QCOMPARE(main->histories()->stacks(), (QList<QUndoStack *>{first->history()}));
        QCOMPARE(main->mnuEditRedo()->text(), QStringLiteral("&Redo Place Button"));
        main->mnuFileClose()->trigger();
        settle();
        QVERIFY(!main->mnuEditRedo()->isEnabled());
        // A QUndoStack leaves its group when it is destroyed, so the group ends empty once both
        // documents are closed.
        QVERIFY(main->histories()->stacks().isEmpty());
        // With no document open the keys do nothing.
        undo(editor);
        redo(editor);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
