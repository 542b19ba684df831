#include "baresurface.h"
#include "contrast.h"
#include "kinds.h"
#include "outline.h"
#include "screenpixels.h"
#include "showngrid.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/display/syscolors.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using namespace platform;

using namespace screenPixels;

namespace {

QRgb rgb(const QColor &colour)
{
    return colour.rgb() | 0xff000000u;
}

QRgb surfaceColour(const frmDesign *doc)
{
    return rgb(doc->palette().color(QPalette::Window));
}

QString at(QPoint p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Where a shown surface pixel differs from the dotted grid: `dot` (black
// by default) at every multiple of the grid step on both axes, the surface
// colour elsewhere.
QStringList gridFaults(frmDesign *doc, const QImage &screenImage, QRgb dot = qRgb(0, 0, 0))
{
    const ShownGrid grid = shownGrid(doc, screenImage);
    QStringList faults = grid.faults;
    if (grid.dot != dot)
        faults.prepend(QStringLiteral("the dots show %1, not %2").arg(QString::number(grid.dot, 16),
                                                                      QString::number(dot, 16)));
    if (grid.surface != surfaceColour(doc))
        faults.prepend(QStringLiteral("the surface shows %1, not %2")
                           .arg(QString::number(grid.surface, 16), QString::number(surfaceColour(doc), 16)));
    return faults;
}

// Where a handle's pixels differ from a highlight square with a one-pixel
// frame in the highlight text colour.
QStringList handleFaults(const PictureBox *handle, const QImage &screenImage)
{
    QStringList faults;
    const QRgb fill = rgb(platform::systemColour(platform::SystemColour::Highlight));
    const QRgb frame = rgb(platform::systemColour(platform::SystemColour::HighlightText));
    const QPoint origin = handle->mapToGlobal(QPoint(0, 0));
    const QRect inside = handle->rect().adjusted(1, 1, -1, -1);
    for (int y = 0; y < handle->height(); ++y) {
        for (int x = 0; x < handle->width(); ++x) {
            const QRgb expected = inside.contains(x, y) ? fill : frame;
            const QRgb shown = screenImage.pixel(origin + QPoint(x, y)) | 0xff000000u;
            if (shown != expected && faults.size() < 10)
                faults << QStringLiteral("%1 shows %2").arg(at({x, y}), QString::number(shown, 16));
        }
    }
    return faults;
}

// Pixels of the document that differ between two screen images, in the
// document's pixels.
QRegion changed(const frmDesign *doc, const QImage &before, const QImage &after)
{
    QRegion region;
    const QPoint origin = doc->mapToGlobal(QPoint(0, 0));
    for (int y = 0; y < doc->height(); ++y) {
        for (int x = 0; x < doc->width(); ++x) {
            if (before.pixel(origin + QPoint(x, y)) != after.pixel(origin + QPoint(x, y)))
                region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

int pixelCount(const QRegion &region)
{
    int count = 0;
    for (const QRect &r : region)
        count += r.width() * r.height();
    return count;
}

// Two regions hold the same pixels, however they are banded.
bool samePixels(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty();
}

// A palette as a desktop's theme gives it, from its few colours.
QPalette themePalette(QColor text, QColor face, QColor base, QColor highlight, QColor highlightText)
{
    QPalette palette(text, face, face.lighter(150), face.darker(150), face.darker(130), text, text, base, face);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightText);
    return palette;
}

// The palette that Qt's GTK platform theme gives a desktop in dark mode.
QPalette darkPalette()
{
    return themePalette(QColor(240, 240, 240), QColor(50, 50, 50), QColor(36, 36, 36), QColor(48, 140, 198),
                        QColor(240, 240, 240));
}

QPalette lightOnBlackPalette()
{
    return themePalette(Qt::white, Qt::black, Qt::black, QColor(255, 255, 0), Qt::black);
}

QPalette darkOnWhitePalette()
{
    return themePalette(Qt::black, Qt::white, Qt::white, QColor(0, 0, 160), Qt::white);
}

QString hex(QRgb colour)
{
    return QString::number(colour | 0xff000000u, 16);
}

// What the editor shows in the colours of the palette it has: the grid with
// `dot` on the surface at 3:1 or more, the handles of the selection in the
// highlight colours standing out as much, the picture boxes and the top bar
// in the button face, the readout's text standing out from it, and the
// workspace behind the document in its own colour.
QStringList themeFaults(const Editor &editor, QRgb dot)
{
    frmDesign *doc = editor.document();
    const QImage shown = screen();
    QStringList faults = gridFaults(doc, shown, dot);
    const QRgb surface = surfaceColour(doc);
    if (contrast::ratio(dot, surface) < contrast::forMarks)
        faults << QStringLiteral("the dots contrast %1:1 with the surface").arg(contrast::ratio(dot, surface));
    const QRgb fill = rgb(systemColour(SystemColour::Highlight));
    if (contrast::ratio(fill, surface) < contrast::forMarks)
        faults << QStringLiteral("the handles contrast %1:1 with the surface").arg(contrast::ratio(fill, surface));
    for (int id = 0; id < handles::Count; ++id) {
        if (const PictureBox *handle = editor.sizer()->handle(handles::Id(id)); handle->isVisible())
            faults += handleFaults(handle, shown);
    }
    const QPalette palette = QApplication::palette();
    const QRgb face = rgb(palette.color(QPalette::Button));
    for (int i = 0; doc->hasMember(QStringLiteral("Pict"), i); ++i) {
        const Control *box = doc->Member(QStringLiteral("Pict"), i);
        const QPoint inside = box->mapToGlobal(QPoint(box->width() / 4, box->height() / 4));
        if (box->isVisible() && (shown.pixel(inside) | 0xff000000u) != face)
            faults << QStringLiteral("Pict(%1) shows %2").arg(i).arg(hex(shown.pixel(inside)));
    }
    const PictureBox *bar = editor.main()->Picture1();
    const QPoint barPoint = bar->mapToGlobal(QPoint(bar->width() - 8, bar->height() / 2));
    if ((shown.pixel(barPoint) | 0xff000000u) != face)
        faults << QStringLiteral("the top bar shows %1").arg(hex(shown.pixel(barPoint)));
    const QImage readout = of(shown, editor.main()->lblLocation());
    double most = 1;
    for (int y = 0; y < readout.height(); ++y) {
        for (int x = 0; x < readout.width(); ++x)
            most = std::max(most, contrast::ratio(readout.pixel(x, y), face));
    }
    if (most < contrast::forMarks)
        faults << QStringLiteral("the readout's text contrasts %1:1 with the top bar at most").arg(most);
    const QWidget *viewport = editor.main()->mdiArea()->viewport();
    const QPoint workspace = viewport->rect().bottomRight() - QPoint(4, 4);
    if (doc->subWindow()->geometry().contains(workspace))
        faults << QStringLiteral("the document covers the whole workspace");
    else if ((shown.pixel(viewport->mapToGlobal(workspace)) | 0xff000000u) != rgb(palette.color(QPalette::Dark)))
        faults << QStringLiteral("the workspace shows %1").arg(hex(shown.pixel(viewport->mapToGlobal(workspace))));
    return faults;
}

// Mid-drag, the bare surface off the outline is the grid with `dot` on the
// palette's surface, and under the outline its inverse.
QStringList draggedOverFaults(frmDesign *doc, const EdgeRect &outline, QRgb dot)
{
    const QImage shown = screen();
    const QRegion ring = outlinePixels(outline, 15);
    QStringList faults;
    const QRgb surface = surfaceColour(doc);
    if (contrast::ratio(inverted(surface), surface) < contrast::forMarks)
        faults << QStringLiteral("the outline contrasts %1:1 with the surface")
                      .arg(contrast::ratio(inverted(surface), surface));
    const QPoint origin = doc->mapToGlobal(QPoint(0, 0));
    const QRegion bare = bareSurface(doc);
    if (!ring.intersects(bare))
        faults << QStringLiteral("the outline crosses no bare surface");
    for (const QRect &r : bare) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb grid = x % 8 == 0 && y % 8 == 0 ? dot : surface;
                const QRgb expected = ring.contains(QPoint(x, y)) ? inverted(grid) : grid;
                const QRgb colour = shown.pixel(origin + QPoint(x, y)) | 0xff000000u;
                if (colour != expected && faults.size() < 10)
                    faults << QStringLiteral("%1 shows %2, not %3").arg(at({x, y}), hex(colour), hex(expected));
            }
        }
    }
    return faults;
}

} // namespace

class PixelTest : public QObject {
    Q_OBJECT

private:
    // A document with the picture box selected and a control of `kind`
    // placed from the toolbox, put where `place` says (in twips).
    static Control *placeBeside(Editor &editor, const QString &caption, const QString &pool, QPointF place)
    {
        editor.clickToolboxItem(caption);
        Control *other = editor.document()->Member(pool, 0);
        other->Move(float(place.x()), float(place.y()));
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        return other;
    }

private slots:
    void gridDots_data()
    {
        QTest::addColumn<QSize>("enlargement");
        QTest::newRow("as opened") << QSize();
        QTest::newRow("enlarged") << QSize(120, 90);
    }

