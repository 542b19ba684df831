/*
 * Checks that an image stored in tiles reads back exactly what was drawn, while equal tiles are
 * held once for the whole application. The tests write single pixels, call `compact` to move the
 * tiles into the share, and then look at `ownBytes`, the memory an image holds by itself, and at
 * the pixels. Copies taken along the way must keep their old content when the image is written to
 * afterwards. The share is one object for the process, so the test that deletes it affects images
 * that are still alive.
 */
#include "platform/painting/tiledimage.h"

#include <QPainter>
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
        // A step of 5 does not divide the tile width of 64: the dots shift from tile to tile and
        // the pattern repeats only after 320 pixels, or five tiles. With a step of 8 the dots fall
        // alike in each tile.
        QTest::newRow("1366x768-step-5") << QSize(1366, 768) << 5;
    }
    void gridSharesItsTiles()
    {
        QFETCH(QSize, size);
        QFETCH(int, step);
        const QRgb background = qRgb(236, 233, 216);
        TiledImage image(size, background);
        // Both bounds are inclusive, so where the step divides the size the last dot lies just
        // outside: x reaches 1920 in an image 1920 wide. The loop relies on setPixel accepting
        // such points.
        for (int y = 0; y <= size.height(); y += step) {
            for (int x = 0; x <= size.width(); x += step)
                image.setPixel(x, y, 0);
        }
        image.compact();
        QCOMPARE(image.ownBytes(), 0);
        for (const QPoint p : {QPoint(0, 0), QPoint(step, step), QPoint(size.width() - 1, size.height() - 1),
                               QPoint(step * 3 + 1, step * 7)}) {
            const bool dot = p.x() % step == 0 && p.y() % step == 0;
            // The mask leaves out alpha, as the dots are written as plain 0 while qRgb sets full
            // alpha.
            QCOMPARE(image.pixel(p.x(), p.y()) & 0xffffff, dot ? 0u : background & 0xffffff);
        }
    }

    // Images drawn alike share their tiles through the application's one
    // share of them, which holds them too; dropped, it holds none, and the
    // share made anew knows none of the tiles before it.
    void imagesShareTilesThroughTheApplication()
    {
        auto drawn = [] {
            TiledImage image(QSize(64, 64), qRgb(236, 233, 216));
            for (int y = 0; y < 64; y += 8) {
                for (int x = 0; x < 64; x += 8)
                    image.setPixel(x, y, 0);
            }
            image.compact();
            return image;
        };
        const TiledImage first = drawn();
        QCOMPARE(first.ownBytes(), 0);
        // As a child of the application object, the share is deleted along with it.
        QCOMPARE(TiledImage::Shared::existing()->parent(), QCoreApplication::instance());

        // Does early what the end of the application would do, while `first` still uses a tile
        // from the share.
        delete TiledImage::Shared::existing();
        QVERIFY(!TiledImage::Shared::existing());
        const qsizetype alone = first.ownBytes();
        // The image is a single tile of 64 by 64 pixels at 4 bytes each, 16384 bytes, which now
        // counts as its own.
        QCOMPARE(alone, qsizetype(64 * 64 * 4));
        const TiledImage again = drawn();
        QVERIFY(TiledImage::Shared::existing());
        // The new share has not taken over the older tile, although `again` has just put an
        // identical one into it.
        QCOMPARE(first.ownBytes(), alone);
        QCOMPARE(again.ownBytes(), 0);
        QCOMPARE(again.pixel(8, 8), first.pixel(8, 8));
    }

    // Tiles that differ in one pixel stay apart when the rest is shared.
    void distinctTilesStayDistinct()
    {
        // Exactly four tiles side by side, with dots at x = 10, 74, 138 and 202, the same place
        // within each tile.
        TiledImage image(QSize(256, 64), qRgb(255, 255, 255));
        for (int tile = 0; tile < 4; ++tile)
            image.setPixel(tile * 64 + 10, 20, 0);
        // The last corner of the fourth tile, so a comparison that stopped short of the final
        // pixel would merge it with the others.
        image.setPixel(3 * 64 + 63, 63, qRgb(1, 2, 3));
        image.compact();
        for (int tile = 0; tile < 4; ++tile)
            QCOMPARE(image.pixel(tile * 64 + 10, 20) & 0xffffff, 0u);
        QCOMPARE(image.pixel(2 * 64 + 63, 63) & 0xffffff, 0xffffffu);
        QCOMPARE(image.pixel(3 * 64 + 63, 63) & 0xffffff, qRgb(1, 2, 3) & 0xffffff);
    }

    // Single pixels read back the same while they wait for their tile and
    // after it is made, however the tile is reached next; a copy taken
    // before keeps what it had, and painting shows what reading shows.
    void pixelsReadBackThroughEveryPath_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("then");
        QTest::newRow("few-then-compact") << 10 << "compact";
        QTest::newRow("many-then-compact") << 1000 << "compact";
        QTest::newRow("few-then-draw") << 10 << "draw";
        QTest::newRow("few-then-paint") << 10 << "paint";
        QTest::newRow("many-then-paint") << 1000 << "paint";
        QTest::newRow("again-over-shared") << 10 << "again";
    }
    void pixelsReadBackThroughEveryPath()
    {
        QFETCH(int, count);
        QFETCH(QString, then);
        const QRgb background = qRgb(200, 200, 200);
        TiledImage image(QSize(128, 128), background);
        // A copy from before any drawing; the last check reads a drawn spot in it and must find
        // the background.
        const TiledImage before = image;
        auto colourOf = [](int i) { return qRgb(i % 256, (i / 256) % 256, 7); };
        // Stays in the upper 64 rows, leaving the lower half free for the checks at rows 100 and
        // 127. Places repeat every 128 steps, so with 1000 pixels each one is written seven or
        // eight times.
        auto spot = [](int i) { return QPoint((i * 37) % 128, (i * 11) % 64); };
        // Goes through all writes without stopping early, because the last one to a place wins.
        // With 1000 pixels, 0, 0 is last written at i = 896, which gives the colour 128, 3, 7.
        auto expected = [&](QPoint p) {
            QRgb colour = background;
            for (int i = 0; i < count; ++i) {
                if (spot(i) == p)
                    colour = colourOf(i);
            }
            return colour & 0xffffff;
        };
        for (int i = 0; i < count; ++i)
            image.setPixel(spot(i).x(), spot(i).y(), colourOf(i));
        // Reads between the writes and the step under test, while pixels may still be waiting for
        // their tile.
        for (int i = 0; i < count; i += 7)
            QCOMPARE(image.pixel(spot(i).x(), spot(i).y()) & 0xffffff, expected(spot(i)));
        if (then == "compact") {
            image.compact();
        } else if (then == "draw") {
            // The painter works in coordinates of the whole image. Row 100 holds no spots, so the
            // final loop still expects each of them unchanged.
            image.draw(QRect(0, 100, 128, 1), [](QPainter &painter) { painter.fillRect(0, 100, 128, 1, Qt::black); });
            QCOMPARE(image.pixel(5, 100) & 0xffffff, 0u);
        } else if (then == "paint") {
            // A new QImage has undefined content, so the colours found below must come from
            // `paint`.
            QImage shown(128, 128, QImage::Format_RGB32);
            QPainter painter(&shown);
            image.paint(painter, QRect(0, 0, 128, 128));
            // Painting has to be finished before the target image is read.
            painter.end();
            for (int i = 0; i < count; i += 7)
                QCOMPARE(shown.pixel(spot(i)) & 0xffffff, expected(spot(i)));
        } else if (then == "again") {
            image.compact();
            const TiledImage first = image;
            // Writes into a tile that `first` and the share also hold, so the image needs a tile
            // of its own for the change. None of the ten spots is at 1, 1, so `first` must still
            // show the background there.
            image.setPixel(1, 1, qRgb(9, 9, 9));
            image.compact();
            QCOMPARE(first.pixel(1, 1) & 0xffffff, expected(QPoint(1, 1)));
            QCOMPARE(image.pixel(1, 1) & 0xffffff, qRgb(9, 9, 9) & 0xffffff);
            image.setPixel(1, 1, expected(QPoint(1, 1)));
            image.compact();
        }
        for (int i = 0; i < count; ++i)
            QCOMPARE(image.pixel(spot(i).x(), spot(i).y()) & 0xffffff, expected(spot(i)));
        QCOMPARE(image.pixel(127, 127) & 0xffffff, background & 0xffffff);
        QCOMPARE(before.pixel(spot(0).x(), spot(0).y()) & 0xffffff, background & 0xffffff);
    }
};

// Creates the application object before the tests run, which the check on the parent of the share
// needs.
QTEST_MAIN(TiledImageTest)
#include "tst_tiledimage.moc"
