/*
 * Sends simulated mouse gestures through a shown main window and checks which control hears them
 * between press and release. Fixture builds the scene: its Frame puts up the main window, then
 * comes a form with one picture box whose signals are appended to `calls` and counted in `clicks`.
 * The tests add handlers that hide, move, remove or hand over in the middle of a gesture, then
 * compare what was written down with what was due. Points are pixels relative to the box as it
 * stood before the press, because a handler may move or delete it.
 */
#include "errorsink.h"
#include "input.h"

#include "platform/controls/picturebox.h"
#include "platform/input/pointercapture.h"
#include "platform/windows/form.h"
#include "platform/windows/mdiframe.h"
#include "platform/windows/toolbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

using namespace platform;

namespace {

// One mouse signal as the box heard it, with the position in the units of its scale mode. The
// signal's second argument is not kept, so no comparison here depends on it.
struct MouseCall {
    QString event;
    int button;
    float x;
    float y;
    // Compares the floats exactly, which works because the positions expected here are whole
    // numbers that a float holds without rounding.
    bool operator==(const MouseCall &) const = default;
};

QDebug operator<<(QDebug debug, const MouseCall &call)
{
    return debug << call.event << call.button << call.x << call.y;
}

// The program's frame with a toolbox beside its documents, shown and
// active, as the editor lays them out.
struct Frame {
    // Declared first, so it is in place before the frame is built and is destroyed after it.
    UnhandledErrors errors;
    std::unique_ptr<MdiFrame> frame = std::make_unique<MdiFrame>();
    // Owned by the widget tree: the layout makes it a child of the workspace, and the workspace
    // becomes the frame's central widget. It goes with the frame and must not be deleted
    // separately.
    Toolbox *toolbox = new Toolbox;

    Frame()
    {
        auto *workspace = new QWidget;
        auto *row = new QHBoxLayout(workspace);
        row->setContentsMargins(0, 0, 0, 0);
        toolbox->setFixedWidth(184);
        row->addWidget(toolbox);
        // The stretch factor gives the document area whatever width the fixed 184 pixels of the
        // toolbox leave.
        row->addWidget(frame->mdiArea(), 1);
        frame->setCentralWidget(workspace);
        frame->Show();
        frame->activateWindow();
        // The call before this one only asks the window system for activation; this one makes the
        // frame active within Qt at once.
        QApplication::setActiveWindow(frame.get());
        // Mouse events are placed by window position, so the window should be up and laid out
        // first. A timeout only warns and lets the test go on, which explains the failures that
        // may follow.
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("the frame was never exposed");
    }
    ~Frame()
    {
        // Collecting stops before anything is torn down. The tests therefore read the reports
        // while the fixture is still alive.
        errors.stop();
        frame->close();
        frame.reset();
        // Objects given to deleteLater would otherwise wait for an event loop; delivering the
        // deletions here keeps leftovers of one test row out of the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget *main() const { return frame.get(); }
    QStringList unhandledErrors() const { return errors.reports(); }
};

// A picture box on a form of its own in the program's frame, at 100, 100
// pixels, 100 by 50 pixels, that writes down what it is told.
struct Fixture {
    // Comes first because the form is shown inside this frame. It is also destroyed last, after
    // the destructor body has unloaded the form.
    Frame editor;
    Form *form = nullptr;
    PictureBox *box = nullptr;
    QList<MouseCall> calls;
    int clicks = 0;

    explicit Fixture(int scaleMode)
    {
        form = new Form;
        form->Show();
        form->setLeft(0);
        form->setTop(0);
        form->setWidth(6000);
        form->setHeight(4000);
        box = static_cast<PictureBox *>(form->Controls().Add(QStringLiteral("PictureBox"), QStringLiteral("Box")));
        // Positions and sizes are in units of fifteen to the pixel: 1500 / 15 = 100 and 750 / 15 =
        // 50. The box keeps this place whatever scale mode is set next, which changes only the
        // units of the reported positions.
        box->Move(1500, 1500, 1500, 750);
        box->setScaleMode(scaleMode);
        box->setVisible(true);
        // Makes a slot for each signal that adds its own label. The slots hold `this`, so the
        // fixture must stay where it was built. They are connected before any handler of a test,
        // so a call is recorded before that handler hides, moves or removes the box.
        auto record = [this](const char *event) {
            return [this, event](int button, int, float x, float y) {
                calls.append({QLatin1String(event), button, x, y});
            };
        };
        QObject::connect(box, &Control::MouseDown, box, record("down"));
        QObject::connect(box, &Control::MouseMove, box, record("move"));
        QObject::connect(box, &Control::MouseUp, box, record("up"));
        QObject::connect(box, &Control::Click, box, [this] { ++clicks; });
    }
    ~Fixture() { form->Unload(); }

