/*
 * Tests the handles that CControlSizer adds to a form to mark and resize a control: how they are
 * made, styled, stacked, painted and hidden. PlainForm supplies a form with two controls of its
 * own, and each test pairs it with a fresh sizer, so no state passes between tests. AttachForm()
 * makes the handles as picture boxes in the form's own control collection, which is why the tests
 * count and index that collection as well as asking the sizer. The handle size has to be set
 * before AttachForm(), and AttachControl() has to follow it before the handles come into view.
 */
#include "platform/windows/form.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/display/syscolors.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace platform;

namespace {

// A form as designed, with a picture box and a label, before any sizer.
class PlainForm : public Form {
public:
    PlainForm()
    {
        resize(400, 300);
        // Move() takes left, top, width and height in twips, at 15 to the pixel here. The picture
        // box therefore lies at pixel 128, 56 and measures 81 by 33 pixels.
        designControl<PictureBox>(QStringLiteral("Pict"), 0)->Move(1920, 840, 1215, 495);
        designControl<Label>(QStringLiteral("Caption"))->Move(120, 120, 1215, 495);
    }
};

// The number of controls PlainForm makes for itself. It is also the index of the first handle in
// Controls(), so it has to change together with the constructor.
constexpr int designed = 2;

} // namespace

class HandleSetTest : public QObject {
    Q_OBJECT
private slots:
    // A sizer that has met no form already has its default sizes, while its pointers are null and
    // its rectangles are zero.
    void newSizer()
    {
        CControlSizer sizer;
        QCOMPARE(sizer.GridSize(), 8);
        QCOMPARE(sizer.HandleSize(), 8);
        QVERIFY(!sizer.BoundForm());
        QVERIFY(!sizer.AttachedControl());
        QVERIFY(!sizer.Dragging());
        QCOMPARE(sizer.DragStartX(), 0);
        QCOMPARE(sizer.DragStartY(), 0);
        for (const EdgeRect &rect : {sizer.ControlRect(), sizer.OutlineRect()}) {
            QCOMPARE(rect.Left, 0);
            QCOMPARE(rect.Top, 0);
            QCOMPARE(rect.Right, 0);
            QCOMPARE(rect.Bottom, 0);
        }
        QVERIFY(!sizer.OutlineShown());
        for (int id = 0; id < handles::Count; ++id)
            QVERIFY(!sizer.handle(handles::Id(id)));
        sizer.HideHandles(); // nothing to hide, and no failure
    }

