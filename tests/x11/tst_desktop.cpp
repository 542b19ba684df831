#include "bounds.h"
#include "readout.h"
#include "selection.h"
#include "xserver.h"

#include "document/frmDesign.h"
#include "platform/core/errors.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/display/screen.h"
#include "platform/input/pointers.h"
#include "platform/display/syscolors.h"
#include "platform/controls/textbox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

using namespace platform;

// The editor as a user starts it on this display: the main window shown,
// with no activation or focus given to it beyond what the X server and the
// window manager, if any, give.
namespace {

struct Desktop {
    std::unique_ptr<mfrmMain> main;
    std::shared_ptr<QStringList> errors = std::make_shared<QStringList>();

    Desktop()
    {
        auto sink = errors;
        platform::setUnhandledErrorSink([sink](const QString &handler, const QString &error) {
            sink->append(handler + QStringLiteral(": ") + error);
        });
        main = std::make_unique<mfrmMain>();
        main->Show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("the main window was never exposed");
        if (xserver::windowManagerRunning() && !QTest::qWaitForWindowActive(main.get()))
            qWarning("the window manager did not activate the main window");
        // The window manager maximises the frame after it shows: input aims
        // at widgets only once they stand where the server shows them.
        const quintptr window = main->winId();
        auto settled = [&] {
            return main->isMaximized()
                && xserver::windowArea(window) == QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
        };
        if (xserver::windowManagerRunning() && !QTest::qWaitFor(settled))
            qWarning("the main window never settled maximised");
        QTest::qWait(50);
    }
    ~Desktop()
    {
        platform::setUnhandledErrorSink({});
        main->close();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    frmDesign *document() const { return qobject_cast<frmDesign *>(main->ActiveForm()); }
    QList<frmDesign *> documents() const
    {
        QList<frmDesign *> open;
        for (QMdiSubWindow *window : main->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            if (auto *doc = qobject_cast<frmDesign *>(window->widget()); doc && !doc->isUnloading())
                open.append(doc);
        }
        return open;
    }
};

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// A drag with the left button through the server, in a few steps, begun
// long enough after any earlier press not to make a double-click of it.
void drag(QPoint from, QPoint by)
{
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    xserver::moveTo(from);
    xserver::press();
    for (int i = 1; i <= 4; ++i) {
        xserver::moveTo(from + by * i / 4);
        QTest::qWait(10);
    }
    xserver::release();
    QTest::qWait(20);
}

char *describe(const xserver::Cursor &c)
{
    return qstrdup(QByteArray("cursor ") + QByteArray::number(c.width) + 'x' + QByteArray::number(c.height) + " hot "
                   + QByteArray::number(c.xhot) + ',' + QByteArray::number(c.yhot));
}

// A point of a control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);

// Places a control of the kind a toolbox caption names by a click on the
// toolbox, and returns it selected.
Control *placedFromTheToolbox(const Desktop &desktop, const QString &caption)
{
    const CControlSizer *sizer = desktop.document()->Sizer();
    const Control *before = sizer->handlesShown() ? sizer->AttachedControl() : nullptr;
    for (const Toolbox::Item *item : desktop.main->lstToolbox()->allItems()) {
        if (item->Caption() == caption)
            xserver::click(centreOf(item->button()));
    }
    if (!QTest::qWaitFor([&] { return sizer->handlesShown() && sizer->AttachedControl() != before; }))
        return nullptr;
    return sizer->AttachedControl();
}

// Whether the top bar on the screen is what drawing it whole gives, that is
// no glyph of an earlier readout is left and none of the new one missing.
bool topBarShownWhole(const mfrmMain *main)
{
    const QWidget *bar = main->lblLocation()->parentWidget();
    const QRect area(bar->mapTo(main, QPoint(0, 0)), bar->size());
    const QImage whole = const_cast<mfrmMain *>(main)->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    return xserver::image(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())) == whole;
}

// Tells the position of the last pointer move that reached this program,
// so that a move sent through the server is known handled once the event
// loop runs again, and whether a press came. The pointer capture of a press
// takes the moves from then on: the watch goes before it again with `renew`.
class MoveWatch : public QObject {
public:
    MoveWatch() { qApp->installEventFilter(this); }
    ~MoveWatch() override { qApp->removeEventFilter(this); }
    void renew()
    {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }
    QPoint last;
    bool pressed = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        pressed = pressed || event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// What a gesture through the server did, seen after each of its moves.
struct Gesture {
    QList<EdgeRect> outlines; // while a drag ran
    bool dragged = false;
    QStringList faults;
};

// Presses `button` at `from`, moves by each step of `path` and releases at
// the last, all through the server. After each move, once the program has
// handled it and while a drag runs: the handles are hidden, the control
// keeps its bounds, and the top bar reads the outline's bounds, on the
// screen too.
Gesture gestureThroughServer(const Desktop &desktop, QPoint from, const QList<QPoint> &path, int button = 1)
{
    Gesture g;
    const CControlSizer *sizer = desktop.document()->Sizer();
    const Label *readout = desktop.main->lblLocation();
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    MoveWatch watch;
    xserver::moveTo(from);
    if (!QTest::qWaitFor([&] { return watch.last == from; }))
        g.faults.append(QStringLiteral("the pointer's move to the press point never came"));
    xserver::press(button);
    if (!QTest::qWaitFor([&] { return watch.pressed; }))
        g.faults.append(QStringLiteral("the press never came"));
    watch.renew();
    const Control *control = sizer->AttachedControl();
    const Bounds before = control ? boundsOf(control) : Bounds{};
    for (const QPoint &by : path) {
        const QString where = QStringLiteral("at %1,%2: ").arg(by.x()).arg(by.y());
        xserver::moveTo(from + by);
        if (!QTest::qWaitFor([&] { return watch.last == from + by; })) {
            g.faults.append(where + QStringLiteral("the move never came"));
            continue;
        }
        if (!sizer->Dragging())
            continue;
        g.dragged = true;
        g.outlines.append(sizer->OutlineRect());
        for (int id = 0; id < handles::Count; ++id) {
            if (sizer->handle(handles::Id(id))->isVisible())
                g.faults.append(where + QLatin1String(handles::table[size_t(id)].name) + QStringLiteral(" shown"));
        }
        if (control && !(boundsOf(control) == before))
            g.faults.append(where + QStringLiteral("the control moved before the release"));
        if (readout->Caption() != readoutOf(sizer->OutlineRect()))
            g.faults.append(where + QStringLiteral("the top bar reads \"%1\"").arg(readout->Caption()));
        if (!QTest::qWaitFor([&] { return topBarShownWhole(desktop.main.get()); }, 2000))
            g.faults.append(where + QStringLiteral("the top bar on the screen is not its caption drawn whole"));
    }
    xserver::release(button);
    QTest::qWait(20);
    QCoreApplication::processEvents();
    return g;
}

// The controls' own widgets keep no trace of a gesture on them: a button
// does not stay pressed, a read-only text box selects none of its text.
QString ownLook(const Control *c)
{
    if (const auto *push = c->findChild<QPushButton *>(); push && push->isDown())
        return QStringLiteral("the button stays pressed");
    if (const auto *edit = c->findChild<QLineEdit *>(); edit && edit->hasSelectedText())
        return QStringLiteral("the text box selected \"%1\"").arg(edit->selectedText());
    return {};
}

// Answers the next menu that pops up with Escape through the server, once
// it shows; tells whether one did.
class MenuDismisser : public QObject {
public:
    MenuDismisser()
    {
        connect(&m_watch, &QTimer::timeout, this, [this] {
            if (QApplication::activePopupWidget() && !shown) {
                shown = true;
                xserver::key("Escape");
            }
        });
        m_watch.start(20);
    }
    bool shown = false;

private:
    QTimer m_watch;
};

const char *const kinds[] = {"TextBox", "Button", "Label", "Picture"};

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

