/*
 * Drives a whole editor, built afresh for each test run, through its menus, keys, toolbox and ways
 * of closing, and checks what is visible and which documents stay open. The helpers ahead of the
 * test class turn the running program into values that can be compared: the open documents, a
 * snapshot of the visible state, and the pointer seen at moments inside a load. Tests act through
 * the main window or the Editor helper and read the result back from the window, the document or
 * its sizer. A closed document is deleted later, so a test that checks for its deletion must
 * deliver the pending deletes first.
 */
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/label.h"
#include "platform/picturebox.h"
#include "platform/screen.h"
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

namespace {

// Lists the open documents in the order of their creation, which is what subWindowList() gives by
// default. Tests rely on that order when they take last() as the newest document.
QList<frmDesign *> documents(const mfrmMain *main)
{
    QList<frmDesign *> open;
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        // The cast skips a subwindow that holds no frmDesign. A document already unloading is left
        // out too, since it may stay in the MDI area until its deferred delete runs; the count
        // taken right after the last Close depends on this.
        if (auto *doc = qobject_cast<frmDesign *>(window->widget()); doc && !doc->isUnloading())
            open.append(doc);
    }
    return open;
}

// What a user can see of the main window, to tell whether a command changed it.
struct Snapshot {
    QList<frmDesign *> documents;
    // Compared by address, so a switch to another document shows as a change even if both look
    // alike.
    Form *active;
    bool toolbox;
    bool topBar;
    QString readout;
    bool mainVisible;
    // Stays at 13 when a pool's first member is placed, because that member already exists; it
    // moves when members are loaded or unloaded. It is -1 with no document, which no real count
    // can equal.
    int controls;
    bool operator==(const Snapshot &) const = default;
};

// Reads everything through the main window except the control count, which comes from the editor's
// current document and so needs the null check. Two snapshots are equal only if every field is.
Snapshot snapshot(const Editor &editor)
{
    mfrmMain *main = editor.main();
    return {documents(main),
            main->ActiveForm(),
            main->lstToolbox()->isVisible(),
            main->Picture1()->isVisible(),
            main->lblLocation()->Caption(),
            main->isVisible(),
            editor.document() ? editor.document()->Controls().Count() : -1};
}

// Notes the program's pointer whenever a document being loaded gets a new control.
class LoadWatcher : public QObject {
public:
    // Filled in step with shapes: entry i of both lists belongs to the same added child.
    QList<int> pointers;
    QList<Qt::CursorShape> shapes;

protected:
    // Installed on the application, this sees the events of every object, so it has to pick out
    // the documents itself. Qt sends ChildAdded at once when a child gets its parent, so the
    // pointer is read in the middle of the load and not after it.
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        auto *doc = qobject_cast<frmDesign *>(receiver);
        // The isLoaded() test leaves out children added before the document reports itself loaded.
        // What remains in a new document is the nine handles of its sizer.
        if (event->type() == QEvent::ChildAdded && doc && doc->isLoaded()) {
            pointers << Screen::MousePointer();
            const QCursor *cursor = QGuiApplication::overrideCursor();
            // With no override cursor there is no shape to read; BitmapCursor stands in and fails
            // the later comparison with WaitCursor.
            shapes << (cursor ? cursor->shape() : Qt::BitmapCursor);
        }
        // False lets the event travel on, so watching does not alter the load.
        return false;
    }
};

// Opens the menu with Alt+F and sends the access key to the popup's own window, as the popup and
// not the main window takes keys while it is open. A failing QVERIFY returns from this helper
// alone, so the calling test still runs its next lines.
void chooseFromFileMenu(mfrmMain *main, Qt::Key accessKey)
{
    input::key(main, Qt::Key_F, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup == main->mnuFile());
    QTest::keyClick(popup->windowHandle(), accessKey);
    // A chosen entry closes the menu. A popup still open here means that the key matched nothing.
    QVERIFY(!QApplication::activePopupWidget());
}

} // namespace

