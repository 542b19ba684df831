#include "bounds.h"
#include "dragwatch.h"
#include "kinds.h"
#include "screenpixels.h"
#include "selection.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/picturebox.h"
#include "platform/input/pointercapture.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>
#include <algorithm>

using namespace platform;

Q_DECLARE_METATYPE(handles::Id)

namespace {

// Form units per pixel on the test display.
constexpr int twips = 15;

// Pict(0) as every document opens with it: left 1920, top 840, width 1215,
// height 495, so its right edge (3135) and bottom edge (1335) are off the
// grid of 120 twips.
const QRect pictBounds(1920, 840, 1215, 495);

bool boundsAreWhole(const Control *c)
{
    return c->Left() == int(c->Left()) && c->Top() == int(c->Top()) && c->Width() == int(c->Width())
        && c->Height() == int(c->Height());
}

// The pixel rectangle between the corners of a box in form units.
QRect pixelBox(const EdgeRect &r)
{
    return QRect(QPoint(std::min(r.Left, r.Right) / twips, std::min(r.Top, r.Bottom) / twips),
                 QPoint(std::max(r.Left, r.Right) / twips, std::max(r.Top, r.Bottom) / twips));
}

// A drag by real pointer input on the handles of the active document,
// checked after every event as DragWatch checks a drag.
class Drag {
public:
    explicit Drag(const Editor &editor)
        : m_sizer(editor.sizer())
        , m_watch(editor.document(), editor.main())
    {
    }

    void press(handles::Id id, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_handle = m_sizer->handle(id);
        m_at = at;
        m_button = button;
        input::press(m_handle, at, button);
        m_watch.check(QStringLiteral("press"));
    }

    // To `displacement` pixels from the press point.
    void move(QPoint displacement)
    {
        input::move(m_handle, m_at + displacement, m_button);
        m_watch.check(QStringLiteral("move to %1,%2").arg(displacement.x()).arg(displacement.y()));
    }

    void release(QPoint displacement)
    {
        input::release(m_handle, m_at + displacement, m_button);
        m_watch.check(QStringLiteral("release"));
    }

    const QStringList &faults() const { return m_watch.faults(); }

private:
    CControlSizer *m_sizer;
    DragWatch m_watch;
    const PictureBox *m_handle = nullptr;
    QPoint m_at;
    Qt::MouseButton m_button = Qt::LeftButton;
};

// A point well inside a handle: the move handle is twice as large.
QPoint inside(handles::Id id)
{
    return id == handles::pM ? QPoint(8, 8) : QPoint(4, 4);
}

Control *selectedPict(const Editor &editor)
{
    Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
    input::click(pict, input::centre(pict));
    return pict;
}

} // namespace

class DragTest : public QObject {
    Q_OBJECT
private slots:
    void dragEachHandle_data()
    {
        QTest::addColumn<handles::Id>("id");
        QTest::addColumn<QPoint>("displacement");
        QTest::addColumn<EdgeRect>("outline");

        // 10 pixels right and 20 down: left 2070 snaps to 2040, right 3285
        // to 3240, top 1140 to 1080, bottom 1635 to 1560.
        const QPoint d(10, 20);
        QTest::newRow("pTL") << handles::pTL << d << EdgeRect{2040, 1080, 3135, 1335};
        QTest::newRow("pT") << handles::pT << d << EdgeRect{1920, 1080, 3135, 1335};
        QTest::newRow("pTR") << handles::pTR << d << EdgeRect{1920, 1080, 3240, 1335};
        QTest::newRow("pL") << handles::pL << d << EdgeRect{2040, 840, 3135, 1335};
        QTest::newRow("pR") << handles::pR << d << EdgeRect{1920, 840, 3240, 1335};
        QTest::newRow("pBL") << handles::pBL << d << EdgeRect{2040, 840, 3135, 1560};
        QTest::newRow("pB") << handles::pB << d << EdgeRect{1920, 840, 3135, 1560};
        QTest::newRow("pBR") << handles::pBR << d << EdgeRect{1920, 840, 3240, 1560};
        QTest::newRow("pM") << handles::pM << d << EdgeRect{2040, 1080, 3255, 1575};
        // The move handle keeps the control's size: 25 pixels right and 7
        // down put the left edge at 2280 and leave the top at 840.
        QTest::newRow("pM-keeps-size") << handles::pM << QPoint(25, 7) << EdgeRect{2280, 840, 3495, 1335};
        QTest::newRow("pTL-up-left") << handles::pTL << QPoint(-10, -20) << EdgeRect{1680, 480, 3135, 1335};
    }

