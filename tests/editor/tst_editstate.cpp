// The Edit menu's entries follow what they depend on as it changes, with no
// event between: a gesture that holds the input (all of them off from its
// press to its release), the active document's selection however it
// changes, the active document itself and the clipboard.

#include "kinds.h"
#include "testsupport.h"

#include "document/clipboard.h"
#include "document/frmDesign.h"
#include "platform/core/members.h"
#include "platform/input/pointercapture.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QUndoStack>

using namespace platform;

namespace {

// A point of a control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);

QList<QAction *> editEntries(const mfrmMain *main)
{
    QList<QAction *> entries;
    for (QAction *entry : main->mnuEdit()->actions()) {
        if (!entry->isSeparator())
            entries.append(entry);
    }
    return entries;
}

// The entries that are on, by their texts.
QStringList entriesOn(const mfrmMain *main)
{
    QStringList on;
    for (const QAction *entry : editEntries(main)) {
        if (entry->isEnabled())
            on.append(entry->text());
    }
    return on;
}

// What the entries should be now, worked out from the editor's state alone:
// all off while a gesture holds the input; otherwise Undo and Redo as the
// active history has steps, Cut, Copy and Duplicate with a pool's member
// selected, Paste with a document to paste into and a control on the
// clipboard.
QStringList entriesDue(const mfrmMain *main)
{
    if (PointerCapture::isActive())
        return {};
    const auto *doc = qobject_cast<const frmDesign *>(main->ActiveForm());
    const Control *selected = doc ? doc->selectedControl() : nullptr;
    const bool member = selected && selected->isArrayMember();
    const bool pastable = clipboard::fromMimeData(QGuiApplication::clipboard()->mimeData()).has_value();
    QStringList due;
    if (doc && doc->history()->canUndo())
        due.append(main->mnuEditUndo()->text());
    if (doc && doc->history()->canRedo())
        due.append(main->mnuEditRedo()->text());
    if (member)
        due << main->mnuEditCut()->text() << main->mnuEditCopy()->text();
    if (doc && pastable)
        due.append(main->mnuEditPaste()->text());
    if (member)
        due.append(main->mnuEditDuplicate()->text());
    return due;
}

Control *member(const Editor &editor, const char *pool, int index)
{
    return editor.document()->Member(QLatin1String(pool), index);
}

enum class Change {
    UndoPlacement,
    RedoPlacement,
    ScreenReaderPlaces,
    ProgramAttaches,
    ProgramHidesHandles,
    ProgramDeletes,
    ProgramPastes,
};

} // namespace

Q_DECLARE_METATYPE(Change)

