// Values no user types but a program may set: grid and handle sizes that are
// zero, negative or at the 32-bit limits, and control bounds so near those
// limits that a drag's arithmetic overflows. Each has one clear outcome;
// none of them hangs, crashes or leaves the outline and the data apart.

#include "bounds.h"
#include "fails.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/windows/form.h"
#include "platform/controls/picturebox.h"
#include "platform/core/settings.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <utility>

using namespace platform;

namespace {

constexpr int32_t largest = std::numeric_limits<int32_t>::max();

// The picture box of a new document, selected by a press on it.
Control *selectedPict(Editor &editor)
{
    Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
    input::click(pict, input::centre(pict));
    return pict;
}

// A point well inside a handle, whatever its size.
QPoint inside(const QWidget *handle)
{
    return QPoint(std::min(2, handle->width() - 1), std::min(2, handle->height() - 1));
}

} // namespace

class HostileTest : public QObject {
    Q_OBJECT

private slots:
    // A grid step beyond what 32 bits hold cannot snap, like a step of 0:
    // the edges stay. A negative step snaps as its size does, toward zero,
    // and a step of nearly 2^31 twips puts every snapped edge at the origin.
    void gridSizeOnEveryHandle_data()
    {
        QTest::addColumn<int>("gridSize");
        QTest::addColumn<int>("id");
        QTest::addColumn<EdgeRect>("outline");
        // The picture box of a new document: 1920, 840, 1215 x 495; the
        // pointer moves 10 pixels right and 20 down, 150 and 300 twips.
        const EdgeRect pict{1920, 840, 3135, 1335};
        // 2^31 - 128 twips, the largest step below the limit that a single holds.
        const int32_t nearlyAll = 143165568;
        for (int id = 0; id < handles::Count; ++id) {
            const handles::Entry &entry = handles::table[size_t(id)];
            QTest::addRow("largest-%s", entry.name) << largest << id << pict;
            // Every edge a handle snaps lies within one step of the origin.
            EdgeRect zeroed = pict;
            if (entry.moves) {
                zeroed = {0, 0, 1215, 495};
            } else {
                if (entry.horizontal == handles::HorizontalEdge::Left)
                    zeroed.Left = 0;
                else if (entry.horizontal == handles::HorizontalEdge::Right)
                    zeroed.Right = 0;
                if (entry.vertical == handles::VerticalEdge::Top)
                    zeroed.Top = 0;
                else if (entry.vertical == handles::VerticalEdge::Bottom)
                    zeroed.Bottom = 0;
            }
            QTest::addRow("nearly-all-%s", entry.name) << nearlyAll << id << zeroed;
        }
        QTest::newRow("negative-pR") << -8 << int(handles::pR) << EdgeRect{1920, 840, 3240, 1335};
        QTest::newRow("negative-pTL") << -8 << int(handles::pTL) << EdgeRect{2040, 1080, 3135, 1335};
        QTest::newRow("negative-pM") << -8 << int(handles::pM) << EdgeRect{2040, 1080, 3255, 1575};
    }
    void gridSizeOnEveryHandle()
    {
        QFETCH(int, gridSize);
        QFETCH(int, id);
        QFETCH(EdgeRect, outline);
        Editor editor;
        Control *pict = selectedPict(editor);
        CControlSizer *sizer = editor.sizer();
        sizer->setGridSize(gridSize);
        PictureBox *handle = sizer->handle(handles::Id(id));
        const QPoint at = inside(handle);

        input::press(handle, at);
        input::move(handle, at + QPoint(10, 20));
        QVERIFY(sizer->Dragging());
        QCOMPARE(sizer->OutlineRect(), outline);
        QCOMPARE(outlineFault(editor.document()), QString());
        input::release(handle, at + QPoint(10, 20));

        QCOMPARE(outlineFault(editor.document()), QString());
        const EdgeRect r = sizer->OutlineRect();
        QCOMPARE(boundsOf(pict), (Bounds{float(r.Left), float(r.Top), float(r.Right - r.Left), float(r.Bottom - r.Top)}));
        QVERIFY(sizer->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A move handle twice the size would overflow: it keeps the size that
    // styling gave it, the one of the resize handles. Sizes that the
    // handles refuse leave them unstyled in size; nothing fails beyond that.
    void handleSize_data()
    {
        QTest::addColumn<int>("handleSize");
        QTest::addColumn<float>("resizeSide");
        QTest::addColumn<float>("moveSide");
        QTest::newRow("doubling-overflows") << 1073741824 << 1073741824.f * 15 << 1073741824.f * 15;
        QTest::newRow("zero") << 0 << 0.f << 0.f;
        QTest::newRow("negative") << -5 << 0.f << 0.f;
        QTest::newRow("ordinary") << 8 << 120.f << 240.f;
    }
    void handleSize()
    {
        QFETCH(int, handleSize);
        QFETCH(float, resizeSide);
        QFETCH(float, moveSide);
        Editor editor;
        auto *doc = new frmDesign;
        // The handles are made as the document loads, right after its sizer.
        bool sized = false;
        QObject::connect(doc, &Form::controlLoaded, doc, [&] {
            if (!std::exchange(sized, true))
                doc->Sizer()->setHandleSize(handleSize);
        });
        doc->Show();
        CControlSizer *sizer = doc->Sizer();
        for (int id = 0; id < handles::pM; ++id) {
            QCOMPARE(sizer->handle(handles::Id(id))->Width(), resizeSide);
            QCOMPARE(sizer->handle(handles::Id(id))->Height(), resizeSide);
        }
        QCOMPARE(sizer->handle(handles::pM)->Width(), moveSide);
        QCOMPARE(sizer->handle(handles::pM)->Height(), moveSide);

        // The handles still go around a selected control and show.
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        input::click(pict, QPoint(1, 1));
        QCOMPARE(sizer->AttachedControl(), pict);
        QVERIFY(sizer->handlesShown());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A move handle of a billion pixels covers the whole document, laid out
    // no further than it can come into view; a drag on it is an ordinary one.
    void dragOnAVastMoveHandle()
    {
        Editor editor;
        auto *doc = new frmDesign;
        bool sized = false;
        QObject::connect(doc, &Form::controlLoaded, doc, [&] {
            if (!std::exchange(sized, true))
                doc->Sizer()->setHandleSize(1 << 30);
        });
        doc->Show();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        doc->Sizer()->AttachControl(pict);
        PictureBox *pM = doc->Sizer()->handle(handles::pM);
        QVERIFY(pM->isVisible());
        QVERIFY(pM->width() <= 3 * std::max(doc->width(), pM->screen()->geometry().width()));

        const QPoint at = pM->mapFrom(doc, QPoint(200, 100));
        input::press(pM, at);
        input::move(pM, at + QPoint(16, 8));
        input::release(pM, at + QPoint(16, 8));
        // 1920 + 240 and 840 + 120 twips, on the grid of 120.
        QCOMPARE(boundsOf(pict), (Bounds{2160, 960, 1215, 495}));
        QCOMPARE(outlineFault(doc), QString());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Bounds whose edges lie further apart than 32 bits reach: the release
    // cannot normalise them, the overflow goes to the unhandled-error report,
    // and the control keeps its bounds.
    void releaseOverflows_data()
    {
        QTest::addColumn<Bounds>("bounds");
        QTest::addColumn<int>("id");
        // -2^31 + 2560 and 4294000000 are held exactly by a single.
        QTest::newRow("wider-than-32-bits") << Bounds{-2147481088.f, 840, 4294000000.f, 495} << int(handles::pB);
        QTest::newRow("higher-than-32-bits") << Bounds{1920, -2147481088.f, 1215, 4294000000.f} << int(handles::pR);
    }
    void releaseOverflows()
    {
        QFETCH(Bounds, bounds);
        QFETCH(int, id);
        Editor editor;
        Control *pict = selectedPict(editor);
        pict->Move(bounds.left, bounds.top, bounds.width, bounds.height);
        // The handles are still where the selection put them.
        PictureBox *handle = editor.sizer()->handle(handles::Id(id));

        input::press(handle, inside(handle));
        QCOMPARE(outlineFault(editor.document()), QString());
        input::release(handle, inside(handle));

        QVERIFY2(isOneOutOfRangeReport(editor.unhandledErrors(),
                                       QLatin1String(handles::table[size_t(id)].name) + QStringLiteral("_MouseUp")),
                 qPrintable(editor.unhandledErrors().join(QLatin1Char('\n'))));
        QCOMPARE(boundsOf(pict), bounds);
        QVERIFY(!editor.sizer()->Dragging());
        QCOMPARE(outlineFault(editor.document()), QString());
    }

    // An edge pushed past the 32-bit range by a move: the error goes to the
    // report with the outline still drawn where it was, and the drag goes on.
    void moveOverflows()
    {
        Editor editor;
        Control *pict = selectedPict(editor);
        // 2^31 - 2560: the right edge lies 1152 twips further, 1255 short of
        // the limit, that is 84 pixels.
        const Bounds nearTheLimit{2147481088.f, 840, 1152, 495};
        pict->Move(nearTheLimit.left, nearTheLimit.top, nearTheLimit.width, nearTheLimit.height);
        CControlSizer *sizer = editor.sizer();
        PictureBox *pR = sizer->handle(handles::pR);
        const QPoint at = inside(pR);

        input::press(pR, at);
        const EdgeRect atPress = sizer->OutlineRect();
        input::move(pR, at + QPoint(100, 0));
        QVERIFY2(isOneOutOfRangeReport(editor.unhandledErrors(), QStringLiteral("pR_MouseMove")),
                 qPrintable(editor.unhandledErrors().join(QLatin1Char('\n'))));
        QVERIFY(sizer->Dragging());
        QCOMPARE(sizer->OutlineRect(), atPress);
        QCOMPARE(outlineFault(editor.document()), QString());

        input::move(pR, at + QPoint(-8, 0));
        QCOMPARE(sizer->OutlineRect().Right, 2147482080); // 2147482240 - 120, snapped toward zero
        input::release(pR, at + QPoint(-8, 0));
        QCOMPARE(boundsOf(pict), (Bounds{2147481088.f, 840, 992, 495}));
        QCOMPARE(outlineFault(editor.document()), QString());
        QCOMPARE(editor.unhandledErrors().size(), 1);
    }

    // Attaching no control, or saving and loading, in the middle of a drag
    // leaves the drag whole; its release applies what the outline shows.
    void callsInTheMiddleOfADrag_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("AttachControl-none") << QStringLiteral("AttachControl");
        QTest::newRow("SaveControls") << QStringLiteral("SaveControls");
        QTest::newRow("LoadControls") << QStringLiteral("LoadControls");
        QTest::newRow("HideHandles") << QStringLiteral("HideHandles");
    }
    void callsInTheMiddleOfADrag()
    {
        QFETCH(QString, call);
        QTemporaryDir store;
        platform::setSettingsFile(store.filePath(QStringLiteral("drag.ini")));
        Editor editor;
        Control *pict = selectedPict(editor);
        CControlSizer *sizer = editor.sizer();
        PictureBox *pBR = sizer->handle(handles::pBR);

        input::press(pBR, QPoint(2, 2));
        input::move(pBR, QPoint(18, 10));
        if (call == QLatin1String("AttachControl"))
            sizer->AttachControl(nullptr);
        else if (call == QLatin1String("SaveControls"))
            sizer->SaveControls();
        else if (call == QLatin1String("LoadControls"))
            sizer->LoadControls();
        else
            sizer->HideHandles();
        QCOMPARE(outlineFault(editor.document()), QString());
        input::move(pBR, QPoint(34, 26));
        QCOMPARE(outlineFault(editor.document()), QString());
        input::release(pBR, QPoint(34, 26));

        QCOMPARE(outlineFault(editor.document()), QString());
        // 3135 + 480 and 1335 + 360, snapped to 120: 3600 and 1680.
        const Bounds moved{1920, 840, 3600 - 1920, 1680 - 840};
        QCOMPARE(boundsOf(pict), call == QLatin1String("AttachControl") ? (Bounds{1920, 840, 1215, 495}) : moved);
        QCOMPARE(editor.unhandledErrors(), QStringList());
        platform::setSettingsFile({});
    }
};

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
