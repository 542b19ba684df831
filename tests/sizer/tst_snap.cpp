#include "sizer/geometry.h"

#include <QTest>

// Snapping one dragged edge to the grid, in form units: the edge at the
// press, the pointer's displacement already converted (press minus pointer,
// so a move right or down is negative), and the grid step of that axis.
class SnapTest : public QObject {
    Q_OBJECT
private slots:
    void snapEdge_data()
    {
        QTest::addColumn<int>("baseEdge");
        QTest::addColumn<float>("displacement");
        QTest::addColumn<float>("step");
        QTest::addColumn<int>("expected");

        // 15 twips per pixel and GridSize 8: a step of 120 twips.
        QTest::newRow("right-ten-pixels-right") << 3145 << -150.f << 120.f << 3240;
        QTest::newRow("move-left-edge") << 1920 << -375.f << 120.f << 2280;
        QTest::newRow("move-top-edge") << 840 << -105.f << 120.f << 840;
        QTest::newRow("right-back-at-press") << 3145 << 0.f << 120.f << 3120;
        QTest::newRow("on-grid-stays") << 1920 << 0.f << 120.f << 1920;

        // Left of or above the origin, edges snap toward it, so the cell
        // around the origin is two steps wide.
        QTest::newRow("negative-130") << -130 << 0.f << 120.f << -120;
        QTest::newRow("negative-250") << -250 << 0.f << 120.f << -240;
        QTest::newRow("negative-119") << -119 << 0.f << 120.f << 0;
        QTest::newRow("negative-1") << -1 << 0.f << 120.f << 0;
        QTest::newRow("zero") << 0 << 0.f << 120.f << 0;
        QTest::newRow("positive-119") << 119 << 0.f << 120.f << 0;
        QTest::newRow("displaced-below-origin") << 100 << 350.f << 120.f << -240;

        // A step that is no whole unit: divided by the step rounded to even
        // (2), multiplied by the step itself (3 x 2.5 = 7.5, rounded to 8).
        QTest::newRow("step-2.5") << 7 << 0.f << 2.5f << 8;
        // The displaced edge rounds to even before the division.
        QTest::newRow("displaced-edge-rounds-first") << 240 << 0.5f << 120.f << 240;
    }

    void snapEdge()
    {
        QFETCH(int, baseEdge);
        QFETCH(float, displacement);
        QFETCH(float, step);
        QFETCH(int, expected);
        QCOMPARE(geometry::snapEdge(baseEdge, displacement, step), expected);
    }
};

QTEST_APPLESS_MAIN(SnapTest)
#include "tst_snap.moc"
