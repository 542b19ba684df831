/*
 * Checks that the form editor keeps the same logical geometry at several display ratios and draws
 * in whole device pixels at each. The parent process runs the tests and starts this same program
 * again for each ratio, with environment variables and a screen description of its own. The child
 * opens an editor, renders the document before selection, with a control selected and during a
 * resize drag, and compares each picture with the colours expected there. What it saw goes to
 * standard output as prefixed lines, which the parent parses and holds against the run at ratio 1.
 */
#include "baresurface.h"
#include "readout.h"
#include "screenpixels.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/display/screen.h"
#include "platform/display/syscolors.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace platform;

// The scale factor must be in place before the application exists, so each
// ratio runs as a child process of this program that reports what it saw:
// "geometry" lines that must read as they do at 1.0, and "fault" lines.

namespace {

// Environment variable whose mere presence makes main() play the scene instead of running the
// tests; its value is not read.
const char *childMarker = "OXBEAM_HIGHDPI_SCENE";
// The same logical screen at every ratio, so that only the ratio differs.
const QSize logicalScreen(1024, 768);

// ---- the scene, run in the child ----

QRgb opaque(QRgb colour)
{
    // Forces the alpha byte to full so that comparisons between image pixels and palette colours
    // depend on red, green and blue alone.
    return colour | 0xff000000u;
}

QString hex(QRgb colour)
{
    return QString::number(opaque(colour), 16);
}

// The device pixels that logical pixel `p` of the window overlaps.
QRect deviceSpan(QPoint p, qreal r)
{
    // Floor and ceiling widen the span to device pixels only partly covered, so neighbours may
    // share one. At 1.25, logical pixel 0 gives 0 to 1 and logical pixel 1 gives 1 to 2. The -1 is
    // there because a QRect built from two points includes both.
    const int left = int(std::floor(p.x() * r));
    const int top = int(std::floor(p.y() * r));
    return QRect(QPoint(left, top), QPoint(int(std::ceil((p.x() + 1) * r)) - 1, int(std::ceil((p.y() + 1) * r)) - 1));
}

// The logical pixels of the window that device pixel `d` overlaps.
QRect logicalSpan(QPoint d, qreal r)
{
    // The inverse of deviceSpan, rounded outwards too. At 1.25, device pixel 1 runs from 0.8 to
    // 1.6 and so overlaps logical pixels 0 and 1; at 2, device pixel 3 overlaps logical pixel 1
    // alone.
    return QRect(QPoint(int(std::floor(d.x() / r)), int(std::floor(d.y() / r))),
                 QPoint(int(std::ceil((d.x() + 1) / r)) - 1, int(std::ceil((d.y() + 1) / r)) - 1));
}

// Whether what is shown of `logical` (in `widget`'s pixels) is drawn in whole
// device pixels: each device pixel inside it shows the colour of a logical
// pixel that it overlaps, never a blend nor a colour from further away, and
// each logical pixel shows in at least one device pixel it overlaps.
// `colourAt` gives a logical pixel's colour as seen in a device pixel.
QStringList crispFaults(const QString &what, const QImage &shown, const QWidget *widget, const QRegion &logical,
                        const std::function<QRgb(QPoint logical, QPoint device)> &colourAt)
{
    QStringList faults;
    // Keeps the first five faults of a call, since one misplaced edge could otherwise produce a
    // line for each pixel.
    auto note = [&](const QString &fault) {
        if (faults.size() < 5)
            faults << what + QStringLiteral(": ") + fault;
    };
    const qreal r = screenPixels::ratio();
    const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
    // Spans are worked out in window pixels, because where a widget starts in the window decides
    // how its pixels fall on the device grid. The origin is taken off again before `colourAt` is
    // asked.
    const QRegion inWindow = logical.translated(origin);
    for (const QRect &area : inWindow) {
        // The spans of the two corner pixels, united, cover the device pixels of the whole
        // rectangle, including those shared with its surroundings.
        const QRect devices = deviceSpan(area.topLeft(), r).united(deviceSpan(area.bottomRight(), r));
        for (int y = devices.top(); y <= devices.bottom(); ++y) {
            for (int x = devices.left(); x <= devices.right(); ++x) {
                const QPoint d(x, y);
                const QRect span = logicalSpan(d, r);
                if (!QRegion(span).subtracted(inWindow).isEmpty())
                    continue; // partly outside: its colour may come from there
                const QRgb actual = opaque(shown.pixel(d));
                bool allowed = false;
                // A device pixel on a boundary may take the colour of either side, so one match
                // among the overlapped logical pixels is enough. A blend of the two matches
                // neither and is reported.
                for (int ly = span.top(); ly <= span.bottom() && !allowed; ++ly) {
                    for (int lx = span.left(); lx <= span.right() && !allowed; ++lx)
                        allowed = opaque(colourAt(QPoint(lx, ly) - origin, d)) == actual;
                }
                if (!allowed)
                    note(QStringLiteral("device pixel (%1, %2) shows %3").arg(x).arg(y).arg(hex(actual)));
            }
        }
        // The opposite direction: the pass above would accept a picture in which a thin line had
        // vanished, its neighbours' colours being allowed there. Here each logical pixel has to
        // appear somewhere in its own span, pixels at the region's edge included.
        for (int ly = area.top(); ly <= area.bottom(); ++ly) {
            for (int lx = area.left(); lx <= area.right(); ++lx) {
                const QPoint p = QPoint(lx, ly) - origin;
                const QRect span = deviceSpan(QPoint(lx, ly), r);
                bool seen = false;
                for (int y = span.top(); y <= span.bottom() && !seen; ++y) {
                    for (int x = span.left(); x <= span.right() && !seen; ++x)
                        seen = opaque(shown.pixel(x, y)) == opaque(colourAt(p, QPoint(x, y)));
                }
                if (!seen)
                    note(QStringLiteral("pixel (%1, %2) does not show").arg(p.x()).arg(p.y()));
            }
        }
    }
    return faults;
}

// Each dot of the grid takes the same number of device pixels.
QStringList dotSizeFaults(const QImage &shown, const QWidget *doc, const QRegion &bare)
{
    const qreal r = screenPixels::ratio();
    const QPoint origin = doc->mapTo(doc->window(), QPoint(0, 0));
    QList<int> sizes;
    const QRect bounds = bare.boundingRect();
    // Starts at the first multiple of 8 inside the bounds: a top of 3 gives 10 / 8 * 8 = 8, and a
    // top of 8 stays 8.
    for (int y = (bounds.top() + 7) / 8 * 8; y <= bounds.bottom(); y += 8) {
        for (int x = (bounds.left() + 7) / 8 * 8; x <= bounds.right(); x += 8) {
            // A dot counts only if its eight neighbours are bare as well, since device pixels it
            // shares with a control could show the control's colour.
            if (!QRegion(x - 1, y - 1, 3, 3).subtracted(bare).isEmpty())
                continue;
            // Eight logical pixels are a whole number of device pixels at the ratios tested (10 at
            // 1.25, 12 at 1.5, 16 at 2), so the dots all start at the same fraction of a device
            // pixel and can be held to one size.
            const QRect span = deviceSpan(origin + QPoint(x, y), r);
            int black = 0;
            for (int dy = span.top(); dy <= span.bottom(); ++dy) {
                for (int dx = span.left(); dx <= span.right(); ++dx)
                    black += opaque(shown.pixel(dx, dy)) == 0xff000000u;
            }
            if (!sizes.contains(black))
                sizes << black;
        }
    }
    // Finding no dot at all leaves the list empty and is reported as a fault, so the check cannot
    // pass without having examined something.
    if (sizes.size() == 1)
        return {};
    QStringList listed;
    for (int size : sizes)
        listed << QString::number(size);
    return {QStringLiteral("grid dots of %1 device pixels").arg(listed.join(QStringLiteral(", ")))};
}

// Gives a control's place both in twips and in pixels, so that a rounding that depends on the
// ratio shows up in whichever unit it touches.
QString bounds(const Control *control)
{
    const QRect g = control->geometry();
    return QStringLiteral("%1 twips %2 %3 %4 %5, pixels %6 %7 %8 %9")
        .arg(QLatin1String(control->metaObject()->className()))
        .arg(double(control->Left())).arg(double(control->Top())).arg(double(control->Width())).arg(double(control->Height()))
        .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

QString rect(const EdgeRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// Plays the whole scene in one editor, where each step builds on the selection and position left
// by the one before. Lines are collected and printed only once the editor is gone.
int runScene(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList geometry;
    QStringList faults;
    {
        Editor editor;
        frmDesign *doc = editor.document();
        CControlSizer *sizer = editor.sizer();
        // Expected colours come from the palette and system colours in force, not from constants,
        // so the checks follow whatever theme the child runs with.
        const QRgb surface = opaque(doc->palette().color(QPalette::Window).rgb());
        const QRgb fill = opaque(platform::systemColour(platform::SystemColour::Highlight).rgb());
        const QRgb frame = opaque(platform::systemColour(platform::SystemColour::HighlightText).rgb());

        geometry << QStringLiteral("twips per pixel %1 %2").arg(double(Screen::TwipsPerPixelX())).arg(double(Screen::TwipsPerPixelY()));
        geometry << QStringLiteral("document %1 %2 %3 %4, client %5x%6")
                        .arg(double(doc->Left())).arg(double(doc->Top())).arg(double(doc->Width())).arg(double(doc->Height()))
                        .arg(doc->width()).arg(doc->height());

        // Rendered before anything is clicked, for the checks of the grid.
        const QImage opened = screenPixels::rendered(doc);
        // Points arrive in the document's own pixels, so the dots are expected at multiples of 8
        // from its corner, wherever it lies in the window.
        faults << crispFaults(QStringLiteral("grid"), opened, doc, bareSurface(doc), [surface](QPoint p, QPoint) {
            return p.x() % 8 == 0 && p.y() % 8 == 0 ? qRgb(0, 0, 0) : surface;
        });
        faults << dotSizeFaults(opened, doc, bareSurface(doc));

        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        geometry << QStringLiteral("readout ") + readoutText(editor.main());
        const QImage selected = screenPixels::rendered(doc);
        // Each handle is expected to be a frame one logical pixel wide around a filled inside,
        // which is why `inside` shrinks the rectangle by one on each side.
        for (int id = 0; id < handles::Count; ++id) {
            const PictureBox *handle = sizer->handle(handles::Id(id));
            const QString name = QLatin1String(handles::table[size_t(id)].name);
            geometry << name + QStringLiteral(" ") + bounds(handle);
            const QRect inside = handle->rect().adjusted(1, 1, -1, -1);
            faults << crispFaults(name, selected, handle, handle->rect(),
                                  [&](QPoint p, QPoint) { return inside.contains(p) ? fill : frame; });
        }

        // The outline inverts whole device pixels and nothing else.
        PictureBox *pBR = sizer->handle(handles::pBR);
        // The picture taken next is the background for the outline check, which covers the whole
        // document. It must differ from the one taken during the drag by the outline alone, so the
        // handles are hidden first and the control attached again only afterwards.
        sizer->HideHandles();
        const QImage before = screenPixels::rendered(doc);
        sizer->AttachControl(pict);
        input::press(pBR, QPoint(3, 3));
        // A stop on the way to the end point makes the outline move at least once; remains of its
        // earlier position would differ from `before` and be reported.
        input::move(pBR, QPoint(13, 18));
        input::move(pBR, QPoint(3 + 37, 3 + 29));
        geometry << QStringLiteral("outline ") + rect(sizer->OutlineRect());
        const QImage during = screenPixels::rendered(doc);
        const QRegion outline = doc->invertedPixels();
        const QRect drawn = outline.boundingRect();
        geometry << QStringLiteral("outline pixels %1 %2 %3 %4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height());
        faults << crispFaults(QStringLiteral("outline"), during, doc, QRegion(doc->rect()),
                              [&](QPoint p, QPoint device) {
                                  // The background is read at the very device pixel being checked,
                                  // not worked out from the logical point. At 1.25 a device pixel
                                  // may belong to two logical pixels, and only the picture tells
                                  // which colour it had before.
                                  const QRgb under = before.pixel(device);
                                  return outline.contains(p) ? screenPixels::inverted(under) : under;
                              });
        input::release(pBR, QPoint(3 + 37, 3 + 29));
        input::click(pict, QPoint(4, 4)); // the move handle covers the middle
        geometry << QStringLiteral("after the drag ") + readoutText(editor.main());
        geometry << QStringLiteral("picture box ") + bounds(pict);
        geometry << QStringLiteral("pBR ") + bounds(pBR);
        // Once the button is released the document must report no inverted pixels.
        if (!doc->invertedPixels().isEmpty())
            faults << QStringLiteral("outline left on the document");
        faults << editor.unhandledErrors();
    }
    for (const QString &line : std::as_const(geometry))
        std::printf("geometry %s\n", qPrintable(line));
    for (const QString &line : std::as_const(faults))
        std::printf("fault %s\n", qPrintable(line));
    // Zero means only that the scene ran to its end. Faults travel as printed lines, so the parent
    // can tell a bad picture from a child that crashed.
    return 0;
}

} // namespace

// ---- the test, run in the parent ----

class HighDpiTest : public QObject {
    Q_OBJECT

private:
    // Outcome of one child run. If `failure` is set, the two lists are empty and mean nothing, so
    // it has to be tested first.
    struct Report {
        QStringList geometry;
        QStringList faults;
        QString failure;
    };

    Report scene(const QString &ratio)
    {
        // The device screen grows with the ratio so that the logical one stays the same: 1.25
        // gives 1280x960 and 2 gives 2048x1536, both 1024x768 once scaled.
        const QSize device = (QSizeF(logicalScreen) * ratio.toDouble()).toSize();
        const QString config = m_dir.filePath(QStringLiteral("screen-%1.json").arg(ratio));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral(R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": %1, "height": %2, )"
                                      R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(device.width()).arg(device.height()).toUtf8());
        }
        // Closing flushes the description to disk before the child, which reads it at startup, is
        // launched.
        file.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(childMarker), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), ratio);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        // Either variable, inherited from the caller's shell, could change the scaling or switch
        // it off, and the child would then not run at the ratio asked for.
        environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        environment.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
        QProcess child;
        child.setProcessEnvironment(environment);
        // The argument list is empty, so options given to the parent, such as the name of a single
        // test, do not reach the child.
        child.start(QCoreApplication::applicationFilePath(), {});
        Report report;
        // Covers a child that could not start, ran longer than 60 seconds, crashed or returned an
        // error; its error output goes into the message.
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            report.failure = QStringLiteral("the scene at %1 did not finish: %2").arg(ratio, QString::fromLocal8Bit(child.readAllStandardError()));
            return report;
        }
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            // The lengths cut off, 9 and 6, are those of the prefixes runScene prints, space
            // included, and must change with them. Lines with neither prefix are ignored.
            if (line.startsWith(QLatin1String("geometry ")))
                report.geometry << line.mid(9);
            else if (line.startsWith(QLatin1String("fault ")))
                report.faults << line.mid(6);
        }
        return report;
    }

    QTemporaryDir m_dir;
    // The run at ratio 1, filled by initTestCase(), which Qt Test calls before the other tests.
    Report m_reference;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_reference = scene(QStringLiteral("1"));
        QVERIFY2(m_reference.failure.isEmpty(), qPrintable(m_reference.failure));
        // The reference must itself be free of faults and show the known readout; otherwise the
        // other ratios could agree with a scene that went wrong.
        QVERIFY2(m_reference.faults.isEmpty(), qPrintable(m_reference.faults.join(QLatin1Char('\n'))));
        QVERIFY(m_reference.geometry.contains(QStringLiteral("readout Left: 1920 Top: 840 Height: 495 Width: 1215")));
    }

    void sameGeometryAndCrisp_data()
    {
        // The ratio stays text because it is used unchanged in the environment and in the name of
        // the screen file.
        QTest::addColumn<QString>("ratio");
        QTest::newRow("1.25") << QStringLiteral("1.25");
        QTest::newRow("1.5") << QStringLiteral("1.5");
        QTest::newRow("2") << QStringLiteral("2");
    }

    void sameGeometryAndCrisp()
    {
        QFETCH(QString, ratio);
        const Report report = scene(ratio);
        QVERIFY2(report.failure.isEmpty(), qPrintable(report.failure));
        // Compares the lists line by line and in order, so a missing or additional line fails as a
        // differing number does.
        QCOMPARE(report.geometry, m_reference.geometry);
        QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object is created, as the child needs a QApplication of its
    // own.
    if (qEnvironmentVariableIsSet(childMarker))
        return runScene(argc, argv);
    // The parent draws nothing and so needs no display; the core application also supplies the
    // path from which scene() starts the children.
    QCoreApplication app(argc, argv);
    HighDpiTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
