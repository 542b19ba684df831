// The session's end as the session manager asks it: the editor's handler
// of commitDataRequest, driven with a manager of the test's own, since no
// program can make a QSessionManager. The question is Qt's real message
// box, answered as a user answers it.
#include "dialogs.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What QSessionManager's three calls were asked, and whether it lets the
// editor ask.
struct Manager {
    bool interaction = true;
    bool released = false;
    bool cancelled = false;

    bool allowsInteraction() const { return interaction; }
    void release() { released = true; }
    void cancel() { cancelled = true; }
};

} // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    // A document with changes, or none; a manager that lets the editor ask,
    // or not; the question's answer; then whether the end was cancelled
    // and the document stays open with its changes.
    void endOfSession_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("saved");
        const int none = int(QMessageBox::NoButton);
        QTest::newRow("unchanged") << false << true << none << false << false << false << false;
        QTest::newRow("changed, cancel") << true << true << int(QMessageBox::Cancel) << false << true << true << false;
        QTest::newRow("changed, discard") << true << true << int(QMessageBox::Discard) << false << true << false << false;
        QTest::newRow("changed, save") << true << true << int(QMessageBox::Save) << false << true << false << true;
        QTest::newRow("changed, save fails") << true << true << int(QMessageBox::Save) << true << true << true << false;
        // Not allowed to ask, the editor asks nothing and keeps its copies
        // for the next start.
        QTest::newRow("changed, no asking") << true << false << none << false << false << false << false;
    }
    void endOfSession()
    {
        QFETCH(bool, changed);
        QFETCH(bool, interaction);
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, asked);
        QFETCH(bool, cancelled);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("forms"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/form.ui");
        Editor editor;
        DocumentFiles *files = editor.main()->files();
        files->setCloseAnswer(std::nullopt);
        frmDesign *doc = editor.document();
        QVERIFY(doc);
        editor.clickToolboxItem(QStringLiteral("Button"));
        files->setChooser([file](bool, const QString &) { return file; });
        QVERIFY(files->save(doc));
        QFile::remove(file);
        if (changed)
            editor.clickToolboxItem(QStringLiteral("Label"));
        if (saveFails)
            QVERIFY(QDir(folder).removeRecursively());
        QPointer<frmDesign> watched = doc;

        auto question = dialogs::answerMessage(QMessageBox::StandardButton(answer), QStringLiteral("closeQuestion"));
        auto failure = dialogs::answerMessage(QMessageBox::Ok, QStringLiteral("fileMessage"));
        Manager manager;
        manager.interaction = interaction;
        files->commitData(manager);
        QCOMPARE(question->answered, asked);
        if (asked) {
            QVERIFY2(question->text.contains(QStringLiteral("form.ui")), qPrintable(question->text));
            QCOMPARE(question->buttons.size(), 3);
        }
        QCOMPARE(failure->answered, saveFails);
        QCOMPARE(manager.cancelled, cancelled);
        QCOMPARE(manager.released, interaction);
        // The end asks and saves; it closes nothing itself.
        QVERIFY(!watched.isNull());
        QCOMPARE(DocumentFiles::isModified(doc), changed && !saved);
        QCOMPARE(QFile::exists(file), saved);
        question.reset();
        failure.reset();

        // The main window's close that the session's end brings asks again
        // only where the user kept a document open, or was not asked.
        const auto again = dialogs::answerMessage(QMessageBox::Discard, QStringLiteral("closeQuestion"));
        editor.main()->close();
        QCOMPARE(again->answered, changed && !saved && (cancelled || !asked));
        QVERIFY(!editor.main()->isVisible());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(SessionEndTest)
#include "tst_sessionend.moc"
