#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/core/errors.h"
#include "platform/windows/form.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "shell/mfrmMain.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <stdexcept>

using namespace platform;

namespace {

// The warnings that reach Qt's message handler while `body` runs, each as
// "category: message".
template <typename Body>
QStringList warningsOf(Body &&body)
{
    static QStringList *seen = nullptr;
    QStringList warnings;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                                                  const QString &message) {
        if (type == QtWarningMsg && seen)
            seen->append(QLatin1String(context.category) + QStringLiteral(": ") + message);
    });
    body();
    qInstallMessageHandler(previous);
    seen = nullptr;
    return warnings;
}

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
        QStringList sunk;
        setUnhandledErrorSink([&](const QString &handler, const QString &error) { sunk << handler << error; });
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
        setUnhandledErrorSink({});
        QVERIFY(after);
        QCOMPARE(warnings, QStringList{line});
        QCOMPARE(sunk.size(), 2);
        QCOMPARE(sunk.at(0), QStringLiteral("Pict_Click"));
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

    // A handler that fails on a real click is reported by name, and the
    // program takes the next click as if nothing had happened.
    void failingHandlerOfARealClick()
    {
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        int clicks = 0;
        QObject::connect(pict, &Control::Click, pict, guarded(pict->handlerName("Click"), [&] {
                             ++clicks;
                             fail(QStringLiteral("Pict has no member \"Foo\""));
                         }));
        const QStringList warnings = warningsOf([&] {
            // Away from the middle, where the move handle shows after the first.
            input::click(pict, QPoint(5, 5));
            input::click(pict, QPoint(70, 5));
        });
        QCOMPARE(clicks, 2);
        const QString report = QStringLiteral("oxbeam.unhandled: Unhandled error in Pict_Click: Pict has no member \"Foo\"");
        QCOMPARE(warnings, (QStringList{report, report}));
        QCOMPARE(editor.unhandledErrors(),
                 (QStringList{"Pict_Click: Pict has no member \"Foo\"", "Pict_Click: Pict has no member \"Foo\""}));
        // The document's own answer to the click ran all the same.
        QCOMPARE(editor.main()->lblLocation()->Caption(),
                 QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"));
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], reportOption) == 0)
            return reportOneError(argc, argv);
    }
    QApplication app(argc, argv);
    ErrorsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_errors.moc"