// Qt Test runs each private slot as a test, and one ending in _data supplies the rows for the test
// of the same name. Every test makes a local Editor, so documents and placements do not carry
// over, not even between rows.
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
        QCOMPARE(documents(main).size(), 1);
        QCOMPARE(main->ActiveForm(), documents(main).first());
        // The order counts: the main window comes before the document it opened.
        QCOMPARE(platform::Forms(), (QList<QWidget *>{main, documents(main).first()}));
        QVERIFY(main->Tag().isEmpty());
        QVERIFY(main->lstToolbox()->isVisible());
        QVERIFY(main->Picture1()->isVisible());
        QVERIFY(main->lblLocation()->isVisible());
        QVERIFY(main->lblLocation()->Caption().isEmpty());
        QCOMPARE(Screen::MousePointer(), 0);
        QVERIFY(editor.unhandledErrors().isEmpty());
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
        QCOMPARE(topBar.height(), 25); // 375 twips
        QCOMPARE(topBar.width(), client.width());
        QCOMPARE(toolbox.width(), 184); // 2760 twips
        QCOMPARE(toolbox.left(), 0);
        // QRect::bottom() is top + height - 1, so touching neighbours differ by one. A bar with
        // its top at 0 and a height of 25 has its bottom at 24, and the toolbox starts at 25.
        QCOMPARE(toolbox.top(), topBar.bottom() + 1);
        QCOMPARE(toolbox.bottom(), client.height() - 1);
        const QRect area = main->mdiArea()->geometry();
        QCOMPARE(area.left(), toolbox.right() + 1);
        QCOMPARE(area.top(), toolbox.top());
        QCOMPARE(main->lblLocation()->pos(), QPoint(8, 8)); // 120, 120 twips
    }

    void toolboxBarAndItemsInOrder()
    {
        Editor editor;
        Toolbox *toolbox = editor.main()->lstToolbox();
        QCOMPARE(toolbox->BarsOf().Count(), 1);
        Toolbox::Bar *bar = toolbox->BarsOf().Item(QStringLiteral("Toolbox"));
        QCOMPARE(bar->Caption(), QStringLiteral("Controls"));
        QCOMPARE(bar->ItemsOf().Count(), 5);

        const QList<std::pair<QString, QString>> expected = {
            {"Textbox", "TextBox"}, {"Browser", "WebBrowser"}, {"Text", "Label"}, {"Button", "Button"},
            {"Picture", "Picture"}};
        const std::vector<const Toolbox::Item *> items = toolbox->allItems();
        QCOMPARE(int(items.size()), expected.size());
        QLabel *title = nullptr;
        // The bar's title is found by its text, as the label has no accessor here. It gives the
        // starting point for the check of the vertical order.
        for (QLabel *label : toolbox->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("Controls"))
                title = label;
        }
        QVERIFY(title && title->isVisible());
        int below = title->geometry().bottom();
        for (size_t i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->Key(), expected[qsizetype(i)].first);
            QCOMPARE(items[i]->Caption(), expected[qsizetype(i)].second);
            QToolButton *button = items[i]->button();
            QVERIFY(button->isVisible());
            QCOMPARE(button->text(), items[i]->Caption());
            // Each button must start below the end of the one before, the first below the title,
            // so the order on screen is checked as well as the order in the list. Since geometry()
            // is relative to the parent, this needs title and buttons to share one.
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
        QTest::newRow("webbrowser-places-nothing") << QStringLiteral("WebBrowser") << QString();
    }
    void toolboxClickPassesTheKey()
    {
        QFETCH(QString, caption);
        QFETCH(QString, placedPool);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(caption);
        // The comparison gives 1 for the pool named in the row and 0 otherwise. The Label row
        // expects TextCount 1 and TextBoxCount 0; the WebBrowser row has an empty pool name and
        // expects 0 for both.
        QCOMPARE(doc->TextCount, int16_t(placedPool == QLatin1String("Text")));
        QCOMPARE(doc->TextBoxCount, int16_t(placedPool == QLatin1String("TextBox")));
        QCOMPARE(doc->ButtonCount, int16_t(0));
        QCOMPARE(doc->PictCount, int16_t(0));
        // The total is that of a new document: a first placement shows the pool's existing member
        // at index 0 and loads no further one.
        QCOMPARE(doc->Controls().Count(), 13);
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    void fileMenuAsTheMenuTable_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption"); // empty for a separator
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("mnuFileNew") << 0 << QStringLiteral("&New Content") << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("mnuFileSep1") << 1 << QString() << QKeySequence();
        QTest::newRow("mnuFileOpen") << 2 << QStringLiteral("&Open...") << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("mnuFileSave") << 3 << QStringLiteral("&Save") << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("Mnufilesep3") << 4 << QString() << QKeySequence();
        QTest::newRow("mnuFileClose") << 5 << QStringLiteral("&Close") << QKeySequence();
        QTest::newRow("mnuFileSep2") << 6 << QString() << QKeySequence();
        QTest::newRow("mnuFileExit") << 7 << QStringLiteral("E&xit") << QKeySequence();
    }
    // Each row checks one position against the menu's eight entries. An empty caption means that a
    // separator is expected there, and its text is then not compared.
    void fileMenuAsTheMenuTable()
    {
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        Editor editor;
        mfrmMain *main = editor.main();
        const QList<QAction *> bar = main->menuBar()->actions();
        QCOMPARE(bar.size(), 1);
        QCOMPARE(bar.first()->text(), QStringLiteral("&File"));
        QCOMPARE(bar.first()->menu(), main->mnuFile());
        const QList<QAction *> entries = main->mnuFile()->actions();
        QCOMPARE(entries.size(), 8);
        QAction *entry = entries.at(position);
        QCOMPARE(entry->isSeparator(), caption.isEmpty());
        if (!caption.isEmpty())
            QCOMPARE(entry->text(), caption);
        QCOMPARE(entry->shortcut(), shortcut);
        QVERIFY(entry->isVisible());
    }

    void hiddenControlMenu()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        QMenu *menu = main->mnuControl();
        QCOMPARE(menu->title(), QStringLiteral("Control RightClick Menu"));
        // The menu is reachable through its accessor but absent from the bar, so its Delete entry
        // is offered there to nobody, though it carries the Del shortcut.
        QVERIFY(!main->menuBar()->actions().contains(menu->menuAction()));
        QCOMPARE(menu->actions(), (QList<QAction *>{main->mnuControlDelete()}));
        QCOMPARE(main->mnuControlDelete()->text(), QStringLiteral("&Delete"));
        QCOMPARE(main->mnuControlDelete()->shortcut(), QKeySequence(Qt::Key_Delete));
    }

    // Alt+F opens the File menu; each entry's access key chooses it.
    void accessKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("documentsAfter");
        QTest::newRow("new-content") << int(Qt::Key_N) << 2;
        QTest::newRow("close") << int(Qt::Key_C) << 0;
        QTest::newRow("open-does-nothing") << int(Qt::Key_O) << 1;
        QTest::newRow("save-does-nothing") << int(Qt::Key_S) << 1;
        QTest::newRow("exit-does-nothing") << int(Qt::Key_X) << 1;
    }
    void accessKeys()
    {
        QFETCH(int, key);
        QFETCH(int, documentsAfter);
        Editor editor;
        chooseFromFileMenu(editor.main(), Qt::Key(key));
        // The editor starts with one document, so New gives 2, Close gives 0, and an entry that
        // does nothing leaves 1.
        QCOMPARE(documents(editor.main()).size(), documentsAfter);
        QVERIFY(editor.main()->isVisible());
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    void commandsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("entry"); // a File menu entry chosen, or none for a key
        QTest::addColumn<int>("key");
        QTest::newRow("open") << QStringLiteral("&Open...") << 0;
        QTest::newRow("save") << QStringLiteral("&Save") << 0;
        QTest::newRow("exit") << QStringLiteral("E&xit") << 0;
        QTest::newRow("ctrl-o") << QString() << int(Qt::Key_O);
        QTest::newRow("ctrl-s") << QString() << int(Qt::Key_S);
    }
    void commandsThatChangeNothing()
    {
        QFETCH(QString, entry);
        QFETCH(int, key);
        Editor editor;
        mfrmMain *main = editor.main();
        // The comparison is made on a document with a placed and selected control, not on a fresh
        // one.
        editor.clickToolboxItem(QStringLiteral("Button"));
        const Snapshot before = snapshot(editor);
        QAction *action = nullptr;
        for (QAction *a : main->mnuFile()->actions()) {
            if (a->text() == entry)
                action = a;
        }
        QSignalSpy triggered(action ? action : main->mnuFileOpen(), &QAction::triggered);
        if (action)
            action->trigger();
        else
            input::key(main, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QVERIFY(snapshot(editor) == before);
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    void ctrlNTwiceGivesIndependentDocuments()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        input::key(main, Qt::Key_N, Qt::ControlModifier);
        input::key(main, Qt::Key_N, Qt::ControlModifier);
        const QList<frmDesign *> docs = documents(main);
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
            QCOMPARE(doc->Sizer()->handle(handles::pTL)->parentWidget(), doc);
            QCOMPARE(doc->Controls().Count(), 13); // four pools and nine handles
        }
        QCOMPARE(sizers.size(), 3);

        // A placement in the active one touches no other.
        editor.clickToolboxItem(QStringLiteral("Button"));
        for (frmDesign *doc : docs) {
            // Only the newest document is active. The other two must still have a count of 0, a
            // hidden first button and hidden handles.
            const bool active = doc == docs.last();
            QCOMPARE(doc->ButtonCount, int16_t(active));
            QCOMPARE(doc->Member(QStringLiteral("Button"), 0)->Visible(), active);
            QCOMPARE(doc->Sizer()->handlesShown(), active);
        }
    }

    void closeAndTheLastClose()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        main->mnuFileNew()->trigger();
        QCOMPARE(documents(main).size(), 2);
        QPointer<frmDesign> second = documents(main).last();
        QCOMPARE(main->ActiveForm(), second.data());

        main->mnuFileClose()->trigger();
        // The test never returns to an event loop that would run deferred deletes, so they are
        // delivered by hand. Without this the QPointer would still hold the closed document.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second);
        QCOMPARE(documents(main).size(), 1);
        QVERIFY(main->lstToolbox()->isVisible());
        QVERIFY(main->Picture1()->isVisible());

        main->mnuFileClose()->trigger();
        QCOMPARE(documents(main).size(), 0);
        QVERIFY(!main->ActiveForm());
        QVERIFY(!main->lstToolbox()->isVisible());
        QVERIFY(!main->Picture1()->isVisible());
        QCOMPARE(platform::Forms(), QList<QWidget *>{main});

        // With nothing open, Close and Del have nothing to act on.
        main->mnuFileClose()->trigger();
        input::key(main, Qt::Key_Delete);
        QVERIFY(editor.unhandledErrors().isEmpty());

        // The toolbox and top bar went away with the last document; a new one must bring both
        // back.
        main->mnuFileNew()->trigger();
        QCOMPARE(documents(main).size(), 1);
        QVERIFY(main->lstToolbox()->isVisible());
        QVERIFY(main->Picture1()->isVisible());
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    // The document window's own close box unloads it as Close does.
    void closeBoxOfTheLastDocument()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        QPointer<frmDesign> doc = editor.document();
        QString tagDuringUnload;
        // Reads the tag while the document still exists, since it is gone by the time of the
        // checks. The tag is "doc" after loading and must have become "unload" when the signal is
        // sent.
        QObject::connect(doc, &Form::Unloading, main, [&] { tagDuringUnload = doc->Tag(); });
        doc->subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!doc);
        QCOMPARE(tagDuringUnload, QStringLiteral("unload"));
        QCOMPARE(documents(main).size(), 0);
        QVERIFY(!main->lstToolbox()->isVisible());
        QVERIFY(!main->Picture1()->isVisible());
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    // Closing the main window unloads every document through its own unload.
    void closingTheMainWindowUnloadsEveryDocument()
    {
        Editor editor;
        mfrmMain *main = editor.main();
        main->mnuFileNew()->trigger();
        QList<QPointer<frmDesign>> docs;
        int unloads = 0;
        for (frmDesign *doc : documents(main)) {
            docs.append(doc);
            QObject::connect(doc, &Form::Unloading, main, [&] { ++unloads; });
        }
        main->close();
        QCOMPARE(unloads, 2);
        // isVisibleTo(main) asks whether the toolbox would show if the main window did. Plain
        // isVisible() would be false here anyway, because the closed window hides its children.
        QVERIFY(!main->lstToolbox()->isVisibleTo(main));
        QVERIFY(!main->Picture1()->isVisibleTo(main));
    }

    void hourglassWhileADocumentLoads()
    {
        Editor editor;
        LoadWatcher watcher;
        // Installed after the editor has opened its first document and removed right after New, so
        // just the second document's load is recorded.
        qApp->installEventFilter(&watcher);
        editor.main()->mnuFileNew()->trigger();
        qApp->removeEventFilter(&watcher);
        QCOMPARE(watcher.pointers.size(), 9); // the sizer's handles
        for (int i = 0; i < watcher.pointers.size(); ++i) {
            QCOMPARE(watcher.pointers.at(i), 11);
            QCOMPARE(watcher.shapes.at(i), Qt::WaitCursor);
        }
        // The pointer must be back at its default, and no override cursor may be left on the
        // application's stack, which would hold if a set had no matching restore.
        QCOMPARE(Screen::MousePointer(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// Supplies main() with a QApplication and runs the class. The .moc file included after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
