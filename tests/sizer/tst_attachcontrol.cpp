#include "input.h"
#include "sizerform.h"

#include "platform/controls/picturebox.h"
#include "sizer/CControlSizer.h"

#include <QTest>

using namespace platform;

// Where the sizer puts its handles around a selected control, at 15 twips
// per pixel: resize handles of 120 twips, the move handle of 240, a gap of 45.
class AttachControlTest : public QObject {
    Q_OBJECT

private slots:
    void handlePlaces_data()
    {
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<int>("handle");
        QTest::addColumn<float>("handleLeft");
        QTest::addColumn<float>("handleTop");

        // The untouched picture box: the odd half twip of each centring is dropped.
        struct Row {
            const char *name;
            int handle;
            float left, top;
        };
        const Row worked[] = {
            {"worked-pTL", handles::pTL, 1755, 675},  {"worked-pT", handles::pT, 2467, 675},
            {"worked-pTR", handles::pTR, 3180, 675},  {"worked-pL", handles::pL, 1755, 1027},
            {"worked-pR", handles::pR, 3180, 1027},   {"worked-pBL", handles::pBL, 1755, 1380},
            {"worked-pB", handles::pB, 2467, 1380},   {"worked-pBR", handles::pBR, 3180, 1380},
            {"worked-pM", handles::pM, 2407, 967},
        };
        for (const Row &row : worked)
            QTest::newRow(row.name) << 1920.f << 840.f << 1215.f << 495.f << row.handle << row.left << row.top;

        // Narrower than a handle: -60 halves to -30, and so does -61.
        QTest::newRow("width-60-pT") << 1920.f << 840.f << 60.f << 495.f << int(handles::pT) << 1890.f << 675.f;
        QTest::newRow("width-60-pB") << 1920.f << 840.f << 60.f << 495.f << int(handles::pB) << 1890.f << 1380.f;
        QTest::newRow("width-59-pT") << 1920.f << 840.f << 59.f << 495.f << int(handles::pT) << 1890.f << 675.f;
        QTest::newRow("width-59-pB") << 1920.f << 840.f << 59.f << 495.f << int(handles::pB) << 1890.f << 1380.f;
        QTest::newRow("width-59-pTR") << 1920.f << 840.f << 59.f << 495.f << int(handles::pTR) << 2024.f << 675.f;
        // Smaller than the move handle: it overlaps both edges alike.
        QTest::newRow("width-59-pM") << 1920.f << 840.f << 59.f << 495.f << int(handles::pM) << 1830.f << 967.f;

        // A spare length halfway between two integers goes to the even one before halving.
        QTest::newRow("half-to-even-down-pT") << 1920.f << 840.f << 1214.5f << 495.f << int(handles::pT) << 2467.f << 675.f;
        QTest::newRow("half-to-even-up-pT") << 1920.f << 840.f << 1215.5f << 495.f << int(handles::pT) << 2468.f << 675.f;

        // At the form's corner the top and left handles lie partly outside it.
        QTest::newRow("origin-pTL") << 0.f << 0.f << 1215.f << 495.f << int(handles::pTL) << -165.f << -165.f;
        QTest::newRow("origin-pT") << 0.f << 0.f << 1215.f << 495.f << int(handles::pT) << 547.f << -165.f;
        QTest::newRow("origin-pL") << 0.f << 0.f << 1215.f << 495.f << int(handles::pL) << -165.f << 187.f;
        QTest::newRow("origin-pBR") << 0.f << 0.f << 1215.f << 495.f << int(handles::pBR) << 1260.f << 540.f;
    }

