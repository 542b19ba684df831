#include "readout.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/display/screen.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>

using namespace platform;

namespace {

// Every menu that opens while it lives, each closed again at once.
class MenuWatch : public QObject {
public:
    // Filtering on the application object sees the events of widgets that do not exist yet, so a
    // menu need not be known beforehand.
    MenuWatch() { qApp->installEventFilter(this); }
    ~MenuWatch() override { qApp->removeEventFilter(this); }
    // In the order of their show events; a menu that opens twice is listed twice. The pointers are
    // not owned.
    QList<QMenu *> shown;

protected:
    // Returns false throughout, so the menu still gets its own show event and opens normally.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *menu = qobject_cast<QMenu *>(watched)) {
                shown.append(menu);
                // The show event arrives while the menu is still opening, so the close is queued.
                // It then runs in whichever event loop turns next, which may be the menu's own;
                // that lets a popup call that waits for its menu return.
                QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

// Places a control of the kind a toolbox caption names and returns it; the
// untouched picture box is taken as it stands.
Control *placed(Editor &editor, const QString &caption)
{
    frmDesign *doc = editor.document();
    if (caption == QLatin1String("Picture"))
        return doc->Member(QStringLiteral("Pict"), 0);
    editor.clickToolboxItem(caption);
    Control *control = editor.sizer()->AttachedControl();
    // The placement shows the placed control's bounds; the top bar is
    // emptied, so that what writes it next shows.
    editor.main()->lblLocation()->setCaption(QString());
    return control;
}

// Lists the top-left corners in the order of the handle ids, so that two lists taken at different
// times compare handle by handle. Sizes are not part of it.
QList<QPointF> handlePlaces(const CControlSizer *sizer)
{
    QList<QPointF> places;
    for (int id = 0; id < handles::Count; ++id) {
        const PictureBox *h = sizer->handle(handles::Id(id));
        places.append(QPointF(h->Left(), h->Top()));
    }
    return places;
}

} // namespace

// Presses, clicks, right-button releases and typed keys on placed controls.
class SelectionTest : public QObject {
    Q_OBJECT

private slots:
    void readout_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // A control placed by the toolbox sits in the middle of 6960 x 4665 twips, which is 464 x
        // 311 pixels at 15 twips each: (6960 - 1215) / 2 = 2872.5 and (4665 - 495) / 2 = 2085. The
        // half needs a decimal separator, taken from the current locale so that the row holds in
        // any of them.
        const QString middle = QStringLiteral("Left: 2872") + QLocale().decimalPoint() + QStringLiteral("5 Top: 2085 Height: 495 Width: 1215");
        QTest::newRow("untouched picture box") << "Picture" << "Left: 1920 Top: 840 Height: 495 Width: 1215";
        QTest::newRow("text box") << "TextBox" << middle;
        QTest::newRow("button") << "Button" << middle;
        QTest::newRow("label") << "Label" << middle;
    }

    void readout()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        Editor editor;
        Control *control = placed(editor, caption);
        // Clears the selection and the readout left by the placing; without this the text compared
        // below could be an old one.
        input::click(editor.document(), QPoint(4, 4));
        QVERIFY(!editor.sizer()->handlesShown());
        QVERIFY(readoutText(editor.main()).isEmpty());

        input::click(control, QPoint(3, 3));
        QCOMPARE(readoutText(editor.main()), text);
        QCOMPARE(editor.sizer()->AttachedControl(), control);
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A drag with the handles leaves the bounds it gave the control in the
    // top bar, as a click on the control would show them.
    void readoutRefreshedByDrag()
    {
        Editor editor;
        Control *pict = placed(editor, QStringLiteral("Picture"));
        input::click(pict, QPoint(3, 3));
        const QString before = readoutText(editor.main());
        PictureBox *pR = editor.sizer()->handle(handles::pR);
        input::press(pR, QPoint(4, 4));
        // The pointer goes 24 pixels to the right, 360 twips. The test asks only that the width
        // grew beyond 1215, not by how much.
        input::move(pR, QPoint(4 + 24, 4));
        input::release(pR, QPoint(4 + 24, 4));
        QVERIFY(pict->Width() > 1215);
        const QString afterDrag = readoutText(editor.main());
        QVERIFY(afterDrag != before);
        // A fresh click writes the readout from the bounds the control really has, so the
        // comparison needs no fixed numbers for the size after the drag.
        input::click(pict, QPoint(3, 3));
        QCOMPARE(readoutText(editor.main()), afterDrag);
    }

