/*
 * Works a document through toolbox clicks, the mouse, the Delete key and the context menu, and
 * checks which member of a control pool is placed or removed. A pool has members and a counter. At
 * counter 0 a placement shows the existing member 0; above that it loads a new member at the first
 * free index from the counter upwards, and the counter moves to one past that index. Deleting
 * lowers the counter by one and hides member 0, but unloads a later member. The tests also follow
 * the sizer's selection, since a placed control is selected at once.
 */
#include "kinds.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/windows/form.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QTest>

using namespace platform;

namespace {

// Reads the counter by pool name, so that data rows can name a pool as text. A name other than the
// first three falls through to the Pict counter.
int16_t counterOf(const frmDesign *doc, const QString &pool)
{
    if (pool == QLatin1String("TextBox"))
        return doc->TextBoxCount();
    if (pool == QLatin1String("Button"))
        return doc->ButtonCount();
    if (pool == QLatin1String("Text"))
        return doc->TextCount();
    return doc->PictCount();
}

QPointF placeOf(const Control *control)
{
    return QPointF(control->Left(), control->Top());
}

// The middle of a 1215 x 495 control in a document of 6960 x 4665 outside.
const QPointF middle(2872.5, 2085);

// Deletes the selected control the way a user does: its context menu's entry.
void deleteFromContextMenu(Control *control)
{
    rightClickAnswering(control, QPoint(2, 2), QStringLiteral("&Delete"));
}

} // namespace