    void handlePlaces()
    {
        QFETCH(float, left);
        QFETCH(float, top);
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(int, handle);
        QFETCH(float, handleLeft);
        QFETCH(float, handleTop);

        SizerForm form;
        QVERIFY(form.active);
        Control *pict = form.pict;
        pict->Move(left, top, width, height);
        input::click(pict, QPoint(1, 1));

        CControlSizer *sizer = &form.sizer;
        QCOMPARE(sizer->AttachedControl(), pict);
        PictureBox *h = sizer->handle(handles::Id(handle));
        QCOMPARE(h->Left(), handleLeft);
        QCOMPARE(h->Top(), handleTop);
        QVERIFY(h->isVisible());
        QCOMPARE(form.unhandledErrors(), QStringList());
    }

    void allNineShownAndSizesKept()
    {
        SizerForm form;
        QVERIFY(form.active);
        Control *pict = form.pict;
        CControlSizer *sizer = &form.sizer;
        for (int id = 0; id < handles::Count; ++id)
            QVERIFY(!sizer->handle(handles::Id(id))->isVisible());

        input::click(pict, QPoint(1, 1));
        for (int id = 0; id < handles::Count; ++id) {
            PictureBox *h = sizer->handle(handles::Id(id));
            QVERIFY2(h->isVisible(), handles::table[size_t(id)].name);
            const float side = id == handles::pM ? 240 : 120;
            QCOMPARE(h->Width(), side);
            QCOMPARE(h->Height(), side);
        }
    }

    // After a press on the empty surface, pressing the control again brings
    // the handles back to the same places.
    void reselectAfterEmptyPress()
    {
        SizerForm form;
        QVERIFY(form.active);
        Control *pict = form.pict;
        CControlSizer *sizer = &form.sizer;
        input::click(pict, QPoint(1, 1));
        const PictureBox *pBR = sizer->handle(handles::pBR);
        const QPointF before(pBR->Left(), pBR->Top());

        input::click(&form, QPoint(400, 250));
        QVERIFY(!pBR->isVisible());
        QCOMPARE(sizer->AttachedControl(), pict);

        input::click(pict, QPoint(1, 1));
        QVERIFY(pBR->isVisible());
        QCOMPARE(QPointF(pBR->Left(), pBR->Top()), before);
    }

    // The bounds and the handle sizes add up in single precision before the
    // integer gap joins in: 16777216 + 1 stays 16777216, and 16777261 goes to
    // the even single 16777260 when it is handed to the handle.
    void sumsInSinglePrecision()
    {
        SizerForm form;
        QVERIFY(form.active);
        Control *pict = form.pict;
        pict->Move(16777216.f, 0.f, 1.f, 495.f);
        CControlSizer *sizer = &form.sizer;
        sizer->AttachControl(pict);
        QCOMPARE(sizer->handle(handles::pR)->Left(), 16777260.f);
        QCOMPARE(sizer->handle(handles::pT)->Left(), 16777157.f);
    }

    void noControlHidesHandles()
    {
        SizerForm form;
        QVERIFY(form.active);
        Control *pict = form.pict;
        CControlSizer *sizer = &form.sizer;
        input::click(pict, QPoint(1, 1));
        QVERIFY(sizer->handlesShown());

        sizer->AttachControl(nullptr);
        QCOMPARE(sizer->AttachedControl(), nullptr);
        for (int id = 0; id < handles::Count; ++id)
            QVERIFY2(!sizer->handle(handles::Id(id))->isVisible(), handles::table[size_t(id)].name);
        QVERIFY(!sizer->Dragging());
        QCOMPARE(form.unhandledErrors(), QStringList());
    }

    // A sizer that was never bound only records the control.
    void unboundSizerRecordsControl()
    {
        SizerForm form;
        QVERIFY(form.active);
        Control *pict = form.pict;
        CControlSizer sizer;
        sizer.AttachControl(pict);
        QCOMPARE(sizer.AttachedControl(), pict);
        QCOMPARE(sizer.handle(handles::pTL), nullptr);
        QCOMPARE(pict->Left(), 1920.f);
    }
};

QTEST_MAIN(AttachControlTest)
#include "tst_attachcontrol.moc"
