/*
 * Checks how documents go to form files and come back, and what the user is asked on the way,
 * mostly by driving a whole editor with keys, menu entries and direct calls. Answers to the
 * editor's questions are set up first: choose() stands in for the file dialog and the dialogs
 * helpers answer message boxes. The action then runs, and the record those helpers share with the
 * test tells what was asked. Closed or replaced documents are deleted late, so settle() comes
 * before a check that one is gone. The store is cleared before each test row, while the temporary
 * folder is shared by the whole run.
 */
#include "dialogs.h"
#include "documentstate.h"
#include "teststore.h"
#include "testsupport.h"

#include "document/formfile.h"
#include "document/frmDesign.h"
#include "format/limits.h"
#include "platform/controls/control.h"
#include "platform/core/members.h"
#include "platform/core/settings.h"
#include "shell/commandline.h"
#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <unistd.h>

using namespace platform;

namespace {

// A file that cannot be opened gives a marker text instead of nothing, so a comparison with
// content read earlier fails for a missing file too.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// One call is one step of the history: a single undo takes the button away again. The tests use it
// as the simplest way to make a document modified.
void placeButton(const Editor &editor)
{
    editor.clickToolboxItem(QStringLiteral("Button"));
}

// The editor's chooser of files answered by the test: one file per
// question, none once they are used up; what it was asked is kept.
struct Chooser {
    // Taken from the front, one per question; an empty name is returned once the list has run out.
    QStringList answers;
    // True for a question about saving, false for one about opening. An entry is added at every
    // question, together with one in folders, so equal indexes speak of the same question.
    QList<bool> saves;
    QStringList folders;
};

// Replaces whatever chooser the editor had. The record is shared between the installed function
// and the caller, so it stays valid for whichever of them lasts longer and the test can read it
// after the editor has asked.
std::shared_ptr<Chooser> choose(const Editor &editor, const QStringList &answers)
{
    auto chooser = std::make_shared<Chooser>();
    chooser->answers = answers;
    editor.main()->files()->setChooser([chooser](bool save, const QString &folder) {
        chooser->saves.append(save);
        chooser->folders.append(folder);
        return chooser->answers.isEmpty() ? QString() : chooser->answers.takeFirst();
    });
    return chooser;
}

// Ctrl+S, with the file to save to when the editor asks for one.
std::shared_ptr<Chooser> saveByKeys(const Editor &editor, const QString &file = {})
{
    // Without a file the list holds one empty name. A question would still be recorded in saves,
    // and that is how a test sees that saving asked nothing.
    auto chooser = choose(editor, {file});
    input::key(editor.main(), Qt::Key_S, Qt::ControlModifier);
    return chooser;
}

// Tells only that one question was put, not that the save worked; tests that care look at the file
// or the message.
bool askedOnce(const std::shared_ptr<Chooser> &chooser)
{
    return chooser->saves.size() == 1;
}

// The raw title, with Qt's "[*]" placeholder still in it. The placeholder is there whether or not
// the document is modified, so the mark itself is checked with isWindowModified().
QString titleOf(const frmDesign *doc)
{
    return doc->subWindow()->windowTitle();
}

// Objects given to deleteLater() normally go only when control returns to the event loop, which a
// running test does not do by itself. This delivers those deletions at once, for all objects, so
// that a QPointer or the list of open documents shows the state after them.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QByteArray designerForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Dialog</class>
 <widget class="QDialog" name="Dialog">
  <property name="geometry">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>400</width>
    <height>300</height>
   </rect>
  </property>
  <property name="windowTitle">
   <string>Settings</string>
  </property>
  <widget class="QPushButton" name="okButton">
   <property name="geometry">
    <rect>
     <x>290</x>
     <y>250</y>
     <width>91</width>
     <height>31</height>
    </rect>
   </property>
   <property name="toolTip">
    <string>Keep the settings</string>
   </property>
   <property name="text">
    <string>&amp;OK</string>
   </property>
  </widget>
  <widget class="QLabel" name="label">
   <property name="geometry">
    <rect>
     <x>20</x>
     <y>20</y>
     <width>181</width>
     <height>21</height>
    </rect>
   </property>
   <property name="font">
    <font>
     <pointsize>11</pointsize>
     <bold>true</bold>
    </font>
   </property>
   <property name="text">
    <string>Name:</string>
   </property>
  </widget>
  <widget class="QLineEdit" name="nameEdit">
   <property name="geometry">
    <rect>
     <x>20</x>
     <y>50</y>
     <width>361</width>
     <height>25</height>
    </rect>
   </property>
  </widget>
 </widget>
 <tabstops>
  <tabstop>nameEdit</tabstop>
  <tabstop>okButton</tabstop>
 </tabstops>
 <resources/>
 <connections/>
</ui>
)";

