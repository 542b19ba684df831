#include "screenpixels.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/control.h"
#include "platform/picturebox.h"
#include "sizer/CControlSizer.h"

#include <QTest>

namespace {

// Counts the paints of a control and of the widgets inside it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *control)
    {
        control->installEventFilter(this);
        for (QWidget *inner : control->findChildren<QWidget *>())
            inner->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The outline's pixels in screen coordinates.
QRegion onScreen(const frmDesign *doc)
{
    return doc->invertedPixels().translated(doc->mapToGlobal(QPoint(0, 0)));
}

// Where `after` differs from `before` other than by inverting exactly `changed`.
QString differences(const QImage &before, const QImage &after, const QRegion &changed)
{
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QRgb expected = changed.contains(QPoint(x, y)) ? ~before.pixel(x, y) : before.pixel(x, y);
            if ((after.pixel(x, y) & 0xffffff) != (expected & 0xffffff)) {
                if (!wrong++)
                    first = QPoint(x, y);
            }
        }
    }
    return wrong ? QStringLiteral("%1 pixels wrong, the first at %2,%3").arg(wrong).arg(first.x()).arg(first.y())
                 : QString();
}

} // namespace

class InvertLayerTest : public QObject {
    Q_OBJECT
private slots:
    // Two buttons placed one over the other; the outline of the upper one
    // moves over the lower one, which must show through inverted and never
    // need painting again while the outline moves.
    void outlineMovesOverControls()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *below = doc->Member(QStringLiteral("Button"), 0);
        QVERIFY(below->isVisible());
        PictureBox *pBR = editor.sizer()->handle(handles::pBR);
        const QPoint press(4, 4);
        input::press(pBR, press);
        QVERIFY(editor.sizer()->Dragging());

        const QImage atPress = screenPixels::screen();
        const QRegion ringAtPress = onScreen(doc);
        QVERIFY(!ringAtPress.isEmpty());
        QVERIFY(ringAtPress.intersects(below->geometry().translated(doc->mapToGlobal(QPoint(0, 0)))));

        // Whatever the outline does, the screen is the picture at the press
        // with the pixels that the outline left or newly took inverted.
        PaintCounter counter(below);
        for (const QPoint by : {QPoint(40, 24), QPoint(-16, 8), QPoint(0, 0)}) {
            input::move(pBR, press + by);
            const QRegion ring = onScreen(doc);
            QVERIFY(!ring.isEmpty());
            QCOMPARE(differences(atPress, screenPixels::screen(), ringAtPress.xored(ring)), QString());
        }
        QCOMPARE(counter.paints, 0);

        input::release(pBR, press);
        QVERIFY(doc->invertedPixels().isEmpty());
        QVERIFY(editor.unhandledErrors().isEmpty());
    }

    // Once the outline is gone the controls under it show as they are now,
    // also where they changed while it covered them.
    void controlsShowAfresh()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        auto *pict = static_cast<PictureBox *>(doc->Member(QStringLiteral("Pict"), 0));
        input::click(pict, input::centre(pict));
        PictureBox *pM = editor.sizer()->handle(handles::pM);
        input::press(pM, input::centre(pM));
        QVERIFY(!doc->invertedPixels().isEmpty());
        pict->setBackColor(QColor(0, 128, 0));
        input::release(pM, input::centre(pM));
        QVERIFY(doc->invertedPixels().isEmpty());
        const QImage shown = screenPixels::screen();
        const QPoint inside = pict->mapToGlobal(QPoint(10, 10));
        QCOMPARE(QColor(shown.pixel(inside)), QColor(0, 128, 0));
    }
};

QTEST_MAIN(InvertLayerTest)
#include "tst_invertlayer.moc"
