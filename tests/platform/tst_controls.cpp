/*
 * Checks forms and their controls through their public calls, comparing the values read back with
 * the Qt state behind them, such as geometry, cursor shape and object lifetime. Tests that need a
 * form build a new ArrayForm on the stack, so what one test loads, moves or removes cannot reach
 * another. Refused calls are expected to throw PlatformError, and the state is mostly read again
 * afterwards to show it did not change. The label tests instead put a plain window on show, read
 * the screen and compare pixels. The expected numbers rest on 15 twips to a pixel on both axes.
 */
#include "screenpixels.h"

#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/core/errors.h"
#include "platform/windows/form.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace platform;

namespace {

// A form as designed: the control array "Arr" whose lowest member is 3,
// and a label that belongs to no array.
class ArrayForm : public Form {
public:
    // The order of the two controls matters: the collection tests expect "Arr" at position 0 and
    // "Caption" at position 1, and count two controls on a new form.
    ArrayForm()
    {
        // Pixels, not twips: 200 x 100 here is the 3000 x 1500 that ScaleWidth and ScaleHeight
        // report in twips.
        resize(200, 100);
        auto *lowest = designControl<PictureBox>(QStringLiteral("Arr"), 3);
        // Twips, since the form starts in scale mode 1. All four values are whole pixels: 1920 /
        // 15 = 128, 840 / 15 = 56, 1215 / 15 = 81 and 495 / 15 = 33.
        lowest->Move(1920, 840, 1215, 495);
        // The tag and the red background mark this member, so a loaded member that shows them must
        // have been copied from it.
        lowest->setTag(QStringLiteral("lowest"));
        lowest->setBackColor(Qt::red);
        designControl<Label>(QStringLiteral("Caption"))->setCaption(QStringLiteral("Name"));
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table of
// rows for the test of the same name. The test body then runs once for each row, so the forms and
// windows it builds are new for every row.
class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // ---- bounds ----

    void boundsHeldAsSetShownAtTheNearestPixel_data()
    {
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("width");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("pixelWidth");
        // The left edge is 2880 / 15 = 192 and the right edge (2880 + 1215) / 15 = 273, which
        // leaves 273 - 192 = 81 pixels.
        QTest::newRow("on-pixels") << 2880.0f << 1215.0f << 192 << 81;
        // The width in pixels is the distance between two rounded edges, not the rounded width:
        // 1215 twips are 81 pixels on their own, but here 272 - 192 gives 80.
        QTest::newRow("half-twip") << 2872.5f << 1215.0f << 192 << 80; // 191.5 and 272.5 go to even
        // 2887 / 15 is about 192.47 and goes down to 192; the right edge, 3007 / 15, is about
        // 200.47 and goes down to 200.
        QTest::newRow("below-half-pixel") << 2887.0f << 120.0f << 192 << 8;
        // One twip further, 2888 / 15 is about 192.53 and goes up to 193. The right edge goes up
        // to 201 as well, so the control moves a pixel and keeps its width of 8.
        QTest::newRow("above-half-pixel") << 2888.0f << 120.0f << 193 << 8;
        // The right edge is (-120 + 607.5) / 15 = 32.5, which goes to the even 32, and 32 - (-8) =
        // 40.
        QTest::newRow("negative") << -120.0f << 607.5f << -8 << 40;
        // 100 / 15 is about 6.67 and goes to 7. Both edges are the same, so the width is 0, which
        // is accepted; only negative sizes are refused.
        QTest::newRow("zero-width") << 100.0f << 0.0f << 7 << 0;
    }
    void boundsHeldAsSetShownAtTheNearestPixel()
    {
        QFETCH(float, left);
        QFETCH(float, width);
        QFETCH(int, x);
        QFETCH(int, pixelWidth);
        ArrayForm form;
        Control *box = form.Member(QStringLiteral("Arr"), 3);
        box->setLeft(left);
        box->setWidth(width);
        // The values read back are the ones set, not ones worked out from the pixels: 2872.5 shown
        // at pixel 192 would otherwise come back as 2880.
        QCOMPARE(box->Left(), left);
        QCOMPARE(box->Width(), width);
        QCOMPARE(box->x(), x);
        QCOMPARE(box->width(), pixelWidth);
        // The vertical axis follows the same rule.
        box->setTop(left);
        box->setHeight(width);
        QCOMPARE(box->Top(), left);
        QCOMPARE(box->Height(), width);
        QCOMPARE(box->y(), x);
        QCOMPARE(box->height(), pixelWidth);
    }

    void boundsInTheParentsScale()
    {
        ArrayForm form;
        // Mode 3 is pixels. The form's mode decides the unit in which its controls' bounds are
        // given and read.
        form.setScaleMode(3);
        Control *box = form.Member(QStringLiteral("Arr"), 3);
        box->Move(10.25f, 20, 30, 40);
        QCOMPARE(box->Left(), 10.25f);
        // The fraction is kept in Left but rounded on the screen: the edges 10.25 and 40.25 go to
        // 10 and 40, so the width stays 30.
        QCOMPARE(box->geometry(), QRect(10, 20, 30, 40));
    }

    void refusedBounds()
    {
        ArrayForm form;
        Control *box = form.Member(QStringLiteral("Arr"), 3);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, box->setWidth(-1));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, box->setHeight(-0.5f));
        // Infinity has no nearest pixel, so it is refused like a negative size, though a negative
        // left on its own is allowed.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, box->setLeft(std::numeric_limits<float>::infinity()));
        // A refused value must leave the bounds as the form was designed, so the check has to come
        // before anything is stored.
        QCOMPARE(box->Width(), 1215.0f);
        QCOMPARE(box->Height(), 495.0f);
        QCOMPARE(box->Left(), 1920.0f);
    }

