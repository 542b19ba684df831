#include "bounds.h"
#include "keytable.h"
#include "kinds.h"
#include "readout.h"
#include "selection.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/display/screen.h"
#include "platform/input/pointercapture.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace platform;

namespace {

// A key as the window system delivers it, to whatever holds the focus.
void press(const Editor &editor, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    input::key(editor.main(), key, modifiers);
}

QList<QPointF> handlePlaces(const CControlSizer *sizer)
{
    QList<QPointF> places;
    for (int id = 0; id < handles::Count; ++id)
        places.append(QPointF(sizer->handle(handles::Id(id))->Left(), sizer->handle(handles::Id(id))->Top()));
    return places;
}

// The untouched picture box, selected from the keyboard: Tab from the
// toolbox enters the document at its first placed control.
Control *selectedPicture(Editor &editor)
{
    Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
    toolboxItem(editor.main(), QStringLiteral("Picture"))->setFocus();
    press(editor, Qt::Key_Tab);
    return pict;
}


// A gesture with a button held: a drag of the button's bottom-right handle or
// of its body, or a press on its body that has not become a drag yet.
enum class Gesture { Handle, Body, Press };

// Runs `gesture` on the placed button from its press to its release, with
// `during` run in the middle; the button's bounds after the release.
template <typename During>
Bounds heldGesture(Editor &editor, Gesture gesture, During during)
{
    Control *button = editor.document()->Member(QStringLiteral("Button"), 0);
    QWidget *pressed = gesture == Gesture::Handle ? static_cast<QWidget *>(editor.sizer()->handle(handles::pBR)) : button;
    const QPoint at(4, 4);
    input::press(pressed, at);
    if (gesture != Gesture::Press) {
        input::move(pressed, at + QPoint(20, 10));
        if (!editor.sizer()->Dragging())
            qWarning("the gesture began no drag");
    }
    during();
    if (gesture != Gesture::Press)
        input::move(pressed, at + QPoint(40, 30));
    input::release(pressed, gesture == Gesture::Press ? at : at + QPoint(40, 30));
    return boundsOf(button);
}
} // namespace

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Gesture)