    // What the server shows over a window of this program for each shape,
    // read once over a window of the test's own.
    std::map<Qt::CursorShape, xserver::Cursor> m_shown;

    xserver::Cursor shown(int mousePointer) const { return m_shown.at(cursorFor(mousePointer).shape()); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QByteArray desktop = qgetenv("OXBEAM_DESKTOP");
        if (desktop == "openbox")
            QTRY_VERIFY_WITH_TIMEOUT(xserver::windowManagerRunning(), 10000);
        else
            QVERIFY(!xserver::windowManagerRunning());

        QWidget probe(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        probe.setGeometry(1700, 900, 120, 120);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        // The window's own pointer first: the one that a window without a
        // shape of its own shows.
        xserver::moveTo(centreOf(&probe));
        QTest::qWait(100);
        m_shown[Qt::ArrowCursor] = xserver::cursor();
        xserver::Cursor before = m_shown[Qt::ArrowCursor];
        for (Qt::CursorShape shape :
             {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeAllCursor}) {
            probe.setCursor(shape);
            QTRY_VERIFY2(xserver::cursor() != before, "the probe's shape never showed");
            QTest::qWait(20);
            m_shown[shape] = xserver::cursor();
            before = m_shown[shape];
        }
        probe.unsetCursor();
        QTRY_VERIFY(xserver::cursor() == m_shown[Qt::ArrowCursor]);
    }

    // After any presses, drags and releases, each handle shows its own
    // pointer, and so does the corner of the document's border.
    void pointerShapesAfterPressesAndReleases_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("after-a-click") << QStringLiteral("click");
        QTest::newRow("after-a-click-on-the-surface") << QStringLiteral("surface");
        QTest::newRow("after-a-sizing-drag") << QStringLiteral("size");
        QTest::newRow("after-a-moving-drag") << QStringLiteral("move");
        QTest::newRow("after-a-drag-by-the-body") << QStringLiteral("body");
        QTest::newRow("after-a-dismissed-context-menu") << QStringLiteral("menu");
    }
    void pointerShapesAfterPressesAndReleases()
    {
        QFETCH(QString, gesture);
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        CControlSizer *sizer = doc->Sizer();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);