    // A right press held on a picture box while the program opens another
    // document (no key does while the button is held), whose first control
    // takes the focus: at the release this
    // document finds no control of its own with the focus, and frames none
    // of the other's.
    void rightReleaseWithTheFocusInAnotherDocument()
    {
        Editor editor;
        frmDesign *first = editor.document();
        Control *pict = first->Member(QStringLiteral("Pict"), 0);
        input::press(pict, QPoint(3, 3), Qt::RightButton);
        // Checked while the button is still down: the press alone attaches the sizer, before any
        // menu is involved.
        QCOMPARE(first->Sizer()->AttachedControl(), pict);
        editor.main()->openDocument();
        // Asked for again, because the document just opened is now the active one; `first` stays
        // the one that received the press.
        frmDesign *second = editor.document();
        QVERIFY(second != first);
        Control *otherPict = second->Member(QStringLiteral("Pict"), 0);
        QCOMPARE(Screen::ActiveControl(), otherPict);

        // Must exist before the release, which opens the menu and would otherwise wait for someone
        // to close it.
        MenuWatch menus;
        input::release(pict, QPoint(3, 3), Qt::RightButton);

        QCOMPARE(menus.shown.size(), 1);
        QVERIFY(first->Sizer()->AttachedControl() != otherPict);
        QVERIFY(!first->Sizer()->handlesShown());
        QVERIFY(!pict->isSelected());
        // Leaves open whether the second document has a selection, but its picture box may look
        // selected only if that document's own sizer frames it.
        QCOMPARE(otherPict->isSelected(),
                 second->Sizer()->handlesShown() && second->Sizer()->AttachedControl() == otherPict);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void pressOnReadOnlyTextBoxSelects()
    {
        Editor editor;
        auto *textBox = static_cast<TextBox *>(placed(editor, QStringLiteral("TextBox")));
        // The case depends on this: a text box comes locked from the toolbox, and a locked one
        // must still take the selection and the focus.
        QVERIFY(textBox->Locked());
        input::click(editor.document(), QPoint(4, 4));

        input::press(textBox, QPoint(3, 3));
        // These checks stand between press and release, so selecting cannot be left to the
        // release.
        QCOMPARE(editor.sizer()->AttachedControl(), textBox);
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(Screen::ActiveControl(), textBox);
        input::release(textBox, QPoint(3, 3));
    }

    // The menu of a right-button release is the document's, for every kind;
    // the text box's own editing menu never shows.
    void rightClickOpensControlMenu_data()
    {
        // middleButtonSelectsWithoutMenu_data() uses these rows too, so a row added here runs in
        // both tests.
        QTest::addColumn<QString>("caption");
        QTest::newRow("text box") << "TextBox";
        QTest::newRow("button") << "Button";
        QTest::newRow("label") << "Label";
        QTest::newRow("picture box") << "Picture";
    }

    void rightClickOpensControlMenu()
    {
        QFETCH(QString, caption);
        Editor editor;
        Control *control = placed(editor, caption);
        input::click(editor.document(), QPoint(4, 4));

        MenuWatch watch;
        input::click(control, QPoint(3, 3), Qt::RightButton);
        // Gives a menu that was posted for later the chance to show, so that the exact list below
        // also rules out a second one.
        QCoreApplication::processEvents();
        QCOMPARE(watch.shown, QList<QMenu *>{editor.main()->mnuControl()});
        QCOMPARE(editor.sizer()->AttachedControl(), control);
        QVERIFY(editor.sizer()->handlesShown());
        QVERIFY(control->isVisible());
        // A right click selects without filling the readout, unlike the left click in readout().
        QVERIFY(readoutText(editor.main()).isEmpty());
    }

    void middleButtonSelectsWithoutMenu_data()
    {
        rightClickOpensControlMenu_data();
    }

    void middleButtonSelectsWithoutMenu()
    {
        QFETCH(QString, caption);
        Editor editor;
        Control *control = placed(editor, caption);
        input::click(editor.document(), QPoint(4, 4));

        MenuWatch watch;
        input::click(control, QPoint(3, 3), Qt::MiddleButton);
        QCoreApplication::processEvents();
        // Means something only after the events above have been processed, since a late menu would
        // otherwise go unnoticed.
        QVERIFY(watch.shown.isEmpty());
        QCOMPARE(editor.sizer()->AttachedControl(), control);
        QVERIFY(editor.sizer()->handlesShown());
        QVERIFY(readoutText(editor.main()).isEmpty());
    }

    // Deleting the only picture box from its own menu leaves no control with
    // the focus: the selection after the menu is none, and the handles go.
    void pictureRightClickDeleteLeavesNoSelection()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        rightClickAnswering(pict, QPoint(3, 3), QStringLiteral("&Delete"));
        QVERIFY(!pict->isVisible());
        QCOMPARE(doc->PictCount(), int16_t(0));
        QCOMPARE(Screen::ActiveControl(), nullptr);
        QCOMPARE(editor.sizer()->AttachedControl(), nullptr);
        QVERIFY(!editor.sizer()->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // After the deletion the handles go around the control that took the
    // focus over from the deleted one.
    void pictureRightClickDeleteSelectsNextFocus()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Picture"));
        Control *first = doc->Member(QStringLiteral("Pict"), 0);
        first->Move(300, 300);
        editor.clickToolboxItem(QStringLiteral("Picture"));
        Control *second = doc->Member(QStringLiteral("Pict"), 1);

        rightClickAnswering(second, QPoint(3, 3), QStringLiteral("&Delete"));
        QVERIFY(!doc->hasMember(QStringLiteral("Pict"), 1));
        QCOMPARE(doc->PictCount(), int16_t(1));
        QCOMPARE(Screen::ActiveControl(), first);
        QCOMPARE(editor.sizer()->AttachedControl(), first);
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(editor.sizer()->handle(handles::pTL)->Left(), 300.f - 165);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void pictureRightClickDismissed()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        rightClickAnswering(pict, QPoint(3, 3), QString());
        QVERIFY(pict->isVisible());
        QCOMPARE(doc->PictCount(), int16_t(0));
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(QPointF(pict->Left(), pict->Top()), QPointF(1920, 840));
        QVERIFY(readoutText(editor.main()).isEmpty());
    }

    // Del is the Delete command's shortcut also while an editing control has
    // the focus; the control does not take the key for itself.
    void delKeyWhileFocused_data()
    {
        QTest::addColumn<QString>("caption");
        // Means something only for text boxes; the button row's value is not used.
        QTest::addColumn<bool>("editable");
        QTest::newRow("text box") << "TextBox" << false;
        QTest::newRow("editable text box") << "TextBox" << true;
        QTest::newRow("button") << "Button" << false;
    }

    void delKeyWhileFocused()
    {
        QFETCH(QString, caption);
        QFETCH(bool, editable);
        Editor editor;
        frmDesign *doc = editor.document();
        // Takes index 0, so that the control under test gets index 1 and can really be removed.
        // The one left over shows that Del acts on the selected control alone.
        placed(editor, caption);
        Control *control = placed(editor, caption);
        QCOMPARE(control->Index(), 1);
        // Taken now because the control may be gone once Del has run.
        const QString pool = control->Name();
        if (auto *textBox = qobject_cast<TextBox *>(control)) {
            textBox->setLocked(!editable);
            textBox->setText(QStringLiteral("abc"));
            // With the cursor before "abc", a Del that the line edit kept for itself would have a
            // character to erase; at the end of the text it would have none.
            textBox->findChild<QLineEdit *>()->setCursorPosition(0);
        }
        input::click(control, QPoint(3, 3));
        QCOMPARE(Screen::ActiveControl(), control);

        input::key(doc, Qt::Key_Delete);
        QVERIFY(!doc->hasMember(pool, 1));
        QVERIFY(doc->Member(pool, 0)->isVisible());
        QVERIFY(!editor.sizer()->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A typed full stop hides the focused button and changes nothing else:
    // no counter, no selection, the handles stay.
    void typedCharacter_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectLabel");
        QTest::addColumn<bool>("hides");
        QTest::newRow("full stop on button") << "Button" << int(Qt::Key_Period) << "." << false << true;
        QTest::newRow("full stop on button, label selected") << "Button" << int(Qt::Key_Period) << "." << true << true;
        QTest::newRow("comma on button") << "Button" << int(Qt::Key_Comma) << "," << false << false;
        QTest::newRow("full stop on text box") << "TextBox" << int(Qt::Key_Period) << "." << false << false;
    }

    void typedCharacter()
    {
        QFETCH(QString, caption);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, selectLabel);
        QFETCH(bool, hides);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *control = placed(editor, caption);
        input::click(control, QPoint(3, 3));
        Control *selected = control;
        if (selectLabel) {
            selected = placed(editor, QStringLiteral("Label"));
            selected->Move(300, 300);
            input::click(selected, QPoint(3, 3));
        }
        QCOMPARE(Screen::ActiveControl(), control);
        const QList<QPointF> places = handlePlaces(editor.sizer());
        const int16_t buttons = doc->ButtonCount();

        input::key(doc, Qt::Key(key), {}, text);
        QCOMPARE(control->isVisible(), !hides);
        QCOMPARE(editor.sizer()->AttachedControl(), selected);
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(handlePlaces(editor.sizer()), places);
        QCOMPARE(doc->ButtonCount(), buttons);
        QVERIFY(doc->hasMember(control->Name(), 0));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(SelectionTest)
#include "tst_selection.moc"
