/*
 * Drives a frmDesign document and checks what it holds and shows: window size, control pools,
 * focus, grid, readout and unloading. Sizes and positions are in twips while images, mouse points
 * and widget geometry are in pixels, at 15 twips to a pixel, so expected values cross between the
 * two units. Each test builds its own window, an Editor in all but one, which uses a bare MDI
 * frame instead. Input goes to the document or its controls, and the result is read back from the
 * document, its sizer, the focus or the main window's readout label.
 */
#include "localeguard.h"
#include "readout.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/core/errors.h"
#include "platform/display/screen.h"
#include "platform/display/syscolors.h"
#include "platform/windows/mdiframe.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace platform;

namespace {

// The primary screen's size in Qt's device-independent pixels, the size the grid picture is
// expected to have.
QSize screenPixels()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The first pixel of `image` that is black where it should not be or not
// black where it should, as "x,y", or empty when every pixel is right.
QString wrongDot(const TiledImage &image, int step)
{
    // Every pixel is visited, not just the multiples of the step, so a stray black pixel between
    // the dots is found as well as a missing dot.
    const QSize size = image.size();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // A step of zero or less expects no dot anywhere, and testing it first keeps the
            // remainder from dividing by zero. With a step of 8, pixel 16,8 must be black and
            // pixel 16,9 must not.
            const bool dot = step > 0 && x % step == 0 && y % step == 0;
            // The alpha bits are forced on before comparing, so only red, green and blue decide
            // whether a pixel counts as black.
            if ((qRgb(0, 0, 0) == (image.pixel(x, y) | 0xff000000u)) != dot)
                return QStringLiteral("%1,%2").arg(x).arg(y);
        }
    }
    return {};
}

// A form of four controls in tab order, the first and third shown or not
// and the first a tab stop or not, as a row asks.
class FourInTabOrder : public Form {
public:
    // The tab order is the order of the designControl calls: Button, Label, TextBox, Picture.
    // Moving a call changes which control the rows of firstInTabOrderTakesTheFocus should expect.
    FourInTabOrder(bool buttonShown, bool buttonTabStop, bool textBoxShown)
    {
        auto *button = designControl<CommandButton>(QStringLiteral("Button"));
        button->setVisible(buttonShown);
        button->setTabStop(buttonTabStop);
        designControl<Label>(QStringLiteral("Label"));
        designControl<TextBox>(QStringLiteral("TextBox"))->setVisible(textBoxShown);
        designControl<PictureBox>(QStringLiteral("Picture"));
    }
};

// Asks each handle widget itself instead of the sizer's handlesShown, so one handle left behind is
// noticed. Qt's isVisible is also false under a hidden parent, so the answer tells something only
// while the document is on the screen.
bool allHidden(const CControlSizer *sizer)
{
    for (int id = 0; id < handles::Count; ++id) {
        if (sizer->handle(handles::Id(id))->isVisible())
            return false;
    }
    return true;
}

} // namespace

