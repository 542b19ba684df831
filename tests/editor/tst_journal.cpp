// Unsaved documents kept in the recovery folder as each step ends, and given
// back at the next start: an editor that dies here is one whose copies stay
// behind with no running editor holding their lock (they are put back after
// the editor has gone, as a killed one leaves them).

#include "documentstate.h"
#include "errorsink.h"
#include "plainbytes.h"
#include "statehome.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "shell/documentfiles.h"
#include "shell/journal.h"
#include "shell/mfrmMain.h"
#include "shell/recovery.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTest>
#include <QUndoStack>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Action { Button, Label, TextBox, Nudge, Delete, Undo, Save };
using Actions = QList<Action>;

const QString savedFile = QDir::temp().filePath(QStringLiteral("oxbeam-tst-journal-order.ui"));

void act(Editor &editor, Action action)
{
    frmDesign *doc = editor.document();
    switch (action) {
    case Action::Button: editor.clickToolboxItem(QStringLiteral("Button")); break;
    case Action::Label: editor.clickToolboxItem(QStringLiteral("Label")); break;
    case Action::TextBox: editor.clickToolboxItem(QStringLiteral("TextBox")); break;
    case Action::Nudge: input::key(doc, Qt::Key_Right); break;
    case Action::Delete: input::key(doc, Qt::Key_Delete); break;
    case Action::Undo: input::key(doc, Qt::Key_Z, Qt::ControlModifier); break;
    case Action::Save:
        // What a save does to the document: its file, and the saved step.
        editor.main()->files()->setChooser([](bool, const QString &) { return savedFile; });
        QVERIFY(editor.main()->files()->saveAs(doc));
        break;
    }
}

// A document's title without the mark of unsaved changes.
QString titleOf(const frmDesign *doc)
{
    return doc->Caption().remove(QStringLiteral("[*]"));
}

// The copies in the recovery folder, by name.
QMap<QString, QByteArray> copiesIn(const QString &folder)
{
    QMap<QString, QByteArray> copies;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.journal")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            copies.insert(name, file.readAll());
    }
    return copies;
}

