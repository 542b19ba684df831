#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/errors.h"
#include "platform/label.h"
#include "platform/picturebox.h"
#include "shell/mfrmMain.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

using namespace platform;

namespace {

// What the process writes to stderr while `body` runs.
template <typename Body>
QString stderrOf(Body &&body)
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("no temporary file");
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class ErrorsTest : public QObject {
    Q_OBJECT
private slots:
    void stepAbandonsOnlyTheFailingStatement()
    {
        QStringList ran;
        step([&] { ran << "first"; });
        step([&] {
            fail(QStringLiteral("refused"));
            ran << "after-failure";
        });
        step([&] { throw std::out_of_range("beyond"); });
        step([&] { ran << "last"; });
        QCOMPARE(ran, (QStringList{"first", "last"}));
    }

    void stepConditionEntersTheBranchOnFailure_data()
    {
        QTest::addColumn<int>("outcome"); // 0 false, 1 true, 2 fails
        QTest::addColumn<bool>("entered");
        QTest::newRow("false") << 0 << false;
        QTest::newRow("true") << 1 << true;
        QTest::newRow("failing") << 2 << true;
    }
    void stepConditionEntersTheBranchOnFailure()
    {
        QFETCH(int, outcome);
        QFETCH(bool, entered);
        const bool result = stepCondition([&] {
            if (outcome == 2)
                fail(QStringLiteral("no such member"));
            return outcome == 1;
        });
        QCOMPARE(result, entered);
    }

    void failRaisesThePlatformError()
    {
        try {
            fail(QStringLiteral("Overflow"));
            QFAIL("fail returned");
        } catch (const PlatformError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Overflow"));
        }
    }

    void dispatchReportsOneLine_data()
    {
        QTest::addColumn<int>("kind"); // 0 platform error, 1 other exception, 2 not an exception
        QTest::addColumn<QString>("line");
        QTest::newRow("platform-error") << 0 << QStringLiteral("Unhandled error in Pict_Click: Overflow\n");
        QTest::newRow("standard-exception") << 1 << QStringLiteral("Unhandled error in Pict_Click: beyond\n");
        QTest::newRow("anything-else") << 2 << QStringLiteral("Unhandled error in Pict_Click: unknown error\n");
    }
    void dispatchReportsOneLine()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        QStringList sunk;
        setUnhandledErrorSink([&](const QString &handler, const QString &error) { sunk << handler << error; });
        bool after = false;
        const QString written = stderrOf([&] {
            dispatch(QStringLiteral("Pict_Click"), [&] {
                if (kind == 0)
                    fail(QStringLiteral("Overflow"));
                if (kind == 1)
                    throw std::out_of_range("beyond");
                throw 42;
            });
            after = true;
        });
        setUnhandledErrorSink({});
        QVERIFY(after);
        QCOMPARE(written, line);
        QCOMPARE(sunk.size(), 2);
        QCOMPARE(sunk.at(0), QStringLiteral("Pict_Click"));
    }

    void dispatchOfAHandlerThatSucceedsReportsNothing()
    {
        bool ran = false;
        const QString written = stderrOf([&] { dispatch(QStringLiteral("Form_Load"), [&] { ran = true; }); });
        QVERIFY(ran);
        QVERIFY(written.isEmpty());
    }

    // A handler that fails on a real click is reported by name, and the
    // program takes the next click as if nothing had happened.
    void failingHandlerOfARealClick()
    {
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        int clicks = 0;
        QObject::connect(pict, &Control::Click, pict, [&] {
            ++clicks;
            fail(QStringLiteral("Invalid property value"));
        });
        const QString written = stderrOf([&] {
            // Away from the middle, where the move handle shows after the first.
            input::click(pict, QPoint(5, 5));
            input::click(pict, QPoint(70, 5));
        });
        QCOMPARE(clicks, 2);
        QCOMPARE(written,
                 QStringLiteral("Unhandled error in Pict_Click: Invalid property value\n"
                                "Unhandled error in Pict_Click: Invalid property value\n"));
        QCOMPARE(editor.unhandledErrors(),
                 (QStringList{"Pict_Click: Invalid property value", "Pict_Click: Invalid property value"}));
        // The document's own answer to the click ran all the same.
        QCOMPARE(editor.main()->lblLocation()->Caption(),
                 QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"));
    }
};

QTEST_MAIN(ErrorsTest)
#include "tst_errors.moc"
