#include "paintcounter.h"
#include "screenpixels.h"

#include "platform/painting/belowpicture.h"
#include "platform/painting/invertlayer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace platform;

namespace {

// A bare form of opaque push buttons spread over it, under an inverting
// layer: Qt paints an opaque widget with nothing dirty above it alone,
// without the layer over it.
struct ButtonForm {
    QWidget form;
    QList<QPushButton *> buttons;
    InvertLayer *layer = nullptr;

    ButtonForm()
    {
        form.resize(480, 320);
        for (int i = 0; i < 12; ++i) {
            auto *button = new QPushButton(QStringLiteral("Button %1").arg(i), &form);
            button->setAttribute(Qt::WA_OpaquePaintEvent);
            button->setAutoFillBackground(true);
            button->setGeometry(16 + (i % 4) * 112, 16 + (i / 4) * 96, 96, 64);
            buttons.push_back(button);
        }
        layer = new InvertLayer(&form);
    }
};

} // namespace

class BelowPictureTest : public QObject {
    Q_OBJECT
private slots:
    // Buttons that painted themselves between two drags are right on the
    // screen: the next press finds nothing out of date below, paints none
    // of them again, and shows what they show now.
    void ownPaintsAreNotStale()
    {
        ButtonForm f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        const QRegion outline = QRegion(QRect(40, 40, 300, 200)).subtracted(QRect(42, 42, 296, 196));
        // A first drag keeps a picture of what lies below.
        f.layer->invert(outline);
        screenPixels::settle();
        f.layer->invert(outline);
        screenPixels::settle();
        QCOMPARE(f.layer->below().staleRects(), 0);

        PaintCounter counter({f.buttons.begin(), f.buttons.end()});
        for (QPushButton *button : f.buttons)
            button->setText(button->text() + QStringLiteral(" again"));
        screenPixels::settle();
        QVERIFY(counter.paints >= int(f.buttons.size()));
        QCOMPARE(f.layer->below().staleRects(), 0);

        const QImage expected = screenPixels::screen();
        counter.paints = 0;
        f.layer->invert(outline);
        const QImage shown = screenPixels::screen();
        QCOMPARE(counter.paints, 0);
        const QRegion onScreen = outline.translated(f.form.mapToGlobal(QPoint(0, 0)));
        for (QPushButton *button : f.buttons) {
            const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb want = onScreen.contains(QPoint(x, y)) ? screenPixels::inverted(expected.pixel(x, y))
                                                                      : expected.pixel(x, y);
                    if ((shown.pixel(x, y) & 0xffffff) != (want & 0xffffff))
                        QFAIL(qPrintable(QStringLiteral("%1 wrong at %2,%3").arg(button->text()).arg(x).arg(y)));
                }
            }
        }
        f.layer->invert(outline);
        screenPixels::settle();
    }

    // A button whose look changes between two drags with no paint of its
    // own seen (its place) is composed afresh at the next press.
    void movedWidgetIsRenewed()
    {
        ButtonForm f;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        const QRegion outline(QRect(200, 200, 40, 2));
        f.layer->invert(outline);
        screenPixels::settle();
        f.layer->invert(outline);
        screenPixels::settle();
        f.buttons[0]->move(20, 260);
        QVERIFY(f.layer->below().staleRects() > 0);
        const QImage expected = screenPixels::screen();
        f.layer->invert(outline);
        const QImage shown = screenPixels::screen();
        const QRect area(f.form.mapToGlobal(QPoint(0, 0)), QSize(480, 190));
        QCOMPARE(shown.copy(area), expected.copy(area));
        QCOMPARE(f.layer->below().staleRects(), 0);
        f.layer->invert(outline);
    }
};

QTEST_MAIN(BelowPictureTest)
#include "tst_belowpicture.moc"