// Puts copies back as an editor that died left them: no lock beside them.
void leaveBehind(const QString &folder, const QMap<QString, QByteArray> &copies)
{
    QDir().mkpath(folder);
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        QFile file(QDir(folder).filePath(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

// The copy of `doc` on disk, whole, as its last step left it.
bool copyIsCurrent(Journal *journal, frmDesign *doc)
{
    const QString path = journal->copyOf(doc);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const auto copy = journalcopy::parse(file.readAll());
    return std::holds_alternative<journalcopy::Copy>(copy)
        && std::get<journalcopy::Copy>(copy).bytes == journal->documentBytes().bytesOf(doc);
}

// Delivers what the steps posted, the journal's writes among them.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The document that a restore opened: modified, with no history.
frmDesign *restoredIn(const mfrmMain *main)
{
    for (frmDesign *doc : openDocuments(main)) {
        if (doc->history()->count() == 0 && !doc->history()->isClean())
            return doc;
    }
    return nullptr;
}

QMessageBox *question()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

QAbstractButton *buttonOf(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QString randomHex()
{
    return QString::fromLatin1(QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0')
                               + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0'));
}

} // namespace

Q_DECLARE_METATYPE(Action)

class JournalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Each test's editors share a state folder of its own.
        QLoggingCategory::setFilterRules(QStringLiteral("oxbeam.journal.warning=true"));
    }

    // Each document is given back as its last step left it, compared whole
    // but for the selection (no step of its own), marked modified, tied to
    // its file, with an empty history; its copy is then the new editor's.
    void journalledAndRestored_data()
    {
        QTest::addColumn<Actions>("actions");
        QTest::addColumn<QString>("file");
        QTest::newRow("new") << Actions{Action::Button, Action::Label, Action::Nudge, Action::TextBox} << QString();
        QTest::newRow("saved then changed")
            << Actions{Action::Button, Action::Save, Action::Label, Action::Nudge} << savedFile;
        QTest::newRow("with deleted members")
            << Actions{Action::Button, Action::Button, Action::Button, Action::Delete, Action::Label, Action::Delete}
            << QString();
        QTest::newRow("after undo") << Actions{Action::Button, Action::Label, Action::Nudge, Action::Undo} << QString();
    }
    void journalledAndRestored()
    {
        QFETCH(Actions, actions);
        QFETCH(QString, file);
        StateHome home;
        DocumentState expected;
        QString title;
        QMap<QString, QByteArray> left;
        {
            Editor editor;
            for (Action action : std::as_const(actions))
                act(editor, action);
            frmDesign *doc = editor.document();
            QTRY_VERIFY(copyIsCurrent(editor.main()->journal(), doc));
            expected = stateOf(doc);
            title = titleOf(doc);
            left = copiesIn(home.recoveryFolder());
            QCOMPARE(left.size(), 1);
            QVERIFY(editor.unhandledErrors().isEmpty());
        }
        // A clean end leaves nothing, the lock neither.
        QCOMPARE(QDir(home.recoveryFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        leaveBehind(home.recoveryFolder(), left);

        Editor again;
        QTRY_VERIFY(question());
        QMessageBox *box = question();
        QVERIFY2(box->text().contains(title), qPrintable(box->text()));
        QVERIFY2(box->text().contains(file.isEmpty() ? QStringLiteral("never saved") : file), qPrintable(box->text()));
        // The default answer, from the keyboard.
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(restoredIn(again.main()));
        frmDesign *restored = restoredIn(again.main());
        const DocumentState actual = stateOf(restored);
        QVERIFY2(actual.sameContent(expected), qPrintable(actual.differenceFrom(expected)));
        QCOMPARE(titleOf(restored), title);
        QCOMPARE(again.main()->journal()->documentBytes().fileOf(restored), file);
        QCOMPARE(restored->history()->count(), 0);
        QVERIFY(!restored->history()->isClean());
        // The old copy and the dead editor's lock are gone; the new copy is
        // the restored document's.
        QVERIFY(copyIsCurrent(again.main()->journal(), restored));
        const QStringList names = QDir(home.recoveryFolder()).entryList(QDir::Files);
        QCOMPARE(names.size(), 2);
        for (const QString &name : names)
            QVERIFY2(name.startsWith(again.main()->journal()->session()), qPrintable(name));
        QVERIFY(again.unhandledErrors().isEmpty());
    }

    // The copy goes with each way a document's changes stop being unsaved:
    // once it is on disk, and right after the step, before anything waits
    // for its copy, which must not come back afterwards.
    void copyRemovedByEachEnd_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("copyWritten");
        QTest::newRow("save") << QStringLiteral("save") << true;
        QTest::newRow("undo back to the saved step") << QStringLiteral("undo") << true;
        QTest::newRow("close, its changes discarded") << QStringLiteral("close") << true;
        QTest::newRow("a new document closed unmodified") << QStringLiteral("unmodified") << true;
        QTest::newRow("save right after the step") << QStringLiteral("save") << false;
        QTest::newRow("undo right after the step") << QStringLiteral("undo") << false;
        QTest::newRow("close right after the step") << QStringLiteral("close") << false;
    }
    void copyRemovedByEachEnd()
    {
        QFETCH(QString, end);
        QFETCH(bool, copyWritten);
        StateHome home;
        Editor editor;
        Journal *journal = editor.main()->journal();
        frmDesign *doc = editor.document();
        if (end == QLatin1String("unmodified")) {
            editor.main()->mnuFileNew()->trigger();
            doc = editor.document();
            act(editor, Action::Button);
            act(editor, Action::Undo);
        } else {
            act(editor, Action::Button);
        }
        if (copyWritten)
            QTRY_VERIFY(end == QLatin1String("unmodified") || copyIsCurrent(journal, doc));
        else
            QCoreApplication::sendPostedEvents(); // the step painted, its copy's write on its way
        const QString copy = journal->copyOf(doc);
        if (end == QLatin1String("save"))
            act(editor, Action::Save);
        else if (end == QLatin1String("undo"))
            act(editor, Action::Undo);
        else
            editor.main()->mnuFileClose()->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (!copy.isEmpty())
            QVERIFY(!QFile::exists(copy));
        QCOMPARE(copiesIn(home.recoveryFolder()).size(), 0);
        QTRY_VERIFY(journal->caughtUp());
        settle();
        QCOMPARE(copiesIn(home.recoveryFolder()).size(), 0);
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    // A folder that cannot hold copies is refused, in one line on stderr at
    // the first failure; the editing goes on and nothing is written there.
    void faultyFolder_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only") << QStringLiteral("read-only");
        QTest::newRow("other mode") << QStringLiteral("mode");
        QTest::newRow("another user's") << QStringLiteral("owner");
        QTest::newRow("a symbolic link") << QStringLiteral("symlink");
        QTest::newRow("cannot be made") << QStringLiteral("gone");
    }
    void faultyFolder()
    {
        QFETCH(QString, fault);
        StateHome home;
        const QString folder = home.recoveryFolder();
        const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(folder));
        if (fault == QLatin1String("read-only")) {
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
        } else if (fault == QLatin1String("mode")) {
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        } else if (fault == QLatin1String("owner")) {
            if (::geteuid() != 0)
                QSKIP("Only root gives a folder to another user");
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        } else if (fault == QLatin1String("symlink")) {
            QVERIFY(QDir().rmdir(folder));
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
            QVERIFY(QFile::link(elsewhere, folder));
        } else {
            // The state folder is a file: nothing can be made below it.
            QVERIFY(QDir(home.path()).removeRecursively());
            QVERIFY(QDir().mkpath(QFileInfo(home.path()).path()));
            QFile file(home.path());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList warnings;
        {
            Editor editor;
            frmDesign *doc = editor.document();
            Journal *journal = editor.main()->journal();
            warnings = warningsOf([&] {
                act(editor, Action::Button);
                QTRY_VERIFY(journal->caughtUp());
                act(editor, Action::Label);
                QTRY_VERIFY(journal->caughtUp());
            });
            QCOMPARE(stateOf(doc).counters, (std::array<int16_t, 4>{0, 1, 0, 1}));
            QVERIFY(editor.main()->journal()->copyOf(doc).isEmpty());
            QVERIFY(editor.unhandledErrors().isEmpty());
        }
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.constFirst().startsWith(QStringLiteral("oxbeam.journal: ")), qPrintable(warnings.constFirst()));
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList());
        if (fault == QLatin1String("gone"))
            QFile::remove(home.path());
        else
            ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    // A folder removed under a running editor is made again at the next
    // step, with the editor's lock in it.
    void folderGoneWhileRunning()
    {
        StateHome home;
        Editor editor;
        Journal *journal = editor.main()->journal();
        frmDesign *doc = editor.document();
        act(editor, Action::Button);
        QTRY_VERIFY(copyIsCurrent(journal, doc));
        QVERIFY(QDir(home.recoveryFolder()).removeRecursively());
        act(editor, Action::Label);
        QTRY_VERIFY(copyIsCurrent(journal, doc));
        QVERIFY(QFile::exists(home.recoveryFolder() + u'/' + journal->session() + QStringLiteral(".lock")));
    }

    // The copy is written once the step has been painted, not before.
    void writtenAfterThePaint()
    {
        StateHome home;
        Editor editor;
        Journal *journal = editor.main()->journal();
        frmDesign *doc = editor.document();
        struct PaintWatch : QObject {
            Journal *journal;
            frmDesign *doc;
            // Paints of the document with the step made and its copy not
            // yet written.
            int stepPaintsFirst = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && doc->history()->count() == 1 && journal->copyOf(doc).isEmpty())
                    ++stepPaintsFirst;
                return false;
            }
        } watch;
        watch.journal = journal;
        watch.doc = doc;
        doc->installEventFilter(&watch);
        act(editor, Action::Button);
        QTRY_VERIFY(copyIsCurrent(journal, doc));
        doc->removeEventFilter(&watch);
        QVERIFY(watch.stepPaintsFirst > 0);
    }

    // Two editors at once keep their own copies, and neither offers the
    // other's while it runs; the copies of one that died are offered, and
    // Discard deletes them with its lock. (Both editors run in this one
    // process, each with its own lock; one's close would unload the
    // other's documents too, so both stay open to the end.)
    void twoEditors()
    {
        StateHome home;
        QMap<QString, QByteArray> dead;
        {
            Editor gone;
            act(gone, Action::TextBox);
            QTRY_VERIFY(copyIsCurrent(gone.main()->journal(), gone.document()));
            dead = copiesIn(home.recoveryFolder());
        }
        Editor first;
        act(first, Action::Button);
        frmDesign *firstDoc = first.document();
        QTRY_VERIFY(copyIsCurrent(first.main()->journal(), firstDoc));
        leaveBehind(home.recoveryFolder(), dead);
        {
            Editor second;
            QTRY_VERIFY(question());
            QMessageBox *box = question();
            QCOMPARE(box->text().count(QStringLiteral("never saved")), 1);
            QAbstractButton *discard = buttonOf(box, QStringLiteral("&Discard"));
            QVERIFY(discard);
            QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
            QTRY_VERIFY(!question());
            // The first editor's copy and lock are still there, nothing else.
            const QMap<QString, QByteArray> left = copiesIn(home.recoveryFolder());
            QCOMPARE(left.size(), 1);
            QVERIFY(left.firstKey().startsWith(first.main()->journal()->session()));
            act(second, Action::Label);
            QTRY_VERIFY(copyIsCurrent(second.main()->journal(), second.document()));
            QCOMPARE(copiesIn(home.recoveryFolder()).size(), 2);
            QVERIFY(!offerRecovery(second.main(), *second.main()->journal()));
            QVERIFY(!offerRecovery(first.main(), *first.main()->journal()));
        }
    }

    // A copy the reader refuses is named in the question and kept aside,
    // renamed, never deleted; a good one beside it is still offered.
    void damagedCopy_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("why");
        const journalcopy::Header header{QString(), QStringLiteral("Damaged"), QDateTime::currentDateTimeUtc()};
        QTest::newRow("no copy at all") << QByteArray("<ui version=\"4.0\"/>") << QStringLiteral("no copy");
        QTest::newRow("heading cut short") << QByteArray("oxbeam unsaved document 1\nfile \ntit")
                                           << QStringLiteral("heading");
        QTest::newRow("a document the reader refuses")
            << journalcopy::compose(header, QByteArray("\x01\x02 not a document")) << QStringLiteral("not well-formed XML");
        QTest::newRow("markup in its title")
            << journalcopy::compose({QString(), QStringLiteral("<b>x</b>"), QDateTime::currentDateTimeUtc()}, "junk")
            << QStringLiteral("not well-formed XML");
    }
    void damagedCopy()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, why);
        StateHome home;
        QMap<QString, QByteArray> good;
        {
            Editor gone;
            act(gone, Action::Button);
            QTRY_VERIFY(copyIsCurrent(gone.main()->journal(), gone.document()));
            good = copiesIn(home.recoveryFolder());
        }
        const QString damagedName = randomHex() + u'-' + randomHex() + QStringLiteral(".journal");
        good.insert(damagedName, data);
        leaveBehind(home.recoveryFolder(), good);
        const QString damaged = home.recoveryFolder() + u'/' + damagedName;

        Editor again;
        QTRY_VERIFY(question());
        QMessageBox *box = question();
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY2(box->text().contains(damaged + QStringLiteral(".unreadable")), qPrintable(box->text()));
        QVERIFY2(box->text().contains(why), qPrintable(box->text()));
        QVERIFY(!QFile::exists(damaged));
        QFile kept(damaged + QStringLiteral(".unreadable"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), data);
        QTest::keyClick(box, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(restoredIn(again.main()));
        QVERIFY(QFile::exists(damaged + QStringLiteral(".unreadable")));
        QVERIFY(again.unhandledErrors().isEmpty());
    }
};

QTEST_MAIN(JournalTest)
#include "tst_journal.moc"
