// The Edit menu's entries follow what they depend on as it changes, with no
// event between: a gesture that holds the input (all of them off from its
// press to its release), the active document's selection however it
// changes, the active document itself and the clipboard.

#include "editentries.h"
#include "kinds.h"
#include "testsupport.h"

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
#include <QTest>
#include <QUndoStack>

using namespace platform;

namespace {

// A point of a control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);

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
        QCOMPARE(editEntriesOn(main), editEntriesDue(main));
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
        QCOMPARE(editEntriesOn(main), editEntriesDue(main));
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
        auto pressHeard = [&] { onAtPress = editEntriesOn(main); };
        if (control)
            connect(control, &Control::MouseDown, this, pressHeard);
        else
            connect(doc, &Form::MouseDown, this, pressHeard);

        input::press(target, at);
        QVERIFY(PointerCapture::isActive());
        QCOMPARE(onAtPress, QStringList());
        QCOMPARE(editEntriesOn(main), QStringList());
        const QPoint to = at + QPoint(30, 20);
        for (const QPoint &through : {at + QPoint(10, 10), to}) {
            input::move(target, through);
            QCOMPARE(editEntriesOn(main), QStringList());
        }
        input::release(target, to);
        QVERIFY(!PointerCapture::isActive());
        QVERIFY(editEntriesOn(main).contains(main->mnuEditPaste()->text()));
        QCOMPARE(editEntriesOn(main), editEntriesDue(main));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The entries speak of the active document: another one made active, by
    // the program or by Ctrl+N, brings its own selection and history; Paste
    // follows the clipboard.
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
        QCOMPARE(editEntriesOn(main), QStringList());

        main->mdiArea()->setActiveSubWindow(first->subWindow());
        QCOMPARE(editor.document(), first);
        QVERIFY(main->mnuEditCut()->isEnabled());
        QCOMPARE(editEntriesOn(main), editEntriesDue(main));

        // The clipboard taken by another program's data, then by a control
        // again.
        input::key(main, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(main->mnuEditPaste()->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("no control"));
        QVERIFY(!main->mnuEditPaste()->isEnabled());
        input::key(main, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(main->mnuEditPaste()->isEnabled());
        QCOMPARE(editEntriesOn(main), editEntriesDue(main));

        // No document to act on or paste into once the last one is closed.
        while (main->ActiveForm())
            main->mnuFileClose()->trigger();
        QCOMPARE(editEntriesOn(main), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(EditStateTest)
#include "tst_editstate.moc"
