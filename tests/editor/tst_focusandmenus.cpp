// The focus and the menus of the editor: which control a press gives the
// keyboard focus to, and the hidden context menu with its Del.

#include "kinds.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/core/errors.h"
#include "platform/controls/control.h"
#include "platform/display/screen.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace platform;

// Covers focus and menu behaviour in an editor of its own for each test. Controls start from the
// pools' members at index 0, which are made visible here directly instead of through the toolbox,
// so no counter or selection is involved beforehand.
class FocusAndMenusTest : public QObject {
    Q_OBJECT
private slots:
    // ---- focus ----

    void pressAndFocus_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("focusedBefore");
        QTest::addColumn<bool>("takesFocus");
        QTest::newRow("picture-box") << QStringLiteral("Pict") << QStringLiteral("TextBox") << true;
        QTest::newRow("command-button") << QStringLiteral("Button") << QStringLiteral("TextBox") << true;
        QTest::newRow("text-box") << QStringLiteral("TextBox") << QStringLiteral("Button") << true;
        QTest::newRow("label") << QStringLiteral("Text") << QStringLiteral("TextBox") << false;
    }
    void pressAndFocus()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, focusedBefore);
        QFETCH(bool, takesFocus);
        Editor editor;
        frmDesign *doc = editor.document();
        // A hidden control refuses the focus, as setFocus() checks, so the members have to be
        // visible before one of them is given it.
        for (const kinds::Kind &kind : kinds::placed)
            doc->Member(QLatin1String(kind.pool), 0)->setVisible(true);
        Control *before = doc->Member(focusedBefore, 0);
        Control *target = doc->Member(pressed, 0);
        before->SetFocus();
        QCOMPARE(Screen::ActiveControl(), before);

        Control *focusAtMouseDown = nullptr;
        // Records the focus from inside the MouseDown signal. Looking only after the press would
        // not tell whether the focus had moved before the handlers ran, which is the order code in
        // such a handler relies on.
        QObject::connect(target, &Control::MouseDown, target, [&] { focusAtMouseDown = Screen::ActiveControl(); });
        input::press(target, QPoint(5, 5));
        // For the label row the text box must still have the focus here; for the other rows the
        // pressed control must have it already.
        QCOMPARE(focusAtMouseDown, takesFocus ? target : before);
        input::release(target, QPoint(5, 5));
        QCOMPARE(Screen::ActiveControl(), takesFocus ? target : before);
    }

    void setFocus()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *textBox = doc->Member(QStringLiteral("TextBox"), 0);
        Control *label = doc->Member(QStringLiteral("Text"), 0);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, textBox->SetFocus()); // hidden
        textBox->setVisible(true);
        label->setVisible(true);
        textBox->SetFocus();
        QCOMPARE(Screen::ActiveControl(), textBox);
        // The label is visible by now, so it is refused for being a label. The failed call must
        // leave the focus where it was.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, label->SetFocus());
        QCOMPARE(Screen::ActiveControl(), textBox);
    }

    // ---- menus ----

    // The hidden menu is on no menu bar, yet its entry's Del works.
    void hiddenMenusDelShortcut_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::newRow("picture-box-selected") << QStringLiteral("Pict");
        QTest::newRow("text-box-holds-the-focus") << QStringLiteral("TextBox");
    }
    void hiddenMenusDelShortcut()
    {
        QFETCH(QString, selected);
        Editor editor;
        mfrmMain *main = editor.main();
        QVERIFY(!main->menuBar()->actions().contains(main->mnuControl()->menuAction()));
        frmDesign *doc = editor.document();
        Control *control = doc->Member(selected, 0);
        control->setVisible(true);
        input::click(control, QPoint(5, 5));
        QCOMPARE(Screen::ActiveControl(), control);
        QVERIFY(editor.sizer()->handlesShown());
        QSignalSpy triggered(main->mnuControlDelete(), &QAction::triggered);
        // Sent to the main window, not to the control, so that the key has to arrive as the
        // shortcut of the menu entry.
        input::key(main, Qt::Key_Delete);
        QCOMPARE(triggered.count(), 1);
        // Member 0 stays in its pool when deleted, hidden, so the pointer may still be used.
        QVERIFY(!control->isVisible());
        QVERIFY(!editor.sizer()->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void popupMenuReturnsAfterTheChosenCommandRan_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("sequence");
        // A chosen command has to have run by the time PopupMenu() returns; a dismissed menu gives
        // the same sequence without "ran".
        QTest::newRow("chosen") << QStringLiteral("&Delete") << QStringList{"open", "ran", "returned"};
        QTest::newRow("dismissed") << QString() << QStringList{"open", "returned"};
    }
    void popupMenuReturnsAfterTheChosenCommandRan()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, sequence);
        Editor editor;
        frmDesign *doc = editor.document();
        QMenu *menu = editor.main()->mnuControl();
        const QPoint pointer = doc->mapToGlobal(QPoint(60, 40));
        QCursor::setPos(pointer);
        QStringList happened;
        QPoint openedAt;
        QObject::connect(editor.main()->mnuControlDelete(), &QAction::triggered, doc, [&] { happened << "ran"; });
        // Cannot fire until an event loop turns, and the first to do so is the one inside
        // PopupMenu(). It is started before answerNextPopup() so that it can look at the menu
        // while it is still open; if the menu were not up, "open" would be missing from the
        // sequence.
        QTimer::singleShot(0, [&] {
            if (QApplication::activePopupWidget() == menu) {
                happened << "open";
                openedAt = menu->pos();
            }
        });
        answerNextPopup(entry);
        doc->PopupMenu(menu);
        happened << "returned";
        QCOMPARE(happened, sequence);
        // Compared with where the pointer really is, not with `pointer`, because a platform may
        // decline to move the cursor.
        QCOMPARE(openedAt, QCursor::pos());
        QVERIFY(!menu->isVisible());
        // A null menu is reported as an error rather than ignored.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, doc->PopupMenu(nullptr));
    }
};

QTEST_MAIN(FocusAndMenusTest)
#include "tst_focusandmenus.moc"