    // ---- scale ----

    void scaleConversions_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<float>("expected");
        // The columns are value, from and to: 8 pixels (3) to twips (1) is 8 x 15 = 120.
        QTest::newRow("pixels-to-twips") << 8.0f << 3 << 1 << 120.0f;
        QTest::newRow("twips-to-pixels") << 120.0f << 1 << 3 << 8.0f;
        QTest::newRow("move-handle") << 16.0f << 3 << 1 << 240.0f;
        // Conversions do not round to whole pixels as shown bounds do: 7.5 / 15 stays 0.5.
        QTest::newRow("fraction-of-pixel") << 7.5f << 1 << 3 << 0.5f;
        QTest::newRow("same-mode") << 2872.5f << 1 << 1 << 2872.5f;
    }
    void scaleConversions()
    {
        QFETCH(float, value);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(float, expected);
        ArrayForm form;
        // Both axes are held to the same expected value, so the rows only fit a display with equal
        // horizontal and vertical density.
        QCOMPARE(form.ScaleX(value, from, to), expected);
        QCOMPARE(form.ScaleY(value, from, to), expected);
    }

    // A surface measures in twips or pixels; every other mode is refused,
    // as the surface's mode and on either side of a conversion.
    void otherScaleModesAreRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("user") << 0;
        QTest::newRow("points") << 2;
        QTest::newRow("characters") << 4;
        QTest::newRow("inches") << 5;
        QTest::newRow("millimetres") << 6;
        QTest::newRow("centimetres") << 7;
        QTest::newRow("unknown") << 99;
    }
    void otherScaleModesAreRefused()
    {
        QFETCH(int, mode);
        ArrayForm form;
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.setScaleMode(mode));
        // The refused mode leaves the form in twips, the mode it started with.
        QCOMPARE(form.ScaleMode(), 1);
        // The mode under test stands once as the source and once as the target, with pixels on the
        // other side, so each argument has to be checked by itself.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.ScaleX(1, mode, 3));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.ScaleY(1, 3, mode));
    }

    void scaleModeAndScaleSize()
    {
        ArrayForm form; // 200 x 100 pixels
        QCOMPARE(form.ScaleMode(), 1);
        QCOMPARE(form.ScaleWidth(), 3000.0f);
        QCOMPARE(form.ScaleHeight(), 1500.0f);
        form.setScaleMode(3);
        // Changing the mode does not resize the form; the same 200 x 100 pixels are only reported
        // in the new unit.
        QCOMPARE(form.ScaleWidth(), 200.0f);
        QCOMPARE(form.ScaleHeight(), 100.0f);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.setScaleMode(99));
        // The mode kept is the last one accepted, 3, and not the starting mode 1.
        QCOMPARE(form.ScaleMode(), 3);
        // Having the same valid mode as the form and as the target does not excuse a bad source
        // mode.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.ScaleX(1, 99, 1));
    }

    // ---- control arrays ----

    void loadMemberCopiesTheLowestMemberHidden()
    {
        ArrayForm form;
        // The spy has to exist before the load, or it would miss the signal.
        QSignalSpy loaded(&form, &Form::controlLoaded);
        const int before = form.Controls().Count();
        Control *one = form.LoadMember(QStringLiteral("Arr"), 1);
        QVERIFY(qobject_cast<PictureBox *>(one));
        QCOMPARE(one->Name(), QStringLiteral("Arr"));
        QCOMPARE(one->Index(), 1);
        // The source member was never hidden, so this is not copied: a loaded member starts hidden
        // and its owner shows it once it is set up.
        QVERIFY(one->isHidden());
        QCOMPARE(one->Left(), 1920.0f);
        QCOMPARE(one->Top(), 840.0f);
        QCOMPARE(one->Width(), 1215.0f);
        QCOMPARE(one->Height(), 495.0f);
        QCOMPARE(one->Tag(), QStringLiteral("lowest"));
        QCOMPARE(static_cast<PictureBox *>(one)->BackColor(), QColor(Qt::red));
        QCOMPARE(form.Controls().Count(), before + 1);
        QCOMPARE(form.Member(QStringLiteral("Arr"), 1), one);
        QCOMPARE(loaded.count(), 1);

        // Member 1 is the lowest now, so member 7 copies it.
        one->setTag(QStringLiteral("now lowest"));
        // Move with two arguments leaves the size alone, which is why member 7 below still gets
        // the width 1215.
        one->Move(0, 0);
        // The source is looked up again at each load and is the member with the lowest index, not
        // the designed one: member 1 comes before member 3.
        Control *seven = form.LoadMember(QStringLiteral("Arr"), 7);
        QCOMPARE(seven->Tag(), QStringLiteral("now lowest"));
        QCOMPARE(seven->Left(), 0.0f);
        QCOMPARE(seven->Width(), 1215.0f);
    }

    void loadMemberFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("present-design-member") << QStringLiteral("Arr") << 3;
        QTest::newRow("present-loaded-member") << QStringLiteral("Arr") << 1;
        QTest::newRow("no-such-array") << QStringLiteral("Nothing") << 1;
        // "Caption" exists, but was designed without an index, so it cannot be the source of an
        // array.
        QTest::newRow("not-an-array") << QStringLiteral("Caption") << 1;
        QTest::newRow("negative-index") << QStringLiteral("Arr") << -1;
        // 32768 is one more than 32767, the largest signed 16-bit value.
        QTest::newRow("index-past-range") << QStringLiteral("Arr") << 32768;
    }
    void loadMemberFails()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        ArrayForm form;
        // Puts member 1 in place for the row that loads it a second time; in the other rows it
        // does no harm.
        form.LoadMember(QStringLiteral("Arr"), 1);
        const int before = form.Controls().Count();
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.LoadMember(name, index));
        // A failed load must not leave a half-made control in the collection.
        QCOMPARE(form.Controls().Count(), before);
    }

    void membersByNameAndIndex()
    {
        ArrayForm form;
        QVERIFY(form.hasMember(QStringLiteral("Arr"), 3));
        QVERIFY(!form.hasMember(QStringLiteral("Arr"), 0));
        // hasMember answers false for an absent member while Member throws, so code that is not
        // sure asks hasMember first.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Member(QStringLiteral("Arr"), 0));
        Control *caption = form.Controls().Item(QStringLiteral("Caption"));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, caption->Index());
        // The name alone is enough here because the array has a single member.
        QCOMPARE(form.Controls().Item(QStringLiteral("Arr"))->Index(), 3);
    }

    // ---- the controls collection ----

    void controlsByPositionAndName()
    {
        ArrayForm form;
        ControlsCollection controls = form.Controls();
        QCOMPARE(controls.Count(), 2);
        // Positions count from 0 in the order the controls were made.
        QCOMPARE(controls.Item(0), form.Member(QStringLiteral("Arr"), 3));
        QCOMPARE(controls.Item(1)->Name(), QStringLiteral("Caption"));
        // Names are matched without regard to case, here "caption" for "Caption".
        QCOMPARE(controls.Item(QStringLiteral("caption")), controls.Item(1));
        // With two controls the last position is 1, so 2 is the first one past the end.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, controls.Item(2));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, controls.Item(-1));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, controls.Item(QStringLiteral("pTL")));
    }

    void addMakesANewHiddenControl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("className");
        QTest::newRow("picture-box") << QStringLiteral("PictureBox") << QByteArray("platform::PictureBox");
        QTest::newRow("text-box") << QStringLiteral("TextBox") << QByteArray("platform::TextBox");
        QTest::newRow("command-button") << QStringLiteral("CommandButton") << QByteArray("platform::CommandButton");
        QTest::newRow("label") << QStringLiteral("Label") << QByteArray("platform::Label");
    }
    void addMakesANewHiddenControl()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, className);
        ArrayForm form;
        // The form must be on show: a child of a hidden window is never visible in Qt, so the
        // visibility checks below would pass whatever Add did.
        form.show();
        QSignalSpy loaded(&form, &Form::controlLoaded);
        Control *added = form.Controls().Add(kind, QStringLiteral("pTL"));
        QCOMPARE(QByteArray(added->metaObject()->className()), className);
        QCOMPARE(added->parentWidget(), &form);
        QCOMPARE(added->Name(), QStringLiteral("pTL"));
        QVERIFY(!added->isVisible());
        QVERIFY(!added->Visible());
        QVERIFY(!added->isArrayMember());
        QCOMPARE(form.Controls().Count(), 3);
        // A new control goes to the end, so the positions of the others do not move.
        QCOMPARE(form.Controls().Item(2), added);
        QCOMPARE(form.Controls().Item(QStringLiteral("pTL")), added);
        QCOMPARE(loaded.count(), 1);
    }

    void addFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("name-taken") << QStringLiteral("PictureBox") << QStringLiteral("Caption");
        // "ARR" clashes with the array "Arr": names are compared without case when a control is
        // added too, and an array's name counts as taken.
        QTest::newRow("name-taken-other-case") << QStringLiteral("Label") << QStringLiteral("ARR");
        QTest::newRow("no-name") << QStringLiteral("PictureBox") << QString();
        QTest::newRow("unknown-kind") << QStringLiteral("Slider") << QStringLiteral("pTL");
        // Kinds go by this platform's own class names, with no prefix.
        QTest::newRow("prefixed-kind") << QStringLiteral("Lib.PictureBox") << QStringLiteral("pTL");
    }
    void addFails()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        ArrayForm form;
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Controls().Add(kind, name));
        QCOMPARE(form.Controls().Count(), 2);
    }

    void removeTakesTheControlOut()
    {
        ArrayForm form;
        // A QPointer turns null when its object is destroyed, which lets the test see the deletion
        // without touching a dead control.
        QPointer<Control> added = form.Controls().Add(QStringLiteral("PictureBox"), QStringLiteral("pTL"));
        QPointer<Control> member = form.LoadMember(QStringLiteral("Arr"), 1);
        form.Controls().Remove(QStringLiteral("pTL"));
        // Of the four controls, "Arr" 3, "Arr" 1 and "Caption" remain. The count drops at once,
        // before any deferred deletion is carried out.
        QCOMPARE(form.Controls().Count(), 3);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Controls().Item(QStringLiteral("pTL")));
        form.Controls().Remove(QStringLiteral("Arr"), 1);
        QCOMPARE(form.Controls().Count(), 2);
        QVERIFY(!form.hasMember(QStringLiteral("Arr"), 1));
        // Carries out deletions put off with deleteLater, which would otherwise wait for an event
        // loop. Both controls must be gone after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!added);
        QVERIFY(!member);
        // The name is free again.
        form.Controls().Add(QStringLiteral("Label"), QStringLiteral("pTL"));
        QCOMPARE(form.Controls().Count(), 3);
    }

    void removeFails()
    {
        ArrayForm form;
        form.LoadMember(QStringLiteral("Arr"), 1);
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Controls().Remove(QStringLiteral("Nothing")));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Controls().Remove(QStringLiteral("Arr"))); // two members
        // The array exists but has no member 5.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Controls().Remove(QStringLiteral("Arr"), 5));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Controls().Remove(QStringLiteral("Arr"), 3)); // came with the form
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, form.Controls().Remove(QStringLiteral("Caption")));
        // Two designed controls and the loaded member: none of the refused calls took anything
        // out.
        QCOMPARE(form.Controls().Count(), 3);
    }

    // ---- pointers ----

    void mousePointerCursors_data()
    {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("shape");
        QTest::newRow("default") << 0 << int(Qt::ArrowCursor);
        QTest::newRow("ne-sw") << 6 << int(Qt::SizeBDiagCursor);
        QTest::newRow("n-s") << 7 << int(Qt::SizeVerCursor);
        QTest::newRow("nw-se") << 8 << int(Qt::SizeFDiagCursor);
        QTest::newRow("w-e") << 9 << int(Qt::SizeHorCursor);
        QTest::newRow("move") << 15 << int(Qt::SizeAllCursor);
    }
    void mousePointerCursors()
    {
        QFETCH(int, pointer);
        QFETCH(int, shape);
        ArrayForm form;
        Control *box = form.Member(QStringLiteral("Arr"), 3);
        // Sets another pointer first, so that the "default" row has to bring the arrow back rather
        // than find it there already.
        box->setMousePointer(9);
        box->setMousePointer(pointer);
        QCOMPARE(box->MousePointer(), pointer);
        QCOMPARE(int(box->cursor().shape()), shape);
    }

    void refusedMousePointer()
    {
        ArrayForm form;
        Control *box = form.Member(QStringLiteral("Arr"), 3);
        box->setMousePointer(8);
        // 16 and -1 lie just outside the range 0 to 15 that the accepted values above span.
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, box->setMousePointer(16));
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, box->setMousePointer(-1));
        QCOMPARE(box->MousePointer(), 8);
        // The cursor on the widget must stay in step with the stored number, so a refused value
        // may change neither.
        QCOMPARE(box->cursor().shape(), Qt::SizeFDiagCursor);
    }

    // ---- labels ----

    // A caption that changes shows on the screen as a label given it at
    // once shows it, and as the label's own painting draws it whole: nothing
    // of the caption before stays, whether the label draws plain characters
    // itself (from glyphs drawn once, or blended where two glyphs' ink
    // meets) or leaves other text to the full text layout.
    void labelShowsEveryNewCaption()
    {
        QWidget host;
        host.resize(900, 80);
        auto *changing = new Label(&host);
        changing->setAutoSize(true);
        changing->Move(120, 120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The order matters: each caption is drawn over the one before it, so every step tests a
        // different change, from a few digits to the whole text, to nothing and back.
        const QStringList captions{
            QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"),
            QStringLiteral("Left: 2040 Top: 840 Height: 495 Width: 1215"),
            // The changed run "2872" ends just before the "T" that stays,
            // whose ink reaches left past its origin into the run.
            QStringLiteral("Left: 2872 Top: 2085 Height: 495 Width: 1215"),
            QStringLiteral("Left: 3000 Top: 2160 Height: 495 Width: 1215"),
            QStringLiteral("Left: 120 Top: 1080 Height: 495 Width: 1215"),
            QStringLiteral("Left: -240 Top: -120 Height: 1 Width: 607.5"),
            QStringLiteral("Gr\u00f6\u00dfe: 12 \u00d7 7"),
            QStringLiteral("Left: 99 Top: 0 Height: 4665 Width: 6960"),
            QStringLiteral("ff fj Tj W/A_y r,j Left: 2872"),
            QStringLiteral("ff fj Tj W/A_y r,j Left: 2880"),
            QStringLiteral("fff fj Tj W/A_y r,j Left: 2880"),
            QString(),
            QStringLiteral("Name"),
        };
        for (const QString &caption : captions) {
            changing->setCaption(caption);
            // A label that has never shown another caption serves as the model. It stands at the
            // same left but lower, at 720 / 15 = 48 pixels against 8, so one picture of the screen
            // holds both.
            auto *fresh = new Label(&host);
            fresh->setAutoSize(true);
            fresh->setCaption(caption);
            fresh->Move(120, 720);
            // A child made after its parent was shown stays hidden until it is shown itself.
            fresh->show();
            QCOMPARE(changing->Caption(), caption);
            QCOMPARE(changing->size(), fresh->size());
            const QImage shown = screenPixels::screen();
            QVERIFY2(screenPixels::of(shown, changing) == screenPixels::of(shown, fresh), qPrintable(caption));
            // QImage compares unequal when the formats differ, so the grabbed picture is brought
            // to RGB32 first.
            const QImage whole = changing->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(screenPixels::of(shown, changing) == whole, qPrintable(caption));
            // The next model goes to the same place, so this one has to leave. If a check above
            // fails, the test returns early and the host deletes it as its child.
            delete fresh;
        }
    }

    // A change of a few glyphs, copied into the window's pixels from the
    // label's picture, leaves them as a whole repaint of the window draws
    // them: in a holder that clips the label, under a widget that stands
    // over part of it, and after the label grew and shrank meanwhile.
    void labelChangesAsAWholeRepaint_data()
    {
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<bool>("covered");
        QTest::newRow("in the open") << false << false;
        QTest::newRow("clipped by its holder") << true << false;
        QTest::newRow("partly covered") << false << true;
    }

    void labelChangesAsAWholeRepaint()
    {
        QFETCH(bool, clipped);
        QFETCH(bool, covered);
        QWidget host;
        host.resize(700, 60);
        auto *holder = new QWidget(&host);
        // At 200 pixels the holder cuts the caption off on the right; at 680 there is room for it.
        holder->setGeometry(10, 10, clipped ? 200 : 680, 40);
        auto *label = new Label(holder);
        label->setAutoSize(true);
        label->Move(120, 120);
        if (covered) {
            // Made after the label, so it is stacked above it, and filled so that it hides what it
            // covers: pixels 60 to 89 of the holder, across the label that starts at 8.
            auto *over = new QWidget(holder);
            over->setAutoFillBackground(true);
            over->setGeometry(60, 0, 30, 30);
        }
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Going from 840 or 960 to 1080 adds a digit and going from 2281 to 960 takes one away, so
        // the text after it shifts and the label changes its width.
        const QStringList captions{
            QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"),
            QStringLiteral("Left: 2040 Top: 960 Height: 495 Width: 1215"),
            QStringLiteral("Left: 2160 Top: 1080 Height: 495 Width: 1215"),
            QStringLiteral("Left: 2281 Top: 1200 Height: 495 Width: 1215"),
            QStringLiteral("Left: 960 Top: 1200 Height: 495 Width: 1215"),
            QStringLiteral("Left: 975 Top: 1215 Height: 480 Width: 1200"),
        };
        for (const QString &caption : captions) {
            label->setCaption(caption);
            // The screen is read before the grab, so it holds what the caption change left there.
            // The whole host is compared, which also catches pixels drawn outside the holder or
            // over the covering widget.
            const QImage shown = screenPixels::of(screenPixels::screen(), &host);
            QVERIFY2(shown == host.grab().toImage().convertToFormat(QImage::Format_RGB32), qPrintable(caption));
        }
    }

    // Drawn glyph by glyph, a plain caption stands where the toolkit's own
    // label puts the same text, and is as wide to within its kerning.
    void plainCaptionWhereTextGoes()
    {
        QWidget host;
        host.resize(900, 80);
        const QString text = QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215");
        auto *label = new Label(&host);
        label->setAutoSize(true);
        label->setCaption(text);
        label->Move(120, 120);
        auto *reference = new QLabel(text, &host);
        // Gives the reference one plain ground of its own, which the ink measurement below needs
        // at the top left pixel.
        reference->setAutoFillBackground(true);
        reference->setBackgroundRole(QPalette::Button);
        reference->move(8, 48);
        // No layout sizes this label, so it is given the size its text asks for.
        reference->resize(reference->sizeHint());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage shown = screenPixels::screen();
        // Finds the smallest rectangle around the pixels that differ from the top left one, which
        // therefore must be ground and not text. The result is relative to the label's own picture
        // and is empty when nothing is drawn.
        auto ink = [](const QImage &image) {
            QRect box;
            const QRgb ground = image.pixel(0, 0);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) != ground)
                        box |= QRect(x, y, 1, 1);
                }
            }
            return box;
        };
        const QRect drawn = ink(screenPixels::of(shown, label));
        const QRect expected = ink(screenPixels::of(shown, reference));
        // Without this, two blank pictures would agree on every edge and the test would pass with
        // no text at all.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(drawn.top(), expected.top());
        QCOMPARE(drawn.bottom(), expected.bottom());
        QCOMPARE(drawn.left(), expected.left());
        // Top, bottom and left must match exactly. Only the right edge has leeway, since small
        // kerning differences between pairs of glyphs add up along the line.
        QVERIFY2(std::abs(drawn.right() - expected.right()) <= 4,
                 qPrintable(QStringLiteral("%1 against %2").arg(drawn.right()).arg(expected.right())));
        // The label must have room for the full advance of the text, or its automatic size would
        // cut off the end.
        QVERIFY(label->width() >= reference->fontMetrics().horizontalAdvance(text));
    }

    // ---- keys ----

    // An editing control leaves to its window exactly the keys that are
    // shortcuts of the window's own commands, whichever they are: without
    // such a command the line edit takes Del and Backspace as its own.
    void keysOfTheWindowsCommandsStayTheirs_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("triggered");
        QTest::newRow("del-as-a-command") << QKeySequence(Qt::Key_Delete) << true << QStringLiteral("abc") << 1;
        // With the cursor after "a", Del takes the "b" and leaves "ac"; Backspace, two rows down,
        // takes the "a" and leaves "bc".
        QTest::newRow("del-in-the-text") << QKeySequence(Qt::Key_Delete) << false << QStringLiteral("ac") << 0;
        QTest::newRow("backspace-as-a-command") << QKeySequence(Qt::Key_Backspace) << true << QStringLiteral("abc") << 1;
        QTest::newRow("backspace-in-the-text") << QKeySequence(Qt::Key_Backspace) << false << QStringLiteral("bc") << 0;
    }
    void keysOfTheWindowsCommandsStayTheirs()
    {
        QFETCH(QKeySequence, key);
        QFETCH(bool, command);
        QFETCH(QString, text);
        QFETCH(int, triggered);
        QWidget window;
        window.resize(200, 100);
        auto *box = new TextBox(&window);
        box->setGeometry(10, 10, 120, 30);
        box->setText(QStringLiteral("abc"));
        auto *action = new QAction(&window);
        action->setShortcut(key);
        // The action always exists, so the spy has something to watch, but its shortcut only works
        // once the action belongs to the window.
        if (command)
            window.addAction(action);
        QSignalSpy spy(action, &QAction::triggered);
        window.show();
        // Window shortcuts and keyboard focus both depend on the window being the active one.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->SetFocus();
        // The text box keeps its text in a line edit inside it, which is where the cursor position
        // has to be set.
        auto *edit = box->findChild<QLineEdit *>();
        edit->setCursorPosition(1);
        // The key is sent to the window and not straight to the line edit, so shortcut matching
        // and focus decide who gets it, as with a key pressed by a user.
        QTest::keyClick(window.windowHandle(), key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(spy.count(), triggered);
        // Together with the count this shows the key did one thing only: it ran the command and
        // left "abc", or edited the text and triggered nothing.
        QCOMPARE(box->Text(), text);
    }
};

// Makes the main function with the application object that widgets need. The moc file is included
// after it because the class is declared in this source file and not in a header.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
