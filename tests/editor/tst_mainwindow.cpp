/*
 * Drives a whole editor through its main window and checks what comes back: window state,
 * geometry, menus, the toolbox and the documents that open and close. Each test builds its own
 * Editor, which starts with one document open, acts on it by key, menu action or toolbox click,
 * then reads the result from the window, its documents and the global Screen and Forms state.
 * Tests with a companion function ending in _data run once per row of that table, with a new
 * Editor for each row. Helpers above the class take a comparable picture of the window, record the
 * pointer during a load and choose File menu entries by access key. Where deletion of a document
 * matters, a test flushes deferred deletes itself before looking at its guarded pointer.
 */
#include "dialogs.h"
#include "readout.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/display/screen.h"
#include "platform/windows/loadedwindows.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace platform;

namespace {

// What a user can see of the main window, to tell whether a command changed it.
struct Snapshot {
    QList<frmDesign *> documents;
    // Compared by address, so a different document becoming active counts as a change even if it
    // looks the same.
    Form *active;
    bool toolbox;
    bool topBar;
    QString readout;
    bool mainVisible;
    // Number of controls in the editor's document, or -1 when there is none, so that no document
    // differs from a document without controls.
    int controls;
    // The defaulted comparison covers every member in order, so a field added later takes part
    // without further work.
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const Editor &editor)
{
    mfrmMain *main = editor.main();
    // The values fill Snapshot by position; this order must follow the order of its members.
    return {openDocuments(main),
            main->ActiveForm(),
            main->lstToolbox()->isVisible(),
            main->Picture1()->isVisible(),
            readoutText(main),
            main->isVisible(),
            editor.document() ? editor.document()->Controls().Count() : -1};
}

// Notes the program's pointer whenever a document being loaded gets a new control.
class LoadWatcher : public QObject {
public:
    // One entry per recorded child, at the same index as the entry in shapes.
    QList<int> pointers;
    // Cursor shape Qt was really showing at that moment, as opposed to the value the program keeps
    // in Screen.
    QList<Qt::CursorShape> shapes;

protected:
    // ChildAdded is delivered to the parent, so the receiver is the document gaining a child.
    // Installed on the application, the filter sees events for other objects too; those cast to
    // null and are passed over.
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        auto *doc = qobject_cast<frmDesign *>(receiver);
        if (event->type() == QEvent::ChildAdded && doc && doc->isLoaded()) {
            pointers << Screen::MousePointer();
            const QCursor *cursor = QGuiApplication::overrideCursor();
            // No override cursor means a null pointer here. BitmapCursor stands in for that case,
            // so a missing hourglass shows up as a wrong shape and the two lists stay equally
            // long.
            shapes << (cursor ? cursor->shape() : Qt::BitmapCursor);
        }
        // Returning false lets the event go on to its receiver, so watching doesn't alter the
        // load.
        return false;
    }
};

// Opens the File menu with Alt+F and presses one access key in it. A failing QVERIFY returns from
// this helper only; the calling test is marked as failed but runs on.
void chooseFromFileMenu(mfrmMain *main, Qt::Key accessKey)
{
    input::key(main, Qt::Key_F, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup == main->mnuFile());
    // The key goes to the popup's own window, since the menu and not the main window has to
    // interpret the access key.
    QTest::keyClick(popup->windowHandle(), accessKey);
    QVERIFY(!QApplication::activePopupWidget());
}

} // namespace