    void gridDots()
    {
        QFETCH(QSize, enlargement);
        Editor editor;
        frmDesign *doc = editor.document();
        if (!enlargement.isEmpty())
            doc->subWindow()->resize(doc->subWindow()->size() + enlargement);
        settle();
        QVERIFY(!bareSurface(doc).isEmpty());
        const QStringList faults = gridFaults(doc, screen());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // The dot at the top-left pixel of the surface.
        QCOMPARE(screen().pixel(doc->mapToGlobal(QPoint(0, 0))) | 0xff000000u, qRgb(0, 0, 0));
    }

    // A new palette while the editor runs (the desktop's theme changed)
    // colours the open document anew, grid and all, without reopening it:
    // the dots stand out on every surface, black wherever they stood out
    // already; the handles, the top bar and the workspace follow, and so
    // does the picture of the surface kept from an earlier drag, over which
    // the outline is drawn, also when the change comes in the middle of a
    // drag.
    void paletteChangedLive_data()
    {
        QTest::addColumn<QPalette>("before");
        QTest::addColumn<QPalette>("after");
        QTest::addColumn<QRgb>("dotBefore");
        QTest::addColumn<QRgb>("dotAfter");
        QTest::addColumn<bool>("midDrag");
        const QPalette light = QApplication::palette();
        const QRgb black = qRgb(0, 0, 0);
        const QRgb darkText = qRgb(240, 240, 240);
        const QRgb white = qRgb(255, 255, 255);
        for (bool midDrag : {false, true}) {
            const char *when = midDrag ? ", mid-drag" : "";
            QTest::addRow("light to dark%s", when) << light << darkPalette() << black << darkText << midDrag;
            QTest::addRow("dark to light%s", when) << darkPalette() << light << darkText << black << midDrag;
            QTest::addRow("light to light on black%s", when)
                << light << lightOnBlackPalette() << black << white << midDrag;
            QTest::addRow("dark to dark on white%s", when)
                << darkPalette() << darkOnWhitePalette() << darkText << black << midDrag;
        }
    }