    // The sides are in twips: the default size of 8 pixels gives 8 * 15 = 120, and pM is twice as
    // large, 16 * 15 = 240. Opposite corners share a pointer, as do opposite edges, so pTL and pBR
    // both expect 8.
    void attachFormCreatesTheNineHiddenHandles_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("shape");
        QTest::addColumn<float>("side");
        QTest::newRow("pTL") << int(handles::pTL) << QStringLiteral("pTL") << 8 << int(Qt::SizeFDiagCursor) << 120.0f;
        QTest::newRow("pT") << int(handles::pT) << QStringLiteral("pT") << 7 << int(Qt::SizeVerCursor) << 120.0f;
        QTest::newRow("pTR") << int(handles::pTR) << QStringLiteral("pTR") << 6 << int(Qt::SizeBDiagCursor) << 120.0f;
        QTest::newRow("pL") << int(handles::pL) << QStringLiteral("pL") << 9 << int(Qt::SizeHorCursor) << 120.0f;
        QTest::newRow("pR") << int(handles::pR) << QStringLiteral("pR") << 9 << int(Qt::SizeHorCursor) << 120.0f;
        QTest::newRow("pBL") << int(handles::pBL) << QStringLiteral("pBL") << 6 << int(Qt::SizeBDiagCursor) << 120.0f;
        QTest::newRow("pB") << int(handles::pB) << QStringLiteral("pB") << 7 << int(Qt::SizeVerCursor) << 120.0f;
        QTest::newRow("pBR") << int(handles::pBR) << QStringLiteral("pBR") << 8 << int(Qt::SizeFDiagCursor) << 120.0f;
        QTest::newRow("pM") << int(handles::pM) << QStringLiteral("pM") << 15 << int(Qt::SizeAllCursor) << 240.0f;
    }
    void attachFormCreatesTheNineHiddenHandles()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(int, pointer);
        QFETCH(int, shape);
        QFETCH(float, side);
        PlainForm form;
        // The form is shown first because a child of a hidden window is never visible. Without
        // this the isVisible() check below would pass even for a handle that was not hidden
        // itself.
        form.show();
        CControlSizer sizer;
        sizer.AttachForm(&form);
        QCOMPARE(sizer.BoundForm(), &form);
        QCOMPARE(form.Controls().Count(), designed + handles::Count);

        // Created in the order of the handle table, after the form's own controls.
        auto *handle = qobject_cast<PictureBox *>(form.Controls().Item(designed + id));
        // The cast gives null for a missing item or one of another class, and the test stops here
        // before the pointer is used.
        QVERIFY(handle);
        QCOMPARE(sizer.handle(handles::Id(id)), handle);
        QCOMPARE(handle->Name(), name);
        QCOMPARE(form.Controls().Item(name), handle);
        QCOMPARE(handle->parentWidget(), &form);
        QVERIFY(!handle->isVisible());
        QCOMPARE(handle->Tag(), QStringLiteral("KRVDragHandle"));
        QVERIFY(!handle->TabStop());
        // Tests the tab bit alone, so a policy that takes focus by a click would still pass.
        QVERIFY(!(handle->focusPolicy() & Qt::TabFocus));
        QCOMPARE(handle->BorderStyle(), 0);
        QCOMPARE(handle->BackColor(), systemColour(SystemColour::Highlight));
        QCOMPARE(handle->ScaleMode(), 3);
        QCOMPARE(handle->Width(), side);
        QCOMPARE(handle->Height(), side);
        // In scale mode 3 the inner size reads in pixels, so 120 twips come back as 8 and 240 as
        // 16.
        QCOMPARE(handle->ScaleWidth(), side / 15);
        QCOMPARE(handle->ScaleHeight(), side / 15);
        QCOMPARE(handle->MousePointer(), pointer);
        QCOMPARE(int(handle->cursor().shape()), shape);
        QVERIFY(!sizer.AttachedControl());
    }

    // Every handle stands in front of the form's other controls, also of
    // controls that join the form later.
    void handlesInFront()
    {
        PlainForm form;
        CControlSizer sizer;
        sizer.AttachForm(&form);
        // Loaded after AttachForm(), so this control would lie in front of the handles if stacking
        // simply followed the order of creation.
        Control *later = form.LoadMember(QStringLiteral("Pict"), 1);
        // Taken once the late control has joined, so the indexes below describe the final stack. A
        // higher index is nearer the front.
        const QObjectList stack = form.children(); // back to front
        for (int id = 0; id < handles::Count; ++id) {
            const qsizetype handle = stack.indexOf(sizer.handle(handles::Id(id)));
            for (Control *other : {form.Member(QStringLiteral("Pict"), 0), form.Controls().Item(QStringLiteral("Caption")), later})
                QVERIFY2(handle > stack.indexOf(other), handles::table[size_t(id)].name);
        }
    }

    void attachFormTwice()
    {
        PlainForm form;
        CControlSizer sizer;
        sizer.AttachForm(&form);
        // Keeps the pointers of the first round. Comparing them after the second AttachForm()
        // shows that the same objects stay in use, which a count of 11 controls alone would not
        // prove.
        QList<PictureBox *> first;
        for (int id = 0; id < handles::Count; ++id)
            first << sizer.handle(handles::Id(id));
        sizer.AttachForm(&form);
        QCOMPARE(sizer.BoundForm(), &form);
        QCOMPARE(form.Controls().Count(), designed + handles::Count);
        for (int id = 0; id < handles::Count; ++id)
            QCOMPARE(sizer.handle(handles::Id(id)), first.at(id));
    }

    // A form that has a "pTL" already is taken to have its handles.
    void attachFormOnAFormWithAPTL()
    {
        PlainForm form;
        Control *own = form.Controls().Add(QStringLiteral("Label"), QStringLiteral("pTL"));
        CControlSizer sizer;
        sizer.AttachForm(&form);
        QCOMPARE(sizer.BoundForm(), &form);
        QCOMPARE(form.Controls().Count(), designed + 1);
        QCOMPARE(form.Controls().Item(QStringLiteral("pTL")), own);
        // The label is not taken over as a handle either: even handle(pTL) stays null, and the
        // count stays at the two designed controls plus the label.
        for (int id = 0; id < handles::Count; ++id)
            QVERIFY(!sizer.handle(handles::Id(id)));
    }

    // A handle that cannot be added leaves its field empty; the others are
    // made all the same.
    void attachFormWhenOneHandleCannotBeAdded_data()
    {
        QTest::addColumn<int>("taken");
        // pR has further handles after it in the table, so this row shows that the work goes on
        // past a failure. The other row takes pM, the one with the double size.
        QTest::newRow("pR-taken") << int(handles::pR);
        QTest::newRow("pM-taken") << int(handles::pM);
    }
    void attachFormWhenOneHandleCannotBeAdded()
    {
        QFETCH(int, taken);
        PlainForm form;
        form.Controls().Add(QStringLiteral("Label"), QLatin1String(handles::table[size_t(taken)].name));
        CControlSizer sizer;
        sizer.AttachForm(&form);
        // Two designed controls, the label that took the name, and the nine handles less the one
        // refused: 2 + 1 + 9 - 1 = 11.
        QCOMPARE(form.Controls().Count(), designed + 1 + handles::Count - 1);
        for (int id = 0; id < handles::Count; ++id) {
            PictureBox *handle = sizer.handle(handles::Id(id));
            // Checks both directions at once: the handle whose name is taken must be null, and
            // every other one must exist.
            QCOMPARE(!handle, id == taken);
            if (!handle)
                continue;
            QCOMPARE(handle->Tag(), QStringLiteral("KRVDragHandle"));
            QCOMPARE(handle->MousePointer(), handles::table[size_t(id)].mousePointer);
            QCOMPARE(handle->Width(), id == handles::pM ? 240.0f : 120.0f);
        }
    }

    // A refused width ends the styling of that handle; the next handle is
    // styled from the start again.
    void attachFormWithARefusedHandleSize()
    {
        PlainForm form;
        CControlSizer sizer;
        // The setter accepts a negative size here; it is the handles' width that is refused later,
        // during AttachForm().
        sizer.setHandleSize(-8);
        sizer.AttachForm(&form);
        QCOMPARE(form.Controls().Count(), designed + handles::Count);
        for (int id = 0; id < handles::Count; ++id) {
            PictureBox *handle = sizer.handle(handles::Id(id));
            QVERIFY(handle);
            // Pointer, tag and scale mode are in place although styling stopped at the width, so
            // they have to be applied before it. Width and height keep the value 0.
            QCOMPARE(handle->MousePointer(), handles::table[size_t(id)].mousePointer);
            QCOMPARE(handle->Tag(), QStringLiteral("KRVDragHandle"));
            QCOMPARE(handle->ScaleMode(), 3);
            QCOMPARE(handle->Width(), 0.0f);
            QCOMPARE(handle->Height(), 0.0f);
        }
    }

    void attachFormWithNoForm()
    {
        CControlSizer sizer;
        // A null form binds nothing and makes no handles.
        sizer.AttachForm(nullptr);
        QVERIFY(!sizer.BoundForm());
        for (int id = 0; id < handles::Count; ++id)
            QVERIFY(!sizer.handle(handles::Id(id)));
    }

    // The expected sides are in the form's own scale mode: a size of 10 gives 150 twips in mode 1,
    // while a size of 8 stays 8 in mode 3, the pixel mode. In each row moveSide is twice side,
    // except where the doubling overflows.
    void handleSize_data()
    {
        QTest::addColumn<int>("sizeBefore");
        QTest::addColumn<int>("sizeAfter");
        QTest::addColumn<int>("formScaleMode");
        QTest::addColumn<float>("side");
        QTest::addColumn<float>("moveSide");
        QTest::newRow("default") << 8 << 8 << 1 << 120.0f << 240.0f;
        QTest::newRow("ten-before-attach") << 10 << 10 << 1 << 150.0f << 300.0f;
        QTest::newRow("ten-after-attach") << 8 << 10 << 1 << 120.0f << 240.0f;
        QTest::newRow("pixel-form") << 8 << 8 << 3 << 8.0f << 16.0f;
        // Twice the size overflows, so the move handle keeps the resize handles' size.
        QTest::newRow("doubling-overflows") << 1073741824 << 1073741824 << 1 << 16106127360.0f << 16106127360.0f;
    }
    void handleSize()
    {
        QFETCH(int, sizeBefore);
        QFETCH(int, sizeAfter);
        QFETCH(int, formScaleMode);
        QFETCH(float, side);
        QFETCH(float, moveSide);
        PlainForm form;
        form.setScaleMode(formScaleMode);
        CControlSizer sizer;
        sizer.setHandleSize(sizeBefore);
        sizer.AttachForm(&form);
        // A size set after attaching changes what HandleSize() returns but not the handles already
        // made: in the row that goes from 8 to 10 they still measure 120 twips.
        sizer.setHandleSize(sizeAfter);
        QCOMPARE(sizer.HandleSize(), sizeAfter);
        QCOMPARE(form.Controls().Count(), designed + handles::Count);
        for (int id = 0; id < handles::pM; ++id) {
            QCOMPARE(sizer.handle(handles::Id(id))->Width(), side);
            QCOMPARE(sizer.handle(handles::Id(id))->Height(), side);
        }
        // For a size of 1073741824 the double would be 2147483648, one more than a 32-bit int can
        // hold. The expected side is then 1073741824 * 15 = 16106127360, the same as for the other
        // handles.
        QCOMPARE(sizer.handle(handles::pM)->Width(), moveSide);
        QCOMPARE(sizer.handle(handles::pM)->Height(), moveSide);
    }

    // A shown handle is a highlight square in a one-pixel highlight-text
    // frame, drawn afresh at every paint.
    void paintedHandle_data()
    {
        QTest::addColumn<int>("handleSize");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("pixels");
        for (int id = 0; id < handles::Count; ++id)
            QTest::addRow("%s", handles::table[size_t(id)].name) << 8 << id << (id == handles::pM ? 16 : 8);
        // Two sizes beyond the default. At 3 pixels the frame leaves a single pixel of fill in the
        // middle, the smallest square that still shows both colours.
        QTest::newRow("pBR-ten") << 10 << int(handles::pBR) << 10;
        QTest::newRow("pL-three") << 3 << int(handles::pL) << 3;
    }
    void paintedHandle()
    {
        QFETCH(int, handleSize);
        QFETCH(int, id);
        QFETCH(int, pixels);
        PlainForm form;
        CControlSizer sizer;
        sizer.setHandleSize(handleSize);
        sizer.AttachForm(&form);
        PictureBox *handle = sizer.handle(handles::Id(id));
        // AttachForm() leaves the handle hidden, so it is shown directly, without attaching a
        // control.
        handle->setVisible(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The spy starts after the window is exposed, so paints made while the form came up are
        // not counted. Each grab() below must then add exactly one.
        QSignalSpy paints(handle, &PictureBox::Paint);
        const QImage image = handle->grab().toImage();
        QCOMPARE(image.size(), QSize(pixels, pixels));
        const QColor highlight = systemColour(SystemColour::Highlight);
        const QColor frame = systemColour(SystemColour::HighlightText);
        // If both colours were equal, the pixel check below could not tell the frame from the
        // fill.
        QVERIFY(highlight != frame);
        for (int y = 0; y < pixels; ++y) {
            for (int x = 0; x < pixels; ++x) {
                // For 8 pixels the frame is where x or y is 0 or 7, which makes 28 frame pixels
                // around 36 of fill.
                const bool edge = x == 0 || y == 0 || x == pixels - 1 || y == pixels - 1;
                QCOMPARE(image.pixelColor(x, y), edge ? frame : highlight);
            }
        }
        QCOMPARE(paints.count(), 1);
        QCOMPARE(handle->grab().toImage(), image);
        QCOMPARE(paints.count(), 2);
    }

    void hideHandlesTwice()
    {
        PlainForm form;
        form.show();
        CControlSizer sizer;
        sizer.AttachForm(&form);
        Control *pict = form.Member(QStringLiteral("Pict"), 0);
        sizer.AttachControl(pict);
        // The places are noted while the handles are shown, to prove that hiding leaves their
        // geometry alone.
        QList<QRect> places;
        for (int id = 0; id < handles::Count; ++id) {
            QVERIFY(sizer.handle(handles::Id(id))->isVisible());
            places << sizer.handle(handles::Id(id))->geometry();
        }
        // The second round hides handles that are hidden already, which must change nothing.
        for (int round = 0; round < 2; ++round) {
            sizer.HideHandles();
            for (int id = 0; id < handles::Count; ++id) {
                QVERIFY(!sizer.handle(handles::Id(id))->isVisible());
                QCOMPARE(sizer.handle(handles::Id(id))->geometry(), places.at(id));
            }
            // Hiding does not detach: the sizer keeps its control and its form, and the handles
            // stay in the form's collection.
            QCOMPARE(sizer.AttachedControl(), pict);
            QCOMPARE(sizer.BoundForm(), &form);
            QVERIFY(!sizer.Dragging());
            QVERIFY(!sizer.OutlineShown());
            QCOMPARE(form.Controls().Count(), designed + handles::Count);
        }
        QVERIFY(pict->isVisible());
    }
};

QTEST_MAIN(HandleSetTest)
#include "tst_handleset.moc"