// Placing controls from the toolbox and deleting them again.
class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    // The caption in the toolbox and the pool's name are separate: Label fills the pool Text, and
    // Picture fills Pict.
    void placeEachKind_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::newRow("text box") << "TextBox" << "TextBox";
        QTest::newRow("label") << "Label" << "Text";
        QTest::newRow("button") << "Button" << "Button";
        QTest::newRow("picture") << "Picture" << "Pict";
    }

    // Follows the counter from 0 to 2. The first click only shows member 0, and the second has to
    // load member 1.
    void placeEachKind()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        Editor editor;
        frmDesign *doc = editor.document();
        CControlSizer *sizer = editor.sizer();
        // Member 0 exists before anything is placed, so it can be fetched ahead of the first
        // click.
        Control *first = doc->Member(pool, 0);

        editor.clickToolboxItem(caption);
        QVERIFY(!doc->hasMember(pool, 1));
        QVERIFY(first->isVisible());
        QCOMPARE(placeOf(first), middle);
        QCOMPARE(counterOf(doc, pool), int16_t(1));
        QCOMPARE(sizer->AttachedControl(), first);
        QVERIFY(sizer->handle(handles::pBR)->isVisible());
        // The top left handle starts 165 to the left of the control, here at 2707.5.
        QCOMPARE(sizer->handle(handles::pTL)->Left(), 2872.5f - 165);

        // The first one is moved away from the middle so that the next one is
        // told apart by its own place.
        first->Move(600, 600);
        editor.clickToolboxItem(caption);
        QVERIFY(doc->hasMember(pool, 1));
        Control *second = doc->Member(pool, 1);
        QVERIFY(second->isVisible());
        // A loaded member has the same class as member 0 and the same 1215 by 495 size, on which
        // the expected middle is based.
        QCOMPARE(second->metaObject(), first->metaObject());
        QCOMPARE(QSizeF(second->Width(), second->Height()), QSizeF(1215, 495));
        QCOMPARE(placeOf(second), middle);
        QCOMPARE(placeOf(first), QPointF(600, 600));
        QCOMPARE(counterOf(doc, pool), int16_t(2));
        QCOMPARE(sizer->AttachedControl(), second);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A new member is selected while still hidden, and shown afterwards.
    void newMemberSelectedBeforeShown()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        // The handles are hidden first because Qt sends a Show event only when a widget goes from
        // hidden to shown. Without this the next selection might pass unnoticed.
        editor.sizer()->HideHandles();

        // Notes whether button 1 is visible at the moment the watched handle is shown, which is
        // the moment of selection. A Show event that comes before button 1 exists is left out.
        struct ShowWatch : QObject {
            frmDesign *doc = nullptr;
            QList<bool> seen;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Show && doc->hasMember(QStringLiteral("Button"), 1))
                    seen.append(doc->Member(QStringLiteral("Button"), 1)->isVisible());
                // False lets the event go on to the handle, so watching does not change what
                // happens.
                return false;
            }
        } watch;
        watch.doc = doc;
        // The watch is declared after the editor and so is destroyed first; Qt then drops it as a
        // filter by itself.
        editor.sizer()->handle(handles::pM)->installEventFilter(&watch);

        editor.clickToolboxItem(QStringLiteral("Button"));
        // A single false means that the handle was shown once, while the new button was still
        // hidden.
        QCOMPARE(watch.seen, QList<bool>{false});
        QVERIFY(doc->Member(QStringLiteral("Button"), 1)->isVisible());
    }

    // The place is half of what the outer size leaves over. For 8100 by 5100 that is (8100 - 1215)
    // / 2 = 3442.5 and (5100 - 495) / 2 = 2302.5.
    void centringUsesOuterSize_data()
    {
        QTest::addColumn<float>("outerWidth");
        QTest::addColumn<float>("outerHeight");
        QTest::addColumn<QPointF>("place");
        QTest::newRow("new document") << 6960.f << 4665.f << middle;
        QTest::newRow("larger document") << 8100.f << 5100.f << QPointF(3442.5, 2302.5);
    }

    void centringUsesOuterSize()
    {
        QFETCH(float, outerWidth);
        QFETCH(float, outerHeight);
        QFETCH(QPointF, place);
        Editor editor;
        frmDesign *doc = editor.document();
        doc->setWidth(outerWidth);
        doc->setHeight(outerHeight);
        // Makes sure the form took the new width, since otherwise a wrong place could be blamed on
        // the centring.
        QCOMPARE(doc->Width(), outerWidth);
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        QCOMPARE(placeOf(doc->Member(QStringLiteral("TextBox"), 0)), place);
    }

    void browserPlacesNothing_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("handles shown") << true;
        QTest::newRow("handles hidden") << false;
    }

    // The toolbox entry that cannot be placed leaves counters, controls and selection as they
    // were. An unknown key differs: it clears the selection, as unknownKeyPlacesNothing shows.
    void browserPlacesNothing()
    {
        QFETCH(bool, selected);
        Editor editor;
        frmDesign *doc = editor.document();
        CControlSizer *sizer = editor.sizer();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        // The picture box is visible in a new document even though its counter is 0, so it can be
        // clicked without being placed first.
        if (selected)
            input::click(pict, QPoint(2, 2));
        const int controls = doc->Controls().Count();

        editor.clickToolboxItem(QLatin1String(kinds::unplaceable));
        QCOMPARE(doc->Controls().Count(), controls);
        for (const kinds::Kind &kind : kinds::placed)
            QCOMPARE(counterOf(doc, QLatin1String(kind.pool)), int16_t(0));
        QCOMPARE(sizer->handlesShown(), selected);
        QCOMPARE(sizer->AttachedControl(), selected ? pict : nullptr);
        // This is where the picture box stands in a new document; the click that selects it must
        // not move it.
        QCOMPARE(placeOf(pict), QPointF(1920, 840));
    }

    // The main window passes keys as the toolbox holds them; any letter case
    // names the same kind.
    void keyInAnyCase_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pool");
        QTest::newRow("BUTTON") << "BUTTON" << "Button";
        QTest::newRow("tExTbOx") << "tExTbOx" << "TextBox";
        // The key for a label is the pool's name Text, not the caption Label that the toolbox
        // shows.
        QTest::newRow("TEXT") << "TEXT" << "Text";
        QTest::newRow("PICTURE") << "PICTURE" << "Pict";
    }

    void keyInAnyCase()
    {
        QFETCH(QString, key);
        QFETCH(QString, pool);
        Editor editor;
        frmDesign *doc = editor.document();
        // Calls the member by name, past the toolbox, whose entries could not supply these
        // spellings.
        platform::callMember(doc, "addControl", {key});
        Control *placed = doc->Member(pool, 0);
        QVERIFY(placed->isVisible());
        QCOMPARE(placeOf(placed), middle);
        QCOMPARE(counterOf(doc, pool), int16_t(1));
        QCOMPARE(editor.sizer()->AttachedControl(), placed);
    }

    // A key that names no kind takes nothing and leaves no selection.
    void unknownKeyPlacesNothing()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        // Something has to be selected beforehand, or the empty selection below would prove
        // nothing.
        input::click(doc->Member(QStringLiteral("Pict"), 0), QPoint(2, 2));
        platform::callMember(doc, "addControl", {QStringLiteral("Checkbox")});
        QCOMPARE(editor.sizer()->AttachedControl(), nullptr);
        QVERIFY(!editor.sizer()->handlesShown());
        QCOMPARE(doc->PictCount(), int16_t(0));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The kinds keep their text in different properties, so each row names the one that deleting
    // must empty. Pictures have a test of their own because their content is not text.
    void deleteMemberZero_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("text box") << "TextBox" << "TextBox" << QByteArray("Text");
        QTest::newRow("label") << "Label" << "Text" << QByteArray("Caption");
        QTest::newRow("button") << "Button" << "Button" << QByteArray("Caption");
    }

    // Member 0 is never unloaded. Deleting hides it, empties its text and lowers the counter, so
    // the pointer taken here stays good to the end of the test.
    void deleteMemberZero()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(QByteArray, property);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(caption);
        Control *first = doc->Member(pool, 0);
        platform::setMember(first, property.constData(), QStringLiteral("Hello"));

        deleteFromContextMenu(first);
        QVERIFY(doc->hasMember(pool, 0));
        QVERIFY(!first->isVisible());
        QCOMPARE(platform::getMember(first, property.constData()).toString(), QString());
        QCOMPARE(counterOf(doc, pool), int16_t(0));
        QVERIFY(!editor.sizer()->handlesShown());

        // Back at 0, the next placement shows member 0 again.
        editor.clickToolboxItem(caption);
        // It is the same object that comes back, not a new member 1, because the counter had
        // returned to 0.
        QVERIFY(first->isVisible());
        QVERIFY(!doc->hasMember(pool, 1));
        QCOMPARE(counterOf(doc, pool), int16_t(1));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void deleteMemberZeroClearsPicture()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        auto *pict = static_cast<PictureBox *>(doc->Member(QStringLiteral("Pict"), 0));
        // The document's own image serves as a picture that is not null, so that the clearing can
        // be seen.
        pict->setPicture(doc->Image());
        QVERIFY(!pict->Picture().isNull());
        input::click(pict, QPoint(2, 2));
        // The Delete key is the other way to delete besides the context menu, and it has to clear
        // member 0 just the same.
        input::key(doc, Qt::Key_Delete);
        QVERIFY(!pict->isVisible());
        QVERIFY(pict->Picture().isNull());
        QVERIFY(doc->hasMember(QStringLiteral("Pict"), 0));
    }

    void deleteLaterMember()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *first = doc->Member(QStringLiteral("Button"), 0);
        // A QPointer turns null when its object is destroyed, which lets the test see the control
        // go without touching freed memory.
        QPointer<Control> second = doc->Member(QStringLiteral("Button"), 1);
        const int controls = doc->Controls().Count();

        deleteFromContextMenu(second);
        QVERIFY(!doc->hasMember(QStringLiteral("Button"), 1));
        QCOMPARE(doc->Controls().Count(), controls - 1);
        // Delivers pending deferred deletions now, because the test does not return to an event
        // loop that would do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second);
        QVERIFY(first->isVisible());
        QCOMPARE(doc->ButtonCount(), int16_t(1));
        QVERIFY(!editor.sizer()->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // With buttons 0 and 1 placed and member 0 deleted, the next placement
    // still brings a new button and member 0 stays hidden.
    void deleteMemberZeroWithLaterMembers()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *first = doc->Member(QStringLiteral("Button"), 0);
        Control *second = doc->Member(QStringLiteral("Button"), 1);
        // Moved out of the middle so that the next placement would give itself away if it took
        // this button again.
        second->Move(300, 300);
        input::click(first, QPoint(2, 2));
        input::key(doc, Qt::Key_Delete);
        QVERIFY(!first->isVisible());
        // The counter falls from 2 to 1 although the button left is member 1, so it tells neither
        // which indexes are in use nor which was deleted.
        QCOMPARE(doc->ButtonCount(), int16_t(1));

        editor.clickToolboxItem(QStringLiteral("Button"));
        QCOMPARE(placeOf(second), QPointF(300, 300));
        // Counter 1 points at index 1, which is taken, so the search goes on to 2. The counter
        // then becomes 2 + 1 = 3, although only two buttons are visible.
        QVERIFY(doc->hasMember(QStringLiteral("Button"), 2));
        QCOMPARE(placeOf(doc->Member(QStringLiteral("Button"), 2)), middle);
        QVERIFY(!first->isVisible());
        QCOMPARE(doc->ButtonCount(), int16_t(3));
    }

    // Deleting the untouched picture box leaves its counter at 0, so the next
    // placement shows it again in the middle.
    void counterNeverBelowZero()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        auto *pict = static_cast<PictureBox *>(doc->Member(QStringLiteral("Pict"), 0));
        // Works without a placement because the picture box is visible from the start. Its counter
        // is already 0 and has to stay there.
        deleteFromContextMenu(pict);
        QVERIFY(!pict->isVisible());
        QCOMPARE(doc->PictCount(), int16_t(0));

        editor.clickToolboxItem(QStringLiteral("Picture"));
        QVERIFY(pict->isVisible());
        QCOMPARE(placeOf(pict), middle);
        QVERIFY(pict->Picture().isNull());
        QCOMPARE(doc->PictCount(), int16_t(1));
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A placement never takes a member that the user already placed.
    void placementNeverMovesPlacedMember()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        const QString pool = QStringLiteral("TextBox");
        for (int i = 0; i < 3; ++i)
            editor.clickToolboxItem(QStringLiteral("TextBox"));
        QCOMPARE(doc->TextBoxCount(), int16_t(3));
        Control *third = doc->Member(pool, 2);
        third->Move(240, 360);

        // Removing the middle member leaves indexes 0 and 2 with the counter at 2, which is the
        // index of a text box still in use.
        input::click(doc->Member(pool, 1), QPoint(2, 2));
        input::key(doc, Qt::Key_Delete);
        QVERIFY(!doc->hasMember(pool, 1));
        QCOMPARE(doc->TextBoxCount(), int16_t(2));

        editor.clickToolboxItem(QStringLiteral("TextBox"));
        QCOMPARE(placeOf(third), QPointF(240, 360));
        // Index 2 is taken, so the new member gets 3 and the counter goes from 2 to 4.
        QVERIFY(doc->hasMember(pool, 3));
        QCOMPARE(placeOf(doc->Member(pool, 3)), middle);
        QCOMPARE(doc->TextBoxCount(), int16_t(4));
        QCOMPARE(editor.sizer()->AttachedControl(), doc->Member(pool, 3));

        editor.clickToolboxItem(QStringLiteral("TextBox"));
        QVERIFY(doc->hasMember(pool, 4));
        // The gap at index 1 is not filled again: the search starts at the counter, now 4, and
        // only goes up.
        QVERIFY(!doc->hasMember(pool, 1));
        QCOMPARE(doc->TextBoxCount(), int16_t(5));
    }

    // Delete takes the selection, whatever holds the keyboard focus.
    void deleteActsOnSelection()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        Control *textBox = doc->Member(QStringLiteral("TextBox"), 0);
        input::click(textBox, QPoint(2, 2));
        editor.clickToolboxItem(QStringLiteral("Label"));
        Control *label = doc->Member(QStringLiteral("Text"), 0);
        // The label was placed in the middle, just where the text box lies; moving it separates
        // the two.
        label->Move(600, 600);
        input::click(label, QPoint(2, 2));
        QCOMPARE(editor.sizer()->AttachedControl(), label);
        // The focus may be on the text box or on a widget inside it, so both are accepted. This
        // confirms that selecting the label left the keyboard with the text box, the situation the
        // test is about.
        QVERIFY(textBox->hasFocus() || textBox->isAncestorOf(QApplication::focusWidget()));

        deleteFromContextMenu(label);
        QVERIFY(!label->isVisible());
        QCOMPARE(doc->TextCount(), int16_t(0));
        QVERIFY(textBox->isVisible());
        QCOMPARE(doc->TextBoxCount(), int16_t(1));
    }

    // The text box keeps its place in the document and was the last control selected, yet with the
    // handles gone Delete must not fall back on it.
    void deleteWithNoSelectionDoesNothing()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        Control *textBox = doc->Member(QStringLiteral("TextBox"), 0);
        input::click(textBox, QPoint(2, 2));
        // A click on the bare document drops the selection.
        input::click(doc, QPoint(4, 4));
        QVERIFY(!editor.sizer()->handlesShown());

        input::key(doc, Qt::Key_Delete);
        QVERIFY(textBox->isVisible());
        QCOMPARE(doc->TextBoxCount(), int16_t(1));
        // The picture box is visible at counter 0, so a deletion that fell on it by default would
        // show in its visibility and not in the counter.
        QCOMPARE(doc->PictCount(), int16_t(0));
        QVERIFY(doc->Member(QStringLiteral("Pict"), 0)->isVisible());
    }

    // Each new member lies under the handles: pressing its move handle starts
    // a drag rather than pressing the control.
    void moveHandleOverNewMember_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("text box") << "TextBox";
        QTest::newRow("label") << "Label";
        QTest::newRow("button") << "Button";
        QTest::newRow("picture") << "Picture";
    }

    void moveHandleOverNewMember()
    {
        QFETCH(QString, caption);
        Editor editor;
        frmDesign *doc = editor.document();
        CControlSizer *sizer = editor.sizer();
        // Three clicks give member 0 and the loaded members 1 and 2, all in the middle. Qt stacks
        // a new child widget above its siblings, so the handles have to come back to the front
        // after each load.
        editor.clickToolboxItem(caption);
        editor.clickToolboxItem(caption);
        editor.clickToolboxItem(caption);
        PictureBox *pM = sizer->handle(handles::pM);
        // childAt returns the topmost child at that point, which must be the handle and not the
        // new control below it.
        QCOMPARE(doc->childAt(pM->geometry().center()), pM);

        // Press and release fall on the same point, so the drag starts and ends without moving the
        // control.
        input::press(pM, input::centre(pM));
        QVERIFY(sizer->Dragging());
        input::release(pM, input::centre(pM));
        QVERIFY(!sizer->Dragging());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A placed control comes in front of the controls placed before it, so
    // that a press on it selects it, and stays under the handles.
    void placedControlInFront_data()
    {
        // The rows take pairs of kinds in both orders, so that the result depends on the order of
        // placing and not on the kind. The last row lays a loaded member over member 0 of its own
        // pool.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("pool");
        QTest::newRow("button-over-picture") << "Picture" << "Button" << "Button";
        QTest::newRow("picture-over-button") << "Button" << "Picture" << "Pict";
        QTest::newRow("label-over-text-box") << "TextBox" << "Label" << "Text";
        QTest::newRow("text-box-over-label") << "Label" << "TextBox" << "TextBox";
        QTest::newRow("second-picture-over-first") << "Picture" << "Picture" << "Pict";
    }
    void placedControlInFront()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, pool);
        Editor editor;
        frmDesign *doc = editor.document();
        CControlSizer *sizer = editor.sizer();
        editor.clickToolboxItem(before);
        // Both controls land in the middle at the same size, so the second one covers the first
        // completely.
        editor.clickToolboxItem(after);
        Control *placed = sizer->AttachedControl();
        QCOMPARE(placed->Name(), pool);
        const QPoint nearLeftEdge(placed->x() + 4, placed->geometry().center().y());
        // childAt may return a widget inside the control, so owning() is asked for the control it
        // belongs to.
        QCOMPARE(Control::owning(doc->childAt(nearLeftEdge)), placed);
        for (int id = 0; id < handles::Count; ++id) {
            PictureBox *handle = sizer->handle(handles::Id(id));
            QCOMPARE(doc->childAt(handle->geometry().center()), handle);
        }

        input::press(doc, nearLeftEdge);
        input::release(doc, nearLeftEdge);
        // Placing had already selected this control. A press that reached the bare document would
        // have cleared the selection, and one that reached the covered control would have changed
        // it.
        QCOMPARE(sizer->AttachedControl(), placed);
        QVERIFY(sizer->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The counter is a 16-bit number and stops at both ends. From 32766 a placement uses that
    // index and raises the counter to 32767; from 32767 it still loads member 32767, but the
    // counter stays. Lowering stops at 0.
    void counterLimits_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("place");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("member");
        QTest::newRow("raise-at-32767") << 32767 << true << 32767 << 32767;
        QTest::newRow("raise-at-32766") << 32766 << true << 32767 << 32766;
        QTest::newRow("lower-at-0") << 0 << false << 0 << 0;
        QTest::newRow("lower-at-1") << 1 << false << 0 << 0;
    }

    void counterLimits()
    {
        QFETCH(int, start);
        QFETCH(bool, place);
        QFETCH(int, after);
        QFETCH(int, member);
        Editor editor;
        frmDesign *doc = editor.document();
        // Sets the counter directly in place of thousands of placements. The indexes below it stay
        // unused, which a pool allows.
        doc->members().setCounterByName(QStringLiteral("Button"), int16_t(start));
        if (place) {
            editor.clickToolboxItem(QStringLiteral("Button"));
            QVERIFY(doc->hasMember(QStringLiteral("Button"), member));
            QCOMPARE(editor.sizer()->AttachedControl(), doc->Member(QStringLiteral("Button"), member));
        } else {
            Control *button = doc->Member(QStringLiteral("Button"), member);
            // Button 0 is hidden until it is placed, and a placement would change the counter
            // under test, so it is shown by hand to be clicked.
            button->setVisible(true);
            input::click(button, QPoint(2, 2));
            input::key(doc, Qt::Key_Delete);
            QVERIFY(!button->isVisible());
        }
        // Widened to int to match the type of the data column, as QCOMPARE wants both sides alike.
        QCOMPARE(int(doc->ButtonCount()), after);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The member is looked up on whatever the object is at the moment of the call.
    void resolvedAtTheMomentOfTheCall()
    {
        Editor editor;
        Form plain;
        // A plain form has neither member, so both calls throw; the same call on a document
        // succeeds just below.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, callMember(&plain, "addControl", {QStringLiteral("Button")}));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, callMember(&plain, "DeleteCtrl"));
        frmDesign *doc = editor.document();
        callMember(doc, "addControl", {QStringLiteral("Button")});
        QCOMPARE(doc->ButtonCount(), int16_t(1));
        QVERIFY(doc->Member(QStringLiteral("Button"), 0)->isVisible());
    }

    // The toolbox calls addControl on the active child by name; a child
    // without it fails the call, which the click's handler reports.
    void toolboxClickOnAChildThatLacksTheMember()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        auto *plain = new Form;
        plain->Show();
        // Showing the form makes it the active child, which is where the toolbox sends its call.
        QCOMPARE(editor.main()->ActiveForm(), plain);
        editor.clickToolboxItem(QStringLiteral("Button"));
        const QStringList reported = editor.unhandledErrors();
        QCOMPARE(reported.size(), 1);
        // The error is reported under the name of the handler it ended in, followed by a message
        // that names the member that was not found.
        QVERIFY2(reported.at(0).startsWith(QStringLiteral("lstToolbox_ItemClick: ")), qPrintable(reported.at(0)));
        QVERIFY2(reported.at(0).contains(QStringLiteral("addControl")), qPrintable(reported.at(0)));
        QCOMPARE(doc->ButtonCount(), int16_t(0));
        // The program goes on: the same click on the document places a button.
        doc->Show();
        QCOMPARE(editor.main()->ActiveForm(), doc);
        editor.clickToolboxItem(QStringLiteral("Button"));
        // The list keeps earlier reports, so finding it unchanged means that the second click
        // added none.
        QCOMPARE(editor.unhandledErrors(), reported);
        QCOMPARE(doc->ButtonCount(), int16_t(1));
        plain->Unload();
    }
};

QTEST_MAIN(PlacementTest)
#include "tst_placement.moc"
