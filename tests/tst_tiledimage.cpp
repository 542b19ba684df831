#include "platform/painting/tiledimage.h"

#include <QTest>

using platform::TiledImage;

class TiledImageTest : public QObject {
    Q_OBJECT
private slots:
    // A screen of grid dots drawn row by row, as a document draws its grid,
    // ends in shared tiles and reads back dot for dot.
    void gridSharesItsTiles_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("step");
        QTest::newRow("1920x1080-step-8") << QSize(1920, 1080) << 8;
        QTest::newRow("3840x2160-step-8") << QSize(3840, 2160) << 8;
        QTest::newRow("1366x768-step-5") << QSize(1366, 768) << 5;
    }
    void gridSharesItsTiles()
    {
        QFETCH(QSize, size);
        QFETCH(int, step);
        const QRgb background = qRgb(236, 233, 216);
        TiledImage image(size, background);
        for (int y = 0; y <= size.height(); y += step) {
            for (int x = 0; x <= size.width(); x += step)
                image.setPixel(x, y, 0);
        }
        image.compact();
        QCOMPARE(image.ownBytes(), 0);
        for (const QPoint p : {QPoint(0, 0), QPoint(step, step), QPoint(size.width() - 1, size.height() - 1),
                               QPoint(step * 3 + 1, step * 7)}) {
            const bool dot = p.x() % step == 0 && p.y() % step == 0;
            QCOMPARE(image.pixel(p.x(), p.y()) & 0xffffff, dot ? 0u : background & 0xffffff);
        }
    }

    // Tiles that differ in one pixel stay apart when the rest is shared.
    void distinctTilesStayDistinct()
    {
        TiledImage image(QSize(256, 64), qRgb(255, 255, 255));
        for (int tile = 0; tile < 4; ++tile)
            image.setPixel(tile * 64 + 10, 20, 0);
        image.setPixel(3 * 64 + 63, 63, qRgb(1, 2, 3));
        image.compact();
        for (int tile = 0; tile < 4; ++tile)
            QCOMPARE(image.pixel(tile * 64 + 10, 20) & 0xffffff, 0u);
        QCOMPARE(image.pixel(2 * 64 + 63, 63) & 0xffffff, 0xffffffu);
        QCOMPARE(image.pixel(3 * 64 + 63, 63) & 0xffffff, qRgb(1, 2, 3) & 0xffffff);
    }
};

QTEST_MAIN(TiledImageTest)
#include "tst_tiledimage.moc"
