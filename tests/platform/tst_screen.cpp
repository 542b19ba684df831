// The screen as the platform sees it: its metrics in twips from the logical
// DPI, and the pointer shown over every window.

#include "childmain.h"

#include "platform/controls/control.h"
#include "platform/windows/form.h"
#include "platform/display/screen.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

using namespace platform;

namespace {

// The metrics as a process started on a screen of `dpi` logical DPI sees them.
constexpr const char *metricsOption = "--print-screen-metrics";

// Runs in the child process that screenMetricsOnAnotherDpi starts. It prints one line: twips per
// pixel across and down, screen width and height in twips, and the box's x in pixels.
int printScreenMetrics(int argc, char **argv)
{
    // Takes the -platform argument out of argv, so it has to exist before the form and before any
    // metric is read.
    QApplication app(argc, argv);
    Form form;
    Control *box = form.Controls().Add(QStringLiteral("PictureBox"), QStringLiteral("Box"));
    // Given in twips: at 10 twips a pixel, 1440 puts the box at x 144.
    box->Move(1440, 720);
    std::printf("%g %g %g %g %d\n", double(Screen::TwipsPerPixelX()), double(Screen::TwipsPerPixelY()),
                double(Screen::Width()), double(Screen::Height()), box->x());
    return 0;
}

} // namespace

// The first two tests use this process's own screen. The third needs another DPI, so it runs this
// executable again as a child.
class ScreenTest : public QObject {
    Q_OBJECT
private slots:
    void screenMousePointer()
    {
        QCOMPARE(Screen::MousePointer(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        Screen::setMousePointer(11);
        QCOMPARE(Screen::MousePointer(), 11);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Qt stacks override cursors, so setting the same pointer twice must not leave a second
        // one behind: the single 0 below has to clear it.
        Screen::setMousePointer(11);
        Screen::setMousePointer(0);
        QCOMPARE(Screen::MousePointer(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void screenMetricsFromTheLogicalDpi()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // The figures below hold at this DPI: 1440 twips an inch / 96 = 15 a pixel.
        QCOMPARE(screen->logicalDotsPerInchX(), 96.0);
        QCOMPARE(Screen::TwipsPerPixelX(), 15.0f);
        QCOMPARE(Screen::TwipsPerPixelY(), 15.0f);
        QCOMPARE(Screen::Width(), float(screen->geometry().width()) * 15.0f);
        QCOMPARE(Screen::Height(), float(screen->geometry().height()) * 15.0f);
    }

    // The same program on a screen of 144 logical DPI counts 10 twips a pixel.
    void screenMetricsOnAnotherDpi()
    {
        QTemporaryDir dir;
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [{"name": "S", "x": 0, "y": 0, "width": 1024, "height": 768,
                         "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
        // Flushes the buffered JSON to disk before the child reads it.
        config.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With scaling on, Qt could turn 144 over a base of 96 into a pixel ratio of 1.5 and
        // report 96 DPI again.
        environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(metricsOption), QStringLiteral("-platform"),
                     QStringLiteral("offscreen:configfile=") + config.fileName()});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // 1440 / 144 = 10 twips a pixel, so 1024 x 768 pixels give 10240 x 7680 twips.
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(),
                 QStringLiteral("10 10 10240 7680 144"));
    }
};

OXBEAM_TEST_MAIN_WITH_CHILD(ScreenTest, metricsOption, printScreenMetrics)

#include "tst_screen.moc"
