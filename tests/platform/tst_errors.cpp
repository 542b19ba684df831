#include "childmain.h"
#include "errorsink.h"

#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/core/errors.h"
#include "platform/windows/form.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <stdexcept>

using namespace platform;

namespace {

// Run as a program of its own, with Qt's own message handler: one failing
// handler, whose report the test reads from the program's stderr.
constexpr const char *reportOption = "--report-one-error";

// A form whose look at every key fails.
class FailingPreview : public Form {
protected:
    bool previewKey(const QKeyEvent *) override { fail(QStringLiteral("no keys today")); }
};

int reportOneError(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    guarded(QStringLiteral("Pict_Click"), [] { fail(QStringLiteral("value out of range")); })();
    return 0;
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
            fail(QStringLiteral("value out of range"));
            QFAIL("fail returned");
        } catch (const PlatformError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("value out of range"));
        }
    }

    void guardedHandlerReportsItsOwnError_data()
    {
        QTest::addColumn<int>("kind"); // 0 platform error, 1 other exception, 2 not an exception
        QTest::addColumn<QString>("line");
        QTest::newRow("platform-error") << 0
                                        << QStringLiteral("oxbeam.unhandled: Unhandled error in Pict_Click: value out of range");
        QTest::newRow("standard-exception") << 1 << QStringLiteral("oxbeam.unhandled: Unhandled error in Pict_Click: beyond");
        QTest::newRow("anything-else") << 2 << QStringLiteral("oxbeam.unhandled: Unhandled error in Pict_Click: unknown error");
    }
    void guardedHandlerReportsItsOwnError()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        UnhandledErrors sunk;
        bool after = false;
        const QStringList warnings = warningsOf([&] {
            guarded(QStringLiteral("Pict_Click"), [&] {
                if (kind == 0)
                    fail(QStringLiteral("value out of range"));
                if (kind == 1)
                    throw std::out_of_range("beyond");
                throw 42;
            })();
            after = true;
        });
        sunk.stop();
        QVERIFY(after);
        QCOMPARE(warnings, QStringList{line});
        // The sink hears what the line says: the handler and its error.
        QCOMPARE(sunk.reports(), QStringList{line.section(QStringLiteral("Unhandled error in "), 1)});
    }

    void guardedHandlerThatSucceedsReportsNothing()
    {
        bool ran = false;
        const QStringList warnings = warningsOf([&] { guarded(QStringLiteral("Form_Load"), [&] { ran = true; })(); });
        QVERIFY(ran);
        QVERIFY(warnings.isEmpty());
    }

    // Connected to a notification, the handler takes the leading arguments
    // that its body asks for, and the emission goes on past a failing one
    // to the handlers connected after it.
    void guardedHandlerTakesTheLeadingArguments()
    {
        Form form;
        QList<int> buttons;
        bool laterRan = false;
        QObject::connect(&form, &Form::MouseUp, &form, guarded(QStringLiteral("Form_MouseUp"), [&](int button) {
                             buttons << button;
                             fail(QStringLiteral("refused"));
                         }));
        QObject::connect(&form, &Form::MouseUp, &form, [&] { laterRan = true; });
        const QStringList warnings = warningsOf([&] { emit form.MouseUp(2, 0, 1.5f, 2.5f); });
        QCOMPARE(buttons, QList<int>{2});
        QVERIFY(laterRan);
        QCOMPARE(warnings, QStringList{QStringLiteral("oxbeam.unhandled: Unhandled error in Form_MouseUp: refused")});
    }

    // A form's look at a key that fails is reported by name, for a key on
    // the form and for one on a control, which then gets the key as one the
    // form did not answer.
    void failingKeyPreviewIsReported()
    {
        FailingPreview form;
        auto *box = static_cast<TextBox *>(form.Controls().Add(QStringLiteral("TextBox"), QStringLiteral("Text")));
        const QStringList warnings = warningsOf([&] {
            QTest::keyClick(&form, Qt::Key_A);
            QTest::keyClick(box->accessibleNode(), Qt::Key_B, Qt::NoModifier);
        });
        const QString report = QStringLiteral("oxbeam.unhandled: Unhandled error in Form_PreviewKey: no keys today");
        QCOMPARE(warnings, (QStringList{report, report}));
        QCOMPARE(box->Text(), QStringLiteral("b"));
    }

    // Out of the tests, Qt's own handler writes the report as one line on
    // stderr, and the user's logging rules can silence it.
    void theReportIsOneStderrLine_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("written");
        QTest::newRow("default") << QString()
                                 << QStringLiteral("oxbeam.unhandled: Unhandled error in Pict_Click: value out of range\n");
        QTest::newRow("filtered") << QStringLiteral("oxbeam.unhandled.warning=false") << QString();
    }
    void theReportIsOneStderrLine()
    {
        QFETCH(QString, rules);
        QFETCH(QString, written);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(reportOption)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardError()), written);
    }
};

OXBEAM_TEST_MAIN_WITH_CHILD(ErrorsTest, reportOption, reportOneError)

#include "tst_errors.moc"