// Each private slot is a test, except those ending in _data, which supply the rows for the slot of
// the same name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startupState()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        QCOMPARE(main->windowTitle(), QStringLiteral("Oxbeam Content Editor"));
        QVERIFY(main->isVisible());
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        QCOMPARE(openDocuments(main).size(), 1);
        QCOMPARE(main->ActiveForm(), openDocuments(main).first());
        // The order counts: the main window comes first, then the document.
        QCOMPARE(platform::Forms(), (QList<QWidget *>{main, openDocuments(main).first()}));
        QVERIFY(main->Tag().isEmpty());
        QVERIFY(main->lstToolbox()->isVisible());
        QVERIFY(main->Picture1()->isVisible());
        QVERIFY(main->lblLocation()->isVisible());
        QVERIFY(readoutText(main).isEmpty());
        QCOMPARE(Screen::MousePointer(), 0);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The top bar across the top, the toolbox down the left below it, and
    // the documents in the room that is left.
    void layout()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        const QRect client = main->centralWidget()->geometry();
        const QRect topBar = main->Picture1()->geometry();
        const QRect toolbox = main->lstToolbox()->geometry();
        // A pixel is 15 twips throughout these tests, so 375 / 15 = 25.
        QCOMPARE(topBar.height(), 25); // 375 twips
        QCOMPARE(topBar.width(), client.width());
        QCOMPARE(toolbox.width(), 184); // 2760 twips
        QCOMPARE(toolbox.left(), 0);
        // QRect::bottom() is top + height - 1, the last row inside the rectangle, so the neighbour
        // starts one further down. The same holds for right() in the check of the document area.
        QCOMPARE(toolbox.top(), topBar.bottom() + 1);
        // The toolbox is placed relative to the central widget, so its last row is compared with
        // the widget's height rather than with its bottom edge in the main window.
        QCOMPARE(toolbox.bottom(), client.height() - 1);
        const QRect area = main->mdiArea()->geometry();
        QCOMPARE(area.left(), toolbox.right() + 1);
        QCOMPARE(area.top(), toolbox.top());
        QCOMPARE(main->lblLocation()->pos(), QPoint(8, 8)); // 120, 120 twips
    }

    void toolboxFont()
    {
        Editor editor;
        const QFont font = editor.main()->lstToolbox()->font();
        QCOMPARE(font.family(), QStringLiteral("Sans Serif"));
        QCOMPARE(font.pointSizeF(), 8.25);
    }

    // Opened maximised, the main window keeps its own area to be restored
    // to: a client area of 9435 x 4605 twips at 165, 780, within the room
    // that the screen leaves.
    void normalAreaWithinTheScreen_data()
    {
        QTest::addColumn<QRectF>("twips");
        QTest::addColumn<QRect>("pixels");
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // Twips divided by 15: 165 gives 11, 780 gives 52, 9435 gives 629 and 4605 gives 307. This
        // fits the screen and stays as it is.
        QTest::newRow("its-own") << QRectF(165, 780, 9435, 4605) << QRect(11, 52, 629, 307);
        // Starts 100 pixels short of the right edge and 50 short of the bottom, too near for 629 x
        // 307. The area keeps its size and is moved back until its far edges meet those of the
        // room; the + 1 makes up for right() and bottom() being inclusive.
        QTest::newRow("past-the-bottom-right") << QRectF(15 * (room.right() - 100), 15 * (room.bottom() - 50), 9435, 4605)
                                               << QRect(room.right() + 1 - 629, room.bottom() + 1 - 307, 629, 307);
        // The origin works out at -100, -50 pixels, so the area is moved to the room's top-left
        // corner with its size unchanged.
        QTest::newRow("left-and-above") << QRectF(-1500, -750, 9435, 4605) << QRect(room.topLeft(), QSize(629, 307));
        // 300 pixels too wide and 200 too high: moving can't help, so the area shrinks to the
        // whole room.
        QTest::newRow("larger-than-the-screen")
            << QRectF(165, 780, 15 * (room.width() + 300), 15 * (room.height() + 200)) << room;
    }
    void normalAreaWithinTheScreen()
    {
        QFETCH(QRectF, twips);
        QFETCH(QRect, pixels);
        Editor editor;
        mfrmMain *main = editor.main();
        QVERIFY(main->isMaximized());
        // The area the window starts with, read before the row's own area replaces it. The window
        // is maximised, so this is the geometry it would be restored to.
        QCOMPARE(main->normalGeometry(), QRect(11, 52, 629, 307));
        main->setNormalClientArea(twips);
        QCOMPARE(main->normalClientArea(), pixels);
    }

    void toolboxBarAndItemsInOrder()
    {
        Editor editor;
        Toolbox *toolbox = editor.main()->lstToolbox();
        QCOMPARE(toolbox->BarsOf().Count(), 1);
        Toolbox::Bar *bar = toolbox->BarsOf().Item(QStringLiteral("Toolbox"));
        QCOMPARE(bar->Caption(), QStringLiteral("Controls"));
        QCOMPARE(bar->ItemsOf().Count(), 5);

        // Key first, then caption, in display order. The two differ for some items: the key "Text"
        // is shown as "Label", and "Browser" as "WebBrowser".
        const QList<std::pair<QString, QString>> expected = {
            {"Textbox", "TextBox"}, {"Browser", "WebBrowser"}, {"Text", "Label"}, {"Button", "Button"},
            {"Picture", "Picture"}};
        const std::vector<const Toolbox::Item *> items = toolbox->allItems();
        QCOMPARE(int(items.size()), expected.size());
        QLabel *title = nullptr;
        for (QLabel *label : toolbox->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("Controls"))
                title = label;
        }
        QVERIFY(title && title->isVisible());
        // Bottom edge of whatever was checked last, first the bar's title and then each button.
        // Requiring every top to be strictly greater proves both the order and that nothing
        // overlaps.
        int below = title->geometry().bottom();
        for (size_t i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->Key(), expected[qsizetype(i)].first);
            QCOMPARE(items[i]->Caption(), expected[qsizetype(i)].second);
            QToolButton *button = items[i]->button();
            QVERIFY(button->isVisible());
            QCOMPARE(button->text(), items[i]->Caption());
            QVERIFY2(button->geometry().top() > below, qPrintable(items[i]->Caption()));
            below = button->geometry().bottom();
        }
    }

    // The key, not the caption, goes to the active document.
    void toolboxClickPassesTheKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("placedPool");
        QTest::newRow("label-passes-text") << QStringLiteral("Label") << QStringLiteral("Text");
        QTest::newRow("textbox") << QStringLiteral("TextBox") << QStringLiteral("TextBox");
        // With an empty pool name both comparisons in the test are false, so every count is
        // expected to be 0.
        QTest::newRow("webbrowser-places-nothing") << QStringLiteral("WebBrowser") << QString();
    }
    void toolboxClickPassesTheKey()
    {
        QFETCH(QString, caption);
        QFETCH(QString, placedPool);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(caption);
        // The comparison turns into 1 for the pool the row names and 0 otherwise. For the caption
        // "Label" that is TextCount 1 and TextBoxCount 0.
        QCOMPARE(doc->TextCount(), int16_t(placedPool == QLatin1String("Text")));
        QCOMPARE(doc->TextBoxCount(), int16_t(placedPool == QLatin1String("TextBox")));
        QCOMPARE(doc->ButtonCount(), int16_t(0));
        QCOMPARE(doc->PictCount(), int16_t(0));
        // The same total as in a document with nothing placed: the first placement uses the
        // control already in its pool and adds none.
        QCOMPARE(doc->Controls().Count(), 13);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A toolbox click with the active document minimised brings it back
    // first, to the state it had before, so that the user sees the control
    // placed, selected in the middle of the document.
    void placingIntoAMinimisedDocument_data()
    {
        QTest::addColumn<bool>("wasMaximised");
        QTest::newRow("from-normal") << false;
        QTest::newRow("from-maximised") << true;
    }
    void placingIntoAMinimisedDocument()
    {
        QFETCH(bool, wasMaximised);
        Editor editor;
        frmDesign *doc = editor.document();
        QMdiSubWindow *window = doc->subWindow();
        if (wasMaximised)
            window->showMaximized();
        // Taken after any maximising and before minimising, so it is the geometry the window has
        // to return to in both rows.
        const QRect before = window->geometry();
        window->showMinimized();
        QVERIFY(window->isMinimized());
        // A minimised document is still the active form, which is why the toolbox click reaches
        // it.
        QCOMPARE(editor.main()->ActiveForm(), doc);

        editor.clickToolboxItem(QStringLiteral("Button"));
        QVERIFY(!window->isMinimized());
        QCOMPARE(window->isMaximized(), wasMaximised);
        QCOMPARE(window->geometry(), before);
        QVERIFY(doc->isVisible());
        Control *button = doc->Member(QStringLiteral("Button"), 0);
        QVERIFY(button->isVisible());
        QVERIFY(doc->rect().contains(button->geometry()));
        // Being selected means that the document's sizer is attached to the new control.
        QCOMPARE(doc->Sizer()->AttachedControl(), button);
        QCOMPARE(editor.main()->ActiveForm(), doc);
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    void fileMenuAsTheMenuTable_data()
    {
        // Index among all the menu's actions, separators included, so the rows must run from 0 to
        // 9 without a gap.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption"); // empty for a separator
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("mnuFileNew") << 0 << QStringLiteral("&New Content") << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("mnuFileSep1") << 1 << QString() << QKeySequence();
        QTest::newRow("mnuFileOpen") << 2 << QStringLiteral("&Open...") << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("mnuFileSave") << 3 << QStringLiteral("&Save") << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("mnuFileSaveAs") << 4 << QStringLiteral("Save &As...") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        QTest::newRow("mnuFileRecent") << 5 << QStringLiteral("Open &Recent") << QKeySequence();
        QTest::newRow("Mnufilesep3") << 6 << QString() << QKeySequence();
        QTest::newRow("mnuFileClose") << 7 << QStringLiteral("&Close") << QKeySequence();
        QTest::newRow("mnuFileSep2") << 8 << QString() << QKeySequence();
        QTest::newRow("mnuFileExit") << 9 << QStringLiteral("E&xit") << QKeySequence();
    }
    void fileMenuAsTheMenuTable()
    {
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        Editor editor;
        mfrmMain *main = editor.main();
        const QList<QAction *> bar = main->menuBar()->actions();
        // File and Edit only; the menu for controls is not in the bar.
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar.first()->text(), QStringLiteral("&File"));
        QCOMPARE(bar.at(1)->menu(), main->mnuEdit());
        QCOMPARE(bar.first()->menu(), main->mnuFile());
        const QList<QAction *> entries = main->mnuFile()->actions();
        QCOMPARE(entries.size(), 10);
        QAction *entry = entries.at(position);
        QCOMPARE(entry->isSeparator(), caption.isEmpty());
        if (!caption.isEmpty())
            QCOMPARE(entry->text(), caption);
        // Separators and entries without a key are compared with an empty sequence, so a shortcut
        // added to one of them fails its row.
        QCOMPARE(entry->shortcut(), shortcut);
        QVERIFY(entry->isVisible());
    }

    // The control menu exists with its title, entry and shortcut but is kept out of the menu bar.
    void hiddenControlMenu()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        QMenu *menu = main->mnuControl();
        QCOMPARE(menu->title(), QStringLiteral("Control RightClick Menu"));
        QVERIFY(!main->menuBar()->actions().contains(menu->menuAction()));
        QCOMPARE(menu->actions(), (QList<QAction *>{main->mnuControlDelete()}));
        QCOMPARE(main->mnuControlDelete()->text(), QStringLiteral("&Delete"));
        QCOMPARE(main->mnuControlDelete()->shortcut(), QKeySequence(Qt::Key_Delete));
    }

    // Alt+F opens the File menu; each entry's access key chooses it.
    // Open, Save and Save As ask for a file, here left with Escape.
    void accessKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("asksForAFile");
        // Starting from the one document open at startup: New Content makes 2, Close and Exit
        // leave 0, and a dialog left with Escape leaves 1.
        QTest::addColumn<int>("documentsAfter");
        QTest::addColumn<bool>("mainShown");
        QTest::newRow("new-content") << int(Qt::Key_N) << false << 2 << true;
        QTest::newRow("close") << int(Qt::Key_C) << false << 0 << true;
        QTest::newRow("open-asks") << int(Qt::Key_O) << true << 1 << true;
        QTest::newRow("save-asks") << int(Qt::Key_S) << true << 1 << true;
        QTest::newRow("save-as-asks") << int(Qt::Key_A) << true << 1 << true;
        QTest::newRow("exit-closes-the-window") << int(Qt::Key_X) << false << 0 << false;
    }
    void accessKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, asksForAFile);
        QFETCH(int, documentsAfter);
        QFETCH(bool, mainShown);
        Editor editor;
        // Has to be arranged before the entry is chosen, so that an answer is ready when the
        // dialog opens.
        const auto dialog = dialogs::answerFileDialog(QString());
        chooseFromFileMenu(editor.main(), Qt::Key(key));
        // The answer may come some time after the key, so it is waited for. The rows that must not
        // ask check at once that nothing was answered.
        if (asksForAFile)
            QTRY_VERIFY_WITH_TIMEOUT(dialog->answered, busyMachineWaitMs);
        else
            QVERIFY(!dialog->answered);
        QCOMPARE(openDocuments(editor.main()).size(), documentsAfter);
        QCOMPARE(editor.main()->isVisible(), mainShown);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void commandsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("entry"); // a File menu entry chosen, or none for a key
        QTest::addColumn<int>("key");
        QTest::newRow("open") << QStringLiteral("&Open...") << 0;
        QTest::newRow("save") << QStringLiteral("&Save") << 0;
        QTest::newRow("ctrl-o") << QString() << int(Qt::Key_O);
        QTest::newRow("ctrl-s") << QString() << int(Qt::Key_S);
    }
    // A file dialog left with Escape: nothing opens, nothing is saved.
    void commandsThatChangeNothing()
    {
        QFETCH(QString, entry);
        QFETCH(int, key);
        Editor editor;
        const auto dialog = dialogs::answerFileDialog(QString());
        mfrmMain *main = editor.main();
        // Placed before the snapshot, so the comparison covers a document that has something in
        // it, not just an untouched one.
        editor.clickToolboxItem(QStringLiteral("Button"));
        const Snapshot before = snapshot(editor);
        QAction *action = nullptr;
        for (QAction *a : main->mnuFile()->actions()) {
            // Separators have empty text as well, so without the test for an empty entry the key
            // rows would pick up a separator.
            if (!entry.isEmpty() && a->text() == entry)
                action = a;
        }
        // The action to be watched: the entry found by its text, otherwise the one belonging to
        // the row's key, Open for O and Save for S.
        QAction *expected = action ? action : key == Qt::Key_O ? main->mnuFileOpen() : main->mnuFileSave();
        QSignalSpy triggered(expected, &QAction::triggered);
        if (action)
            action->trigger();
        else
            input::key(main, Qt::Key(key), Qt::ControlModifier);
        // Exactly once shows that the shortcut reached its action and did not fire it twice.
        // Without this, a key that did nothing would also leave the snapshot unchanged.
        QCOMPARE(triggered.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->answered, busyMachineWaitMs);
        QVERIFY(snapshot(editor) == before);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The startup document and two new ones make three; each must have its own sizer and handles,
    // and the newest is the active one.
    void ctrlNTwiceGivesIndependentDocuments()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        input::key(main, Qt::Key_N, Qt::ControlModifier);
        input::key(main, Qt::Key_N, Qt::ControlModifier);
        const QList<frmDesign *> docs = openDocuments(main);
        QCOMPARE(docs.size(), 3);
        QCOMPARE(main->ActiveForm(), docs.last());
        // A set drops duplicates, so a size of 3 at the end proves that no two documents share a
        // sizer.
        QSet<CControlSizer *> sizers;
        for (frmDesign *doc : docs) {
            QCOMPARE(doc->Tag(), QStringLiteral("doc"));
            QVERIFY(doc->Sizer());
            sizers.insert(doc->Sizer());
            QCOMPARE(doc->Sizer()->BoundForm(), doc);
            // The handles must be children of the document they serve, not of another document or
            // of the main window.
            QCOMPARE(doc->Sizer()->handle(handles::pTL)->parentWidget(), doc);
            QCOMPARE(doc->Controls().Count(), 13); // four pools and nine handles
        }
        QCOMPARE(sizers.size(), 3);

        // A placement in the active one touches no other.
        editor.clickToolboxItem(QStringLiteral("Button"));
        for (frmDesign *doc : docs) {
            const bool active = doc == docs.last();
            QCOMPARE(doc->ButtonCount(), int16_t(active));
            // The control at index 0 exists in every document from the start; placing it makes it
            // visible, so visibility and not existence tells the documents apart.
            QCOMPARE(doc->Member(QStringLiteral("Button"), 0)->Visible(), active);
            QCOMPARE(doc->Sizer()->handlesShown(), active);
        }
    }

    // Each new document opens down-right of the one before by the height of
    // a title bar, at the size its load gives; one whose top-left corner
    // would leave the workspace, or that opens when none is open, starts at
    // the top-left. So too in a restored main window, whose workspace is
    // smaller than a document.
    void documentsCascadeAndStartAgain_data()
    {
        QTest::addColumn<bool>("restored");
        QTest::newRow("maximised") << false;
        QTest::newRow("restored") << true;
    }
    void documentsCascadeAndStartAgain()
    {
        QFETCH(bool, restored);
        Editor editor;
        mfrmMain *main = editor.main();
        if (restored) {
            main->showNormal();
            QTRY_VERIFY(!main->isMaximized());
            // Lets the pending resize and layout events run, so that the workspace read next has
            // its restored size.
            QCoreApplication::processEvents();
        }
        const QRect workspace = main->mdiArea()->viewport()->rect();
        // 311 is the height of a document window, so this makes sure the row really tests a
        // workspace smaller than a document.
        if (restored)
            QVERIFY(workspace.height() < 311);
        frmDesign *first = editor.document();
        // The document's offset from the top of its window is the height of the title bar with any
        // frame above it. Measuring it keeps the test independent of the style in use.
        const int step = first->mapTo(first->subWindow(), QPoint(0, 0)).y();
        QVERIFY(step > 0);
        QCOMPARE(first->subWindow()->pos(), QPoint(0, 0));
        QPoint expected(0, 0);
        bool wrapped = false;
        // Stops at the first wrap. The limit of 80 keeps the loop from running on if the cascade
        // never starts again; the check after the loop then fails.
        for (int opened = 1; opened < 80 && !wrapped; ++opened) {
            input::key(main, Qt::Key_N, Qt::ControlModifier);
            frmDesign *doc = openDocuments(main).last();
            QCOMPARE(doc->subWindow()->size(), QSize(464, 311));
            expected += QPoint(step, step);
            // Only the top-left corner decides. With a step of 30 and a workspace 250 high and
            // wide enough, the tops run 30, 60 and on to 240; 270 lies outside, so that document
            // is expected at 0, 0.
            if (!workspace.contains(expected)) {
                expected = QPoint(0, 0);
                wrapped = true;
            }
            QCOMPARE(doc->subWindow()->pos(), expected);
            // Left and Top are in twips, 15 to the pixel, while the window's position is in
            // pixels.
            QCOMPARE(doc->Left(), float(expected.x() * 15));
            QCOMPARE(doc->Top(), float(expected.y() * 15));
        }
        QVERIFY(wrapped);

        // The last document opened sits at 0, 0 after the wrap, so a cascade that merely went on
        // would put the next one a step further. Finding it at 0, 0 shows that an empty workspace
        // starts the cascade again.
        for (frmDesign *doc : openDocuments(main))
            doc->Unload();
        input::key(main, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(openDocuments(main).size(), 1);
        QCOMPARE(openDocuments(main).first()->subWindow()->pos(), QPoint(0, 0));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The document's window menu answers no key: only its close box and the
    // File menu's "&Close" close a document.
    void noKeyClosesADocument_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("ctrl-w") << int(Qt::Key_W);
        QTest::newRow("ctrl-f4") << int(Qt::Key_F4);
    }
    void noKeyClosesADocument()
    {
        QFETCH(int, key);
        Editor editor;
        mfrmMain *main = editor.main();
        // A QPointer turns null when its object is deleted, so it can be tested even if the key
        // did close the document.
        const QPointer<frmDesign> doc = editor.document();
        QVERIFY(Screen::ActiveControl());
        input::key(main, Qt::Key(key), Qt::ControlModifier);
        // Deferred deletes wait for an event loop that isn't running here. Sending them now means
        // a document closed by the key would really be gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(doc);
        QVERIFY(!doc->isUnloading());
        QCOMPARE(openDocuments(main), QList<frmDesign *>{doc});
        // Qt gives the Close entry of a subwindow's system menu a shortcut of its own, so each
        // entry is checked to have none.
        for (QAction *action : doc->subWindow()->systemMenu()->actions())
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
    }

    // Closing one of two documents leaves the toolbox and top bar in place; closing the last hides
    // both, and a new document brings them back.
    void closeAndTheLastClose()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        main->mnuFileNew()->trigger();
        QCOMPARE(openDocuments(main).size(), 2);
        QPointer<frmDesign> second = openDocuments(main).last();
        QCOMPARE(main->ActiveForm(), second.data());

        main->mnuFileClose()->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Null only because the deferred delete was sent just before; this proves the document was
        // destroyed and not merely hidden.
        QVERIFY(!second);
        QCOMPARE(openDocuments(main).size(), 1);
        QVERIFY(main->lstToolbox()->isVisible());
        QVERIFY(main->Picture1()->isVisible());

        main->mnuFileClose()->trigger();
        QCOMPARE(openDocuments(main).size(), 0);
        QVERIFY(!main->ActiveForm());
        QVERIFY(!main->lstToolbox()->isVisible());
        QVERIFY(!main->Picture1()->isVisible());
        // The document has left the list of forms without the test having to flush deferred
        // deletes first.
        QCOMPARE(platform::Forms(), QList<QWidget *>{main});

        // With nothing open, Close and Del have nothing to act on.
        main->mnuFileClose()->trigger();
        input::key(main, Qt::Key_Delete);
        QCOMPARE(editor.unhandledErrors(), QStringList());

        main->mnuFileNew()->trigger();
        QCOMPARE(openDocuments(main).size(), 1);
        QVERIFY(main->lstToolbox()->isVisible());
        QVERIFY(main->Picture1()->isVisible());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The document window's own close box unloads it as Close does.
    void closeBoxOfTheLastDocument()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        QPointer<frmDesign> doc = editor.document();
        QString tagDuringUnload;
        // Reads the tag while the signal is being emitted, since the document no longer exists
        // once close() and the flush are done.
        QObject::connect(doc, &Form::Unloading, main, [&] { tagDuringUnload = doc->Tag(); });
        doc->subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!doc);
        // An open document carries the tag "doc"; it must already have changed when Unloading is
        // emitted.
        QCOMPARE(tagDuringUnload, QStringLiteral("unload"));
        QCOMPARE(openDocuments(main).size(), 0);
        QVERIFY(!main->lstToolbox()->isVisible());
        QVERIFY(!main->Picture1()->isVisible());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Closing the main window unloads every document through its own unload.
    void closingTheMainWindowUnloadsEveryDocument()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        main->mnuFileNew()->trigger();
        QList<QPointer<frmDesign>> docs;
        int unloads = 0;
        for (frmDesign *doc : openDocuments(main)) {
            docs.append(doc);
            // Counts signals rather than vanished windows, so a document destroyed without its own
            // unload would be missed from the total.
            QObject::connect(doc, &Form::Unloading, main, [&] { ++unloads; });
        }
        main->close();
        QCOMPARE(unloads, 2);
        // With the main window closed, isVisible() would be false for any child. isVisibleTo()
        // asks whether the child would show if the main window did, so it tells that these were
        // hidden themselves.
        QVERIFY(!main->lstToolbox()->isVisibleTo(main));
        QVERIFY(!main->Picture1()->isVisibleTo(main));
    }

    // Checks the pointer in the middle of a load, where an outside look after the command would
    // come too late, and then that it has been put back.
    void hourglassWhileADocumentLoads()
    {
        Editor editor;
        LoadWatcher watcher;
        // Installed on the application because the document to be watched doesn't exist yet.
        qApp->installEventFilter(&watcher);
        editor.main()->mnuFileNew()->trigger();
        qApp->removeEventFilter(&watcher);
        // Also guards the loop below, which would pass without checking anything if no child had
        // been recorded.
        QCOMPARE(watcher.pointers.size(), 9); // the sizer's handles
        for (int i = 0; i < watcher.pointers.size(); ++i) {
            // Both sides are checked: the program's own pointer value and the wait cursor that Qt
            // shows for it.
            QCOMPARE(watcher.pointers.at(i), 11);
            QCOMPARE(watcher.shapes.at(i), Qt::WaitCursor);
        }
        QCOMPARE(Screen::MousePointer(), 0);
        // Qt keeps override cursors on a stack, so null means that every cursor set during the
        // load was also restored.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// Supplies main() with an application object and runs the slots. The .moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