    // The main window's point at `local` of the box as it stood at `origin`.
    QPoint atBox(QPoint origin, QPoint local) const { return form->mapTo(editor.main(), origin + local); }
};

} // namespace

class PointerCaptureTest : public QObject {
    Q_OBJECT
private slots:
    // The pressed control keeps the pointer until the release, even when it
    // hides itself, or moves away, while its press is reported.
    void pressedControlGetsEveryMoveAndTheRelease_data()
    {
        QTest::addColumn<bool>("hides");
        // Distance in pixels that the box moves to the right during its press; 0 leaves it in
        // place.
        QTest::addColumn<int>("movesBy");
        // With 3 the box reports pixels, with 1 fifteen units to the pixel.
        QTest::addColumn<int>("scaleMode");
        QTest::addColumn<int>("button");
        QTest::newRow("hides-itself") << true << 0 << 3 << int(Qt::LeftButton);
        QTest::newRow("hides-and-moves-away") << true << 40 << 3 << int(Qt::LeftButton);
        QTest::newRow("stays-visible") << false << 0 << 3 << int(Qt::LeftButton);
        QTest::newRow("hides-itself-twips") << true << 0 << 1 << int(Qt::LeftButton);
        QTest::newRow("hides-itself-right-button") << true << 0 << 3 << int(Qt::RightButton);
    }
    void pressedControlGetsEveryMoveAndTheRelease()
    {
        QFETCH(bool, hides);
        QFETCH(int, movesBy);
        QFETCH(int, scaleMode);
        QFETCH(int, button);
        Fixture f(scaleMode);
        QObject::connect(f.box, &Control::MouseDown, f.box, [&] {
            if (hides)
                f.box->setVisible(false);
            // Move takes units of fifteen to the pixel, so 40 pixels become 600. The expected
            // positions below take no account of this shift: they stay relative to where the box
            // lay when pressed.
            if (movesBy)
                f.box->Move(f.box->Left() + float(movesBy * 15), f.box->Top());
        });
        const float unit = scaleMode == 3 ? 1.0f : 15.0f;
        // The signals number the buttons their own way: 1 for left and 2 for right, whatever the
        // value of the Qt constant.
        const int b = button == Qt::LeftButton ? 1 : 2;
        const Qt::MouseButton qtButton = Qt::MouseButton(button);
        QWidget *main = f.editor.main();
        // Taken before the press, since the handler may move the box and every later point is
        // reckoned from here.
        const QPoint origin = f.box->pos();
        // Inside, right of it, above and left of it, and out over the toolbox.
        const QPoint toolbox = f.editor.toolbox->mapTo(main, QPoint(5, 100));
        const QList<QPoint> path = {QPoint(30, 20), QPoint(150, 10), QPoint(-40, -60),
                                    f.form->mapFrom(main, toolbox) - origin};

        // Events go to the main window and not to the box, so finding the receiver is part of what
        // is tested, also once the box is hidden or the pointer is over the toolbox.
        QTest::mousePress(input::windowOf(main), qtButton, {}, f.atBox(origin, QPoint(10, 10)));
        // Proves that the handler ran within the press, so that the moves below really meet a
        // hidden box in the rows that hide it.
        QCOMPARE(f.box->isVisible(), !hides);
        for (const QPoint &local : path)
            QTest::mouseMove(input::windowOf(main), f.atBox(origin, local));
        QTest::mouseRelease(input::windowOf(main), qtButton, {}, f.atBox(origin, path.last()));

        // In the twips row the press at 10, 10 is expected as 150, 150, and the move to -40, -60
        // as -600, -900: points outside the box are neither clipped nor dropped.
        QList<MouseCall> expected = {{"down", b, 10 * unit, 10 * unit}};
        for (const QPoint &local : path)
            expected.append({"move", b, float(local.x()) * unit, float(local.y()) * unit});
        expected.append({"up", b, float(path.last().x()) * unit, float(path.last().y()) * unit});
        QCOMPARE(f.calls, expected);
        // The release falls over the toolbox, outside the box, so it makes no click even in the
        // row where the box stays visible.
        QCOMPARE(f.clicks, 0);
        QCOMPARE(f.editor.unhandledErrors(), QStringList());
    }