// The buttons a document writes, bottom to top, each as its name, its
// member and the names of the properties it kept from its file:
// "okButton Button(0) toolTip".
QStringList buttonsWritten(const frmDesign *doc)
{
    QStringList buttons;
    for (const uiform::Widget &w : formfile::formOf(*doc).widgets) {
        // Labels, line edits and other widgets are passed over, so the rows of a test need to list
        // buttons only.
        if (w.pool != QLatin1String("Button"))
            continue;
        // For the OK button of designerForm the name, pool and index give "okButton Button(0)",
        // and its kept property then adds " toolTip".
        QString line = QStringLiteral("%1 %2(%3)").arg(w.objectName, w.pool).arg(w.index);
        for (const uiform::KeptProperty &property : w.kept)
            line += QLatin1Char(' ') + property.name;
        buttons.append(line);
    }
    return buttons;
}

} // namespace

// The keys of a row: Del, the Edit menu's keys (Z, Y, X, V, D with Ctrl),
// and P for a button placed from the toolbox.
using KeyRow = QList<char>;
// Qt Test holds a column's values as variants, so addColumn and QFETCH need the type registered.
// The macro has to stand outside any namespace, since it specialises a template of Qt's.
Q_DECLARE_METATYPE(KeyRow)

class FilesTest : public QObject {
    Q_OBJECT

    TestStore m_store;
    // One folder for the whole run, not emptied between tests. Tests therefore use names of their
    // own or write the file anew before reading it, as both users of designer.ui do.
    QTemporaryDir m_dir;

    // Only joins the names. A subfolder has to be made with mkpath before a file can be saved into
    // it.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Qt Test calls this before every test function and every row of its data, and so before the
    // test builds its Editor: nothing an earlier row stored reaches the next one.
    void init() { m_store.clear(); }

