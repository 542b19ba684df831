#include "paintcounter.h"
#include "screenpixels.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "platform/controls/picturebox.h"
#include "sizer/CControlSizer.h"

#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

// The outline's pixels in screen coordinates.
QRegion onScreen(const frmDesign *doc)
{
    return doc->invertedPixels().translated(doc->mapToGlobal(QPoint(0, 0)));
}

// Where `after` differs from `before` within `area` other than by inverting
// exactly `changed`.
QString differences(const QImage &before, const QImage &after, const QRegion &changed, const QRect &area)
{
    int wrong = 0;
    QPoint first;
    const QRect within = area & before.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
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

// Where `after` differs from `before` within `area` but outside `leftOut`.
QString differencesWithin(const QImage &before, const QImage &after, const QRect &area, const QRegion &leftOut)
{
    int wrong = 0;
    QPoint first;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!leftOut.contains(QPoint(x, y)) && (after.pixel(x, y) & 0xffffff) != (before.pixel(x, y) & 0xffffff)) {
                if (!wrong++)
                    first = QPoint(x, y);
            }
        }
    }
    return wrong ? QStringLiteral("%1 pixels wrong, the first at %2,%3").arg(wrong).arg(first.x()).arg(first.y())
                 : QString();
}

using Change = void (*)(Editor &editor);

} // namespace

Q_DECLARE_METATYPE(Change)

class InvertLayerTest : public QObject {
    Q_OBJECT
private slots:
    // Two buttons placed one over the other; the outline of the upper one
    // moves over the lower one, which must show through inverted and never
    // need painting again while the outline moves. The same for the two
    // buttons saved and opened again: a file's controls are made while its
    // document is hidden and stand below the layer all the same.
    void outlineMovesOverControls_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::newRow("placed") << false;
        QTest::newRow("opened from a file") << true;
    }
    void outlineMovesOverControls()
    {
        QFETCH(bool, opened);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        editor.clickToolboxItem(QStringLiteral("Button"));
        QTemporaryDir dir;
        if (opened) {
            const QString path = dir.filePath(QStringLiteral("buttons.ui"));
            QString why;
            QVERIFY2(editor.main()->files()->saveTo(doc, path, &why), qPrintable(why));
            doc = editor.main()->files()->openFile(path);
            QVERIFY(doc);
            QTRY_COMPARE(editor.document(), doc);
            Control *upper = doc->Member(QStringLiteral("Button"), 1);
            QTRY_VERIFY(upper->isVisible());
            input::click(upper, input::centre(upper));
            QTRY_COMPARE(editor.sizer()->AttachedControl(), upper);
        }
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

        // Whatever the outline does, the document is the picture at the
        // press with the pixels that the outline left or newly took
        // inverted. (The top bar follows the outline's bounds.)
        PaintCounter counter(PaintCounter::withInner(below));
        const QRect docArea(doc->mapToGlobal(QPoint(0, 0)), doc->size());
        for (const QPoint by : {QPoint(40, 24), QPoint(-16, 8), QPoint(0, 0)}) {
            input::move(pBR, press + by);
            const QRegion ring = onScreen(doc);
            QVERIFY(!ring.isEmpty());
            QCOMPARE(differences(atPress, screenPixels::screen(), ringAtPress.xored(ring), docArea), QString());
        }
        QCOMPARE(counter.paints, 0);

        input::release(pBR, press);
        QVERIFY(doc->invertedPixels().isEmpty());
        QCOMPARE(editor.unhandledErrors(), QStringList());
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

    // A later drag shows what lies below as it is then, also where it
    // changed after the earlier drag.
    void laterDragShowsChangesBelow_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("colour of a control") << Change([](Editor &editor) {
            auto *pict = static_cast<PictureBox *>(editor.document()->Member(QStringLiteral("Pict"), 0));
            pict->setBackColor(QColor(0, 128, 0));
        });
        QTest::newRow("control placed since") << Change([](Editor &editor) {
            editor.clickToolboxItem(QStringLiteral("Picture"));
        });
        QTest::newRow("control moved away") << Change([](Editor &editor) {
            editor.document()->Member(QStringLiteral("Button"), 0)->Move(0, 0);
        });
    }
    void laterDragShowsChangesBelow()
    {
        QFETCH(Change, change);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Button"));
        PictureBox *pM = editor.sizer()->handle(handles::pM);
        input::press(pM, input::centre(pM));
        input::move(pM, input::centre(pM) + QPoint(24, 16));
        input::release(pM, input::centre(pM) + QPoint(24, 16));
        QVERIFY(doc->invertedPixels().isEmpty());
        screenPixels::settle();

        change(editor);
        // What the press shows where the handles were is what lies under them.
        editor.sizer()->HideHandles();
        const QImage before = screenPixels::screen();
        editor.sizer()->AttachControl(editor.sizer()->AttachedControl());
        screenPixels::settle();
        pM = editor.sizer()->handle(handles::pM);
        input::press(pM, input::centre(pM));
        QVERIFY(editor.sizer()->Dragging());
        // The document as it was, but for the outline.
        const QRect area(doc->mapToGlobal(QPoint(0, 0)), doc->size());
        QCOMPARE(differencesWithin(before, screenPixels::screen(), area, onScreen(doc)), QString());
        input::release(pM, input::centre(pM));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(InvertLayerTest)
#include "tst_invertlayer.moc"