    // Once released, the control hears nothing more until its next press.
    void captureEndsWithTheRelease()
    {
        Fixture f(3);
        QObject::connect(f.box, &Control::MouseDown, f.box, [&] { f.box->setVisible(false); });
        input::press(f.box, QPoint(10, 10));
        input::move(f.box, QPoint(20, 10));
        input::release(f.box, QPoint(20, 10));
        // Shown again, the box could receive moves in the ordinary way, so the silence checked
        // next is not due to its being hidden.
        f.box->setVisible(true);
        f.calls.clear();
        // The point lies inside the 100 by 50 box, so the pointer being elsewhere does not explain
        // the silence either.
        input::move(f.box, QPoint(30, 10), Qt::NoButton);
        QVERIFY(f.calls.isEmpty());

        // The handler hides the box at this press too, so a second capture has to work just as the
        // first did.
        input::press(f.box, QPoint(40, 20));
        input::move(f.box, QPoint(45, 25));
        input::release(f.box, QPoint(45, 25));
        const QList<MouseCall> expected = {{"down", 1, 40, 20}, {"move", 1, 45, 25}, {"up", 1, 45, 25}};
        QCOMPARE(f.calls, expected);
    }

    // A second button pressed during the gesture is part of it: the
    // capture ends with the release of the button that began it.
    void secondButtonDuringTheGesture()
    {
        Fixture f(3);
        QWindow *window = input::windowOf(f.box);
        const QPoint origin = f.box->pos();
        QTest::mousePress(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(10, 10)));
        QTest::mousePress(window, Qt::RightButton, {}, f.atBox(origin, QPoint(10, 10)));
        QTest::mouseRelease(window, Qt::RightButton, {}, f.atBox(origin, QPoint(10, 10)));
        // The point 130, 70 is outside the box, so this move arrives only if the release of the
        // right button left the capture alone. It is still reported with button 1, and the right
        // button adds no calls of its own.
        QTest::mouseMove(window, f.atBox(origin, QPoint(130, 70)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(130, 70)));
        const QList<MouseCall> expected = {{"down", 1, 10, 10}, {"move", 1, 130, 70}, {"up", 1, 130, 70}};
        QCOMPARE(f.calls, expected);
    }