    // A new document is "Untitled", the next ones numbered; the mark of
    // unsaved changes follows the history back to the saved step.
    void titlesFollowTheSavedStep()
    {
        Editor editor;
        frmDesign *first = editor.document();
        QCOMPARE(titleOf(first), QStringLiteral("Untitled[*]"));
        QVERIFY(!first->subWindow()->isWindowModified());
        input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        frmDesign *second = editor.document();
        QCOMPARE(titleOf(second), QStringLiteral("Untitled 2[*]"));

        placeButton(editor);
        QVERIFY(second->subWindow()->isWindowModified());
        const auto chooser = saveByKeys(editor, path(QStringLiteral("titles.ui")));
        QCOMPARE(chooser->saves, QList<bool>{true});
        QVERIFY(QFile::exists(path(QStringLiteral("titles.ui"))));
        QCOMPARE(titleOf(second), QStringLiteral("titles.ui[*]"));
        QVERIFY(!second->subWindow()->isWindowModified());

        placeButton(editor);
        QVERIFY(second->subWindow()->isWindowModified());
        input::key(editor.main(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!second->subWindow()->isWindowModified());
        // The file was saved with one button. The second placement made two, the first undo went
        // back to one and cleared the mark, and this undo leaves none, so the document differs
        // from its file again, this time from the other side.
        input::key(editor.main(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(second->subWindow()->isWindowModified());

        // Saved again to its file, without a question.
        const auto none = saveByKeys(editor);
        QVERIFY(none->saves.isEmpty());
        QVERIFY(!second->subWindow()->isWindowModified());
        // Each document carries the editor's icon, not the style's.
        QTRY_VERIFY_WITH_TIMEOUT(!second->subWindow()->windowIcon().isNull(), busyMachineWaitMs);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Save As starts in the folder of the last file, and the file dialog
    // shows forms.
    void dialogStartsInTheLastFolder()
    {
        Editor editor;
        QDir(m_dir.path()).mkpath(QStringLiteral("forms"));
        placeButton(editor);
        QVERIFY(askedOnce(saveByKeys(editor, path(QStringLiteral("forms/one.ui")))));
        // Qt's own dialog, left with Escape.
        editor.main()->files()->setChooser({});
        // Set up before the key, because the dialog opens and is left within the key call; the
        // next line already reads the result.
        const auto dialog = dialogs::leaveFileDialog();
        input::key(editor.main(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(dialog->answered);
        QCOMPARE(dialog->title, QStringLiteral("Open"));
        // The earlier save was answered by the test's chooser, not by Qt's dialog, so the folder
        // must come from the saved file's path and not from the dialog's own memory.
        QCOMPARE(dialog->text, QDir(path(QStringLiteral("forms"))).absolutePath());
    }

    // A failed save leaves the old file as it was, says why, and the
    // document stays modified.
    void failingSave_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("folder that is gone") << "gone";
        QTest::newRow("a folder where the file was") << "folder";
        QTest::newRow("the process filesystem") << "proc";
        QTest::newRow("more than a form file may hold") << "too-large";
    }
    void failingSave()
    {
        QFETCH(QString, where);
        Editor editor;
        frmDesign *doc = editor.document();
        placeButton(editor);
        QDir(m_dir.path()).mkpath(where);
        QString target = path(where + QStringLiteral("/form.ui"));
        // The first save has to work: it gives the document a file and leaves the old content that
        // the failing save must not touch.
        QVERIFY(askedOnce(saveByKeys(editor, target)));
        const QByteArray before = contentOf(target);
        QVERIFY(!before.isEmpty());
        placeButton(editor);
        if (where == QLatin1String("read-only")) {
            // Permissions do not stop root, so the save would succeed and the row would prove
            // nothing.
            if (geteuid() == 0)
                QSKIP("root writes into a read-only folder");
            // Without the write bit no file can be created or replaced in the folder. The execute
            // bit stays so that the old file can still be reached and read for the comparison
            // below.
            QFile::setPermissions(path(where), QFile::ReadOwner | QFile::ExeOwner);
        } else if (where == QLatin1String("gone")) {
            QVERIFY(QDir(path(where)).removeRecursively());
        } else if (where == QLatin1String("folder")) {
            QVERIFY(QFile::remove(target));
            // A folder now bears the very name of the form file, so the save cannot put a file
            // there.
            QVERIFY(QDir(path(where)).mkdir(QStringLiteral("form.ui")));
        } else if (where == QLatin1String("too-large")) {
            // Hidden buttons with the longest captions, more than the
            // reader takes of a file: none is drawn.
            const QString caption(int(platform::maxTextLength), QLatin1Char('x'));
            // The captions alone must pass the limit, whatever the rest of the file adds. With a
            // limit of 100 and captions of 30, 100 / 30 + 2 gives 5 buttons and 150 characters;
            // the 2 makes up for the division rounding down and adds one caption more.
            const qsizetype buttons = uiform::limits::maxBytes / caption.size() + 2;
            for (qsizetype i = 0; i < buttons; ++i) {
                // The control just added becomes the selected one, which is how the next line gets
                // hold of it.
                doc->addControl(QStringLiteral("button"));
                Control *button = doc->selectedControl();
                QVERIFY(button);
                button->setVisible(false);
                setMember(button, "Caption", caption);
            }
        } else {
            // No file can be made there, by root either: Save As to it.
            target = QStringLiteral("/proc/oxbeam-form.ui");
        }
        // Has to be waiting before the save is tried, since the message appears and is answered
        // during that call.
        const auto message = dialogs::answerMessage(QMessageBox::Ok, QStringLiteral("fileMessage"));
        // The document already has a file, so Ctrl+S would write there without asking. Only Save
        // As asks for a name and can be given the path under /proc.
        if (where == QLatin1String("proc")) {
            const auto chooser = choose(editor, {target});
            editor.main()->mnuFileSaveAs()->trigger();
            QVERIFY(askedOnce(chooser));
        } else {
            input::key(editor.main(), Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(message->answered);
        QVERIFY2(message->text.contains(QDir::toNativeSeparators(target)), qPrintable(message->text));
        QVERIFY2(message->text.contains(QStringLiteral(": ")), qPrintable(message->text));
        // Gives the folder its write bit back so that the temporary folder can be removed at the
        // end. Where the folder is gone the call simply fails, and its result is not used.
        QFile::setPermissions(path(where), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // In these two rows the old file is still at the target. In the others it was removed with
        // its folder, replaced by a folder, or the target is a new path where no file can come to
        // be.
        const bool kept = where == QLatin1String("read-only") || where == QLatin1String("too-large");
        if (kept)
            QCOMPARE(contentOf(target), before);
        QVERIFY(QFileInfo(target).isFile() == kept);
        QVERIFY(DocumentFiles::isModified(doc));
        QVERIFY(doc->subWindow()->isWindowModified());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The question before a modified document closes, answered each way,
    // for each way it closes; Cancel and a save that fails keep everything.
    void questionOnClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        // Three ways to close times four outcomes make twelve rows. In "exit, save fails", for
        // example, the answer is Save but the write fails, so the document neither closes nor is
        // saved.
        for (const char *how : {"close entry", "window", "exit"}) {
            QTest::addRow("%s, save", how) << how << int(QMessageBox::Save) << false << true << true;
            QTest::addRow("%s, discard", how) << how << int(QMessageBox::Discard) << false << true << false;
            QTest::addRow("%s, cancel", how) << how << int(QMessageBox::Cancel) << false << false << false;
            QTest::addRow("%s, save fails", how) << how << int(QMessageBox::Save) << true << false << false;
        }
    }
    void questionOnClose()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        Editor editor;
        // With no answer preset, the editor really shows its question, and the helper below
        // answers it.
        editor.main()->files()->setCloseAnswer(std::nullopt);
        frmDesign *doc = editor.document();
        QDir(m_dir.path()).mkpath(QStringLiteral("question"));
        const QString file = path(QStringLiteral("question/form.ui"));
        placeButton(editor);
        QVERIFY(askedOnce(saveByKeys(editor, file)));
        const QByteArray before = contentOf(file);
        placeButton(editor);
        // With its folder gone the document's file cannot be written, so answering Save leads to
        // the failure message.
        if (saveFails)
            QVERIFY(QDir(path(QStringLiteral("question"))).removeRecursively());
        const DocumentState state = stateOf(doc);
        // Becomes null when the document is deleted. After a close that succeeds doc itself
        // dangles, so it is used below only in the rows where the document stays.
        QPointer<frmDesign> watched = doc;

        const auto question = dialogs::answerMessage(QMessageBox::StandardButton(answer), QStringLiteral("closeQuestion"));
        // Waits in every row, but must have been answered only where the save fails; in the other
        // rows an answer here means an unexpected message.
        const auto failure = dialogs::answerMessage(QMessageBox::Ok, QStringLiteral("fileMessage"));
        if (how == QLatin1String("close entry"))
            editor.main()->mnuFileClose()->trigger();
        else if (how == QLatin1String("window"))
            doc->subWindow()->close();
        else
            editor.main()->mnuFileExit()->trigger();
        // A closed document is deleted late; without this the QPointer would still be set although
        // the close went through.
        settle();
        QVERIFY(question->answered);
        QVERIFY2(question->text.contains(QStringLiteral("form.ui")), qPrintable(question->text));
        QCOMPARE(question->buttons.size(), 3);
        QCOMPARE(failure->answered, saveFails);
        QCOMPARE(watched.isNull(), closes);
        // Only an exit that goes through hides the main window; cancelling it, or a save that
        // fails, leaves the window open.
        QCOMPARE(editor.main()->isVisible(), how != QLatin1String("exit") || !closes);
        if (!closes) {
            QCOMPARE(stateOf(doc), state);
            QVERIFY(DocumentFiles::isModified(doc));
        }
        // Two buttons against the one saved before: the content differs after Save and is the same
        // after Discard or Cancel. Where the save fails the folder is gone, so there is no file to
        // compare.
        if (!saveFails)
            QCOMPARE(contentOf(file) != before, saved);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Nothing changed since it opened: no question, as before.
    void unmodifiedClosesWithoutAQuestion()
    {
        Editor editor;
        editor.main()->files()->setCloseAnswer(std::nullopt);
        input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        // Should a question come up after all, Cancel would keep the document open, and both the
        // answered flag and the list of open documents would show it.
        const auto question = dialogs::answerMessage(QMessageBox::Cancel);
        editor.main()->mnuFileClose()->trigger();
        // Two documents are open, the first one and the one from Ctrl+N, so the entry is triggered
        // twice.
        editor.main()->mnuFileClose()->trigger();
        settle();
        QVERIFY(!question->answered);
        QVERIFY(openDocuments(editor.main()).isEmpty());
        // The last document's close still hides the toolbox and the top bar.
        QVERIFY(!editor.main()->lstToolbox()->isVisible());
        QVERIFY(!editor.main()->Picture1()->isVisible());
    }

    // An untouched first document gives its place to the file opened; a
    // file open already comes to the front; a file that is no form opens
    // nothing and says so.
    void opening()
    {
        Editor editor;
        frmDesign *first = editor.document();
        const QString good = path(QStringLiteral("good.ui"));
        // The file is made from a second document, which is then closed, so that the first stays
        // untouched and can be the one replaced.
        input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        placeButton(editor);
        QString why;
        QVERIFY(editor.main()->files()->saveTo(editor.document(), good, &why));
        editor.main()->mnuFileClose()->trigger();
        settle();
        QCOMPARE(openDocuments(editor.main()), QList<frmDesign *>{first});

        const auto chooser = choose(editor, {good});
        input::key(editor.main(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(chooser->saves, QList<bool>{false});
        // The replaced first document is deleted late; until then it could still be counted among
        // the open ones.
        settle();
        const QList<frmDesign *> open = openDocuments(editor.main());
        QCOMPARE(open.size(), 1);
        QVERIFY(open.first() != first);
        frmDesign *opened = open.first();
        QCOMPARE(titleOf(opened), QStringLiteral("good.ui[*]"));
        QVERIFY(opened->Member(QStringLiteral("Button"), 0)->Visible());

        input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(editor.document() != opened);
        // The same file spelled another way, with "./" in its path, must be recognised: the
        // document already open is returned and activated, and the count stays at two.
        QCOMPARE(editor.main()->files()->openFile(QDir(m_dir.path()).filePath(QStringLiteral("./good.ui"))), opened);
        QCOMPARE(editor.document(), opened);
        QCOMPARE(openDocuments(editor.main()).size(), 2);

        const QString bad = path(QStringLiteral("bad.ui"));
        writeFile(bad, "this is no form");
        const auto message = dialogs::answerMessage(QMessageBox::Ok, QStringLiteral("fileMessage"));
        // A file that cannot be read as a form gives a null document, and the message appears
        // within this call.
        QVERIFY(!editor.main()->files()->openFile(bad));
        QVERIFY(message->answered);
        QVERIFY2(message->text.contains(QDir::toNativeSeparators(bad)), qPrintable(message->text));
        QCOMPARE(openDocuments(editor.main()).size(), 2);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A form as Qt Designer writes it, absolutely placed: it opens, and
    // saved with no change it is the same file; one change changes only
    // that widget's lines.
    void aDesignerFileSavesBackAsItWas()
    {
        Editor editor;
        const QString file = path(QStringLiteral("designer.ui"));
        QVERIFY(writeFile(file, designerForm));
        frmDesign *doc = editor.main()->files()->openFile(file);
        QVERIFY(doc);
        // A push button becomes a Button, a label a Text and a line edit a TextBox. The file's
        // "&amp;OK" is XML escaping, so the caption holds a plain "&OK".
        QCOMPARE(doc->Member(QStringLiteral("Button"), 0)->property("Caption").toString(), QStringLiteral("&OK"));
        QCOMPARE(doc->Member(QStringLiteral("Text"), 0)->property("Caption").toString(), QStringLiteral("Name:"));
        QVERIFY(doc->Member(QStringLiteral("TextBox"), 0)->Visible());
        // Member gives a control for a pool that the form has no widget of; such a control is
        // there but hidden.
        QVERIFY(!doc->Member(QStringLiteral("Pict"), 0)->Visible());
        // Compared byte for byte, so indentation, the order of properties and the tab stops count
        // as well as the values.
        QCOMPARE(DocumentFiles::bytesOf(doc), designerForm);

        // Selects the button without a click, so that the arrow key has a control to move and no
        // mouse input can shift it.
        doc->Sizer()->AttachControl(doc->Member(QStringLiteral("Button"), 0));
        input::key(editor.main(), Qt::Key_Right);
        QVERIFY(DocumentFiles::isModified(doc));
        const QList<QByteArray> before = designerForm.split('\n');
        const QList<QByteArray> after = DocumentFiles::bytesOf(doc).split('\n');
        // Equal line counts come first, since the loop compares line by line and indexes both
        // lists with the same number.
        QCOMPARE(after.size(), before.size());
        QList<int> changed;
        for (int i = 0; i < before.size(); ++i) {
            if (before.at(i) != after.at(i))
                changed.append(i + 1);
        }
        QCOMPARE(changed, QList<int>{19}); // the button's x
    }

    // What a control kept of its file (the OK button's tool tip) is the
    // control's: it goes with a deletion and comes back with its undo, a
    // cut, a paste and a duplicate carry it, and a button placed where a
    // deleted one stood is a new control that starts with none of it.
    void keptGoesWithItsControl_data()
    {
        QTest::addColumn<KeyRow>("keys");
        QTest::addColumn<QStringList>("written");
        const QString ok = QStringLiteral("okButton Button(0) toolTip");
        // A new button is named after its pool and index, while the one read from the file keeps
        // the name okButton.
        const QString fresh0 = QStringLiteral("Button0 Button(0)");
        const QString copied1 = QStringLiteral("Button1 Button(1) toolTip");
        const QString fresh1 = QStringLiteral("Button1 Button(1)");
        QTest::newRow("untouched") << KeyRow{} << QStringList{ok};
        QTest::newRow("deleted, a button placed") << KeyRow{'-', 'P'} << QStringList{fresh0};
        QTest::newRow("deleted, undone") << KeyRow{'-', 'Z'} << QStringList{ok};
        QTest::newRow("deleted, a button placed, both undone") << KeyRow{'-', 'P', 'Z', 'Z'} << QStringList{ok};
        QTest::newRow("deleted, undone, redone, a button placed") << KeyRow{'-', 'Z', 'Y', 'P'} << QStringList{fresh0};
        // The paste carries the tool tip but not the name: the control comes back as Button0
        // instead of okButton.
        QTest::newRow("cut, pasted") << KeyRow{'X', 'V'} << QStringList{QStringLiteral("Button0 Button(0) toolTip")};
        QTest::newRow("duplicated") << KeyRow{'D'} << QStringList{ok, copied1};
        QTest::newRow("duplicated, undone, redone") << KeyRow{'D', 'Z', 'Y'} << QStringList{ok, copied1};
        // The undo frees index 1 again, and the button placed there takes the index and the name
        // but must not take over the duplicate's tool tip.
        QTest::newRow("duplicated, undone, a button placed") << KeyRow{'D', 'Z', 'P'} << QStringList{ok, fresh1};
        // A duplicate is selected as it is made, so Del removes the duplicate and not the OK
        // button it came from.
        QTest::newRow("the duplicate deleted, a button placed") << KeyRow{'D', '-', 'P'} << QStringList{ok, fresh1};
    }
    void keptGoesWithItsControl()
    {
        QFETCH(KeyRow, keys);
        QFETCH(QStringList, written);
        Editor editor;
        const QString file = path(QStringLiteral("designer.ui"));
        QVERIFY(writeFile(file, designerForm));
        frmDesign *doc = editor.main()->files()->openFile(file);
        QVERIFY(doc);
        Control *okButton = doc->Member(QStringLiteral("Button"), 0);
        // Del, cut and duplicate work on the selection, so the OK button has to be selected before
        // the row's first key.
        input::click(okButton, input::centre(okButton));
        QCOMPARE(doc->selectedControl(), okButton);
        for (const char key : keys) {
            // The remaining letters can be cast to Qt::Key as they are, because Qt's codes for A
            // to Z equal the capital letters' ASCII codes; a lower-case letter in a row would not
            // work.
            if (key == 'P')
                placeButton(editor);
            else if (key == '-')
                input::key(editor.main(), Qt::Key_Delete, Qt::NoModifier);
            else
                input::key(editor.main(), Qt::Key(key), Qt::ControlModifier);
            // Carries out pending deletions after each key, as the event loop would between two
            // real key presses.
            settle();
        }
        QCOMPARE(buttonsWritten(doc), written);

        // As the file holds it, read again.
        const QString saved = path(QStringLiteral("saved.ui"));
        QString why;
        QVERIFY2(editor.main()->files()->saveTo(doc, saved, &why), qPrintable(why));
        frmDesign *opened = editor.main()->files()->openFile(saved);
        QVERIFY(opened);
        QCOMPARE(buttonsWritten(opened), written);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The last ten files, the newest first; a file gone leaves the list
    // when chosen, and the list can be cleared.
    void recentFiles()
    {
        Editor editor;
        DocumentFiles *files = editor.main()->files();
        // Twelve files, r0 to r11, are saved into a list of ten, so r0 and r1 drop out and r2 is
        // the oldest left. The new document at the end of each round makes the next save ask for a
        // name again.
        for (int i = 0; i < 12; ++i) {
            placeButton(editor);
            QVERIFY(askedOnce(saveByKeys(editor, path(QStringLiteral("r%1 & co.ui").arg(i)))));
            input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        }
        const QStringList recent = files->recentFiles();
        QCOMPARE(recent.size(), DocumentFiles::recentCount);
        QCOMPARE(recent.first(), path(QStringLiteral("r11 & co.ui")));
        QCOMPARE(recent.last(), path(QStringLiteral("r2 & co.ui")));

        QMenu *menu = editor.main()->mnuFileRecent();
        files->fillRecentMenu(menu);
        QList<QAction *> entries = menu->actions();
        // The ten files and two entries more, the last of which is Clear List.
        QCOMPARE(entries.size(), DocumentFiles::recentCount + 2);
        // A single & marks the key in a menu's text, so the one in the file name is doubled. The
        // tenth entry is numbered 10 with its 0 marked, which keeps its key apart from the first
        // entry's 1.
        QCOMPARE(entries.first()->text(), QStringLiteral("&1 r11 && co.ui"));
        QCOMPARE(entries.at(9)->text(), QStringLiteral("1&0 r2 && co.ui"));

        QVERIFY(QFile::remove(path(QStringLiteral("r5 & co.ui"))));
        const auto message = dialogs::answerMessage(QMessageBox::Ok, QStringLiteral("fileMessage"));
        // The newest comes first, so entry i is file r(11 - i), and entry 6 is the r5 just
        // removed.
        entries.at(6)->trigger();
        QVERIFY(message->answered);
        QVERIFY(!files->recentFiles().contains(path(QStringLiteral("r5 & co.ui"))));
        QCOMPARE(files->recentFiles().size(), DocumentFiles::recentCount - 1);

        // The menu's entries were made from the earlier list, so it is filled again before its
        // last entry is used.
        files->fillRecentMenu(menu);
        menu->actions().last()->trigger(); // Clear List
        QVERIFY(files->recentFiles().isEmpty());
        files->fillRecentMenu(menu);
        // An empty list still gives one entry, which is disabled, and no Clear List.
        QCOMPARE(menu->actions().size(), 1);
        QVERIFY(!menu->actions().first()->isEnabled());
    }

    // The crash journal's way in: a document from bytes, under its file's
    // path and a title, marked as modified.
    void openFromBytes()
    {
        Editor editor;
        placeButton(editor);
        const DocumentState state = stateOf(editor.document());
        const QByteArray bytes = DocumentFiles::bytesOf(editor.document());
        QString why;
        frmDesign *doc = editor.main()->files()->openBytes(bytes, path(QStringLiteral("kept.ui")),
                                                           QStringLiteral("kept.ui (recovered)"), &why);
        QVERIFY2(doc, qPrintable(why));
        doc->Sizer()->HideHandles();
        QCOMPARE(stateOf(doc).members, state.members);
        QVERIFY(DocumentFiles::isModified(doc));
        QCOMPARE(titleOf(doc), QStringLiteral("kept.ui (recovered)[*]"));
        QVERIFY(doc->subWindow()->isWindowModified());
        // Nothing writes kept.ui in this test: the document takes the path it is given,
        // independent of its title and of whether such a file exists.
        QCOMPARE(editor.main()->files()->pathOf(doc), path(QStringLiteral("kept.ui")));
        // Bytes that are no form give a null document, and the reason comes back in why.
        QVERIFY(!editor.main()->files()->openBytes("no form", {}, {}, &why));
        QVERIFY(!why.isEmpty());
    }

    // oxbeam [FILE...]: each file opens, one that cannot gets its message
    // and the others still open.
    void commandLine()
    {
        // The first argument is the program's own name and is left out; a name with a space in it
        // stays one file.
        QCOMPARE(filesToOpen({QStringLiteral("oxbeam"), QStringLiteral("a.ui"), QStringLiteral("b c.ui")}),
                 (QStringList{"a.ui", "b c.ui"}));
        Editor editor;
        frmDesign *first = editor.document();
        input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        placeButton(editor);
        const QString good = path(QStringLiteral("cmd.ui"));
        QString why;
        QVERIFY(editor.main()->files()->saveTo(editor.document(), good, &why));
        editor.main()->mnuFileClose()->trigger();
        settle();
        const auto message = dialogs::answerMessage(QMessageBox::Ok, QStringLiteral("fileMessage"));
        // The missing file comes first on purpose, to show that its failure does not keep the next
        // one from opening.
        openFiles(*editor.main(), {path(QStringLiteral("missing.ui")), good});
        settle();
        QVERIFY(message->answered);
        QVERIFY(message->text.contains(QStringLiteral("missing.ui")));
        const QList<frmDesign *> open = openDocuments(editor.main());
        // The missing file left no document behind, and the good one took the untouched first
        // document's place, so exactly one is open.
        QCOMPARE(open.size(), 1);
        QVERIFY(open.first() != first);
        QCOMPARE(editor.main()->files()->pathOf(open.first()), good);
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printed");
        QTest::newRow("version") << "--version" << "^Oxbeam Content Editor \\d+\\.\\d+\\.\\d+\n$";
        // Left open at its end, since the list of options follows the first line; \S* allows for a
        // path before the program's name.
        QTest::newRow("help") << "--help" << "^Usage: \\S*oxbeam \\[options\\] \\[FILE...\\]\n";
    }
    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QString, printed);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program start on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(OXBEAM_PROGRAM), {option});
        // Also false when the program could not be started, so a wrong path fails here and not at
        // the output.
        QVERIFY(program.waitForFinished(busyMachineWaitMs));
        QCOMPARE(program.exitCode(), 0);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression(printed)), qPrintable(out));
    }
};

// Makes the main function with its application object. The moc file after it is needed because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(FilesTest)
#include "tst_files.moc"