class EditStateTest : public QObject {
    Q_OBJECT

private slots:
    // A selection that changes by no input of the user's (a step undone or
    // redone by the program, a screen reader's action, a program's call of
    // the document or its sizer) turns Cut, Copy and Duplicate on or off
    // as it returns, before any event is delivered.
    void selectionChangedByNoInput_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("selected");
        QTest::newRow("undo of a placement") << Change::UndoPlacement << false;
        QTest::newRow("redo of a placement") << Change::RedoPlacement << true;
        QTest::newRow("a screen reader presses a toolbox item") << Change::ScreenReaderPlaces << true;
        QTest::newRow("a program's AttachControl") << Change::ProgramAttaches << true;
        QTest::newRow("a program's HideHandles") << Change::ProgramHidesHandles << false;
        QTest::newRow("a program's DeleteCtrl") << Change::ProgramDeletes << false;
        QTest::newRow("a program's paste") << Change::ProgramPastes << true;
    }
    void selectionChangedByNoInput()
    {
        QFETCH(Change, change);
        QFETCH(bool, selected);
        Editor editor;
        mfrmMain *main = editor.main();
        frmDesign *doc = editor.document();
        QVERIFY(doc);
        if (change != Change::ScreenReaderPlaces)
            editor.clickToolboxItem(QStringLiteral("Button"));
        if (change == Change::RedoPlacement)
            doc->history()->undo();
        std::optional<clipboard::ControlCopy> copy;
        if (change == Change::ProgramAttaches || change == Change::ProgramPastes) {
            copy = doc->copyOfSelection();
            input::click(doc, QPoint(4, 4));
        }
        QCOMPARE(entriesOn(main), entriesDue(main));
        QCOMPARE(main->mnuEditCut()->isEnabled(), !selected);

        switch (change) {
        case Change::UndoPlacement:
            doc->history()->undo();
            break;
        case Change::RedoPlacement:
            doc->history()->redo();
            break;
        case Change::ScreenReaderPlaces:
            QAccessible::queryAccessibleInterface(toolboxItem(main, QStringLiteral("Button")))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            break;
        case Change::ProgramAttaches:
            editor.sizer()->AttachControl(member(editor, "Button", 0));
            break;
        case Change::ProgramHidesHandles:
            editor.sizer()->HideHandles();
            break;
        case Change::ProgramDeletes:
            callMember(doc, "DeleteCtrl");
            break;
        case Change::ProgramPastes:
            QVERIFY(copy);
            doc->paste(*copy);
            break;
        }

        QCOMPARE(doc->selectedControl() != nullptr, selected);
        for (const QAction *entry : {main->mnuEditCut(), main->mnuEditCopy(), main->mnuEditDuplicate()})
            QVERIFY2(entry->isEnabled() == selected, qPrintable(entry->text()));
        QCOMPARE(entriesOn(main), entriesDue(main));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A press that starts a gesture turns every entry off before its target
    // hears of it, and so before the first move; they stay off through the
    // moves (a body's handed on to the move handle), and the release turns
    // them on as the state after it gives.
    void gestureHoldsEveryEntry_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("the bottom-right handle") << "pBR";
        QTest::newRow("the move handle") << "pM";
        QTest::newRow("a control's body") << "body";
        QTest::newRow("the document's surface") << "surface";
    }
    void gestureHoldsEveryEntry()
    {
        QFETCH(QString, where);
        Editor editor;
        mfrmMain *main = editor.main();
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        input::key(main, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(main->mnuEditPaste()->isEnabled());
        QVERIFY(main->mnuEditUndo()->isEnabled());

        Control *button = member(editor, "Button", 0);
        QWidget *target = doc;
        QPoint at(4, 4);
        if (where == QLatin1String("body")) {
            target = button;
            at = onBody;
        } else if (where != QLatin1String("surface")) {
            target = editor.sizer()->handle(where == QLatin1String("pM") ? handles::pM : handles::pBR);
            at = QPoint(2, 2);
        }
        auto *control = qobject_cast<Control *>(target);
        QStringList onAtPress{QStringLiteral("not heard")};
        auto pressHeard = [&] { onAtPress = entriesOn(main); };
        if (control)
            connect(control, &Control::MouseDown, this, pressHeard);
        else
            connect(doc, &Form::MouseDown, this, pressHeard);

        input::press(target, at);
        QVERIFY(PointerCapture::isActive());
        QCOMPARE(onAtPress, QStringList());
        QCOMPARE(entriesOn(main), QStringList());
        const QPoint to = at + QPoint(30, 20);
        for (const QPoint &through : {at + QPoint(10, 10), to}) {
            input::move(target, through);
            QCOMPARE(entriesOn(main), QStringList());
        }
        input::release(target, to);
        QVERIFY(!PointerCapture::isActive());
        QVERIFY(entriesOn(main).contains(main->mnuEditPaste()->text()));
        QCOMPARE(entriesOn(main), entriesDue(main));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The entries speak of the active document: another one made active, by
    // the program or by Ctrl+N, brings its own selection and history.
    void activeDocumentFollowed()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        frmDesign *first = editor.document();
        QGuiApplication::clipboard()->clear();
        editor.clickToolboxItem(QStringLiteral("Button"));
        QVERIFY(main->mnuEditCut()->isEnabled());
        QVERIFY(main->mnuEditUndo()->isEnabled());

        input::key(main, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(editor.document() && editor.document() != first);
        QCOMPARE(entriesOn(main), QStringList());

        main->mdiArea()->setActiveSubWindow(first->subWindow());
        QCOMPARE(editor.document(), first);
        QVERIFY(main->mnuEditCut()->isEnabled());
        QCOMPARE(entriesOn(main), entriesDue(main));

        // No document to act on or paste into once the last one is closed.
        input::key(main, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(main->mnuEditPaste()->isEnabled());
        while (main->ActiveForm())
            main->mnuFileClose()->trigger();
        QCOMPARE(entriesOn(main), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(EditStateTest)
#include "tst_editstate.moc"