        if (gesture == QLatin1String("surface")) {
            xserver::click(doc->mapToGlobal(QPoint(20, 200)));
            QTest::qWait(50);
        }
        xserver::click(centreOf(pict));
        QTRY_VERIFY(sizer->handlesShown());
        QCOMPARE(sizer->AttachedControl(), pict);
        if (gesture == QLatin1String("size")) {
            drag(centreOf(sizer->handle(handles::pBR)), QPoint(40, 24));
            QTRY_VERIFY(sizer->handlesShown());
            QCOMPARE(pict->Width(), 1800.0f); // the right edge snapped to the grid
        } else if (gesture == QLatin1String("menu")) {
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
            // The menu runs its own loop until it closes: it is dismissed
            // from within, as the user would, once it shows.
            bool menuShown = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (QApplication::activePopupWidget() && !menuShown) {
                    menuShown = true;
                    xserver::key("Escape");
                }
            });
            watch.start(20);
            // Beside the move handle, which covers the middle.
            xserver::click(pict->mapToGlobal(QPoint(6, pict->height() / 2)), 3);
            QTRY_VERIFY(menuShown);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_VERIFY(sizer->handlesShown());
        } else if (gesture == QLatin1String("move")) {
            drag(centreOf(sizer->handle(handles::pM)), QPoint(-32, 16));
            QTRY_VERIFY(sizer->handlesShown());
            QCOMPARE(pict->Left(), 1920.0f - 480);
        } else if (gesture == QLatin1String("body")) {
            // The same movement as the moving drag, taken by the body.
            drag(pict->mapToGlobal(QPoint(6, 6)), QPoint(-32, 16));
            QTRY_VERIFY(sizer->handlesShown());
            QCOMPARE(pict->Left(), 1920.0f - 480);
        }

        for (int id = 0; id < handles::Count; ++id) {
            const handles::Entry &entry = handles::table[size_t(id)];
            xserver::moveTo(centreOf(sizer->handle(handles::Id(id))));
            const xserver::Cursor expected = shown(entry.mousePointer);
            QTRY_VERIFY2(xserver::cursor() == expected, entry.name);
        }
        xserver::moveTo(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY2(xserver::cursor() == m_shown.at(Qt::ArrowCursor), "over the surface");
        QMdiSubWindow *window = doc->subWindow();
        xserver::moveTo(window->mapToGlobal(QPoint(window->width() - 2, window->height() - 2)));
        QTRY_VERIFY2(xserver::cursor() == m_shown.at(Qt::SizeFDiagCursor), "over the border's corner");
        QVERIFY(desktop.errors->isEmpty());
    }

    // A button dragged by its body moves as its move handle moves it, does
    // not stay pressed, and the top bar shows where it went.
    void buttonDraggedByItsBody()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        for (const Toolbox::Item *item : desktop.main->lstToolbox()->allItems()) {
            if (item->Caption() == QLatin1String("Button"))
                xserver::click(centreOf(item->button()));
        }
        CControlSizer *sizer = doc->Sizer();
        QTRY_VERIFY(sizer->handlesShown());
        Control *button = sizer->AttachedControl();
        QVERIFY(button && button->Name() == QLatin1String("Button"));
        const float left = button->Left();
        const float top = button->Top();
        drag(button->mapToGlobal(QPoint(6, 6)), QPoint(40, 24));
        QTRY_VERIFY(sizer->handlesShown());
        // 600 and 360 twips further, toward the origin to the grid of 120.
        QCOMPARE(button->Left(), float(int(left + 600) / 120 * 120));
        QCOMPARE(button->Top(), float(int(top + 360) / 120 * 120));
        QVERIFY(!button->findChild<QPushButton *>()->isDown());
        Label *readout = desktop.main->lblLocation();
        QCOMPARE(readout->Caption(), QStringLiteral("Left: %1 Top: %2 Height: 495 Width: 1215")
                                         .arg(button->Left())
                                         .arg(button->Top()));
        // The glyphs are on the screen: the label is not one plain colour.
        const QRgb ground = xserver::pixel(readout->mapToGlobal(QPoint(0, 0)));
        bool drawn = false;
        for (int x = 0; x < readout->width() && !drawn; ++x) {
            for (int y = 0; y < readout->height() && !drawn; ++y)
                drawn = xserver::pixel(readout->mapToGlobal(QPoint(x, y))) != ground;
        }
        QVERIFY(drawn);
        QVERIFY(desktop.errors->isEmpty());
    }

    // A drag by the body of each kind through the server is the drag that
    // pM gives for the same movement: the same outline after every move,
    // the top bar following it on the screen, and the same bounds at the
    // end; the control's own widget keeps no press look.
    void everyKindDraggedByItsBody_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QPoint>>("path");
        // Out of the control and back over the start-drag distance at the
        // first step.
        const QList<QPoint> downRight{QPoint(15, 11), QPoint(30, 22), QPoint(45, 33), QPoint(90, 60)};
        const QList<QPoint> upLeft{QPoint(-12, -9), QPoint(-24, -18), QPoint(-52, -39)};
        for (const char *caption : kinds) {
            QTest::addRow("%s-down-right", caption) << QString::fromLatin1(caption) << downRight;
            QTest::addRow("%s-up-left", caption) << QString::fromLatin1(caption) << upLeft;
        }
    }
    void everyKindDraggedByItsBody()
    {
        QFETCH(QString, caption);
        QFETCH(QList<QPoint>, path);
        Desktop desktop;
        QVERIFY(desktop.document());
        CControlSizer *sizer = desktop.document()->Sizer();
        Control *control = placedFromTheToolbox(desktop, caption);
        QVERIFY(control);
        if (auto *box = qobject_cast<TextBox *>(control))
            box->setText(QStringLiteral("some text to select"));
        const Bounds start = boundsOf(control);

        const Gesture byBody = gestureThroughServer(desktop, control->mapToGlobal(onBody), path);
        QTRY_VERIFY(sizer->handlesShown());
        QCOMPARE(byBody.faults.join(QStringLiteral("; ")), QString());
        QVERIFY(byBody.dragged);
        const Bounds moved = boundsOf(control);
        QVERIFY(!(moved == start));
        QCOMPARE(handlesAround(sizer, control), QString());
        QCOMPARE(desktop.main->lblLocation()->Caption(), readoutOf(control));
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));
        QCOMPARE(ownLook(control), QString());

        // The same movement on pM, from the same bounds; the click that
        // selects the control again comes too late to make a double-click.
        place(control, start);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        xserver::click(control->mapToGlobal(onBody));
        QTRY_COMPARE(handlesAround(sizer, control), QString());
        const Gesture byHandle = gestureThroughServer(desktop, centreOf(sizer->handle(handles::pM)), path);
        QTRY_VERIFY(sizer->handlesShown());
        QCOMPARE(byHandle.faults.join(QStringLiteral("; ")), QString());
        QCOMPARE(byBody.outlines, byHandle.outlines);
        QCOMPARE(boundsOf(control), moved);
        // pM held the focus and hid: the control has it back as a press gives it.
        QCOMPARE(ownLook(control), QString());
        QVERIFY(desktop.errors->isEmpty());
    }

    // Escape from the server's keyboard in the middle of a drag by the
    // body: the top bar on the screen shows the control's own bounds again,
    // and the rest of the gesture, its release too, changes nothing.
    void escapeGivesABodyDragUp_data()
    {
        QTest::addColumn<QString>("caption");
        for (const char *caption : kinds)
            QTest::newRow(caption) << QString::fromLatin1(caption);
    }
    void escapeGivesABodyDragUp()
    {
        QFETCH(QString, caption);
        Desktop desktop;
        QVERIFY(desktop.document());
        CControlSizer *sizer = desktop.document()->Sizer();
        const Label *readout = desktop.main->lblLocation();
        Control *control = placedFromTheToolbox(desktop, caption);
        QVERIFY(control);
        const Bounds start = boundsOf(control);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        const QPoint from = control->mapToGlobal(onBody);
        MoveWatch watch;
        xserver::moveTo(from);
        QTRY_COMPARE(watch.last, from);
        xserver::press();
        QTRY_VERIFY(watch.pressed);
        watch.renew();
        for (const QPoint by : {QPoint(20, 15), QPoint(40, 30)}) {
            xserver::moveTo(from + by);
            QTRY_COMPARE(watch.last, from + by);
        }
        QVERIFY(sizer->Dragging());
        QCOMPARE(readout->Caption(), readoutOf(sizer->OutlineRect()));
        QVERIFY(readout->Caption() != readoutOf(control));

        xserver::key("Escape");
        QTRY_VERIFY(!sizer->Dragging());
        QCOMPARE(readout->Caption(), readoutOf(control));
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));
        QTRY_COMPARE(handlesAround(sizer, control), QString());

        xserver::moveTo(from + QPoint(80, 60));
        QTRY_COMPARE(watch.last, from + QPoint(80, 60));
        xserver::release();
        QTest::qWait(50);
        QVERIFY(!sizer->Dragging());
        QCOMPARE(boundsOf(control), start);
        QCOMPARE(handlesAround(sizer, control), QString());
        QCOMPARE(readout->Caption(), readoutOf(control));
        QVERIFY(topBarShownWhole(desktop.main.get()));
        QCOMPARE(ownLook(control), QString());
        QVERIFY(desktop.errors->isEmpty());
    }

    // A press and release through the server with no move beyond the
    // start-drag distance between them stays a press and a click: the
    // control is selected, keeps its bounds and shows them in the top bar.
    void pressesThatStayClicks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QPoint>>("path");
        const int d = QApplication::startDragDistance();
        for (const char *caption : kinds) {
            QTest::addRow("%s-still", caption) << QString::fromLatin1(caption) << QList<QPoint>{};
            QTest::addRow("%s-across", caption) << QString::fromLatin1(caption) << QList<QPoint>{QPoint(d, 0)};
            QTest::addRow("%s-wandering", caption)
                << QString::fromLatin1(caption)
                << QList<QPoint>{QPoint(1, 0), QPoint(d / 2, d - d / 2), QPoint(0, d), QPoint(-d / 2, -d / 2)};
        }
    }
    void pressesThatStayClicks()
    {
        QFETCH(QString, caption);
        QFETCH(QList<QPoint>, path);
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        Control *control = placedFromTheToolbox(desktop, caption);
        QVERIFY(control);
        const Bounds start = boundsOf(control);
        xserver::click(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY(!doc->Sizer()->handlesShown());

        const Gesture g = gestureThroughServer(desktop, control->mapToGlobal(onBody), path);

        QCOMPARE(g.faults.join(QStringLiteral("; ")), QString());
        QVERIFY(!g.dragged);
        QCOMPARE(boundsOf(control), start);
        QTRY_COMPARE(handlesAround(doc->Sizer(), control), QString());
        QTRY_COMPARE(desktop.main->lblLocation()->Caption(), readoutOf(control));
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));
        QCOMPARE(ownLook(control), QString());
        QVERIFY(desktop.errors->isEmpty());
    }

    // The right and the middle button, pressed and moved through the
    // server, drag nothing: they select, and the right one's release opens
    // the context menu.
    void otherButtonsDragNothing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("button");
        for (const char *caption : kinds) {
            QTest::addRow("%s-middle", caption) << QString::fromLatin1(caption) << 2;
            QTest::addRow("%s-right", caption) << QString::fromLatin1(caption) << 3;
        }
    }
    void otherButtonsDragNothing()
    {
        QFETCH(QString, caption);
        QFETCH(int, button);
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        Control *control = placedFromTheToolbox(desktop, caption);
        QVERIFY(control);
        const Bounds start = boundsOf(control);
        xserver::click(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY(!doc->Sizer()->handlesShown());

        MenuDismisser menu;
        const Gesture g = gestureThroughServer(desktop, control->mapToGlobal(onBody),
                                               {QPoint(20, 15), QPoint(40, 30), QPoint(80, 60)}, button);
        if (button == 3)
            QTRY_VERIFY(menu.shown);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTest::qWait(100);

        QCOMPARE(g.faults.join(QStringLiteral("; ")), QString());
        QVERIFY(!g.dragged);
        QCOMPARE(menu.shown, button == 3);
        QCOMPARE(boundsOf(control), start);
        QTRY_COMPARE(handlesAround(doc->Sizer(), control), QString());
        QCOMPARE(ownLook(control), QString());
        QVERIFY(desktop.errors->isEmpty());
    }

    // The top bar, driven only through the server, shows the selection of
    // the active document: nothing after the selected control is deleted
    // or in a new document, and the other document's selection once that
    // becomes active by its title bar or by closing the one in front, and
    // nothing once the last is closed.
    void topBarFollowsDeletionsAndDocuments()
    {
        Desktop desktop;
        frmDesign *first = desktop.document();
        QVERIFY(first);
        const Label *readout = desktop.main->lblLocation();
        xserver::click(first->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY(desktop.main->isActiveWindow());
        // A second click sent at once, before the window manager has passed
        // the first one on, at times never reached the editor under load;
        // a person's next click comes later than that.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);

        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        xserver::click(button->mapToGlobal(onBody));
        QTRY_COMPARE(readout->Caption(), readoutOf(button));
        xserver::key("Delete");
        QTRY_VERIFY(!button->isVisible());
        QTRY_COMPARE(readout->Caption(), QString());
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));

        Control *firstPict = first->Member(QStringLiteral("Pict"), 0);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        xserver::click(firstPict->mapToGlobal(onBody));
        QTRY_COMPARE(readout->Caption(), readoutOf(firstPict));

        xserver::key("n", {"Control_L"});
        QTRY_COMPARE(desktop.documents().size(), 2);
        frmDesign *second = desktop.document();
        QVERIFY(second != first);
        QTRY_COMPARE(readout->Caption(), QString());
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));
        Control *secondPict = second->Member(QStringLiteral("Pict"), 0);
        QVERIFY(gestureThroughServer(desktop, secondPict->mapToGlobal(onBody), {QPoint(20, 15), QPoint(40, 24)})
                    .dragged);
        QTRY_VERIFY(second->Sizer()->handlesShown());
        QTRY_COMPARE(readout->Caption(), readoutOf(secondPict));
        QVERIFY(readoutOf(secondPict) != readoutOf(firstPict));

        // The first document's title bar shows above the second's.
        xserver::click(first->subWindow()->mapToGlobal(QPoint(100, 8)));
        QTRY_COMPARE(desktop.document(), first);
        QTRY_COMPARE(readout->Caption(), readoutOf(firstPict));
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));

        // Closed from the File menu, it hands the bar to the second.
        xserver::key("f", {"Alt_L"});
        QTRY_VERIFY(QApplication::activePopupWidget());
        xserver::key("c");
        QTRY_COMPARE(desktop.documents(), QList<frmDesign *>{second});
        QTRY_COMPARE(readout->Caption(), readoutOf(secondPict));
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));

        // With the last one closed, nothing is selected anywhere.
        xserver::key("f", {"Alt_L"});
        QTRY_VERIFY(QApplication::activePopupWidget());
        xserver::key("c");
        QTRY_VERIFY(desktop.documents().isEmpty());
        QTRY_COMPARE(readout->Caption(), QString());
        QTRY_VERIFY(topBarShownWhole(desktop.main.get()));
        QVERIFY(desktop.errors->isEmpty());
    }

    // Each new document opens down-right of the one before, its title bar
    // just below the one before's, at the size that its load gives; one that
    // would leave the workspace starts again at its top-left.
    void documentsCascadeDownRight()
    {
        Desktop desktop;
        frmDesign *first = desktop.document();
        QVERIFY(first);
        xserver::click(first->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY(desktop.main->isActiveWindow());
        const QRect workspace = desktop.main->mdiArea()->viewport()->rect();
        QList<frmDesign *> docs = desktop.documents();
        QCOMPARE(docs.size(), 1);
        QCOMPARE(first->subWindow()->pos(), QPoint(0, 0));
        const int step = first->mapTo(first->subWindow(), QPoint(0, 0)).y();
        QVERIFY(step > 0);
        while (docs.size() < 60) {
            xserver::key("n", {"Control_L"});
            QTRY_COMPARE(desktop.documents().size(), docs.size() + 1);
            docs = desktop.documents();
            const QMdiSubWindow *last = docs.last()->subWindow();
            QCOMPARE(last->size(), QSize(464, 311)); // 6960 x 4665 twips
            QCOMPARE(docs.last(), desktop.document());
            const QPoint before = docs.at(docs.size() - 2)->subWindow()->pos();
            const QPoint next = before + QPoint(step, step);
            if (workspace.contains(QRect(next, last->size()))) {
                QCOMPARE(last->pos(), next);
            } else {
                QCOMPARE(last->pos(), QPoint(0, 0));
                break;
            }
        }
        QVERIFY2(docs.size() > 20, "twenty documents fit before the cascade starts again");
        QVERIFY(docs.size() < 60);
        QVERIFY(desktop.errors->isEmpty());
    }

    // Once the main window is active, by the window manager or by a click,
    // the new document's first control in tab order holds the focus; no key
    // of the sub-window's own menu closes the document.
    void focusAndNoClosingKeys()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        xserver::click(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY(desktop.main->isActiveWindow());
        QCOMPARE(Screen::ActiveControl(), doc->Member(QStringLiteral("Pict"), 0));
        xserver::key("w", {"Control_L"});
        xserver::key("F4", {"Control_L"});
        QTest::qWait(200);
        QCOMPARE(desktop.documents(), QList<frmDesign *>{doc});
        xserver::key("n", {"Control_L"});
        QTRY_COMPARE(desktop.documents().size(), 2);
        QCOMPARE(Screen::ActiveControl(), desktop.document()->Member(QStringLiteral("Pict"), 0));
        QVERIFY(desktop.errors->isEmpty());
    }

    // Maximised at the start, by the window manager or, without one, by the
    // frame itself; restored, the main window's area is 9435 x 4605 twips at
    // 165, 780, as the window manager puts it back.
    void restoredMainWindow()
    {
        Desktop desktop;
        const quintptr window = desktop.main->winId();
        const QRect screen = desktop.main->screen()->availableGeometry();
        if (!xserver::windowManagerRunning()) {
            QTRY_COMPARE(xserver::windowArea(window), screen);
            return;
        }
        QTRY_COMPARE(xserver::windowArea(window).width(), screen.width());
        QVERIFY(desktop.main->isMaximized());
        xserver::restore(window);
        QTRY_COMPARE(xserver::windowArea(window), QRect(11, 52, 629, 307));
        QTRY_VERIFY(!desktop.main->isMaximized());
    }

    // The first press on the picture box of a new document selects it: the
    // handles show around it.
    void firstPressSelectsThePictureBox()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        xserver::click(centreOf(pict));
        QTRY_COMPARE(desktop.main->lblLocation()->Caption(),
                     QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"));
        QVERIFY(doc->Sizer()->handlesShown());
        QCOMPARE(doc->Sizer()->AttachedControl(), pict);
        const QColor highlight = platform::systemColour(platform::SystemColour::Highlight);
        for (handles::Id id : {handles::pTL, handles::pBR, handles::pM})
            QTRY_COMPARE(QColor(xserver::pixel(centreOf(doc->Sizer()->handle(id)))), highlight);
        QVERIFY(desktop.errors->isEmpty());
    }

    // Escape from the server's keyboard in the middle of a drag: the outline
    // leaves the screen, which shows again what it showed before the press,
    // handles and all; the rest of the gesture changes nothing.
    void escapeDuringADragRestoresTheScreen()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        CControlSizer *sizer = doc->Sizer();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        xserver::click(centreOf(pict));
        QTRY_VERIFY(sizer->handlesShown());
        // A column right of the picture box, beyond its handles, that the
        // outline's bottom edge crosses.
        const QPoint top = pict->mapToGlobal(QPoint(pict->width() + 20, 0));
        const auto column = [&] {
            QList<QRgb> shown;
            for (int y = 0; y < pict->height() + 48; ++y)
                shown << xserver::pixel(top + QPoint(0, y));
            return shown;
        };
        const QList<QRgb> before = column();

        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        const QPoint from = centreOf(sizer->handle(handles::pBR));
        xserver::moveTo(from);
        xserver::press();
        xserver::moveTo(from + QPoint(20, 12));
        QTest::qWait(10);
        xserver::moveTo(from + QPoint(40, 24));
        QTRY_VERIFY(sizer->Dragging());
        QTRY_VERIFY2(column() != before, "the outline shows");
        xserver::key("Escape");
        QTRY_VERIFY(!sizer->Dragging());
        QTRY_COMPARE(column(), before);
        const QColor highlight = platform::systemColour(platform::SystemColour::Highlight);
        for (handles::Id id : {handles::pTL, handles::pBR, handles::pM})
            QTRY_COMPARE(QColor(xserver::pixel(centreOf(sizer->handle(id)))), highlight);

        xserver::moveTo(from + QPoint(60, 40));
        QTest::qWait(10);
        xserver::release();
        QTest::qWait(50);
        QCOMPARE(column(), before);
        QCOMPARE(pict->Width(), 1215.0f);
        QCOMPARE(pict->Height(), 495.0f);
        QVERIFY(sizer->handlesShown());
        QVERIFY(desktop.errors->isEmpty());
    }

    // A double-click in the middle of a control: the first press selects it
    // and shows the move handle under the pointer, so the second press
    // lands on that handle. It is a drag that ends where it began.
    void doubleClickInTheMiddleKeepsTheControl()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        Control *button = nullptr;
        doc->addControl(QStringLiteral("Button"));
        button = doc->Member(QStringLiteral("Button"), 0);
        doc->Sizer()->HideHandles();
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        const QPoint middle = centreOf(button);
        xserver::click(middle);
        QTRY_VERIFY(doc->Sizer()->handlesShown());
        xserver::click(middle);
        QTest::qWait(50);
        // Written back as whole units, as any press and release on a handle.
        QCOMPARE(button->Left(), 2872.0f);
        QCOMPARE(button->Top(), 2085.0f);
        QCOMPARE(button->Width(), 1215.0f);
        QCOMPARE(button->Height(), 495.0f);
        QVERIFY(!doc->Sizer()->Dragging());
        QVERIFY(doc->Sizer()->handlesShown());
        QVERIFY(desktop.errors->isEmpty());
    }
};

namespace QTest {
template <>
char *toString(const xserver::Cursor &c)
{
    return describe(c);
}
} // namespace QTest

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