// No fixture is shared between the slots, so each can run alone. A slot with a _data partner runs
// once for each row, with a new window each time.
class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void window()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        QCOMPARE(doc->Tag(), QStringLiteral("doc"));
        // A new document's title, with Qt's mark of unsaved changes.
        QCOMPARE(doc->Caption(), QStringLiteral("Untitled[*]"));
        QCOMPARE(doc->subWindow()->windowTitle(), QStringLiteral("Untitled[*]"));
        QVERIFY(!doc->subWindow()->isWindowModified());
        // The form's size and its subwindow's size are the same outer bounds in two units: 6960 /
        // 15 = 464 and 4665 / 15 = 311.
        QCOMPARE(doc->Width(), 6960.0f);
        QCOMPARE(doc->Height(), 4665.0f);
        QCOMPARE(doc->subWindow()->size(), QSize(464, 311));
        QCOMPARE(doc->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(doc->font().pointSizeF(), 8.25);
        QCOMPARE(doc->ScaleMode(), 1);
        QCOMPARE(doc->Sizer()->GridSize(), 8);
        QCOMPARE(doc->Sizer()->BoundForm(), doc);
    }

    void poolsMemberZero_data()
    {
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<bool>("visible");
        // Only the picture box starts visible. It lies at pixel 128,56 (1920 / 15 and 840 / 15)
        // and is 81 by 33 pixels, which other tests rely on when they choose where to click.
        QTest::newRow("Pict") << QStringLiteral("Pict") << QByteArray("platform::PictureBox") << 1920.0f << 840.0f << true;
        QTest::newRow("TextBox") << QStringLiteral("TextBox") << QByteArray("platform::TextBox") << 4320.0f << 2760.0f << false;
        QTest::newRow("Button") << QStringLiteral("Button") << QByteArray("platform::CommandButton") << 3600.0f << 960.0f
                                << false;
        QTest::newRow("Text") << QStringLiteral("Text") << QByteArray("platform::Label") << 1200.0f << 2760.0f << false;
    }
    void poolsMemberZero()
    {
        QFETCH(QString, pool);
        QFETCH(QByteArray, kind);
        QFETCH(float, left);
        QFETCH(float, top);
        QFETCH(bool, visible);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *member = doc->Member(pool, 0);
        // The class name must match exactly, namespace included; a qobject_cast would also accept
        // a derived class.
        QCOMPARE(QByteArray(member->metaObject()->className()), kind);
        QCOMPARE(member->Name(), pool);
        QCOMPARE(member->Index(), 0);
        QCOMPARE(member->Left(), left);
        QCOMPARE(member->Top(), top);
        QCOMPARE(member->Width(), 1215.0f);
        QCOMPARE(member->Height(), 495.0f);
        QCOMPARE(member->isVisible(), visible);
        // Each pool starts with member 0 alone, so index 1 must not exist yet.
        QVERIFY(!doc->hasMember(pool, 1));
    }

    void poolsOtherSettings()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        auto *pict = qobject_cast<PictureBox *>(doc->Member(QStringLiteral("Pict"), 0));
        QCOMPARE(pict->ForeColor(), systemColour(SystemColour::WindowText));
        QVERIFY(pict->Picture().isNull());
        auto *textBox = qobject_cast<TextBox *>(doc->Member(QStringLiteral("TextBox"), 0));
        QVERIFY(textBox->Locked());
        QVERIFY(textBox->Text().isEmpty());
        QVERIFY(qobject_cast<CommandButton *>(doc->Member(QStringLiteral("Button"), 0))->Caption().isEmpty());
        QVERIFY(qobject_cast<Label *>(doc->Member(QStringLiteral("Text"), 0))->Caption().isEmpty());
    }

    // Tab goes Button, TextBox, Pict: the label between them never holds the focus.
    void tabOrder()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        QList<Control *> order;
        // Qt's focus chain is a ring, so the walk ends when it comes back to the document. It
        // passes through inner widgets too, such as a text box's line edit; owning() maps these to
        // their control, and the contains check keeps a control from being listed twice.
        for (QWidget *w = doc->nextInFocusChain(); w != doc; w = w->nextInFocusChain()) {
            Control *control = Control::owning(w);
            // Hidden controls stay in the focus chain, so the button and the text box are found
            // although neither is shown. The focus policy test is what leaves the label out.
            if (control && control->isArrayMember() && (w->focusPolicy() & Qt::TabFocus) && !order.contains(control))
                order.append(control);
        }
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into further macro arguments.
        QCOMPARE(order, (QList<Control *>{doc->Member(QStringLiteral("Button"), 0),
                                          doc->Member(QStringLiteral("TextBox"), 0),
                                          doc->Member(QStringLiteral("Pict"), 0)}));
    }

    // A document opens with the focus on its first control in tab order
    // that can hold it: the picture box, as the button and the text box
    // are hidden and a label never holds the focus.
    void focusWhenADocumentOpens()
    {
        Editor editor;
        QCOMPARE(Screen::ActiveControl(), editor.document()->Member(QStringLiteral("Pict"), 0));
        input::key(editor.main(), Qt::Key_N, Qt::ControlModifier);
        frmDesign *second = editor.document();
        QCOMPARE(Screen::ActiveControl(), second->Member(QStringLiteral("Pict"), 0));
    }

    void firstInTabOrderTakesTheFocus_data()
    {
        QTest::addColumn<bool>("buttonShown");
        QTest::addColumn<bool>("buttonTabStop");
        QTest::addColumn<bool>("textBoxShown");
        QTest::addColumn<QString>("focused");
        QTest::newRow("the-first") << true << true << true << "Button";
        QTest::newRow("past-a-hidden-one-and-a-label") << false << true << true << "TextBox";
        QTest::newRow("past-one-that-is-no-tab-stop") << true << false << true << "TextBox";
        QTest::newRow("the-last") << false << true << false << "Picture";
    }
    void firstInTabOrderTakesTheFocus()
    {
        QFETCH(bool, buttonShown);
        QFETCH(bool, buttonTabStop);
        QFETCH(bool, textBoxShown);
        QFETCH(QString, focused);
        Editor editor;
        // The Editor's own document already holds the focus, so the new form has to take it over
        // when shown for the name below to match.
        auto *form = new FourInTabOrder(buttonShown, buttonTabStop, textBoxShown);
        form->Show();
        // Must come before the next line, which follows the pointer to read the name.
        QVERIFY(Screen::ActiveControl());
        QCOMPARE(Screen::ActiveControl()->Name(), focused);
        form->Unload();
    }

    void countersStartAtZero()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        // Member 0 of each pool exists from the start but is not counted, so the counters read 0
        // and not 1.
        QCOMPARE(doc->TextBoxCount(), int16_t(0));
        QCOMPARE(doc->ButtonCount(), int16_t(0));
        QCOMPARE(doc->PictCount(), int16_t(0));
        QCOMPARE(doc->TextCount(), int16_t(0));
    }

    // A double-click on the bare surface shows the window's own outer bounds.
    void doubleClickReadout_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("readout");
        const QString c = QStringLiteral("C");
        QTest::newRow("where-the-frame-put-it") << false << 0.0f << 0.0f << c << QString();
        // Half a pixel must survive: 2872.5 twips is 191.5 pixels, so a readout worked out from
        // the window's whole-pixel position could not give this text.
        QTest::newRow("half-twips") << true << 2872.5f << 607.5f << c
                                    << QStringLiteral("Left: 2872.5 Top: 607.5 Height: 4665 Width: 6960");
        QTest::newRow("negative") << true << -120.0f << 1215.0f << c
                                  << QStringLiteral("Left: -120 Top: 1215 Height: 4665 Width: 6960");
        QTest::newRow("comma-locale") << true << 2872.5f << 607.5f << QStringLiteral("de_DE")
                                      << QStringLiteral("Left: 2872,5 Top: 607,5 Height: 4665 Width: 6960");
    }
    void doubleClickReadout()
    {
        QFETCH(bool, moved);
        QFETCH(float, left);
        QFETCH(float, top);
        QFETCH(QString, locale);
        QFETCH(QString, readout);
        // Set before the Editor is built and, being declared first, destroyed after it, so the
        // whole life of the window falls under the row's locale.
        LocaleGuard guard(locale);
        Editor editor;
        frmDesign *doc = editor.document();
        if (moved) {
            doc->setLeft(left);
            doc->setTop(top);
        } else {
            // Where the frame puts a new window is not fixed, so the expected text is made from
            // the actual position. A window at pixel 20,30 should read Left: 300 Top: 450.
            const QPoint at = doc->subWindow()->pos();
            readout = QStringLiteral("Left: %1 Top: %2 Height: 4665 Width: 6960").arg(at.x() * 15).arg(at.y() * 15);
        }
        // The handles are brought up first, as otherwise finding them hidden after the
        // double-click would prove nothing.
        editor.sizer()->AttachControl(doc->Member(QStringLiteral("Pict"), 0));
        QVERIFY(editor.sizer()->handlesShown());
        input::doubleClick(doc, QPoint(20, 20));
        QVERIFY(allHidden(editor.sizer()));
        Label *label = editor.main()->lblLocation();
        QCOMPARE(label->Caption(), readout);
        // The label sizes itself to the whole text.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(readout));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void pressOnTheSurfaceHidesTheHandles_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void pressOnTheSurfaceHidesTheHandles()
    {
        QFETCH(int, button);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        editor.sizer()->AttachControl(pict);
        // Pixel 300,150 is bare surface: the picture box ends before x 209 and y 89, and the other
        // pool members are hidden.
        input::press(doc, QPoint(300, 150), Qt::MouseButton(button));
        QVERIFY(allHidden(editor.sizer()));
        // Hiding the handles does not detach the control; the sizer still names it, and the
        // release must not bring the handles back.
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        input::release(doc, QPoint(300, 150), Qt::MouseButton(button));
        QVERIFY(allHidden(editor.sizer()));
        QVERIFY(readoutText(editor.main()).isEmpty());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The background picture holds one black pixel at every multiple of 8
    // on both axes over the whole screen, and nothing else.
    void gridDotsInTheBackgroundPicture()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        const TiledImage picture = doc->Picture();
        QCOMPARE(picture.size(), screenPixels());
        QCOMPARE(wrongDot(picture, 8), QString());
        QVERIFY(!doc->AutoRedraw());
    }

    // On the screen: the dots on the bare surface, hidden under a control,
    // the same after a repaint, and out to the far side of a large window.
    void gridDotsOnTheScreen()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        // The document is made as large as the screen so that the grid is checked well beyond its
        // opening size of 464 by 311.
        doc->setWidth(Screen::Width());
        doc->setHeight(Screen::Height());
        const QImage shown = doc->grab().toImage();
        const QColor background = doc->palette().color(QPalette::Window);
        const QRect pict = doc->Member(QStringLiteral("Pict"), 0)->geometry();
        // Limits the scan to pixels that both the grabbed image and the screen-sized grid picture
        // cover.
        const QRect checked = QRect(QPoint(0, 0), shown.size()).intersected(QRect(0, 0, screenPixels().width(), screenPixels().height()));
        // Makes sure the enlargement took effect; without it a small window would pass with few
        // dots checked.
        QVERIFY(checked.width() > 700 && checked.height() > 400);
        for (int y = checked.top(); y <= checked.bottom(); ++y) {
            for (int x = checked.left(); x <= checked.right(); ++x) {
                if (pict.contains(x, y))
                    continue;
                const bool dot = x % 8 == 0 && y % 8 == 0;
                QCOMPARE(shown.pixelColor(x, y), dot ? QColor(Qt::black) : background);
            }
        }
        // The picture box starts at 128,56, both multiples of 8, so a grid showing through would
        // put a black pixel right in its corner.
        for (int y = pict.top(); y <= pict.bottom(); ++y) {
            for (int x = pict.left(); x <= pict.right(); ++x)
                QVERIFY(shown.pixelColor(x, y) != QColor(Qt::black));
        }
        doc->repaint();
        QCOMPARE(doc->grab().toImage(), shown);
    }

    // The inverted outline goes over the dots without joining them.
    void outlineDoesNotJoinTheGrid()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        doc->setDrawMode(6);
        doc->Line(0, 0, 1200, 600, Qt::black, true); // pixels 0,0 to 80,40
        // The stored picture must still hold the bare grid while the outline is on the screen.
        QCOMPARE(wrongDot(doc->Picture(), 8), QString());
        const QImage inverted = doc->grab().toImage();
        // Pixel 0,0 is both a grid dot and a corner of the outline, while 1,0 is plain background
        // under its top edge, so the two cover both cases.
        QVERIFY(inverted.pixelColor(0, 0) != QColor(Qt::black));
        QVERIFY(inverted.pixelColor(1, 0) != doc->palette().color(QPalette::Window));
        // Drawing the same box again in this mode inverts the same pixels back, which takes the
        // outline off and leaves dot and background as they were.
        doc->Line(0, 0, 1200, 600, Qt::black, true);
        const QImage restored = doc->grab().toImage();
        QCOMPARE(restored.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(restored.pixelColor(1, 0), doc->palette().color(QPalette::Window));
    }

    // The grid follows the sizer's GridSize at the moment it is drawn; a step
    // of zero or less draws nothing and the load still finishes.
    void gridStep_data()
    {
        QTest::addColumn<int>("gridSize");
        QTest::newRow("sixteen") << 16;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -8;
    }
    void gridStep()
    {
        QFETCH(int, gridSize);
        Editor editor;
        // Created by hand and not with Ctrl+N, because the connection below must be in place
        // before Show loads the controls.
        auto *doc = new frmDesign;
        // The handles join the document after its sizer is set to 8 and
        // before the grid is drawn.
        QObject::connect(doc, &Form::controlLoaded, doc, [doc, gridSize] { doc->Sizer()->setGridSize(gridSize); });
        doc->Show();
        QCOMPARE(editor.main()->ActiveForm(), doc);
        // The full set of controls, AutoRedraw off, a mouse pointer of 0 and no errors together
        // show that the load ran to its end for a step that draws nothing too.
        QCOMPARE(doc->Controls().Count(), 13);
        QCOMPARE(wrongDot(doc->Picture(), gridSize), QString());
        QVERIFY(!doc->AutoRedraw());
        QCOMPARE(Screen::MousePointer(), 0);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    void unloadMarksTheDocument()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        QString tagDuringUnload;
        // The tag is copied while the document is unloading, so the test need not touch the
        // document after Unload returns.
        QObject::connect(doc, &Form::Unloading, doc, [&] { tagDuringUnload = doc->Tag(); });
        doc->Unload();
        QCOMPARE(tagDuringUnload, QStringLiteral("unload"));
        QVERIFY(!editor.main()->lstToolbox()->isVisible());
    }

    // A document lives in any frame: what it wants of the window around it
    // it announces, and a bare frame that listens to nothing is enough.
    void announcesWithoutAMainWindow()
    {
        // Sends QStandardPaths to Qt's test locations, away from the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        MdiFrame frame;
        frame.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto *doc = new frmDesign;
        // The spies are attached before Show, or the loaded signal would be missed.
        QSignalSpy loaded(doc, &frmDesign::loaded);
        QSignalSpy readouts(doc, &frmDesign::readout);
        QSignalSpy menus(doc, &frmDesign::contextMenuWanted);
        QSignalSpy lastUnloading(doc, &frmDesign::lastUnloading);
        doc->Show();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(frame.ActiveForm(), doc);

        input::doubleClick(doc, QPoint(300, 200));
        QCOMPARE(readouts.count(), 1);
        // Only the size is compared, since the position is up to the frame.
        QVERIFY(readouts.first().first().toString().endsWith(QStringLiteral("Height: 4665 Width: 6960")));

        doc->addControl(QStringLiteral("Button"));
        Control *button = doc->Member(QStringLiteral("Button"), 0);
        input::click(button, QPoint(4, 4), Qt::RightButton);
        QCOMPARE(menus.count(), 1);
        input::click(button, QPoint(4, 4));
        // The new button is centred by the window's outer size: (6960 - 1215) / 2 = 2872.5 and
        // (4665 - 495) / 2 = 2085. The last readout is read because earlier input has already sent
        // some.
        QCOMPARE(readouts.last().first().toString(), QStringLiteral("Left: 2872.5 Top: 2085 Height: 495 Width: 1215"));

        doc->Unload();
        QCOMPARE(lastUnloading.count(), 1);
        QCOMPARE(loaded.count(), 1);
    }

    // A handler that fails on a real click is reported by name, and the
    // program takes the next click as if nothing had happened.
    void failingHandlerOfARealClick()
    {
        Editor editor;
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        int clicks = 0;
        QObject::connect(pict, &Control::Click, pict, guarded(pict->handlerName("Click"), [&] {
                             // Counted before the failure, so the count shows that the handler was
                             // entered on both clicks.
                             ++clicks;
                             fail(QStringLiteral("Pict has no member \"Foo\""));
                         }));
        const QStringList warnings = warningsOf([&] {
            // Away from the middle, where the move handle shows after the first.
            input::click(pict, QPoint(5, 5));
            // x 70 is still inside the box, which is 81 pixels wide, and well clear of its middle
            // near 40,16.
            input::click(pict, QPoint(70, 5));
        });
        QCOMPARE(clicks, 2);
        const QString report = QStringLiteral("oxbeam.unhandled: Unhandled error in Pict_Click: Pict has no member \"Foo\"");
        // The same report twice: a repeated failure is neither merged with the first nor dropped.
        QCOMPARE(warnings, (QStringList{report, report}));
        QCOMPARE(editor.unhandledErrors(),
                 (QStringList{"Pict_Click: Pict has no member \"Foo\"", "Pict_Click: Pict has no member \"Foo\""}));
        // The document's own answer to the click ran all the same.
        QCOMPARE(readoutText(editor.main()),
                 QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"));
    }
};

QTEST_MAIN(DocumentTest)
#include "tst_document.moc"