    // A control that leaves its form during its own press hears nothing
    // more, and the next press goes where it lands.
    void controlRemovedInItsOwnPress()
    {
        Fixture f(3);
        // Becomes null when the box is destroyed, whereas `f.box` would be left dangling. Position
        // and window are fetched before the press for the same reason.
        QPointer<Control> box = f.box;
        QObject::connect(f.box, &Control::MouseDown, f.form, [&] { f.form->Controls().Remove(QStringLiteral("Box")); });
        const QPoint origin = f.box->pos();
        QWindow *window = input::windowOf(f.box);
        QTest::mousePress(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(10, 10)));
        QTest::mouseMove(window, f.atBox(origin, QPoint(20, 10)));
        // Carries out a deletion that was put off while the box was still reporting its press. The
        // gesture thus has one move before the box is gone and one after it, with the button still
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!box);
        QTest::mouseMove(window, f.atBox(origin, QPoint(30, 10)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(30, 10)));
        // The one call is the press, recorded before the handler removed the box.
        QCOMPARE(f.calls.size(), 1);

        int formPresses = 0;
        QObject::connect(f.form, &Form::MouseDown, f.form, [&] { ++formPresses; });
        // The same spot now belongs to the form, which hears this press only if the abandoned
        // gesture has let go of the pointer.
        QTest::mousePress(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(10, 10)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(10, 10)));
        QCOMPARE(formPresses, 1);
        QCOMPARE(f.editor.unhandledErrors(), QStringList());
    }

    // A gesture handed over in the middle goes on for the other control,
    // hidden or not, relative to where that one lies: the first control
    // hears nothing more, not even its release, so it sees no click.
    void handedOverGestureGoesToTheOtherControl()
    {
        Fixture f(3);
        auto *other = static_cast<PictureBox *>(f.form->Controls().Add(QStringLiteral("PictureBox"), QStringLiteral("Other")));
        other->setScaleMode(3);
        other->Move(300 * 15, 20 * 15, 30 * 15, 30 * 15); // hidden, as a handle during a drag
        QList<MouseCall> otherCalls;
        int otherClicks = 0;
        QObject::connect(other, &Control::MouseMove, other,
                         [&](int button, int, float x, float y) { otherCalls.append({"move", button, x, y}); });
        QObject::connect(other, &Control::MouseUp, other,
                         [&](int button, int, float x, float y) { otherCalls.append({"up", button, x, y}); });
        QObject::connect(other, &Control::Click, other, [&] { ++otherClicks; });
        // Runs once: the first move is recorded and then hands the gesture over, after which the
        // box gets no more moves to call this again.
        QObject::connect(f.box, &Control::MouseMove, f.box, [&] { PointerCapture::handOver(other); });

        const QPoint origin = f.box->pos();
        QWindow *window = input::windowOf(f.box);
        QTest::mousePress(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(10, 10)));
        QTest::mouseMove(window, f.atBox(origin, QPoint(20, 10)));
        QTest::mouseMove(window, f.atBox(origin, QPoint(40, 30)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, f.atBox(origin, QPoint(40, 30)));

        const QList<MouseCall> boxHeard = {{"down", 1, 10, 10}, {"move", 1, 20, 10}};
        QCOMPARE(f.calls, boxHeard);
        // The release at 40, 30 is inside the visible box, so only the handover keeps it from
        // being a click.
        QCOMPARE(f.clicks, 0);
        // The box lies at 100, 100 on the form and the other at 300, 20.
        const QList<MouseCall> otherHeard = {{"move", 1, 40 + 100 - 300, 30 + 100 - 20},
                                             {"up", 1, 40 + 100 - 300, 30 + 100 - 20}};
        // The point 40, 30 of the box is 140, 130 on the form, which makes it -160, 110 for the
        // other control. The move that caused the handover is not repeated to it.
        QCOMPARE(otherCalls, otherHeard);
        QCOMPARE(otherClicks, 0);
        QVERIFY(!PointerCapture::isActive());
        QCOMPARE(f.editor.unhandledErrors(), QStringList());
    }

    // Whatever follows the state of the input hears a gesture begin within
    // its press, before the pressed control does, and end before the
    // control hears the release, or as the control goes; once each.
    void gestureToldAsItBeginsAndEnds_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("press, move, release") << "drag" << QStringList{"held", "down", "move", "free", "up"};
        QTest::newRow("a second button in the middle") << "second button" << QStringList{"held", "down", "free", "up"};
        // The handover is no new gesture: there is no second "held", and the "free" comes with the
        // release, which the first box does not hear.
        QTest::newRow("handed over") << "hand over" << QStringList{"held", "down", "move", "free"};
        QTest::newRow("removed in its own press") << "remove" << QStringList{"held", "down", "free"};
    }
    void gestureToldAsItBeginsAndEnds()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, heard);
        Fixture f(3);
        auto *other = f.form->Controls().Add(QStringLiteral("PictureBox"), QStringLiteral("Other"));
        QStringList log;
        // The box as receiver ties this connection to its life, so in the row that removes it
        // "free" must be told before the box is destroyed.
        QObject::connect(&PointerCapture::notifier(), &PointerCapture::Notifier::activeChanged, f.box,
                         [&](bool active) { log.append(QLatin1String(active ? "held" : "free")); });
        QObject::connect(f.box, &Control::MouseDown, f.box, [&] {
            log.append(QStringLiteral("down"));
            if (gesture == QLatin1String("remove"))
                f.form->Controls().Remove(QStringLiteral("Box"));
        });
        QObject::connect(f.box, &Control::MouseMove, f.box, [&] {
            log.append(QStringLiteral("move"));
            if (gesture == QLatin1String("hand over"))
                PointerCapture::handOver(other);
        });
        QObject::connect(f.box, &Control::MouseUp, f.box, [&] { log.append(QStringLiteral("up")); });

        const QPoint origin = f.box->pos();
        QWindow *window = input::windowOf(f.box);
        QPoint at(10, 10);
        QTest::mousePress(window, Qt::LeftButton, {}, f.atBox(origin, at));
        if (gesture == QLatin1String("second button")) {
            QTest::mousePress(window, Qt::RightButton, {}, f.atBox(origin, at));
            QTest::mouseRelease(window, Qt::RightButton, {}, f.atBox(origin, at));
        } else {
            // The release below uses the same point, so it always falls where the pointer was last
            // seen.
            at = QPoint(20, 10);
            QTest::mouseMove(window, f.atBox(origin, at));
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, f.atBox(origin, at));
        QCOMPARE(log, heard);
        QVERIFY(!PointerCapture::isActive());
        QCOMPARE(f.editor.unhandledErrors(), QStringList());
    }

    // A click is a press and a release on the control as it is seen.
    void clickOnlyWhenReleasedOverTheShownControl_data()
    {
        QTest::addColumn<bool>("hides");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("released-inside") << false << QPoint(60, 30) << 1;
        // The box is 100 pixels wide, so 120 is 20 pixels beyond its right edge.
        QTest::newRow("released-outside") << false << QPoint(120, 30) << 0;
        // Same point as in the first row, so only the hiding makes the difference.
        QTest::newRow("hidden-released-inside") << true << QPoint(60, 30) << 0;
    }
    void clickOnlyWhenReleasedOverTheShownControl()
    {
        QFETCH(bool, hides);
        QFETCH(QPoint, releaseAt);
        QFETCH(int, clicks);
        Fixture f(3);
        QObject::connect(f.box, &Control::MouseDown, f.box, [&] { f.box->setVisible(!hides); });
        input::press(f.box, QPoint(10, 10));
        input::move(f.box, releaseAt);
        input::release(f.box, releaseAt);
        QCOMPARE(f.clicks, clicks);
    }
};

QTEST_MAIN(PointerCaptureTest)
#include "tst_pointercapture.moc"