    void dragEachHandle()
    {
        QFETCH(handles::Id, id);
        QFETCH(QPoint, displacement);
        QFETCH(EdgeRect, outline);
        Editor editor;
        Control *pict = selectedPict(editor);
        CControlSizer *sizer = editor.sizer();
        QVERIFY(sizer->handle(id)->isVisible());

        Drag drag(editor);
        drag.press(id, inside(id));
        // Edges follow the pointer from the press, wherever it went between.
        drag.move(displacement * 3 + QPoint(7, -5));
        drag.move(displacement);
        QCOMPARE(sizer->OutlineRect(), outline);
        QCOMPARE(boundsOf(pict).truncated(), pictBounds);
        drag.release(displacement);

        const QRect expected(QPoint(outline.Left, outline.Top), QSize(outline.Right - outline.Left, outline.Bottom - outline.Top));
        QCOMPARE(boundsOf(pict).truncated(), expected);
        QCOMPARE(handlesAround(sizer, expected), QString());
        QCOMPARE(drag.faults(), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void everyKind_data() { kinds::addRows(); }

    // A control of any kind, as the toolbox places it, is resized and moved
    // by its handles, its dragged edges landing on the grid.
    void everyKind()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        Editor editor;
        editor.clickToolboxItem(caption);
        Control *control = editor.sizer()->AttachedControl();
        QVERIFY(control);
        QCOMPARE(control->Name(), pool);
        const QRect placed = boundsOf(control).truncated();

        Drag resize(editor);
        resize.press(handles::pBR, inside(handles::pBR));
        resize.move(QPoint(30, 20));
        resize.release(QPoint(30, 20));
        const QRect resized = boundsOf(control).truncated();
        QCOMPARE(resized.topLeft(), placed.topLeft());
        QVERIFY(resized.width() > placed.width());
        QCOMPARE((resized.left() + resized.width()) % 120, 0);
        QCOMPARE((resized.top() + resized.height()) % 120, 0);

        Drag move(editor);
        move.press(handles::pM, inside(handles::pM));
        move.move(QPoint(-40, 30));
        move.release(QPoint(-40, 30));
        const QRect moved = boundsOf(control).truncated();
        QCOMPARE(moved.size(), resized.size());
        QVERIFY(moved.left() < resized.left());
        QCOMPARE(moved.left() % 120, 0);
        QCOMPARE(moved.top() % 120, 0);
        QCOMPARE(handlesAround(editor.sizer(), moved), QString());
        QCOMPARE(resize.faults() + move.faults(), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void pressAndReleaseWithoutMove_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("whole-units") << QRectF(pictBounds) << pictBounds;
        // Read as whole units for the outline, right and bottom from the
        // rounded left and top: 1920 + 1215.5 gives 3136, 841 + 495.5 gives
        // 1336, ties to even.
        QTest::newRow("fractional") << QRectF(1920.4, 840.6, 1215.5, 495.5) << QRect(1920, 841, 1216, 495);
    }

    void pressAndReleaseWithoutMove()
    {
        QFETCH(QRectF, bounds);
        QFETCH(QRect, expected);
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        pict->Move(float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height()));
        editor.sizer()->AttachControl(pict);

        Drag drag(editor);
        drag.press(handles::pR, inside(handles::pR));
        drag.release(QPoint());

        QCOMPARE(boundsOf(pict).truncated(), expected);
        QVERIFY(boundsAreWhole(pict));
        QCOMPARE(handlesAround(editor.sizer(), expected), QString());
        QCOMPARE(drag.faults(), QStringList());
    }

    void anyButton_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void anyButton()
    {
        QFETCH(Qt::MouseButton, button);
        Editor editor;
        Control *pict = selectedPict(editor);

        Drag drag(editor);
        drag.press(handles::pBR, inside(handles::pBR), button);
        QVERIFY(editor.sizer()->Dragging());
        drag.move(QPoint(10, 20));
        drag.release(QPoint(10, 20));

        QCOMPARE(boundsOf(pict).truncated(), QRect(1920, 840, 1320, 720));
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(drag.faults(), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A double-click is two presses and releases: two drags that end where
    // they began, with nothing left on the screen.
    void doubleClickOnHandle()
    {
        Editor editor;
        Control *pict = selectedPict(editor);
        CControlSizer *sizer = editor.sizer();
        input::doubleClick(sizer->handle(handles::pB), inside(handles::pB));

        QVERIFY(!sizer->Dragging());
        QVERIFY(!sizer->OutlineShown());
        QVERIFY(editor.document()->invertedPixels().isEmpty());
        QCOMPARE(boundsOf(pict).truncated(), pictBounds);
        QCOMPARE(handlesAround(sizer, pictBounds), QString());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void edgePastTheOpposite_data()
    {
        QTest::addColumn<handles::Id>("id");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("displacement");
        QTest::addColumn<EdgeRect>("outline");
        QTest::addColumn<QRect>("expected");
        const QSize size = pictBounds.size();
        QTest::newRow("left-past-right") << handles::pL << size << QPoint(100, 0) << EdgeRect{3360, 840, 3135, 1335}
                                         << QRect(3135, 840, 225, 495);
        QTest::newRow("right-past-left") << handles::pR << size << QPoint(-100, 0) << EdgeRect{1920, 840, 1560, 1335}
                                         << QRect(1560, 840, 360, 495);
        QTest::newRow("top-past-bottom") << handles::pT << size << QPoint(0, 50) << EdgeRect{1920, 1560, 3135, 1335}
                                         << QRect(1920, 1335, 1215, 225);
        QTest::newRow("bottom-past-top") << handles::pB << size << QPoint(0, -50) << EdgeRect{1920, 840, 3135, 480}
                                         << QRect(1920, 480, 1215, 360);
        QTest::newRow("corner-past-both") << handles::pBR << size << QPoint(-100, -50)
                                          << EdgeRect{1920, 840, 1560, 480} << QRect(1560, 480, 360, 360);
        // Edges on the grid can meet: the control keeps one unit.
        QTest::newRow("left-onto-right") << handles::pL << QSize(1200, 495) << QPoint(80, 0)
                                         << EdgeRect{3120, 840, 3120, 1335} << QRect(3120, 840, 1, 495);
        QTest::newRow("top-onto-bottom") << handles::pT << QSize(1215, 480) << QPoint(0, 32)
                                         << EdgeRect{1920, 1320, 3135, 1320} << QRect(1920, 1320, 1215, 1);
    }

    // The outline goes where the pointer takes it, also inside out; only the
    // release puts the control between the two edges.
    void edgePastTheOpposite()
    {
        QFETCH(handles::Id, id);
        QFETCH(QSize, size);
        QFETCH(QPoint, displacement);
        QFETCH(EdgeRect, outline);
        QFETCH(QRect, expected);
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        pict->Move(1920, 840, float(size.width()), float(size.height()));
        editor.sizer()->AttachControl(pict);

        Drag drag(editor);
        drag.press(id, inside(id));
        drag.move(displacement);
        QCOMPARE(editor.sizer()->OutlineRect(), outline);
        drag.release(displacement);

        QCOMPARE(boundsOf(pict).truncated(), expected);
        QCOMPARE(handlesAround(editor.sizer(), expected), QString());
        QCOMPARE(drag.faults(), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // What the screen shows: the outline inverts every pixel under it, on
    // the surface and on a control it crosses, and a drag that ends where it
    // began leaves every pixel as it found it.
    void outlineOnTheScreen()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        Control *button = doc->Member(QStringLiteral("Button"), 0);
        button->Move(3600, 960);
        button->setVisible(true);
        selectedPict(editor);
        CControlSizer *sizer = editor.sizer();
        QRegion handleAreas;
        for (int id = 0; id < handles::Count; ++id)
            handleAreas += sizer->handle(handles::Id(id))->geometry();
        const QImage before = screenPixels::screen();

        Drag drag(editor);
        drag.press(handles::pM, inside(handles::pM));
        QCOMPARE(outlineFault(doc, before, screenPixels::screen(), sizer->OutlineRect(), handleAreas), QString());
        // 72 pixels right: the outline runs from 3000 to 4215 and crosses
        // the button with its right and bottom edges.
        drag.move(QPoint(72, 0));
        QCOMPARE(sizer->OutlineRect(), (EdgeRect{3000, 840, 4215, 1335}));
        const QImage over = screenPixels::screen();
        QCOMPARE(outlineFault(doc, before, over, sizer->OutlineRect(), handleAreas), QString());
        const QPoint onButton = doc->mapToGlobal(QPoint(4215 / twips, button->geometry().top() + 10));
        QCOMPARE(over.pixel(onButton) | 0xff000000u, screenPixels::inverted(before.pixel(onButton)));
        drag.move(QPoint(-30, 40));
        drag.move(QPoint());
        drag.release(QPoint());

        QCOMPARE(boundsOf(doc->Member(QStringLiteral("Pict"), 0)).truncated(), pictBounds);
        const QImage after = screenPixels::screen();
        QCOMPARE(after.size(), before.size());
        QVERIFY(after == before);
        QCOMPARE(drag.faults(), QStringList());
    }

    // Two draws in a row still leave one outline: a second press that the
    // window system delivers to the same handle draws the box again.
    void outlineDrawnTwiceShowsOnce()
    {
        Editor editor;
        selectedPict(editor);
        CControlSizer *sizer = editor.sizer();
        PictureBox *pR = sizer->handle(handles::pR);
        emit pR->MouseDown(1, 0, 4, 4);
        const QRegion once = editor.document()->invertedPixels();
        QVERIFY(!once.isEmpty());
        emit pR->MouseDown(1, 0, 4, 4);
        QCOMPARE(editor.document()->invertedPixels(), once);
        QVERIFY(sizer->OutlineShown());
        emit pR->MouseUp(1, 0, 4, 4);
        QVERIFY(editor.document()->invertedPixels().isEmpty());
        QVERIFY(!sizer->OutlineShown());
    }

    // A release with no outline on the screen erases nothing, which would
    // otherwise draw a stray box.
    void releaseWithoutOutlineDrawsNothing()
    {
        Editor editor;
        Control *pict = selectedPict(editor);
        Drag drag(editor);
        drag.press(handles::pR, inside(handles::pR));
        drag.release(QPoint());
        const QRect bounds = boundsOf(pict).truncated();

        emit editor.sizer()->handle(handles::pR)->MouseUp(1, 0, 4, 4);

        QVERIFY(!editor.sizer()->OutlineShown());
        QVERIFY(editor.document()->invertedPixels().isEmpty());
        QCOMPARE(boundsOf(pict).truncated(), bounds);
        QCOMPARE(drag.faults(), QStringList());
    }

    // Moves on a handle while no drag runs draw and change nothing.
    void moveWithoutDrag()
    {
        Editor editor;
        selectedPict(editor);
        CControlSizer *sizer = editor.sizer();
        const EdgeRect outline = sizer->OutlineRect();
        for (int id = 0; id < handles::Count; ++id)
            emit sizer->handle(handles::Id(id))->MouseMove(1, 0, 40, 30);
        QCOMPARE(sizer->OutlineRect(), outline);
        QVERIFY(!sizer->OutlineShown());
        QVERIFY(editor.document()->invertedPixels().isEmpty());
    }

    void penRestored_data()
    {
        QTest::addColumn<bool>("removeControl");
        QTest::newRow("control attached") << false;
        // Reading the bounds then fails at every draw; the box is still
        // drawn and the pen still put back.
        QTest::newRow("control gone during the drag") << true;
    }

    void penRestored()
    {
        QFETCH(bool, removeControl);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Picture"));
        editor.clickToolboxItem(QStringLiteral("Picture"));
        QPointer<Control> pict = doc->Member(QStringLiteral("Pict"), 1);
        QCOMPARE(editor.sizer()->AttachedControl(), pict.data());
        const QRect bounds = boundsOf(pict).truncated();
        doc->setDrawWidth(5);
        doc->setDrawMode(13);

        Drag drag(editor);
        drag.press(handles::pBR, inside(handles::pBR));
        if (removeControl) {
            doc->Controls().Remove(QStringLiteral("Pict"), 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!pict);
        }
        drag.move(QPoint(10, 20));
        QVERIFY(!doc->invertedPixels().isEmpty());
        drag.release(QPoint(10, 20));

        QCOMPARE(doc->DrawWidth(), 5);
        QCOMPARE(doc->DrawMode(), 13);
        if (!removeControl)
            QVERIFY(boundsOf(pict).truncated() != bounds);
        QCOMPARE(drag.faults(), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void gridStepOfZero_data()
    {
        QTest::addColumn<handles::Id>("id");
        QTest::newRow("pR") << handles::pR;
        QTest::newRow("pB") << handles::pB;
        QTest::newRow("pTL") << handles::pTL;
        QTest::newRow("pM") << handles::pM;
    }

    // With no grid to snap to, the edges a handle moves stay where they were
    // and the drag still ends cleanly.
    void gridStepOfZero()
    {
        QFETCH(handles::Id, id);
        Editor editor;
        Control *pict = selectedPict(editor);
        editor.sizer()->setGridSize(0);

        Drag drag(editor);
        drag.press(id, inside(id));
        drag.move(QPoint(10, 20));
        QCOMPARE(editor.sizer()->OutlineRect(), editor.sizer()->ControlRect());
        drag.release(QPoint(10, 20));

        QCOMPARE(boundsOf(pict).truncated(), pictBounds);
        QCOMPARE(drag.faults(), QStringList());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The pressed handle's pointer shape stays from the press to the release
    // or to Escape, though the handle hides for the drag; a drag by the
    // body shows the move handle's. Then no shape of the drag is left.
    void pointerShapeHeldForTheDrag_data() { addDragOfEveryHandleAndTheBody(); }
    void pointerShapeHeldForTheDrag()
    {
        QFETCH(int, handle);
        QFETCH(bool, givenUp);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        input::click(pict, QPoint(3, 3));
        CControlSizer *sizer = editor.sizer();
        const bool byBody = handle == handles::Count;
        QWidget *pressed = byBody ? static_cast<QWidget *>(pict) : sizer->handle(handles::Id(handle));
        const handles::Id shapeOf = byBody ? handles::pM : handles::Id(handle);
        const Qt::CursorShape expected = sizer->handle(shapeOf)->cursor().shape();
        QVERIFY(!QGuiApplication::overrideCursor());

        input::press(pressed, QPoint(3, 3));
        input::move(pressed, QPoint(3 + 30, 3 + 20));
        QVERIFY(sizer->Dragging());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), expected);
        if (givenUp) {
            input::key(editor.main(), Qt::Key_Escape);
            QVERIFY(!sizer->Dragging());
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        input::move(pressed, QPoint(3 + 50, 3 + 40));
        input::release(pressed, QPoint(3 + 50, 3 + 40));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A document closed in the middle of a drag takes its shape with it.
    void pointerShapeGoesWithAClosedDocument()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        input::click(doc->Member(QStringLiteral("Pict"), 0), QPoint(3, 3));
        PictureBox *pBR = editor.sizer()->handle(handles::pBR);
        input::press(pBR, QPoint(3, 3));
        input::move(pBR, QPoint(30, 20));
        QVERIFY(QGuiApplication::overrideCursor());
        doc->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!platform::PointerCapture::isActive());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

private:
    // Empty when the screen differs from `before` by exactly an inverted
    // outline two pixels wide around `box`, outside `ignored` (the handles,
    // which hide during a drag).
    static QString outlineFault(const QWidget *form, const QImage &before, const QImage &now, const EdgeRect &box,
                                const QRegion &ignored)
    {
        const QRect b = pixelBox(box);
        const QPoint origin = form->mapToGlobal(QPoint(0, 0));
        const QRegion band = QRegion(b.adjusted(-2, -2, 2, 2)) - QRegion(b.adjusted(2, 2, -2, -2));
        auto changed = [&](int x, int y) { return now.pixel(origin + QPoint(x, y)) != before.pixel(origin + QPoint(x, y)); };
        for (int y = 0; y < form->height(); ++y) {
            for (int x = 0; x < form->width(); ++x) {
                if (ignored.contains(QPoint(x, y)) || !changed(x, y))
                    continue;
                if (!band.contains(QPoint(x, y)))
                    return QStringLiteral("changed outside the outline at %1,%2").arg(x).arg(y);
                const QPoint p = origin + QPoint(x, y);
                if ((now.pixel(p) | 0xff000000u) != screenPixels::inverted(before.pixel(p)))
                    return QStringLiteral("not inverted at %1,%2").arg(x).arg(y);
            }
        }
        // Each edge is drawn all along, two pixels thick.
        auto across = [&](int x0, int y0, int dx, int dy) {
            int n = 0;
            for (int i = -2; i <= 2; ++i)
                n += changed(x0 + i * dx, y0 + i * dy) ? 1 : 0;
            return n;
        };
        for (int x = b.left() + 3; x <= b.right() - 3; ++x) {
            if (across(x, b.top(), 0, 1) != 2 || across(x, b.bottom(), 0, 1) != 2)
                return QStringLiteral("a horizontal edge is not two pixels thick at x %1").arg(x);
        }
        for (int y = b.top() + 3; y <= b.bottom() - 3; ++y) {
            if (across(b.left(), y, 1, 0) != 2 || across(b.right(), y, 1, 0) != 2)
                return QStringLiteral("a vertical edge is not two pixels thick at y %1").arg(y);
        }
        return {};
    }
};

QTEST_MAIN(DragTest)
#include "tst_drag.moc"
