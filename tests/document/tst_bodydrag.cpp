#include "bounds.h"
#include "dragwatch.h"
#include "kinds.h"
#include "readout.h"
#include "selection.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QTest>

Q_DECLARE_METATYPE(handles::Id)

using namespace platform;

namespace {

// The pointer's places after a press, relative to the press point; the
// button comes up at the last one.
using Path = QList<QPoint>;

// A control of the kind a toolbox caption names, placed from the toolbox.
Control *placed(Editor &editor, const QString &caption)
{
    editor.clickToolboxItem(caption);
    Control *control = editor.sizer()->AttachedControl();
    // The placement shows the placed control's bounds; the top bar is
    // emptied, so that what writes it next shows.
    editor.main()->lblLocation()->setCaption(QString());
    return control;
}

// A point of the control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);

// What one gesture did, seen after each of its events.
struct Gesture {
    QList<EdgeRect> outlines; // after each move, while a drag ran
    QStringList readouts;     // after each move
    bool dragged = false;     // a drag ran at some point
    QStringList faults;
};

// Presses `button` at `at` of `widget`, moves along `path` and releases at
// its last point, all through the window, checking after the press and
// every move what DragWatch checks of a drag.
Gesture gesture(Editor &editor, const QWidget *widget, QPoint at, const Path &path,
                Qt::MouseButton button = Qt::LeftButton)
{
    Gesture g;
    CControlSizer *sizer = editor.sizer();
    frmDesign *doc = editor.document();
    DragWatch watch(doc, editor.main());
    input::press(widget, at, button);
    watch.check(QStringLiteral("press"));
    g.dragged = sizer->Dragging();
    for (const QPoint &by : path) {
        input::move(widget, at + by, button);
        g.readouts.append(readoutText(editor.main()));
        watch.check(QStringLiteral("at %1,%2").arg(by.x()).arg(by.y()));
        if (!sizer->Dragging())
            continue;
        g.dragged = true;
        g.outlines.append(sizer->OutlineRect());
    }
    g.faults = watch.faults();
    // A right-button release opens the context menu; it is dismissed.
    if (button == Qt::RightButton)
        answerNextPopup({});
    input::release(widget, at + (path.isEmpty() ? QPoint() : path.last()), button);
    if (sizer->Dragging() || sizer->OutlineShown() || !doc->invertedPixels().isEmpty())
        g.faults.append(QStringLiteral("the drag did not end"));
    return g;
}

// Beyond the start-drag distance, measured along both axes together.
int beyond()
{
    return QApplication::startDragDistance() + 1;
}

} // namespace

class BodyDragTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsMoveHandle_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Path>("path");
        const Path rightDown{QPoint(beyond(), 0), QPoint(50, -20), QPoint(37, 23)};
        const Path leftUp{QPoint(0, -beyond()), QPoint(-45, -30), QPoint(-61, -9)};
        // Out past the document's top-left corner, where edges snap toward
        // the origin.
        const Path pastTheCorner{QPoint(-beyond(), -beyond()), QPoint(-400, -300)};
        for (const auto &[caption, pool, row] : kinds::placed) {
            QTest::addRow("%s-right-down", caption) << QString::fromLatin1(caption) << rightDown;
            QTest::addRow("%s-left-up", caption) << QString::fromLatin1(caption) << leftUp;
            QTest::addRow("%s-past-the-corner", caption) << QString::fromLatin1(caption) << pastTheCorner;
        }
    }

    // A drag by the body is the drag that pM gives for the same movement:
    // the same outline after every move and the same bounds at the end.
    void sameAsMoveHandle()
    {
        QFETCH(QString, caption);
        QFETCH(Path, path);
        Editor byHandle;
        Control *handled = placed(byHandle, caption);
        const PictureBox *pM = byHandle.sizer()->handle(handles::pM);
        const Gesture withHandle = gesture(byHandle, pM, QPoint(5, 11), path);

        Editor byBody;
        Control *control = placed(byBody, caption);
        const Bounds start = boundsOf(control);
        const Gesture withBody = gesture(byBody, control, onBody, path);

        QVERIFY(withBody.dragged);
        QCOMPARE(withBody.outlines.size(), withHandle.outlines.size());
        for (int i = 0; i < withBody.outlines.size(); ++i)
            QVERIFY2(withBody.outlines[i] == withHandle.outlines[i], qPrintable(QString::number(i)));
        QCOMPARE(boundsOf(control), boundsOf(handled));
        QVERIFY(!(boundsOf(control) == start));
        QCOMPARE(handlesAround(byBody.sizer(), control), QString());
        QCOMPARE(readoutText(byBody.main()), readoutOf(control));
        QCOMPARE(withBody.faults, QStringList());
        QCOMPARE(withHandle.faults, QStringList());
        QCOMPARE(byBody.unhandledErrors(), QStringList());
    }

    void pressAndReleaseIsAClick_data() { kinds::addRows(); }

    // Without a move past the start-drag distance a press stays a press:
    // the control is selected and, released, shows its bounds in place.
    void pressAndReleaseIsAClick()
    {
        QFETCH(QString, caption);
        Editor editor;
        Control *control = placed(editor, caption);
        const Bounds start = boundsOf(control);
        input::click(editor.document(), QPoint(2, 2));
        QVERIFY(!editor.sizer()->handlesShown());
        QVERIFY(readoutText(editor.main()).isEmpty());

        const Gesture g = gesture(editor, control, onBody, {});

        QVERIFY(!g.dragged);
        QCOMPARE(boundsOf(control), start);
        QCOMPARE(handlesAround(editor.sizer(), control), QString());
        QCOMPARE(readoutText(editor.main()), readoutOf(control));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void shortOfTheStartDragDistance_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("by");
        const int d = QApplication::startDragDistance();
        for (const auto &[caption, pool, row] : kinds::placed) {
            QTest::addRow("%s-across", caption) << QString::fromLatin1(caption) << QPoint(d, 0);
            QTest::addRow("%s-down", caption) << QString::fromLatin1(caption) << QPoint(0, d);
            QTest::addRow("%s-slanting-back", caption) << QString::fromLatin1(caption) << QPoint(-d / 2, d - d / 2);
        }
    }

    // A pointer that goes no further than the start-drag distance moves
    // nothing, however it wanders within it.
    void shortOfTheStartDragDistance()
    {
        QFETCH(QString, caption);
        QFETCH(QPoint, by);
        Editor editor;
        Control *control = placed(editor, caption);
        const Bounds start = boundsOf(control);

        const Gesture g = gesture(editor, control, onBody, {QPoint(1, 0), by, QPoint(-by.y(), by.x()), by});

        QVERIFY(!g.dragged);
        QCOMPARE(boundsOf(control), start);
        QCOMPARE(handlesAround(editor.sizer(), control), QString());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void otherButtons_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Qt::MouseButton>("button");
        for (const auto &[caption, pool, row] : kinds::placed) {
            QTest::addRow("%s-right", caption) << QString::fromLatin1(caption) << Qt::RightButton;
            QTest::addRow("%s-middle", caption) << QString::fromLatin1(caption) << Qt::MiddleButton;
        }
    }

    // The right and the middle button drag nothing: they select, and the
    // right one's release opens the context menu, as without a move.
    void otherButtons()
    {
        QFETCH(QString, caption);
        QFETCH(Qt::MouseButton, button);
        Editor editor;
        Control *control = placed(editor, caption);
        const Bounds start = boundsOf(control);
        input::click(editor.document(), QPoint(2, 2));

        int menus = 0;
        QObject::connect(editor.document(), &frmDesign::contextMenuWanted, [&menus] { ++menus; });
        const Gesture g = gesture(editor, control, onBody, {QPoint(40, 30), QPoint(80, 60)}, button);

        QVERIFY(!g.dragged);
        QCOMPARE(boundsOf(control), start);
        QCOMPARE(handlesAround(editor.sizer(), control), QString());
        QCOMPARE(menus, button == Qt::RightButton ? 1 : 0);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The controls' own widgets keep no trace of the gesture: the button
    // does not stay pressed, the read-only text box selects no text.
    void controlsKeepTheirLook()
    {
        Editor editor;
        Control *button = placed(editor, QStringLiteral("Button"));
        auto *box = static_cast<TextBox *>(placed(editor, QStringLiteral("TextBox")));
        box->setText(QStringLiteral("some text to select"));
        box->Move(240, 240);
        editor.sizer()->AttachControl(box);

        const Gesture buttonDrag = gesture(editor, button, onBody, {QPoint(beyond(), 0), QPoint(30, 20)});
        const Gesture boxDrag = gesture(editor, box, onBody, {QPoint(beyond(), 0), QPoint(60, 0)});
        gesture(editor, button, onBody, {});

        QVERIFY(buttonDrag.dragged && boxDrag.dragged);
        auto *push = button->findChild<QPushButton *>();
        QVERIFY(push);
        QVERIFY(!push->isDown());
        auto *edit = box->findChild<QLineEdit *>();
        QVERIFY(edit);
        QVERIFY(!edit->hasSelectedText());
        QCOMPARE(box->Text(), QStringLiteral("some text to select"));
        QVERIFY(box->Locked());
        QCOMPARE(buttonDrag.faults + boxDrag.faults, QStringList());
    }

    // The move handle takes the focus when pressed and hides as its drag
    // begins; the text box it moves is handed the focus back, and selects
    // none of its text as a box reached by Tab would.
    void moveHandleLeavesTheTextUnselected()
    {
        Editor editor;
        auto *box = static_cast<TextBox *>(placed(editor, QStringLiteral("TextBox")));
        box->setText(QStringLiteral("some text to select"));
        box->Move(240, 240);
        const PictureBox *pM = editor.sizer()->handle(handles::pM);
        const Gesture drag = gesture(editor, pM, pM->rect().center(), {QPoint(beyond(), 0), QPoint(60, 30)});

        QVERIFY(drag.dragged);
        QCOMPARE(drag.faults, QStringList());
        auto *edit = box->findChild<QLineEdit *>();
        QVERIFY(edit);
        QVERIFY(!edit->hasSelectedText());
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(box->Text(), QStringLiteral("some text to select"));
        QCOMPARE(handlesAround(editor.sizer(), box), QString());
    }

    void escapeGivesABodyDragUp_data() { kinds::addRows(); }

    // Escape in the middle of a drag by the body gives it up as it gives up
    // a drag of pM: the top bar shows the control's own bounds again, and
    // the rest of the gesture, its release too, changes nothing.
    void escapeGivesABodyDragUp()
    {
        QFETCH(QString, caption);
        Editor editor;
        CControlSizer *sizer = editor.sizer();
        Control *control = placed(editor, caption);
        const Bounds start = boundsOf(control);
        input::press(control, onBody);
        input::move(control, onBody + QPoint(beyond(), 0));
        input::move(control, onBody + QPoint(40, 30));
        QVERIFY(sizer->Dragging());
        QCOMPARE(readoutText(editor.main()), readoutOf(sizer->OutlineRect()));
        QVERIFY(readoutText(editor.main()) != readoutOf(control));

        input::key(editor.main(), Qt::Key_Escape);
        QVERIFY(!sizer->Dragging());
        QVERIFY(editor.document()->invertedPixels().isEmpty());
        QCOMPARE(handlesAround(sizer, control), QString());
        QCOMPARE(readoutText(editor.main()), readoutOf(control));

        input::move(control, onBody + QPoint(80, 60));
        QVERIFY(!sizer->Dragging());
        QCOMPARE(readoutText(editor.main()), readoutOf(control));
        input::release(control, onBody + QPoint(80, 60));
        QCOMPARE(boundsOf(control), start);
        QCOMPARE(handlesAround(sizer, control), QString());
        QCOMPARE(readoutText(editor.main()), readoutOf(control));
        if (auto *push = control->findChild<QPushButton *>())
            QVERIFY(!push->isDown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void readoutFollowsEveryDrag_data()
    {
        QTest::addColumn<handles::Id>("id");
        QTest::addColumn<Path>("path");
        QTest::newRow("pM") << handles::pM << Path{QPoint(8, 0), QPoint(25, 7), QPoint(-16, 40)};
        QTest::newRow("pBR") << handles::pBR << Path{QPoint(10, 20), QPoint(-30, 8)};
        // Edges that cross read as the bounds they give, one unit at least.
        QTest::newRow("pL-past-pR") << handles::pL << Path{QPoint(40, 0), QPoint(100, 0)};
        QTest::newRow("pT-onto-pB") << handles::pT << Path{QPoint(0, 33)};
        QTest::newRow("pTL-up-left") << handles::pTL << Path{QPoint(-10, -20)};
    }

    // While a handle drag runs the top bar reads the bounds the outline
    // proposes after every move; after the release, the control's new ones.
    void readoutFollowsEveryDrag()
    {
        QFETCH(handles::Id, id);
        QFETCH(Path, path);
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        if (id == handles::pT)
            pict->setHeight(480);
        input::click(pict, onBody);

        const Gesture g = gesture(editor, editor.sizer()->handle(id), QPoint(4, 4), path);

        QVERIFY(g.dragged);
        QCOMPARE(g.readouts.size(), path.size());
        QCOMPARE(readoutText(editor.main()), readoutOf(pict));
        QCOMPARE(g.faults, QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void readoutAfterADeletion_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Del key") << false;
        QTest::newRow("context menu") << true;
    }

    // A deleted control's bounds do not stay in the top bar.
    void readoutAfterADeletion()
    {
        QFETCH(bool, byMenu);
        Editor editor;
        Control *button = placed(editor, QStringLiteral("Button"));
        input::click(button, onBody);
        QCOMPARE(readoutText(editor.main()), readoutOf(button));

        if (byMenu)
            rightClickAnswering(button, onBody, QStringLiteral("&Delete"));
        else
            input::key(editor.main(), Qt::Key_Delete);

        QVERIFY(!button->isVisible());
        QVERIFY(!editor.sizer()->handlesShown());
        QCOMPARE(readoutText(editor.main()), QString());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A picture box deleted from its menu selects whatever holds the focus
    // afterwards; the top bar shows that control, or nothing.
    void readoutAfterDeletingAPictureBox()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *first = doc->Member(QStringLiteral("Pict"), 0);
        editor.clickToolboxItem(QStringLiteral("Picture"));
        Control *second = placed(editor, QStringLiteral("Picture"));
        QVERIFY(second != first);
        second->Move(240, 240);
        input::click(second, onBody);
        QCOMPARE(readoutText(editor.main()), readoutOf(second));

        rightClickAnswering(second, onBody, QStringLiteral("&Delete"));

        const Control *selected = doc->selectedControl();
        QVERIFY(selected != second);
        QCOMPARE(readoutText(editor.main()), selected ? readoutOf(selected) : QString());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The top bar speaks of the active document: a new one has nothing
    // selected, and going back shows the selection there.
    void readoutFollowsTheActiveDocument()
    {
        Editor editor;
        frmDesign *first = editor.document();
        Control *pict = first->Member(QStringLiteral("Pict"), 0);
        input::click(pict, onBody);
        QCOMPARE(readoutText(editor.main()), readoutOf(pict));

        input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        frmDesign *second = editor.document();
        QVERIFY(second != first);
        QCOMPARE(readoutText(editor.main()), QString());
        Control *button = placed(editor, QStringLiteral("Button"));
        input::click(button, onBody);
        QCOMPARE(readoutText(editor.main()), readoutOf(button));

        // Back to the first by its title bar, out from under the second.
        second->setLeft(first->Left() + 3000);
        const QMdiSubWindow *frame = first->subWindow();
        input::click(frame, QPoint(100, 8));
        QCOMPARE(editor.document(), first);
        QCOMPARE(readoutText(editor.main()), readoutOf(pict));

        // Closing the active one hands the bar to the other's selection.
        editor.main()->mdiArea()->setActiveSubWindow(second->subWindow());
        QCOMPARE(readoutText(editor.main()), readoutOf(button));
        editor.main()->mnuFileClose()->trigger();
        QCOMPARE(editor.document(), first);
        QCOMPARE(readoutText(editor.main()), readoutOf(pict));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A document opened in the middle of a drag takes the top bar; the drag
    // left behind no longer writes it. No key opens one while the button is
    // held, the program still may.
    void dragBehindANewDocument()
    {
        Editor editor;
        frmDesign *first = editor.document();
        Control *pict = first->Member(QStringLiteral("Pict"), 0);
        input::press(pict, onBody);
        input::move(pict, onBody + QPoint(beyond(), 0));
        QVERIFY(first->Sizer()->Dragging());
        QCOMPARE(readoutText(editor.main()), readoutOf(first->Sizer()->OutlineRect()));

        editor.main()->openDocument();
        QVERIFY(editor.document() != first);
        QCOMPARE(readoutText(editor.main()), QString());
        input::move(pict, onBody + QPoint(40, 30));
        QCOMPARE(readoutText(editor.main()), QString());
        input::release(pict, onBody + QPoint(40, 30));
        QVERIFY(!first->Sizer()->Dragging());
        QCOMPARE(readoutText(editor.main()), QString());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(BodyDragTest)
#include "tst_bodydrag.moc"