    void paletteChangedLive()
    {
        QFETCH(QPalette, before);
        QFETCH(QPalette, after);
        QFETCH(QRgb, dotBefore);
        QFETCH(QRgb, dotAfter);
        QFETCH(bool, midDrag);
        struct Restore {
            QPalette palette = QApplication::palette();
            ~Restore() { QApplication::setPalette(palette); }
        } restore;
        QApplication::setPalette(before);
        Editor editor;
        const QPointer<frmDesign> doc = editor.document();
        const QPointer<QMdiSubWindow> window = doc->subWindow();
        // A picture box placed at run time, a copy of the first, beside it.
        editor.clickToolboxItem(QStringLiteral("Picture"));
        editor.clickToolboxItem(QStringLiteral("Picture"));
        doc->Member(QStringLiteral("Pict"), 1)->Move(240, 240);
        editor.sizer()->HideHandles();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        QStringList faults = themeFaults(editor, dotBefore);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        // A drag that keeps a picture of the surface for the next one.
        CControlSizer *sizer = editor.sizer();
        const PictureBox *pBR = sizer->handle(handles::pBR);
        const QPoint press(3, 3);
        const QPoint by(24, 40);
        input::press(pBR, press);
        input::move(pBR, press + by);
        input::release(pBR, press);
        settle();

        if (midDrag) {
            input::press(pBR, press);
            input::move(pBR, press + by / 2);
            settle();
            QApplication::setPalette(after);
            input::move(pBR, press + by);
        } else {
            QApplication::setPalette(after);
            settle();
            input::press(pBR, press);
            input::move(pBR, press + by);
        }
        QVERIFY(sizer->Dragging());
        faults = draggedOverFaults(doc, sizer->OutlineRect(), dotAfter);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("mid-drag: ") + faults.join(QStringLiteral("; "))));
        input::release(pBR, press + by);
        QVERIFY(!sizer->Dragging());