// Everything the mouse does, done from the keyboard.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void toolboxPlacesByKey_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("keypad Enter") << Qt::Key_Enter;
        QTest::newRow("Space") << Qt::Key_Space;
    }

    // The item passes its key, not its caption: "Label" places from Text.
    void toolboxPlacesByKey()
    {
        QFETCH(Qt::Key, key);
        Editor editor;
        QToolButton *label = toolboxItem(editor.main(), QStringLiteral("Label"));
        label->setFocus();
        press(editor, key);
        QCOMPARE(editor.document()->TextCount(), 1);
        QCOMPARE(editor.sizer()->AttachedControl(), editor.document()->Member(QStringLiteral("Text"), 0));
        QVERIFY(editor.sizer()->AttachedControl()->isVisible());
        QCOMPARE(QApplication::focusWidget(), label);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void toolboxArrows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("down") << "TextBox" << Qt::Key_Down << "WebBrowser";
        QTest::newRow("right") << "Label" << Qt::Key_Right << "Button";
        QTest::newRow("up") << "Label" << Qt::Key_Up << "WebBrowser";
        QTest::newRow("left") << "Button" << Qt::Key_Left << "Label";
        QTest::newRow("down past the last") << "Picture" << Qt::Key_Down << "TextBox";
        QTest::newRow("up past the first") << "TextBox" << Qt::Key_Up << "Picture";
        QTest::newRow("home") << "Button" << Qt::Key_Home << "TextBox";
        QTest::newRow("end") << "WebBrowser" << Qt::Key_End << "Picture";
    }

    void toolboxArrows()
    {
        QFETCH(QString, from);
        QFETCH(Qt::Key, key);
        QFETCH(QString, to);
        Editor editor;
        toolboxItem(editor.main(), from)->setFocus();
        press(editor, key);
        QCOMPARE(QApplication::focusWidget(), toolboxItem(editor.main(), to));
        QCOMPARE(editor.document()->TextBoxCount() + editor.document()->ButtonCount() + editor.document()->TextCount(), 0);
    }

    // A click places and leaves the focus in the document.
    void toolboxClickKeepsFocus()
    {
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        pict->SetFocus();
        editor.clickToolboxItem(QStringLiteral("Button"));
        QCOMPARE(editor.document()->ButtonCount(), 1);
        QCOMPARE(Screen::ActiveControl(), pict);
    }

    // Tab walks the placed controls in tab order, labels included, then
    // leaves the document for the toolbox and comes back into it.
    void tabOrder()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        for (const char *caption : {"Picture", "TextBox", "Label", "Button"})
            editor.clickToolboxItem(QLatin1String(caption));
        Control *button = doc->Member(QStringLiteral("Button"), 0);
        Control *label = doc->Member(QStringLiteral("Text"), 0);
        Control *textBox = doc->Member(QStringLiteral("TextBox"), 0);
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        button->SetFocus();

        const QList<Control *> order{label, textBox, pict};
        for (Control *next : order) {
            press(editor, Qt::Key_Tab);
            QCOMPARE(editor.sizer()->AttachedControl(), next);
            QVERIFY(editor.sizer()->handlesShown());
            QCOMPARE(readoutText(editor.main()), readoutOf(boundsOf(next)));
            if (next == label)
                QCOMPARE(QApplication::focusWidget(), doc); // a label never holds the focus
            else
                QCOMPARE(Screen::ActiveControl(), next);
        }
        press(editor, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), toolboxItem(editor.main(), QStringLiteral("TextBox")));
        QCOMPARE(editor.sizer()->AttachedControl(), pict); // the selection stays

        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        QCOMPARE(Screen::ActiveControl(), pict);
        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), textBox);
        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), label);
        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), button);
        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), toolboxItem(editor.main(), QStringLiteral("TextBox")));

        // The toolbox is one stop: one step back through it and into the
        // document at its last control.
        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), pict);

        // The arrows move that stop: Tab comes back to the item they reached,
        // and from it goes on into the document at its first control.
        press(editor, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), toolboxItem(editor.main(), QStringLiteral("TextBox")));
        press(editor, Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), toolboxItem(editor.main(), QStringLiteral("Picture")));
        press(editor, Qt::Key_Tab);
        QCOMPARE(editor.sizer()->AttachedControl(), button);
        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), toolboxItem(editor.main(), QStringLiteral("Picture")));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A new document opens with the focus on its picture box and nothing
    // selected: the first Tab or Shift+Tab selects that picture box, so that
    // focus and selection agree, and the next goes on from it.
    void firstTabSelectsTheFocusedControl_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("newDocument");
        QTest::newRow("Tab") << true << false;
        QTest::newRow("Shift+Tab") << false << false;
        QTest::newRow("Tab in a document opened by Ctrl+N") << true << true;
    }
    void firstTabSelectsTheFocusedControl()
    {
        QFETCH(bool, forward);
        QFETCH(bool, newDocument);
        Editor editor;
        if (newDocument)
            press(editor, Qt::Key_N, Qt::ControlModifier);
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        QCOMPARE(Screen::ActiveControl(), pict);
        QVERIFY(!editor.sizer()->handlesShown());

        press(editor, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        QVERIFY(editor.sizer()->handlesShown());
        QVERIFY(pict->isSelected());
        QCOMPARE(Screen::ActiveControl(), pict);
        QCOMPARE(readoutText(editor.main()), readoutOf(boundsOf(pict)));

        press(editor, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), toolboxItem(editor.main(), QStringLiteral("TextBox")));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Whatever holds the focus, Del deletes the control the handles show.
    void deleteActsOnShownSelection()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Label"));
        Control *button = doc->Member(QStringLiteral("Button"), 0);
        Control *label = doc->Member(QStringLiteral("Text"), 0);
        label->Move(120, 120); // off the button
        input::click(button, QPoint(3, 3));
        press(editor, Qt::Key_Tab);
        QCOMPARE(editor.sizer()->AttachedControl(), label);
        press(editor, Qt::Key_Delete);
        QVERIFY(!label->isVisible());
        QVERIFY(button->isVisible());
        QCOMPARE(doc->TextCount(), 0);
        QCOMPARE(doc->ButtonCount(), 1);
        QVERIFY(!editor.sizer()->handlesShown());
    }

    void nudge_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Bounds>("after");
        const Qt::KeyboardModifiers none, shift(Qt::ShiftModifier), ctrl(Qt::ControlModifier);
        const Qt::KeyboardModifiers both = shift | ctrl;
        // From 1920, 840, 1215 x 495; a grid step is 120 twips, a pixel 15.
        QTest::newRow("right") << Qt::Key_Right << none << Bounds{2040, 840, 1215, 495};
        QTest::newRow("left") << Qt::Key_Left << none << Bounds{1800, 840, 1215, 495};
        QTest::newRow("down") << Qt::Key_Down << none << Bounds{1920, 960, 1215, 495};
        QTest::newRow("up") << Qt::Key_Up << none << Bounds{1920, 720, 1215, 495};
        QTest::newRow("shift-right") << Qt::Key_Right << shift << Bounds{1920, 840, 1335, 495};
        QTest::newRow("shift-left") << Qt::Key_Left << shift << Bounds{1920, 840, 1095, 495};
        QTest::newRow("shift-down") << Qt::Key_Down << shift << Bounds{1920, 840, 1215, 615};
        QTest::newRow("shift-up") << Qt::Key_Up << shift << Bounds{1920, 840, 1215, 375};
        QTest::newRow("ctrl-right") << Qt::Key_Right << ctrl << Bounds{1935, 840, 1215, 495};
        QTest::newRow("ctrl-left") << Qt::Key_Left << ctrl << Bounds{1905, 840, 1215, 495};
        QTest::newRow("ctrl-down") << Qt::Key_Down << ctrl << Bounds{1920, 855, 1215, 495};
        QTest::newRow("ctrl-up") << Qt::Key_Up << ctrl << Bounds{1920, 825, 1215, 495};
        QTest::newRow("ctrl-shift-right") << Qt::Key_Right << both << Bounds{1920, 840, 1230, 495};
        QTest::newRow("ctrl-shift-left") << Qt::Key_Left << both << Bounds{1920, 840, 1200, 495};
        QTest::newRow("ctrl-shift-down") << Qt::Key_Down << both << Bounds{1920, 840, 1215, 510};
        QTest::newRow("ctrl-shift-up") << Qt::Key_Up << both << Bounds{1920, 840, 1215, 480};
    }

    // Written as a drag's release writes: the handles follow, and the
    // readout shows the new bounds.
    void nudge()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Bounds, after);
        Editor editor;
        Control *pict = selectedPicture(editor);
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        press(editor, key, modifiers);
        QCOMPARE(boundsOf(pict), after);
        QCOMPARE(readoutText(editor.main()), readoutOf(after));
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(handlesAround(editor.sizer(), pict), QString());
        QCOMPARE(Screen::ActiveControl(), pict);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Whole units first, as a drag reads the bounds: 2872.5 is 2872.
    void nudgePlacedInHalfUnits()
    {
        Editor editor;
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *button = editor.sizer()->AttachedControl();
        QCOMPARE(button->Left(), 2872.5f);
        button->SetFocus();
        press(editor, Qt::Key_Right);
        QCOMPARE(boundsOf(button), (Bounds{2992, 2085, 1215, 495}));
    }

    void shrinkNeverBelowOneUnit_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Bounds>("after");
        QTest::newRow("grid step") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::ShiftModifier) << Bounds{1920, 840, 1, 100};
        QTest::newRow("pixel") << Qt::Key_Up << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)
                               << Bounds{1920, 840, 100, 1};
    }

    void shrinkNeverBelowOneUnit()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Bounds, after);
        Editor editor;
        Control *pict = selectedPicture(editor);
        place(pict, Bounds{1920, 840, 100, 100});
        for (int i = 0; i < 10; ++i)
            press(editor, key, modifiers);
        QCOMPARE(boundsOf(pict), after);
    }

    // A control dragged past the top-left edge comes back by the keyboard.
    void nudgeBringsBack()
    {
        Editor editor;
        Control *pict = selectedPicture(editor);
        place(pict, Bounds{-1200, -360, 1215, 495});
        editor.sizer()->AttachControl(pict);
        for (int i = 0; i < 12; ++i)
            press(editor, Qt::Key_Right);
        for (int i = 0; i < 4; ++i)
            press(editor, Qt::Key_Down);
        QCOMPARE(boundsOf(pict), (Bounds{240, 120, 1215, 495}));
    }

    // With no handles shown the arrows belong to the focused control.
    void arrowsWithoutSelection()
    {
        Editor editor;
        Control *pict = selectedPicture(editor);
        input::click(editor.document(), QPoint(4, 4));
        QVERIFY(!editor.sizer()->handlesShown());
        pict->SetFocus();
        press(editor, Qt::Key_Right);
        QCOMPARE(boundsOf(pict), (Bounds{1920, 840, 1215, 495}));
    }

    // Escape gives the drag up; the rest of the gesture does nothing.
    void escapeCancelsDrag()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        input::click(pict, QPoint(3, 3));
        input::click(doc, QPoint(4, 4)); // a readout that the Escape must renew
        doc->Sizer()->AttachControl(pict);
        const QList<QPointF> before = handlePlaces(editor.sizer());
        PictureBox *pBR = editor.sizer()->handle(handles::pBR);
        input::press(pBR, QPoint(4, 4));
        input::move(pBR, QPoint(4 + 40, 4 + 30));
        QVERIFY(editor.sizer()->Dragging());
        QVERIFY(!doc->invertedPixels().isEmpty());

        press(editor, Qt::Key_Escape);
        QVERIFY(!editor.sizer()->Dragging());
        QVERIFY(doc->invertedPixels().isEmpty());
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(handlePlaces(editor.sizer()), before);
        QCOMPARE(readoutText(editor.main()), readoutOf(Bounds{1920, 840, 1215, 495}));

        input::move(pBR, QPoint(4 + 80, 4 + 60));
        QVERIFY(doc->invertedPixels().isEmpty());
        input::release(pBR, QPoint(4 + 80, 4 + 60));
        QCOMPARE(boundsOf(pict), (Bounds{1920, 840, 1215, 495}));
        QCOMPARE(handlePlaces(editor.sizer()), before);

        // The next drag runs as ever.
        input::press(pBR, QPoint(4, 4));
        input::move(pBR, QPoint(4 + 16, 4));
        input::release(pBR, QPoint(4 + 16, 4));
        QCOMPARE(boundsOf(pict).width, 1440.f);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Outside a drag, Escape does what a press and a double-click on the
    // empty surface do: no control framed, the document's bounds read out;
    // the focus stays, and Tab goes on from it.
    void escapeLeavesForTheDocument()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *button = doc->Member(QStringLiteral("Button"), 0);
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        pict->SetFocus();
        QCOMPARE(editor.sizer()->AttachedControl(), button);
        press(editor, Qt::Key_Escape);
        QVERIFY(!editor.sizer()->handlesShown());
        QVERIFY(!button->isSelected());
        QCOMPARE(readoutText(editor.main()), readoutOf(Bounds{doc->Left(), doc->Top(), doc->Width(), doc->Height()}));
        QCOMPARE(Screen::ActiveControl(), pict);
        press(editor, Qt::Key_Delete);
        QVERIFY(button->isVisible() && pict->isVisible()); // nothing selected, nothing deleted
        press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), button);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The program took the selection away in the middle of the drag.
    void escapeWithNoControlLeft()
    {
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        input::click(pict, QPoint(3, 3));
        const QString before = readoutText(editor.main());
        PictureBox *pM = editor.sizer()->handle(handles::pM);
        input::press(pM, QPoint(4, 4));
        editor.sizer()->AttachControl(nullptr);
        press(editor, Qt::Key_Escape);
        input::release(pM, QPoint(4, 4));
        QVERIFY(!editor.sizer()->Dragging());
        QCOMPARE(readoutText(editor.main()), before);
        QCOMPARE(boundsOf(pict), (Bounds{1920, 840, 1215, 495}));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void keyboardContextMenu_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Shift+F10") << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Menu key") << Qt::Key_Menu << Qt::KeyboardModifiers();
    }

    // Over the control, with Delete doing what it does from the mouse.
    void keyboardContextMenu()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *second = doc->Member(QStringLiteral("Button"), 1);
        second->SetFocus();
        const QPoint middle = second->mapToGlobal(second->rect().center());
        QMenu *menu = editor.main()->mnuControl();
        QRect opened;
        QAction *active = nullptr;
        connect(
            menu, &QMenu::aboutToShow, menu,
            [&] {
                QTimer::singleShot(0, menu, [&] {
                    opened = menu->geometry();
                    active = menu->activeAction();
                    menu->setActiveAction(editor.main()->mnuControlDelete());
                    QTest::keyClick(menu, Qt::Key_Return);
                });
            },
            Qt::SingleShotConnection);
        press(editor, key, modifiers);
        QVERIFY(opened.contains(middle));
        QCOMPARE(active, editor.main()->mnuControlEditText()); // the first entry, ready for Enter
        QVERIFY(!doc->hasMember(QStringLiteral("Button"), 1));
        QCOMPARE(doc->ButtonCount(), 1);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void menuBarByKey()
    {
        Editor editor;
        editor.document()->Member(QStringLiteral("Pict"), 0)->SetFocus();
        QAction *reached = nullptr;
        QTimer::singleShot(0, [&] {
            reached = editor.main()->menuBar()->activeAction();
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->close();
        });
        press(editor, Qt::Key_F10);
        QCOMPARE(reached, editor.main()->mnuFile()->menuAction());
    }

    // Alt alone, pressed and released, takes the keyboard to the menu bar.
    void menuBarByAlt()
    {
        Editor editor;
        editor.document()->Member(QStringLiteral("Pict"), 0)->SetFocus();
        press(editor, Qt::Key_Alt);
        QCOMPARE(QApplication::focusWidget(), editor.main()->menuBar());
        QCOMPARE(editor.main()->menuBar()->activeAction(), editor.main()->mnuFile()->menuAction());
        QTest::keyClick(editor.main()->menuBar(), Qt::Key_Escape);
    }

    // Every key of the key table, typed while a button is held on a placed
    // button (a handle's drag, a drag by the body, a press that is no drag
    // yet), with the focus on the button or in the toolbox: none of them
    // selects, places, deletes, nudges, hides, opens a menu or a document,
    // or moves the focus; the release writes the drag into the button as if
    // no key had come, and Escape alone gives the drag up.
    void keysWithAButtonHeld_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inToolbox");
        const std::pair<Gesture, const char *> gestures[] = {
            {Gesture::Handle, "handle"}, {Gesture::Body, "body"}, {Gesture::Press, "press"}};
        for (const auto &[gesture, gestureName] : gestures) {
            for (const keytable::Key &k : keytable::keys) {
                for (bool inToolbox : keytable::inToolbox(k)) {
                    QTest::addRow("%s, %s", gestureName, qPrintable(keytable::rowName(k, inToolbox)))
                        << gesture << k.key << k.modifiers << QString::fromLatin1(k.text) << inToolbox;
                }
            }
        }
    }
    void keysWithAButtonHeld()
    {
        QFETCH(Gesture, gesture);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, inToolbox);

        // The same gesture with no key, for the bounds its release gives.
        Bounds undisturbed;
        {
            Editor plain;
            plain.clickToolboxItem(QStringLiteral("Button"));
            undisturbed = heldGesture(plain, gesture, [] {});
        }

        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *button = doc->Member(QStringLiteral("Button"), 0);
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        const Bounds buttonBefore = boundsOf(button);
        const Bounds pictBefore = boundsOf(pict);
        int menusShown = 0;
        for (QMenu *menu : {editor.main()->mnuFile(), editor.main()->mnuControl()}) {
            connect(menu, &QMenu::aboutToShow, menu, [&menusShown, menu] {
                ++menusShown;
                QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
            });
        }
        QWidget *focused = nullptr;
        const Bounds after = heldGesture(editor, gesture, [&] {
            if (inToolbox)
                toolboxItem(editor.main(), QStringLiteral("Label"))->setFocus();
            focused = QApplication::focusWidget();
            input::key(editor.main(), key, modifiers, text);
            QCOMPARE(QApplication::focusWidget(), focused);
            QCOMPARE(editor.sizer()->AttachedControl(), button);
            QCOMPARE(editor.sizer()->Dragging(), gesture != Gesture::Press && key != Qt::Key_Escape);
        });

        const bool givenUp = key == Qt::Key_Escape && gesture != Gesture::Press;
        QCOMPARE(after, givenUp || gesture == Gesture::Press ? buttonBefore : undisturbed);
        QCOMPARE(boundsOf(pict), pictBefore);
        QVERIFY(button->Visible());
        QVERIFY(pict->Visible());
        QCOMPARE(openDocuments(editor.main()).size(), 1);
        QCOMPARE(doc->ButtonCount(), 1);
        QCOMPARE(doc->PictCount(), 0);
        QCOMPARE(doc->TextCount(), 0);
        QCOMPARE(doc->TextBoxCount(), 0);
        QCOMPARE(editor.sizer()->AttachedControl(), button);
        QVERIFY(editor.sizer()->handlesShown());
        QCOMPARE(menusShown, 0);
        QVERIFY(!editor.main()->menuBar()->activeAction());
        QCOMPARE(QApplication::focusWidget(), focused);
        QVERIFY(!PointerCapture::isActive());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Once the button is up, the keys act again at once.
    void keysActAfterTheRelease()
    {
        Editor editor;
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *button = editor.document()->Member(QStringLiteral("Button"), 0);
        heldGesture(editor, Gesture::Handle, [&] { press(editor, Qt::Key_Tab); });
        button->SetFocus();
        press(editor, Qt::Key_Tab);
        QCOMPARE(editor.sizer()->AttachedControl(), editor.document()->Member(QStringLiteral("Pict"), 0));
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
