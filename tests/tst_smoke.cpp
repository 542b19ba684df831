/*
 * Drives one resize through the whole editor with simulated mouse input: a click on a control of
 * the document attaches the sizer to it, and a drag of the sizer's right handle moves an outline
 * first and sets the control's width on release.
 */
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/label.h"
#include "platform/picturebox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QTest>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void dragRightHandle()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        QVERIFY(doc);
        Control *pict = doc->Member("Pict", 0);
        input::click(pict, input::centre(pict));
        QCOMPARE(editor.main()->lblLocation()->Caption(), QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"));
        CControlSizer *sizer = doc->Sizer();
        QCOMPARE(sizer->AttachedControl(), pict);
        PictureBox *pR = sizer->handle(handles::pR);
        QVERIFY(pR->isVisible());
        input::press(pR, QPoint(4, 4));
        QVERIFY(sizer->Dragging());
        QVERIFY(!pR->isVisible());
        input::move(pR, QPoint(4 + 10, 4));
        input::move(pR, QPoint(4 + 20, 30));
        QCOMPARE(sizer->OutlineRect().Right, 3360);
        input::release(pR, QPoint(4 + 20, 30));
        QVERIFY(!sizer->Dragging());
        // The right edge began at 1920 + 1215 = 3135 and ends at 3360, so the width grows from
        // 1215 to 1440.
        QCOMPARE(pict->Width(), 3360.f - 1920.f);
        QVERIFY(pR->isVisible());
        QVERIFY(editor.unhandledErrors().isEmpty());
    }
};

QTEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