        QCOMPARE(editor.document(), doc.data());
        QCOMPARE(doc->subWindow(), window.data());
        QCOMPARE(openDocuments(editor.main()).size(), 1);
        faults = themeFaults(editor, dotAfter);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("after the drag: ") + faults.join(QStringLiteral("; "))));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void paintedHandle_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QSize>("size");
        for (int id = 0; id < handles::Count; ++id) {
            const int side = id == handles::pM ? 16 : 8;
            QTest::newRow(handles::table[size_t(id)].name) << id << QSize(side, side);
        }
    }

    void paintedHandle()
    {
        QFETCH(int, id);
        QFETCH(QSize, size);
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        const PictureBox *handle = editor.sizer()->handle(handles::Id(id));
        QVERIFY(handle->isVisible());
        QCOMPARE(handle->size(), size);
        const QStringList faults = handleFaults(handle, screen());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A control of each kind lies under the handles of the selected picture
    // box; a member made at run time comes after the handles were created.
    void handlesAboveControls_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<int>("member");
        QTest::newRow("button under pTL") << "Button" << "Button" << 0;
        QTest::newRow("text box under pTL") << "TextBox" << "TextBox" << 0;
        QTest::newRow("label under pTL") << "Label" << "Text" << 0;
        QTest::newRow("run-time picture box under pTL") << "Picture" << "Pict" << 1;
    }

    void handlesAboveControls()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(int, member);
        Editor editor;
        frmDesign *doc = editor.document();
        if (member > 0)
            editor.clickToolboxItem(caption); // takes member 0
        editor.clickToolboxItem(caption);
        Control *under = doc->Member(pool, member);
        // Its bottom-right part covers the picture box's top-left handles.
        under->Move(1920 - 1000, 840 - 400);
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        if (member > 0)
            pict->Move(1920, 840); // placing the first member centred it
        input::click(pict, QPoint(pict->width() - 4, pict->height() - 4));
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        const PictureBox *pTL = editor.sizer()->handle(handles::pTL);
        QVERIFY(under->geometry().intersects(pTL->geometry()));
        const QImage shown = screen();
        for (int id = 0; id < handles::Count; ++id) {
            const QStringList faults = handleFaults(editor.sizer()->handle(handles::Id(id)), shown);
            QVERIFY2(faults.isEmpty(), qPrintable(QLatin1String(handles::table[size_t(id)].name) + QStringLiteral(": ")
                                                  + faults.join(QStringLiteral("; "))));
        }
    }

    // The outline inverts exactly its own pixels, over the bare surface and
    // over the control it crosses alike, and survives a repaint.
    void outlineDuringDrag_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QPointF>("place");
        QTest::addColumn<QPoint>("displacement");
        QTest::addColumn<bool>("repaint");
        const QPointF below(2880, 2085);
        QTest::newRow("resize across a button")
            << int(handles::pBR) << "Button" << "Button" << below << QPoint(40, 70) << false;
        QTest::newRow("resize across a label") << int(handles::pBR) << "Label" << "Text" << below << QPoint(40, 70) << false;
        QTest::newRow("move over a label") << int(handles::pM) << "Label" << "Text" << below << QPoint(80, 100) << false;
        QTest::newRow("move over a button, repainted")
            << int(handles::pM) << "Button" << "Button" << below << QPoint(80, 100) << true;
        QTest::newRow("left edge past the right")
            << int(handles::pL) << "Button" << "Button" << QPointF(3300, 900) << QPoint(130, 0) << false;
    }

    void outlineDuringDrag()
    {
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(QPointF, place);
        QFETCH(QPoint, displacement);
        QFETCH(bool, repaint);
        Editor editor;
        frmDesign *doc = editor.document();
        const Control *other = placeBeside(editor, caption, pool, place);
        CControlSizer *sizer = editor.sizer();
        sizer->HideHandles();
        const QImage before = screen();
        sizer->AttachControl(doc->Member(QStringLiteral("Pict"), 0));

        const PictureBox *handle = sizer->handle(handles::Id(id));
        const QPoint press(3, 3);
        input::press(handle, press);
        input::move(handle, press + displacement / 2);
        input::move(handle, press + displacement);
        QVERIFY(sizer->Dragging());
        if (repaint) {
            doc->update();
            doc->subWindow()->update();
        }
        const QImage during = screen();
        const QRegion expected = outlinePixels(sizer->OutlineRect(), 15);
        QVERIFY(expected.intersects(other->geometry()));
        const QRegion differing = changed(doc, before, during);
        QVERIFY2(samePixels(differing, expected), qPrintable(QStringLiteral("%1 pixels inverted, %2 expected, %3 differ")
                                                               .arg(pixelCount(differing)).arg(pixelCount(expected))
                                                               .arg(pixelCount(differing.xored(expected)))));
        const QPoint origin = doc->mapToGlobal(QPoint(0, 0));
        for (const QRect &r : expected) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QPoint p = origin + QPoint(x, y);
                    QCOMPARE(during.pixel(p) | 0xff000000u, inverted(before.pixel(p)));
                }
            }
        }
        input::release(handle, press + displacement);
    }

    // A drag that ends where it began gives back every pixel it touched.
    void restoredAfterDrag_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<bool>("rightButton");
        QTest::newRow("press and release") << int(handles::pR) << QList<QPoint>() << false;
        QTest::newRow("there and back") << int(handles::pBR) << QList<QPoint>{{20, 30}, {40, 70}, {0, 0}} << false;
        QTest::newRow("move handle there and back") << int(handles::pM) << QList<QPoint>{{80, 100}, {-30, 5}, {0, 0}}
                                                    << false;
        QTest::newRow("right button") << int(handles::pTL) << QList<QPoint>{{-40, -20}, {0, 0}} << true;
    }

    void restoredAfterDrag()
    {
        QFETCH(int, id);
        QFETCH(QList<QPoint>, path);
        QFETCH(bool, rightButton);
        Editor editor;
        frmDesign *doc = editor.document();
        placeBeside(editor, QStringLiteral("Button"), QStringLiteral("Button"), QPointF(2880, 2085));
        // Edges on the grid, so that an edge brought back to its start
        // snaps to where it was.
        doc->Member(QStringLiteral("Pict"), 0)->Move(1920, 840, 1200, 480);
        editor.sizer()->AttachControl(doc->Member(QStringLiteral("Pict"), 0));
        const Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
        const QImage before = screen();
        const PictureBox *handle = editor.sizer()->handle(handles::Id(id));
        const QPoint press(3, 3);
        input::press(handle, press, button);
        for (QPoint step : path)
            input::move(handle, press + step, button);
        input::release(handle, press + (path.isEmpty() ? QPoint() : path.last()), button);
        QVERIFY(!editor.sizer()->Dragging());
        QVERIFY(doc->invertedPixels().isEmpty());
        QCOMPARE(pixelCount(changed(doc, before, screen())), 0);
    }

    // The dots stay under the controls: a control of each kind, with its
    // outer edges on grid lines or the pixels just inside them, shows no
    // dot anywhere on it. The new document's picture box, which another
    // kind's control overlaps, draws its border black as the dots are, and
    // over them: its border's pixels are no dots.
    void controlsCoverTheGrid_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QRectF>("bounds");
        const QRectF onLines(1920, 1200, 1680, 720);
        const QRectF insideOnLines(1905, 1185, 1725, 765);
        for (const auto &[caption, pool, row] : kinds::placed) {
            QTest::addRow("%s, edges on grid lines", pool) << caption << pool << onLines;
            QTest::addRow("%s, inner edges on grid lines", pool) << caption << pool << insideOnLines;
        }
    }

    void controlsCoverTheGrid()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(QRectF, bounds);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(caption);
        Control *control = doc->Member(pool, 0);
        control->Move(float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height()));
        editor.sizer()->HideHandles();
        const QImage shown = of(control);
        const QRect pict = doc->Member(QStringLiteral("Pict"), 0)->geometry().translated(-control->pos());
        const auto onPictBorder = [&](int x, int y) {
            return pict.contains(x, y) && !pict.adjusted(1, 1, -1, -1).contains(x, y);
        };
        QStringList dots;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!onPictBorder(x, y) && (shown.pixel(x, y) | 0xff000000u) == qRgb(0, 0, 0))
                    dots << at({x, y});
            }
        }
        QVERIFY2(dots.isEmpty(), qPrintable(dots.join(QStringLiteral(" "))));
    }

    // A drag that moves the control leaves no trace of the outline: the
    // surface shows the grid and nothing else, and the handles are whole.
    void noTraceAfterMove()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        placeBeside(editor, QStringLiteral("Button"), QStringLiteral("Button"), QPointF(2880, 2085));
        CControlSizer *sizer = editor.sizer();
        const PictureBox *pM = sizer->handle(handles::pM);
        input::press(pM, QPoint(3, 3));
        input::move(pM, QPoint(40, 50));
        input::move(pM, QPoint(83, 103));
        input::release(pM, QPoint(83, 103));
        QVERIFY(doc->invertedPixels().isEmpty());
        const QImage shown = screen();
        const QStringList faults = gridFaults(doc, shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        for (int id = 0; id < handles::Count; ++id)
            QVERIFY(handleFaults(sizer->handle(handles::Id(id)), shown).isEmpty());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(PixelTest)
#include "tst_pixels.moc"
