#include "bounds.h"
#include "childmain.h"
#include "contrast.h"
#include "documentstate.h"
#include "dragwatch.h"
#include "drawnanew.h"
#include "errorsink.h"
#include "focus.h"
#include "fragment.h"
#include "keytable.h"
#include "kinds.h"
#include "readout.h"
#include "selection.h"
#include "showngrid.h"
#include "waits.h"
#include "xserver.h"

#include "document/clipboard.h"
#include "document/frmDesign.h"
#include "format/limits.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/display/screen.h"
#include "platform/display/syscolors.h"
#include "platform/input/pointercapture.h"
#include "platform/input/pointers.h"
#include "shell/journal.h"
#include "shell/documentfiles.h"
#include "shell/mfrmMain.h"
#include "shell/recovery.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

using namespace platform;

namespace {

// A click through the server, once the program has seen its release: a
// window manager may hold a press in its grab while keys sent after it
// overtake it, so every check that types after a click waits for it.
void clickSeen(QPoint global, int button = 1);

// The editor as a user starts it on this display: the main window shown,
// with no activation or focus given to it beyond what the X server and the
// window manager, if any, give.
struct Desktop {
    UnhandledErrors errors;
    std::unique_ptr<mfrmMain> main;

    Desktop()
    {
        main = std::make_unique<mfrmMain>();
        // Documents close without the question but where a check asks it.
        main->files()->setCloseAnswer(QMessageBox::Discard);
        main->Show();
        if (!QTest::qWaitForWindowExposed(main.get(), busyMachineWaitMs))
            qWarning("the main window was never exposed");
        if (xserver::windowManagerRunning() && !QTest::qWaitForWindowActive(main.get(), busyMachineWaitMs))
            qWarning("the window manager did not activate the main window");
        // The window manager maximises the frame after it shows: input aims
        // at widgets only once they stand where the server shows them.
        const quintptr window = main->winId();
        auto settled = [&] {
            return main->isMaximized()
                && xserver::windowArea(window) == QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
        };
        if (xserver::windowManagerRunning() && !QTest::qWaitFor(settled, busyMachineWaitMs))
            qWarning("the main window never settled maximised");
        xserver::handled();
    }
    ~Desktop()
    {
        errors.stop();
        main->files()->setCloseAnswer(QMessageBox::Discard);
        main->close();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Makes the main window active by a click on the surface of `doc`, as a
    // user would, and waits out the double-click time, so that the test's
    // next click is a click of its own.
    bool activatedByAClick(frmDesign *doc)
    {
        clickSeen(doc->mapToGlobal(QPoint(20, 200)));
        if (!QTest::qWaitFor([&] { return main->isActiveWindow(); }, busyMachineWaitMs))
            return false;
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        return true;
    }

    frmDesign *document() const { return qobject_cast<frmDesign *>(main->ActiveForm()); }
    // The active document once a click on it has made the main window
    // active, as a user starts; none if the window manager never did.
    frmDesign *clickedDocument()
    {
        frmDesign *doc = document();
        return doc && activatedByAClick(doc) ? doc : nullptr;
    }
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

void releaseSeen(int button = 1);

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
    releaseSeen();
}

char *describe(const xserver::Cursor &c)
{
    return qstrdup(QByteArray("cursor ") + QByteArray::number(c.width) + 'x' + QByteArray::number(c.height) + " hot "
                   + QByteArray::number(c.xhot) + ',' + QByteArray::number(c.yhot));
}

// A point of a control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);

// F2 through the server on the selected control, and whether its line
// editor then opened with the focus.
bool editorOpenedByF2(const frmDesign *doc)
{
    xserver::key("F2");
    return QTest::qWaitFor([&] { return doc->textEditor() && QApplication::focusWidget() == doc->textEditor(); },
                           busyMachineWaitMs);
}

// Places a control of the kind a toolbox caption names by a click on the
// toolbox, and returns it selected.
Control *placedFromTheToolbox(const Desktop &desktop, const QString &caption)
{
    const CControlSizer *sizer = desktop.document()->Sizer();
    const Control *before = sizer->handlesShown() ? sizer->AttachedControl() : nullptr;
    if (const QToolButton *item = toolboxItem(desktop.main.get(), caption))
        clickSeen(centreOf(item));
    if (!QTest::qWaitFor([&] { return sizer->handlesShown() && sizer->AttachedControl() != before; }, busyMachineWaitMs))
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
    bool released = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        pressed = pressed || event->type() == QEvent::MouseButtonPress;
        released = released || event->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

// Releases `button` through the server and waits until the program has seen
// the release and handled what came before it: under a window manager a
// press waits for the manager's grab to let it through, and the release
// comes after it, when it comes.
void releaseSeen(int button)
{
    MoveWatch watch;
    xserver::release(button);
    if (!QTest::qWaitFor([&] { return watch.released; }, busyMachineWaitMs))
        qWarning("the release never reached the program");
    xserver::handled();
}

void clickSeen(QPoint global, int button)
{
    xserver::moveTo(global);
    xserver::press(button);
    releaseSeen(button);
}

// What a gesture through the server did, seen after each of its moves.
struct Gesture {
    QList<EdgeRect> outlines; // while a drag ran
    bool dragged = false;
    QStringList faults;
};

// Presses `button` at `from`, moves by each step of `path` and releases at
// the last, all through the server. After the press and each move, once the
// program has handled it: what DragWatch checks of a drag, and while a drag
// runs, the top bar on the screen drawn whole.
Gesture gestureThroughServer(const Desktop &desktop, QPoint from, const QList<QPoint> &path, int button = 1)
{
    Gesture g;
    const CControlSizer *sizer = desktop.document()->Sizer();
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    MoveWatch watch;
    xserver::moveTo(from);
    if (!QTest::qWaitFor([&] { return watch.last == from; }, busyMachineWaitMs))
        g.faults.append(QStringLiteral("the pointer's move to the press point never came"));
    xserver::press(button);
    if (!QTest::qWaitFor([&] { return watch.pressed; }, busyMachineWaitMs))
        g.faults.append(QStringLiteral("the press never came"));
    watch.renew();
    DragWatch drag(desktop.document(), desktop.main.get());
    drag.check(QStringLiteral("press"));
    for (const QPoint &by : path) {
        const QString where = QStringLiteral("at %1,%2: ").arg(by.x()).arg(by.y());
        xserver::moveTo(from + by);
        if (!QTest::qWaitFor([&] { return watch.last == from + by; }, busyMachineWaitMs)) {
            g.faults.append(where + QStringLiteral("the move never came"));
            continue;
        }
        drag.check(QStringLiteral("at %1,%2").arg(by.x()).arg(by.y()));
        if (!sizer->Dragging())
            continue;
        g.dragged = true;
        g.outlines.append(sizer->OutlineRect());
        if (!QTest::qWaitFor([&] { return topBarShownWhole(desktop.main.get()); }, busyMachineWaitMs))
            g.faults.append(where + QStringLiteral("the top bar on the screen is not its caption drawn whole"));
    }
    releaseSeen(button);
    g.faults += drag.faults();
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


// Presses the left button at `from`, moves by `half`, runs `during`, moves by
// `whole` and releases there, all through the server, each step once the
// program has seen it; false when one never came.
template <typename During>
bool heldGestureThroughServer(QPoint from, QPoint half, QPoint whole, During during)
{
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    MoveWatch watch;
    xserver::moveTo(from);
    if (!QTest::qWaitFor([&] { return watch.last == from; }, busyMachineWaitMs))
        return false;
    xserver::press();
    if (!QTest::qWaitFor([&] { return watch.pressed; }, busyMachineWaitMs))
        return false;
    watch.renew();
    xserver::moveTo(from + half);
    if (!QTest::qWaitFor([&] { return watch.last == from + half; }, busyMachineWaitMs))
        return false;
    during();
    watch.renew();
    xserver::moveTo(from + whole);
    if (!QTest::qWaitFor([&] { return watch.last == from + whole; }, busyMachineWaitMs))
        return false;
    releaseSeen();
    return true;
}

// Keys through the server by their names, the last one pressed with the
// others held ("Shift_L+Tab"), or a turn of the wheel ("wheel").
void typeThroughServer(const QString &keys)
{
    if (keys == QLatin1String("wheel")) {
        for (int button : {4, 5, 5}) {
            xserver::press(button);
            xserver::release(button);
        }
        return;
    }
    const QList<QByteArray> names = keys.toLatin1().split('+');
    std::vector<const char *> held;
    for (qsizetype i = 0; i + 1 < names.size(); ++i)
        held.push_back(names.at(i).constData());
    xserver::key(names.last().constData(), held);
}

// Keys typed through the server once a modal dialog of that kind is the
// active window: a timer looks for it on the event loop that the dialog's
// own exec() runs, as the key that opened it is still being handled.
template <typename Dialog>
std::shared_ptr<bool> typeIntoDialog(const QStringList &keys)
{
    auto typed = std::make_shared<bool>(false);
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, typed, keys] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        const bool ready = dialog && dialog->isActiveWindow();
        if (!ready && clock->elapsed() < busyMachineWaitMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!ready)
            return;
        *typed = true;
        for (const QString &k : keys)
            typeThroughServer(k);
    });
    timer->start();
    return typed;
}

// A path's characters as the server's key names; the tests' paths keep to
// lower-case letters, digits, "/" and ".".
QStringList keysOf(const QString &text)
{
    QStringList keys;
    for (const QChar c : text)
        keys << (c == u'/' ? QStringLiteral("slash") : c == u'.' ? QStringLiteral("period") : QString(c));
    return keys;
}

// The option that makes this program the editor in a theme of its own.
constexpr char shownInThemeOption[] = "--shown-in-theme";

QString hex(QRgb colour)
{
    return QString::number(colour & 0xffffffu, 16).rightJustified(6, u'0');
}

// The editor in the platform theme that the environment names, as one
// process can only start in it: the picture box selected by a click through
// the server, and what the server then shows printed in one line, "dots
// <colour> surface <colour> handle <colour> border <colour>", then the grid's
// faults, if any, one a line.
int shownInTheme(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Desktop desktop;
    frmDesign *doc = desktop.document();
    Control *pict = doc->Member(QStringLiteral("Pict"), 0);
    clickSeen(centreOf(pict));
    const PictureBox *handle = doc->Sizer()->handle(handles::pBR);
    const QRgb highlight = platform::systemColour(platform::SystemColour::Highlight).rgb();
    const auto shown = [&] { return handle->isVisible() && xserver::pixel(centreOf(handle)) == highlight; };
    if (!QTest::qWaitFor(shown, busyMachineWaitMs))
        std::printf("the handles never showed\n");
    const QRect area(doc->mapToGlobal(QPoint(0, 0)), doc->size());
    const ShownGrid grid = shownGrid(doc, xserver::image(area), area.topLeft());
    // The picture box's border, along its left and top edges clear of the
    // handles: each pixel of it, or "uneven" when they differ.
    QList<QRgb> border;
    for (int y = 0; y < pict->height() / 3; ++y)
        border << xserver::pixel(pict->mapToGlobal(QPoint(0, y)));
    for (int x = 0; x < pict->width() / 3; ++x)
        border << xserver::pixel(pict->mapToGlobal(QPoint(x, 0)));
    const bool even = std::all_of(border.cbegin(), border.cend(), [&](QRgb p) { return p == border.first(); });
    std::printf("dots %s surface %s handle %s border %s\n", qPrintable(hex(grid.dot)), qPrintable(hex(grid.surface)),
                qPrintable(hex(xserver::pixel(centreOf(handle)))), even ? qPrintable(hex(border.first())) : "uneven");
    for (const QString &fault : grid.faults)
        std::printf("%s\n", qPrintable(fault));
    std::fflush(stdout);
    return desktop.errors.reports().isEmpty() ? 0 : 1;
}

// A second editor, a program of its own on the same display in a window at
// the right of the screen, which tells on its output where its picture box
// is, "active" when its window takes the keyboard, "released" after a click
// on that picture box, every step of its
// document: "step Paste Button: Button(0) 2872.5 2085 1215 495 "Go"", and
// "copied" once the clipboard holds its copy.
struct SecondEditor {
    QProcess process;
    QStringList told;
    QPoint pict;

    // Where its unsaved documents are kept unless the test gives a place:
    // ended by a signal, it leaves them there, for no other editor to find.
    QTemporaryDir ownState;

    // Its standard error goes to this program's unless `ownErrors`.
    bool start(const QStringList &more = {}, const QString &stateHome = {}, bool ownErrors = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome.isEmpty() ? ownState.path() : stateHome);
        process.setProcessEnvironment(env);
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments(QStringList{QStringLiteral("--second-editor")} + more);
        process.setProcessChannelMode(ownErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        process.start();
        if (!waitFor(QStringLiteral("ready ")))
            return false;
        const QStringList at = told.last().split(u' ');
        pict = QPoint(at.value(1).toInt(), at.value(2).toInt());
        return true;
    }
    // The last line told that begins with `line`, without it.
    QString last(const QString &line) const
    {
        for (auto it = told.crbegin(); it != told.crend(); ++it) {
            if (it->startsWith(line))
                return it->mid(line.size());
        }
        return {};
    }
    // Until a line that begins with `line` is told.
    bool waitFor(const QString &line)
    {
        return QTest::qWaitFor(
            [&] {
                while (process.canReadLine())
                    told.append(QString::fromUtf8(process.readLine()).trimmed());
                return std::any_of(told.cbegin(), told.cend(), [&](const QString &t) { return t.startsWith(line); });
            },
            busyMachineWaitMs);
    }
    ~SecondEditor()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
};

// A picture box's copy whose PNG reads well in its header and is broken in
// its pixels' chunk, which a PNG library stops at with an error.
QByteArray brokenPicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xff));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    for (qsizetype i = 100; i < 200; ++i)
        png[i] = char(png[i] ^ 0x55);
    return Fragment::picturebox(png.toBase64()).bytes();
}

// Another program that puts `payload` on the clipboard as the editor's own
// type, beside a text, and holds it there until it is ended: none, "huge"
// for more than the editor takes, "broken picture" for a picture box's copy
// with a broken PNG, or the bytes themselves.
int hostileClipboard(QApplication &app, const QByteArray &payload)
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("Button Left: 0 Top: 0 Height: 495 Width: 1215"));
    if (payload == "huge")
        data->setData(QLatin1String(clipboard::mimeType), QByteArray(uiform::limits::maxFragmentBytes + 1, '<'));
    else if (payload == "broken picture")
        data->setData(QLatin1String(clipboard::mimeType), brokenPicture());
    else if (payload != "none")
        data->setData(QLatin1String(clipboard::mimeType), payload);
    QGuiApplication::clipboard()->setMimeData(data);
    QTextStream out(stdout);
    if (!QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }, busyMachineWaitMs))
        return 1;
    out << "ready 0 0" << Qt::endl;
    return app.exec();
}

// A document on one line, all that its history restores but the selection.
QString stateLine(const DocumentState &state)
{
    QStringList parts;
    for (int16_t counter : state.counters)
        parts << QString::number(counter);
    for (const DocumentState::Member &m : state.members)
        parts << QStringLiteral("%1 %2 %3 %4 %5 %6 \"%7\"")
                     .arg(m.name)
                     .arg(m.bounds.left)
                     .arg(m.bounds.top)
                     .arg(m.bounds.width)
                     .arg(m.bounds.height)
                     .arg(m.visible ? "shown" : "hidden", m.content);
    parts << state.stacking.join(u' ');
    return parts.join(QStringLiteral(" | "));
}

// With "--journalled", the second editor tells how it keeps its unsaved
// documents under the $XDG_STATE_HOME it was given:
// tells "kept <document>" with "handle <x> <y>" (its bottom-right handle)
// once a copy is on disk, "held" when a button goes down on a document, and
// "question <x> <y> <text>" when the question at start shows, with the
// place of its Restore button. With "--offer" it then also tells what the
// question at start would offer now: "offer none" or "offer some".
void tellJournal(mfrmMain &main, QTextStream &out, bool offer)
{
    QObject::connect(main.journal(), &Journal::kept, &main, [&out](frmDesign *doc) {
        out << "kept " << stateLine(stateOf(doc)) << Qt::endl;
        if (const PictureBox *handle = doc->Sizer()->handle(handles::pBR); handle && handle->isVisible()) {
            const QPoint at = handle->mapToGlobal(handle->rect().center());
            out << "handle " << at.x() << ' ' << at.y() << Qt::endl;
        }
    });
    QObject::connect(&PointerCapture::notifier(), &PointerCapture::Notifier::activeChanged, &main, [&out](bool active) {
        if (active)
            out << "held" << Qt::endl;
    });
    auto *watch = new QTimer(&main);
    QObject::connect(watch, &QTimer::timeout, &main, [watch, &out] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Told once the server shows it where Qt has it (a window manager
        // places it after it shows).
        if (!box || !box->isVisible()
            || xserver::windowArea(box->winId()) != QRect(box->mapToGlobal(QPoint(0, 0)), box->size()))
            return;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QLatin1String("&Restore") && button->isVisible()) {
                const QPoint at = button->mapToGlobal(button->rect().center());
                out << "question " << at.x() << ' ' << at.y() << ' ' << box->text().replace(u'\n', u'|') << Qt::endl;
                watch->stop();
            }
        }
    });
    watch->start(20);
    if (offer)
        out << "offer " << (offerRecovery(&main, *main.journal()) ? "some" : "none") << Qt::endl;
}

// The second editor's program, or with "--clipboard" and a payload another
// program's clipboard.
int secondEditor(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--clipboard")))
        return hostileClipboard(app, args.value(args.indexOf(QStringLiteral("--clipboard")) + 1).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    mfrmMain main;
    const bool journalled = args.contains(QStringLiteral("--journalled"));
    main.Show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    main.showNormal();
    main.setGeometry(1100, 140, 780, 620);
    auto *doc = qobject_cast<frmDesign *>(main.ActiveForm());
    // A window manager places and frames the window after it shows: its
    // picture box is told once the server shows the window where Qt has it.
    const auto settled = [&] {
        return !main.isMaximized() && main.geometry().left() >= 1100 && doc->isVisible()
            && xserver::windowArea(main.winId()) == QRect(main.mapToGlobal(QPoint(0, 0)), main.size());
    };
    if (!doc || !QTest::qWaitFor(settled, busyMachineWaitMs))
        return 1;
    QTextStream out(stdout);
    auto tellActive = [&](QWindow *window) {
        if (window == main.windowHandle())
            out << "active" << Qt::endl;
    };
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &main, tellActive);
    tellActive(QGuiApplication::focusWindow());
    const Control *pict = doc->Member(QStringLiteral("Pict"), 0);
    // A window manager may hand the press on to the window only after it
    // has made the window active.
    QObject::connect(pict, &Control::MouseUp, &main, [&] { out << "released" << Qt::endl; });
    const QPoint at = pict->mapToGlobal(QPoint(6, 6));
    out << "ready " << at.x() << ' ' << at.y() << Qt::endl;
    if (journalled)
        tellJournal(main, out, args.contains(QStringLiteral("--offer")));
    QObject::connect(doc->history(), &QUndoStack::indexChanged, &main, [&] {
        const Control *c = doc->selectedControl();
        out << "step " << doc->history()->undoText() << ": ";
        if (c)
            out << c->Name() << '(' << c->Index() << ") " << c->Left() << ' ' << c->Top() << ' ' << c->Width() << ' '
                << c->Height() << " \"" << c->property("Caption").toString() << '"';
        out << Qt::endl;
    });
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &main, [&] {
        if (QGuiApplication::clipboard()->ownsClipboard())
            out << "copied" << Qt::endl;
    });
    return app.exec();
}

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
            QTRY_VERIFY_WITH_TIMEOUT(xserver::windowManagerRunning(), busyMachineWaitMs);
        else
            QVERIFY(!xserver::windowManagerRunning());

        QWidget probe(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        probe.setGeometry(1700, 900, 120, 120);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        // The window's own pointer first: the one that a window without a
        // shape of its own shows.
        xserver::moveTo(centreOf(&probe));
        xserver::handled();
        m_shown[Qt::ArrowCursor] = xserver::cursor();
        xserver::Cursor before = m_shown[Qt::ArrowCursor];
        for (Qt::CursorShape shape :
             {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeAllCursor}) {
            probe.setCursor(shape);
            QTRY_VERIFY2_WITH_TIMEOUT(xserver::cursor() != before, "the probe's shape never showed", busyMachineWaitMs);
            QTest::qWait(20);
            m_shown[shape] = xserver::cursor();
            before = m_shown[shape];
        }
        probe.unsetCursor();
        QTRY_VERIFY_WITH_TIMEOUT(xserver::cursor() == m_shown[Qt::ArrowCursor], busyMachineWaitMs);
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
            clickSeen(doc->mapToGlobal(QPoint(20, 200)));
        }
        clickSeen(centreOf(pict));
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
        QCOMPARE(sizer->AttachedControl(), pict);
        if (gesture == QLatin1String("size")) {
            drag(centreOf(sizer->handle(handles::pBR)), QPoint(40, 24));
            QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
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
            clickSeen(pict->mapToGlobal(QPoint(6, pict->height() / 2)), 3);
            QTRY_VERIFY_WITH_TIMEOUT(menuShown, busyMachineWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), busyMachineWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
        } else if (gesture == QLatin1String("move")) {
            drag(centreOf(sizer->handle(handles::pM)), QPoint(-32, 16));
            QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
            QCOMPARE(pict->Left(), 1920.0f - 480);
        } else if (gesture == QLatin1String("body")) {
            // The same movement as the moving drag, taken by the body.
            drag(pict->mapToGlobal(QPoint(6, 6)), QPoint(-32, 16));
            QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
            QCOMPARE(pict->Left(), 1920.0f - 480);
        }

        for (int id = 0; id < handles::Count; ++id) {
            const handles::Entry &entry = handles::table[size_t(id)];
            xserver::moveTo(centreOf(sizer->handle(handles::Id(id))));
            const xserver::Cursor expected = shown(entry.mousePointer);
            QTRY_VERIFY2_WITH_TIMEOUT(xserver::cursor() == expected, entry.name, busyMachineWaitMs);
        }
        xserver::moveTo(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY2_WITH_TIMEOUT(xserver::cursor() == m_shown.at(Qt::ArrowCursor), "over the surface", busyMachineWaitMs);
        QMdiSubWindow *window = doc->subWindow();
        xserver::moveTo(window->mapToGlobal(QPoint(window->width() - 2, window->height() - 2)));
        QTRY_VERIFY2_WITH_TIMEOUT(xserver::cursor() == m_shown.at(Qt::SizeFDiagCursor), "over the border's corner", busyMachineWaitMs);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // A button dragged by its body moves as its move handle moves it, does
    // not stay pressed, and the top bar shows where it went.
    void buttonDraggedByItsBody()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        if (const QToolButton *item = toolboxItem(desktop.main.get(), QStringLiteral("Button")))
            clickSeen(centreOf(item));
        CControlSizer *sizer = doc->Sizer();
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
        Control *button = sizer->AttachedControl();
        QVERIFY(button && button->Name() == QLatin1String("Button"));
        const float left = button->Left();
        const float top = button->Top();
        drag(button->mapToGlobal(QPoint(6, 6)), QPoint(40, 24));
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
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
        QCOMPARE(desktop.errors.reports(), QStringList());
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
        for (const auto &[caption, pool, row] : kinds::placed) {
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
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
        QCOMPARE(byBody.faults.join(QStringLiteral("; ")), QString());
        QVERIFY(byBody.dragged);
        const Bounds moved = boundsOf(control);
        QVERIFY(!(moved == start));
        QCOMPARE(handlesAround(sizer, control), QString());
        QCOMPARE(readoutText(desktop.main.get()), readoutOf(control));
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);
        QCOMPARE(ownLook(control), QString());

        // The same movement on pM, from the same bounds; the click that
        // selects the control again comes too late to make a double-click.
        place(control, start);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        clickSeen(control->mapToGlobal(onBody));
        QTRY_COMPARE_WITH_TIMEOUT(handlesAround(sizer, control), QString(), busyMachineWaitMs);
        const Gesture byHandle = gestureThroughServer(desktop, centreOf(sizer->handle(handles::pM)), path);
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
        QCOMPARE(byHandle.faults.join(QStringLiteral("; ")), QString());
        QCOMPARE(byBody.outlines, byHandle.outlines);
        QCOMPARE(boundsOf(control), moved);
        // pM held the focus and hid: the control has it back as a press gives it.
        QCOMPARE(ownLook(control), QString());
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Drags, placements and focus changes through the server leave on the
    // screen just what drawing the document anew gives: no focus frame or
    // other look that a control had before a drag over or beside it.
    void screenIsTheDocumentDrawnAnew_data()
    {
        QTest::addColumn<QStringList>("steps");
        // place:KIND places from the toolbox; body:DX,DY drags the selected
        // control by its body; handle:ID:DX,DY drags one of its handles;
        // click:NAME clicks that control of index 0.
        QTest::newRow("text-box-then-picture-over-it")
            << QStringList{"place:TextBox", "body:40,0", "place:Picture", "body:-135,0"};
        QTest::newRow("focus-by-click-then-sizing")
            << QStringList{"place:TextBox", "body:40,24", "click:Pict", "handle:7:32,16"};
        QTest::newRow("focus-back-and-forth-between-drags")
            << QStringList{"place:TextBox", "body:-40,0", "click:Pict", "body:24,48", "click:TextBox", "body:-24,-48"};
        QTest::newRow("button-under-a-text-box")
            << QStringList{"place:Button", "body:16,16", "place:TextBox", "body:-16,-16", "place:Button", "body:48,0"};
    }
    void screenIsTheDocumentDrawnAnew()
    {
        QFETCH(QStringList, steps);
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        CControlSizer *sizer = doc->Sizer();
        clickSeen(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->isActiveWindow(), busyMachineWaitMs);
        for (const QString &step : steps) {
            const QStringList parts = step.split(QLatin1Char(':'));
            const auto offset = [](const QString &text) {
                const QStringList xy = text.split(QLatin1Char(','));
                return QPoint(xy.at(0).toInt(), xy.at(1).toInt());
            };
            if (parts[0] == QLatin1String("place")) {
                QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
                QVERIFY2(placedFromTheToolbox(desktop, parts[1]), qPrintable(step));
            } else if (parts[0] == QLatin1String("body")) {
                Control *control = sizer->AttachedControl();
                QVERIFY2(control && sizer->handlesShown(), qPrintable(step));
                const Bounds before = boundsOf(control);
                drag(control->mapToGlobal(onBody), offset(parts[1]));
                QTRY_VERIFY2_WITH_TIMEOUT(sizer->handlesShown() && !(boundsOf(control) == before), qPrintable(step), busyMachineWaitMs);
            } else if (parts[0] == QLatin1String("handle")) {
                QVERIFY2(sizer->handlesShown(), qPrintable(step));
                drag(centreOf(sizer->handle(handles::Id(parts[1].toInt()))), offset(parts[2]));
                QTRY_VERIFY2_WITH_TIMEOUT(sizer->handlesShown() && !sizer->Dragging(), qPrintable(step), busyMachineWaitMs);
            } else if (parts[0] == QLatin1String("click")) {
                QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
                Control *control = doc->Member(parts[1], 0);
                clickSeen(control->mapToGlobal(onBody));
                QTRY_COMPARE_WITH_TIMEOUT(sizer->AttachedControl(), control, busyMachineWaitMs);
            }
            xserver::handled();
        }
        const QRegion part = shownPart(doc);
        QVERIFY(!part.isEmpty());
        const auto screen = [doc](QRect r) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
            return xserver::image(QRect(doc->mapToGlobal(r.topLeft()), r.size()));
        };
        QCOMPARE(differsFromDrawnAnew(doc, part, screen), QString());
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Ctrl+S with Qt's file dialog typed into, the question on a close
    // answered with keys (Escape keeps the document, Return saves it), and
    // Ctrl+O with the dialog typed: the document comes back as it was saved.
    void filesByKeys()
    {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        const QString folder = QStringLiteral("/tmp/oxbeamdesk%1").arg(QCoreApplication::applicationPid());
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/form1.ui");
        Desktop desktop;
        desktop.main->files()->setCloseAnswer(std::nullopt);
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        QVERIFY(desktop.activatedByAClick(doc));
        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        doc->Sizer()->HideHandles();
        const DocumentState saved = stateOf(doc);

        const auto saveAs = typeIntoDialog<QFileDialog>(keysOf(file) << QStringLiteral("Return"));
        xserver::key("s", {"Control_L"});
        QTRY_VERIFY_WITH_TIMEOUT(*saveAs, busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).isFile(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(doc->subWindow()->windowTitle(), QStringLiteral("form1.ui[*]"), busyMachineWaitMs);
        QVERIFY(!doc->subWindow()->isWindowModified());

        doc->addControl(QStringLiteral("text"));
        QVERIFY(doc->subWindow()->isWindowModified());
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // A closed dialog leaves the keyboard where the window manager (or,
        // bare, no one) puts it: a click gives it to the editor again.
        QVERIFY(desktop.activatedByAClick(doc));
        const auto kept = typeIntoDialog<QMessageBox>({QStringLiteral("Escape")});
        xserver::key("f", {"Alt_L"});
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), busyMachineWaitMs);
        xserver::key("c");
        QTRY_VERIFY_WITH_TIMEOUT(*kept, busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), busyMachineWaitMs);
        QCOMPARE(desktop.documents(), QList<frmDesign *>{doc});
        QVERIFY(doc->subWindow()->isWindowModified());

        QVERIFY(desktop.activatedByAClick(doc));
        const auto savedOnClose = typeIntoDialog<QMessageBox>({QStringLiteral("Return")});
        xserver::key("f", {"Alt_L"});
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), busyMachineWaitMs);
        xserver::key("c");
        QTRY_VERIFY_WITH_TIMEOUT(*savedOnClose, busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.documents().isEmpty(), busyMachineWaitMs);
        QByteArray after;
        QTRY_VERIFY_WITH_TIMEOUT((after = [&] {
                                     QFile f(file);
                                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                                 }()) != before,
                                 busyMachineWaitMs);

        xserver::click(desktop.main->mdiArea()->mapToGlobal(desktop.main->mdiArea()->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->isActiveWindow(), busyMachineWaitMs);
        const auto opened = typeIntoDialog<QFileDialog>(keysOf(file) << QStringLiteral("Return"));
        xserver::key("o", {"Control_L"});
        QTRY_VERIFY_WITH_TIMEOUT(*opened, busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.documents().size(), 1, busyMachineWaitMs);
        frmDesign *back = desktop.documents().first();
        QCOMPARE(back->subWindow()->windowTitle(), QStringLiteral("form1.ui[*]"));
        QVERIFY(!back->subWindow()->isWindowModified());
        QVERIFY(back->Member(QStringLiteral("Text"), 0)->Visible());
        QCOMPARE(stateOf(back).members.at(0), saved.members.at(0));
        QDir(folder).removeRecursively();
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Escape from the server's keyboard in the middle of a drag by the
    // body: the top bar on the screen shows the control's own bounds again,
    // and the rest of the gesture, its release too, changes nothing.
    void escapeGivesABodyDragUp_data()
    {
        QTest::addColumn<QString>("caption");
        for (const kinds::Kind &kind : kinds::placed)
            QTest::newRow(kind.caption) << QString::fromLatin1(kind.caption);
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
        QTRY_COMPARE_WITH_TIMEOUT(watch.last, from, busyMachineWaitMs);
        xserver::press();
        QTRY_VERIFY_WITH_TIMEOUT(watch.pressed, busyMachineWaitMs);
        watch.renew();
        for (const QPoint by : {QPoint(20, 15), QPoint(40, 30)}) {
            xserver::moveTo(from + by);
            QTRY_COMPARE_WITH_TIMEOUT(watch.last, from + by, busyMachineWaitMs);
        }
        QVERIFY(sizer->Dragging());
        QCOMPARE(readout->Caption(), readoutOf(sizer->OutlineRect()));
        QVERIFY(readout->Caption() != readoutOf(control));

        xserver::key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!sizer->Dragging(), busyMachineWaitMs);
        QCOMPARE(readout->Caption(), readoutOf(control));
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(handlesAround(sizer, control), QString(), busyMachineWaitMs);

        xserver::moveTo(from + QPoint(80, 60));
        QTRY_COMPARE_WITH_TIMEOUT(watch.last, from + QPoint(80, 60), busyMachineWaitMs);
        releaseSeen();
        QVERIFY(!sizer->Dragging());
        QCOMPARE(boundsOf(control), start);
        QCOMPARE(handlesAround(sizer, control), QString());
        QCOMPARE(readout->Caption(), readoutOf(control));
        QVERIFY(topBarShownWhole(desktop.main.get()));
        QCOMPARE(ownLook(control), QString());
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // A press and release through the server with no move beyond the
    // start-drag distance between them stays a press and a click: the
    // control is selected, keeps its bounds and shows them in the top bar.
    void pressesThatStayClicks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QPoint>>("path");
        const int d = QApplication::startDragDistance();
        for (const auto &[caption, pool, row] : kinds::placed) {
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
        clickSeen(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(!doc->Sizer()->handlesShown(), busyMachineWaitMs);

        const Gesture g = gestureThroughServer(desktop, control->mapToGlobal(onBody), path);

        QCOMPARE(g.faults.join(QStringLiteral("; ")), QString());
        QVERIFY(!g.dragged);
        QCOMPARE(boundsOf(control), start);
        QTRY_COMPARE_WITH_TIMEOUT(handlesAround(doc->Sizer(), control), QString(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(readoutText(desktop.main.get()), readoutOf(control), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);
        QCOMPARE(ownLook(control), QString());
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // The right and the middle button, pressed and moved through the
    // server, drag nothing: they select, and the right one's release opens
    // the context menu.
    void otherButtonsDragNothing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("button");
        for (const auto &[caption, pool, row] : kinds::placed) {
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
        clickSeen(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(!doc->Sizer()->handlesShown(), busyMachineWaitMs);

        MenuDismisser menu;
        const Gesture g = gestureThroughServer(desktop, control->mapToGlobal(onBody),
                                               {QPoint(20, 15), QPoint(40, 30), QPoint(80, 60)}, button);
        if (button == 3)
            QTRY_VERIFY_WITH_TIMEOUT(menu.shown, busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), busyMachineWaitMs);
        QTest::qWait(100);

        QCOMPARE(g.faults.join(QStringLiteral("; ")), QString());
        QVERIFY(!g.dragged);
        QCOMPARE(menu.shown, button == 3);
        QCOMPARE(boundsOf(control), start);
        QTRY_COMPARE_WITH_TIMEOUT(handlesAround(doc->Sizer(), control), QString(), busyMachineWaitMs);
        QCOMPARE(ownLook(control), QString());
        QCOMPARE(desktop.errors.reports(), QStringList());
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
        clickSeen(first->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->isActiveWindow(), busyMachineWaitMs);
        // A second click sent at once, before the window manager has passed
        // the first one on, at times never reached the editor under load;
        // a person's next click comes later than that.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);

        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        clickSeen(button->mapToGlobal(onBody));
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), readoutOf(button), busyMachineWaitMs);
        xserver::key("Delete");
        QTRY_VERIFY_WITH_TIMEOUT(!button->isVisible(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), QString(), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);

        Control *firstPict = first->Member(QStringLiteral("Pict"), 0);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        clickSeen(firstPict->mapToGlobal(onBody));
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), readoutOf(firstPict), busyMachineWaitMs);

        xserver::key("n", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(desktop.documents().size(), 2, busyMachineWaitMs);
        frmDesign *second = desktop.document();
        QVERIFY(second != first);
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), QString(), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);
        Control *secondPict = second->Member(QStringLiteral("Pict"), 0);
        QVERIFY(gestureThroughServer(desktop, secondPict->mapToGlobal(onBody), {QPoint(20, 15), QPoint(40, 24)})
                    .dragged);
        QTRY_VERIFY_WITH_TIMEOUT(second->Sizer()->handlesShown(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), readoutOf(secondPict), busyMachineWaitMs);
        QVERIFY(readoutOf(secondPict) != readoutOf(firstPict));

        // The first document's title bar shows above the second's.
        clickSeen(first->subWindow()->mapToGlobal(QPoint(100, 8)));
        QTRY_COMPARE_WITH_TIMEOUT(desktop.document(), first, busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), readoutOf(firstPict), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);

        // Closed from the File menu, it hands the bar to the second.
        xserver::key("f", {"Alt_L"});
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), busyMachineWaitMs);
        xserver::key("c");
        QTRY_COMPARE_WITH_TIMEOUT(desktop.documents(), QList<frmDesign *>{second}, busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), readoutOf(secondPict), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);

        // With the last one closed, nothing is selected anywhere.
        xserver::key("f", {"Alt_L"});
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), busyMachineWaitMs);
        xserver::key("c");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.documents().isEmpty(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(readout->Caption(), QString(), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Each new document opens down-right of the one before, its title bar
    // just below the one before's, at the size that its load gives; one whose
    // top-left corner would leave the workspace starts again at its top-left.
    void documentsCascadeDownRight()
    {
        Desktop desktop;
        frmDesign *first = desktop.document();
        QVERIFY(first);
        clickSeen(first->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->isActiveWindow(), busyMachineWaitMs);
        const QRect workspace = desktop.main->mdiArea()->viewport()->rect();
        QList<frmDesign *> docs = desktop.documents();
        QCOMPARE(docs.size(), 1);
        QCOMPARE(first->subWindow()->pos(), QPoint(0, 0));
        const int step = first->mapTo(first->subWindow(), QPoint(0, 0)).y();
        QVERIFY(step > 0);
        // What became active, in order, for the diagnosis of a document
        // other than the newest one found active.
        QStringList activations;
        const auto numberOf = [&](QMdiSubWindow *window) {
            const QList<QMdiSubWindow *> all = desktop.main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
            return window ? QString::number(all.indexOf(window) + 1) : QStringLiteral("none");
        };
        QObject listening; // gone before what it writes into
        connect(desktop.main->mdiArea(), &QMdiArea::subWindowActivated, &listening,
                [&](QMdiSubWindow *window) { activations.append(numberOf(window)); });
        while (docs.size() < 60) {
            activations.clear();
            xserver::key("n", {"Control_L"});
            QTRY_COMPARE_WITH_TIMEOUT(desktop.documents().size(), docs.size() + 1, busyMachineWaitMs);
            docs = desktop.documents();
            const QMdiSubWindow *last = docs.last()->subWindow();
            QCOMPARE(last->size(), QSize(464, 311)); // 6960 x 4665 twips
            const auto activeOne = [&] {
                const QWidget *focused = QApplication::focusWidget();
                QMdiSubWindow *holdingFocus = nullptr;
                for (QMdiSubWindow *window : desktop.main->mdiArea()->subWindowList()) {
                    if (focused && window->isAncestorOf(focused))
                        holdingFocus = window;
                }
                return QStringLiteral("the active document is #%1 of %2 (%3 open now); the main window %4 active, "
                                      "the application's active window is %5; activated since Ctrl+N: %6; the "
                                      "focus is in #%7")
                    .arg(docs.indexOf(desktop.document()) + 1)
                    .arg(docs.size())
                    .arg(desktop.documents().size())
                    .arg(desktop.main->isActiveWindow() ? QStringLiteral("is") : QStringLiteral("is not"))
                    .arg(QApplication::activeWindow() ? QString::fromLatin1(QApplication::activeWindow()->metaObject()->className())
                                                      : QStringLiteral("none"))
                    .arg(activations.isEmpty() ? QStringLiteral("none") : activations.join(QStringLiteral(", ")))
                    .arg(numberOf(holdingFocus));
            };
            QTRY_VERIFY2_WITH_TIMEOUT(docs.last() == desktop.document(), qPrintable(activeOne()), busyMachineWaitMs);
            const QPoint before = docs.at(docs.size() - 2)->subWindow()->pos();
            const QPoint next = before + QPoint(step, step);
            if (workspace.contains(next)) {
                QCOMPARE(last->pos(), next);
            } else {
                QCOMPARE(last->pos(), QPoint(0, 0));
                break;
            }
        }
        QVERIFY2(docs.size() > 20, "twenty documents fit before the cascade starts again");
        QVERIFY(docs.size() < 60);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Once the main window is active, by the window manager or by a click,
    // the new document's first control in tab order holds the focus; no key
    // of the sub-window's own menu closes the document.
    void focusAndNoClosingKeys()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        clickSeen(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->isActiveWindow(), busyMachineWaitMs);
        QCOMPARE(Screen::ActiveControl(), doc->Member(QStringLiteral("Pict"), 0));
        xserver::key("w", {"Control_L"});
        xserver::key("F4", {"Control_L"});
        // The keys arrive in order: once Ctrl+N's document is there, the
        // two before it have been handled.
        xserver::key("n", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(desktop.documents().size(), 2, busyMachineWaitMs);
        QCOMPARE(desktop.documents().first(), doc);
        QCOMPARE(Screen::ActiveControl(), desktop.document()->Member(QStringLiteral("Pict"), 0));
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Every key of the key table, and a turn of the wheel, through the
    // server while the left button is held on a placed button, by its
    // bottom-right handle or by its body, the focus on it or in the
    // toolbox: the release writes the same bounds as the gesture without
    // them, nothing else changes, no menu opens and the focus stays; Escape
    // alone gives the drag up.
    void keysWithAButtonHeld_data()
    {
        QTest::addColumn<bool>("byBody");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("inToolbox");
        for (bool byBody : {false, true}) {
            const char *gesture = byBody ? "body" : "handle";
            for (const keytable::Key &k : keytable::keys) {
                for (bool inToolbox : keytable::inToolbox(k)) {
                    QTest::addRow("%s, %s", gesture, qPrintable(keytable::rowName(k, inToolbox)))
                        << byBody << keytable::xKeys(k) << inToolbox;
                }
            }
            QTest::addRow("%s, wheel", gesture) << byBody << QStringLiteral("wheel") << false;
        }
    }
    void keysWithAButtonHeld()
    {
        QFETCH(bool, byBody);
        QFETCH(QString, keys);
        QFETCH(bool, inToolbox);
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        CControlSizer *sizer = doc->Sizer();
        const Bounds start = boundsOf(button);
        const Bounds pictStart = boundsOf(pict);
        auto from = [&] { return byBody ? button->mapToGlobal(onBody) : centreOf(sizer->handle(handles::pBR)); };

        // The gesture alone, for the bounds that it gives; then back.
        QVERIFY(heldGestureThroughServer(from(), QPoint(20, 10), QPoint(40, 30), [] {}));
        const Bounds undisturbed = boundsOf(button);
        QVERIFY(!(undisturbed == start));
        place(button, start);
        sizer->AttachControl(button);

        MenuDismisser menu;
        QWidget *focused = nullptr;
        bool draggedAfterTheKey = false;
        QVERIFY(heldGestureThroughServer(from(), QPoint(20, 10), QPoint(40, 30), [&] {
            if (inToolbox)
                desktop.main->lstToolbox()->allItems().at(2)->button()->setFocus();
            focused = QApplication::focusWidget();
            typeThroughServer(keys);
            xserver::handled();
            draggedAfterTheKey = sizer->Dragging();
        }));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), busyMachineWaitMs);

        const bool givenUp = keys == QLatin1String("Escape");
        QCOMPARE(draggedAfterTheKey, !givenUp);
        QCOMPARE(boundsOf(button), givenUp ? start : undisturbed);
        QCOMPARE(boundsOf(pict), pictStart);
        QVERIFY(button->Visible());
        QCOMPARE(desktop.documents(), QList<frmDesign *>{doc});
        QCOMPARE(doc->ButtonCount(), 1);
        QCOMPARE(doc->PictCount() + doc->TextCount() + doc->TextBoxCount(), 0);
        QCOMPARE(sizer->AttachedControl(), button);
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
        QVERIFY(!menu.shown);
        QVERIFY(!desktop.main->menuBar()->activeAction());
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // From the press to the release, or to Escape, the server shows the
    // pressed handle's pointer (the move handle's for a drag by the body),
    // though the handle hides for the drag; then the shape of what the
    // pointer is over.
    void pointerShapeHeldForTheDrag_data() { addDragOfEveryHandleAndTheBody(); }
    void pointerShapeHeldForTheDrag()
    {
        QFETCH(int, handle);
        QFETCH(bool, givenUp);
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        CControlSizer *sizer = doc->Sizer();
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        clickSeen(centreOf(pict));
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
        const bool byBody = handle == handles::Count;
        const QPoint from = byBody ? pict->mapToGlobal(onBody) : centreOf(sizer->handle(handles::Id(handle)));
        const int pointer = handles::table[size_t(byBody ? handles::pM : handle)].mousePointer;
        const xserver::Cursor held = shown(pointer);

        bool heldThroughout = true;
        QVERIFY(heldGestureThroughServer(from, QPoint(24, 16), QPoint(48, 40), [&] {
            if (!sizer->Dragging())
                heldThroughout = false;
            for (const QPoint by : {QPoint(30, 20), QPoint(-60, -50), QPoint(36, 24)}) {
                xserver::moveTo(from + by);
                if (!QTest::qWaitFor([&] { return xserver::cursor() == held; }, busyMachineWaitMs))
                    heldThroughout = false;
                QTest::qWait(30);
                if (!(xserver::cursor() == held))
                    heldThroughout = false;
            }
            if (givenUp) {
                xserver::key("Escape");
                xserver::handled();
            }
        }));
        QVERIFY2(heldThroughout, "the pressed handle's shape did not stay for the drag");
        // Then the shape of what is under the pointer, at once and after a move.
        auto underThePointer = [] {
            const QWidget *under = QApplication::widgetAt(QCursor::pos());
            return under ? under->cursor().shape() : Qt::ArrowCursor;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(xserver::cursor() == m_shown.at(underThePointer()), "the shape under the pointer after the release", busyMachineWaitMs);
        xserver::moveTo(doc->mapToGlobal(QPoint(20, 200)));
        QTRY_VERIFY2_WITH_TIMEOUT(xserver::cursor() == m_shown.at(Qt::ArrowCursor), "over the surface", busyMachineWaitMs);
        xserver::moveTo(centreOf(sizer->handle(handles::pBR)));
        QTRY_VERIFY2_WITH_TIMEOUT(xserver::cursor() == m_shown.at(Qt::SizeFDiagCursor), "over pBR", busyMachineWaitMs);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // In a restored main window, whose workspace is smaller than a document,
    // new documents cascade as in a maximised one, down-right by the title
    // bar's height, and start again only when the top-left corner would
    // leave the workspace.
    void documentsCascadeInARestoredMainWindow()
    {
        Desktop desktop;
        frmDesign *first = desktop.document();
        QVERIFY(first);
        const quintptr window = desktop.main->winId();
        // Without a window manager the frame is put back by the program.
        if (xserver::windowManagerRunning()) {
            xserver::restore(window);
        } else {
            desktop.main->showNormal();
            desktop.main->setGeometry(desktop.main->normalClientArea());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.main->isMaximized(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(xserver::windowArea(window).size(), QSize(629, 307), busyMachineWaitMs);
        xserver::handled();
        clickSeen(first->mapToGlobal(QPoint(20, 60)));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->isActiveWindow(), busyMachineWaitMs);
        const QRect workspace = desktop.main->mdiArea()->viewport()->rect();
        QVERIFY(workspace.height() < first->subWindow()->height());
        const int step = first->mapTo(first->subWindow(), QPoint(0, 0)).y();
        QVERIFY(step > 0);
        QList<frmDesign *> docs = desktop.documents();
        bool wrapped = false;
        while (!wrapped && docs.size() < 30) {
            xserver::key("n", {"Control_L"});
            QTRY_COMPARE_WITH_TIMEOUT(desktop.documents().size(), docs.size() + 1, busyMachineWaitMs);
            docs = desktop.documents();
            const QPoint next = docs.at(docs.size() - 2)->subWindow()->pos() + QPoint(step, step);
            wrapped = !workspace.contains(next);
            QCOMPARE(docs.last()->subWindow()->pos(), wrapped ? QPoint(0, 0) : next);
        }
        QVERIFY(wrapped);
        QVERIFY2(docs.size() > 5, "several documents cascade before it starts again");
        QCOMPARE(desktop.errors.reports(), QStringList());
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
            QTRY_COMPARE_WITH_TIMEOUT(xserver::windowArea(window), screen, busyMachineWaitMs);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(xserver::windowArea(window).width(), screen.width(), busyMachineWaitMs);
        QVERIFY(desktop.main->isMaximized());
        xserver::restore(window);
        QTRY_COMPARE_WITH_TIMEOUT(xserver::windowArea(window), QRect(11, 52, 629, 307), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.main->isMaximized(), busyMachineWaitMs);
    }

    // The first press on the picture box of a new document selects it: the
    // handles show around it.
    // The grid, the handles and a picture box's border in the desktop's
    // theme, through Qt's GTK platform theme: black dots and border where
    // the surface is light, as without a theme; on the dark surface of the
    // dark theme, where black would all but vanish, dots and border that
    // stand out from it at 3:1 or more; the handles as much, in every theme.
    void shownInTheDesktopTheme_data()
    {
        QTest::addColumn<QString>("platformTheme");
        QTest::addColumn<QString>("gtkTheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("no platform theme") << QString() << QString() << false;
        QTest::newRow("GTK, light") << "gtk3" << "Adwaita" << false;
        QTest::newRow("GTK, dark") << "gtk3" << "Adwaita:dark" << true;
    }

    void shownInTheDesktopTheme()
    {
        QFETCH(QString, platformTheme);
        QFETCH(QString, gtkTheme);
        QFETCH(bool, dark);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        env.remove(QStringLiteral("GTK_THEME"));
        if (!platformTheme.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), platformTheme);
            env.insert(QStringLiteral("GTK_THEME"), gtkTheme);
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(shownInThemeOption)});
        QVERIFY2(child.waitForFinished(60000), "the editor in the theme never ended");
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString told = QString::fromLocal8Bit(child.readAllStandardError()) + out;
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(told));
        const QRegularExpressionMatch m = QRegularExpression(
            QStringLiteral("^dots (\\w{6}) surface (\\w{6}) handle (\\w{6}) border (\\w{6})\n$")).match(out);
        QVERIFY2(m.hasMatch(), qPrintable(told));
        const QRgb dots = m.captured(1).toUInt(nullptr, 16) | 0xff000000u;
        const QRgb surface = m.captured(2).toUInt(nullptr, 16) | 0xff000000u;
        const QRgb handle = m.captured(3).toUInt(nullptr, 16) | 0xff000000u;
        const QRgb border = m.captured(4).toUInt(nullptr, 16) | 0xff000000u;
        qInfo("dots %s on %s, %.2f:1; handles %.2f:1; the picture box's border %s, %.2f:1", qPrintable(hex(dots)),
              qPrintable(hex(surface)), contrast::ratio(dots, surface), contrast::ratio(handle, surface),
              qPrintable(hex(border)), contrast::ratio(border, surface));
        // A dark surface is one on which black dots would not stand out.
        QCOMPARE(contrast::ratio(qRgb(0, 0, 0), surface) < contrast::forMarks, dark);
        if (!dark) {
            QCOMPARE(dots, qRgb(0, 0, 0));
            QCOMPARE(border, qRgb(0, 0, 0));
        }
        QVERIFY2(contrast::ratio(border, surface) >= contrast::forMarks,
                 qPrintable(QStringLiteral("the picture box's border contrasts %1:1: %2").arg(contrast::ratio(border, surface)).arg(out)));
        QVERIFY2(contrast::ratio(dots, surface) >= contrast::forMarks,
                 qPrintable(QStringLiteral("the dots contrast %1:1: %2").arg(contrast::ratio(dots, surface)).arg(out)));
        QVERIFY2(contrast::ratio(handle, surface) >= contrast::forMarks,
                 qPrintable(QStringLiteral("the handles contrast %1:1: %2").arg(contrast::ratio(handle, surface)).arg(out)));
    }

    void firstPressSelectsThePictureBox()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        Control *pict = doc->Member(QStringLiteral("Pict"), 0);
        clickSeen(centreOf(pict));
        QTRY_COMPARE_WITH_TIMEOUT(readoutText(desktop.main.get()),
                     QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"), busyMachineWaitMs);
        QVERIFY(doc->Sizer()->handlesShown());
        QCOMPARE(doc->Sizer()->AttachedControl(), pict);
        const QColor highlight = platform::systemColour(platform::SystemColour::Highlight);
        for (handles::Id id : {handles::pTL, handles::pBR, handles::pM})
            QTRY_COMPARE_WITH_TIMEOUT(QColor(xserver::pixel(centreOf(doc->Sizer()->handle(id)))), highlight, busyMachineWaitMs);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    void undoAndRedoOnTheScreen_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("body drag") << QStringLiteral("drag");
        QTest::newRow("deletion of a made member") << QStringLiteral("delete");
        QTest::newRow("nudges") << QStringLiteral("nudge");
        QTest::newRow("full stop") << QStringLiteral("full stop");
    }

    // Ctrl+Z and the platform's Redo keys through the server: after an
    // undo the screen shows the document as it stood before the step,
    // pixel for pixel, handles and top bar too, and after a redo as the
    // step left it.
    void undoAndRedoOnTheScreen()
    {
        QFETCH(QString, step);
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        Control *second = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(second);
        // Whole units, as a click on it reads them.
        clickSeen(second->mapToGlobal(onBody));
        QTRY_COMPARE_WITH_TIMEOUT(desktop.main->lblLocation()->Caption(), readoutOf(second), busyMachineWaitMs);
        const QRect area(doc->mapToGlobal(QPoint(0, 0)), doc->size());
        const QRect bar(desktop.main->Picture1()->mapToGlobal(QPoint(0, 0)), desktop.main->Picture1()->size());
        auto screen = [&] { return std::pair(xserver::image(area), xserver::image(bar)); };
        QTest::qWait(100);
        const auto shownBefore = screen();
        const DocumentState before = stateOf(doc);

        if (step == QLatin1String("drag")) {
            QVERIFY(gestureThroughServer(desktop, second->mapToGlobal(onBody), {QPoint(20, 15), QPoint(41, 26)}).dragged);
        } else if (step == QLatin1String("delete")) {
            xserver::key("Delete");
        } else if (step == QLatin1String("nudge")) {
            for (const char *key : {"Right", "Right", "Down"})
                xserver::key(key);
        } else {
            second->SetFocus();
            xserver::key("period");
        }
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->count(), 3, busyMachineWaitMs);
        QTest::qWait(100);
        const auto shownAfter = screen();
        const DocumentState after = stateOf(doc);
        QVERIFY(shownAfter != shownBefore);

        xserver::key("z", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), 2, busyMachineWaitMs);
        QCOMPARE(stateOf(doc), before);
        QTRY_VERIFY_WITH_TIMEOUT(screen() == shownBefore, busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);

        int tried = 0;
        // The platform's Redo keys, and Ctrl+Y, which redoes wherever they
        // lack it.
        QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
        if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
            redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
        for (const QKeySequence &keys : redoKeys) {
            ++tried;
            const bool y = keys == QKeySequence(Qt::CTRL | Qt::Key_Y);
            if (y)
                xserver::key("y", {"Control_L"});
            else if (keys == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))
                xserver::key("z", {"Control_L", "Shift_L"});
            else {
                --tried;
                continue;
            }
            QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), 3, busyMachineWaitMs);
            QCOMPARE(stateOf(doc), after);
            QTRY_VERIFY_WITH_TIMEOUT(screen() == shownAfter, busyMachineWaitMs);
            xserver::key("z", {"Control_L"});
            QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), 2, busyMachineWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(screen() == shownBefore, busyMachineWaitMs);
        }
        QVERIFY2(tried > 0, "the platform lists a Redo key that the server can type");
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    void clipboardStepsOnTheScreen_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("pasted"); // the control selected after the step, or none
        QTest::addColumn<int>("steps");      // grid steps from the copied place
        // Two buttons stand in the middle; the second is copied.
        QTest::newRow("copy and paste") << QStringLiteral("paste") << QStringLiteral("Button(2)") << 1;
        QTest::newRow("cut") << QStringLiteral("cut") << QString() << 0;
        QTest::newRow("cut and paste") << QStringLiteral("cut paste") << QStringLiteral("Button(1)") << 1;
        QTest::newRow("duplicate") << QStringLiteral("duplicate") << QStringLiteral("Button(2)") << 1;
        QTest::newRow("paste into another document") << QStringLiteral("other") << QStringLiteral("Button(0)") << 0;
    }

    // Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+D through the server: the pasted
    // control stands a grid step right of and below its original for each
    // copy there, selected with its bounds in the top bar; Ctrl+Z takes the
    // step back and Ctrl+Y does it again, and the screen is the document
    // drawn anew.
    void clipboardStepsOnTheScreen()
    {
        QFETCH(QString, step);
        QFETCH(QString, pasted);
        QFETCH(int, steps);
        QGuiApplication::clipboard()->clear();
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        QVERIFY(placedFromTheToolbox(desktop, QStringLiteral("Button")));
        Control *copied = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(copied);
        const Bounds place = boundsOf(copied);
        if (step == QLatin1String("cut paste")) {
            xserver::key("x", {"Control_L"});
            QTRY_COMPARE_WITH_TIMEOUT(doc->history()->count(), 3, busyMachineWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!doc->hasMember(QStringLiteral("Button"), 1), busyMachineWaitMs);
        } else if (step != QLatin1String("duplicate") && step != QLatin1String("cut")) {
            xserver::key("c", {"Control_L"});
            QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData()->hasText(), busyMachineWaitMs);
        }
        if (step == QLatin1String("other")) {
            xserver::key("n", {"Control_L"});
            QTRY_VERIFY_WITH_TIMEOUT(desktop.document() && desktop.document() != doc, busyMachineWaitMs);
            doc = desktop.document();
            QTRY_VERIFY_WITH_TIMEOUT(doc->isVisible() && QTest::qWaitForWindowExposed(doc->window()), busyMachineWaitMs);
        }
        const int count = doc->history()->count();
        const DocumentState before = stateOf(doc);
        if (step == QLatin1String("cut"))
            xserver::key("x", {"Control_L"});
        else if (step == QLatin1String("duplicate"))
            xserver::key("d", {"Control_L"});
        else
            xserver::key("v", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->count(), count + 1, busyMachineWaitMs);
        const DocumentState after = stateOf(doc);
        QCOMPARE(after.selection, pasted);
        if (!pasted.isEmpty()) {
            const Control *c = doc->selectedControl();
            QCOMPARE(boundsOf(c), (Bounds{place.left + 120.0f * float(steps), place.top + 120.0f * float(steps),
                                          place.width, place.height}));
            QTRY_COMPARE_WITH_TIMEOUT(desktop.main->lblLocation()->Caption(), readoutOf(c), busyMachineWaitMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().startsWith(QLatin1String("Button Left: ")), busyMachineWaitMs);
        }
        if (step == QLatin1String("duplicate"))
            QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(topBarShownWhole(desktop.main.get()), busyMachineWaitMs);
        const auto screen = [doc](QRect r) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
            return xserver::image(QRect(doc->mapToGlobal(r.topLeft()), r.size()));
        };
        QCOMPARE(differsFromDrawnAnew(doc, shownPart(doc), screen), QString());

        xserver::key("z", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), count, busyMachineWaitMs);
        QCOMPARE(stateOf(doc), before);
        xserver::key("y", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), count + 1, busyMachineWaitMs);
        QCOMPARE(stateOf(doc), after);
        QCOMPARE(differsFromDrawnAnew(doc, shownPart(doc), screen), QString());
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    void keysFollowThePastedControl_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("copy and paste") << QStringLiteral("paste");
        QTest::newRow("duplicate") << QStringLiteral("duplicate");
        QTest::newRow("paste a label") << QStringLiteral("label");
    }

    // After Ctrl+V or Ctrl+D through the server the pasted control, which
    // the handles frame, holds the keyboard: a full stop hides the pasted
    // button, not the one copied; after Ctrl+Z the control that the undo
    // selects holds it, and a full stop hides that one. A pasted label
    // cannot hold it and leaves it with the document: a full stop there
    // hides nothing.
    void keysFollowThePastedControl()
    {
        QFETCH(QString, step);
        QGuiApplication::clipboard()->clear();
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        xserver::click(button->mapToGlobal(onBody));
        QTRY_COMPARE_WITH_TIMEOUT(Screen::ActiveControl(), button, busyMachineWaitMs);
        Control *copied = button;
        if (step == QLatin1String("label")) {
            copied = placedFromTheToolbox(desktop, QStringLiteral("Label"));
            QVERIFY(copied);
            copied->Move(240, 360);
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
            xserver::click(copied->mapToGlobal(onBody));
            QTRY_VERIFY_WITH_TIMEOUT(doc->selectedControl() == copied && readoutText(desktop.main.get()) == readoutOf(copied),
                                     busyMachineWaitMs);
            QCOMPARE(Screen::ActiveControl(), button);
        }
        if (step == QLatin1String("duplicate")) {
            xserver::key("d", {"Control_L"});
        } else {
            xserver::key("c", {"Control_L"});
            QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData()->hasText(), busyMachineWaitMs);
            xserver::key("v", {"Control_L"});
        }
        const int pastedAt = doc->history()->count() + 1;
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), pastedAt, busyMachineWaitMs);
        Control *pasted = doc->selectedControl();
        QVERIFY(pasted && pasted != copied);
        QTRY_COMPARE_WITH_TIMEOUT(focusApartFromSelection(doc), QString(), busyMachineWaitMs);
        xserver::key("period");
        if (step == QLatin1String("label")) {
            // Escape after it, which shows the document's own bounds: once
            // they show, the full stop before it has been handled.
            const QString documentReadout = readoutOf(Bounds{doc->Left(), doc->Top(), doc->Width(), doc->Height()});
            xserver::key("Escape");
            QTRY_COMPARE_WITH_TIMEOUT(readoutText(desktop.main.get()), documentReadout, busyMachineWaitMs);
            QCOMPARE(doc->history()->index(), pastedAt);
            QVERIFY(button->isVisible() && pasted->isVisible());
            QCOMPARE(desktop.errors.reports(), QStringList());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), pastedAt + 1, busyMachineWaitMs);
        QVERIFY(!pasted->isVisible());
        QVERIFY(copied->isVisible());

        // Back over the full stop and the paste: the copied button is
        // selected again and takes the next full stop.
        xserver::key("z", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), pastedAt, busyMachineWaitMs);
        QCOMPARE(doc->selectedControl(), pasted);
        QTRY_COMPARE_WITH_TIMEOUT(focusApartFromSelection(doc), QString(), busyMachineWaitMs);
        xserver::key("z", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), pastedAt - 1, busyMachineWaitMs);
        QCOMPARE(doc->selectedControl(), copied);
        QTRY_COMPARE_WITH_TIMEOUT(focusApartFromSelection(doc), QString(), busyMachineWaitMs);
        xserver::key("period");
        QTRY_VERIFY_WITH_TIMEOUT(!copied->isVisible(), busyMachineWaitMs);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Ctrl+D on the picture box that a new document opens with adds a
    // second one a grid step away, selected and holding the keyboard, and
    // leaves the first where it stood; Ctrl+Z gives the counter back.
    void duplicateOfTheFirstPictureBox()
    {
        Desktop desktop;
        frmDesign *doc = desktop.document();
        QVERIFY(doc);
        Control *first = doc->Member(QStringLiteral("Pict"), 0);
        xserver::click(centreOf(first));
        QTRY_VERIFY_WITH_TIMEOUT(doc->selectedControl() == first, busyMachineWaitMs);
        const Bounds place = boundsOf(first);
        const DocumentState before = stateOf(doc);
        xserver::key("d", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->count(), 1, busyMachineWaitMs);
        QCOMPARE(doc->history()->undoText(), QStringLiteral("Duplicate Picture"));
        QVERIFY(doc->hasMember(QStringLiteral("Pict"), 1));
        Control *second = doc->Member(QStringLiteral("Pict"), 1);
        QCOMPARE(doc->selectedControl(), second);
        QCOMPARE(boundsOf(second), (Bounds{place.left + 120, place.top + 120, place.width, place.height}));
        QCOMPARE(boundsOf(first), place);
        QVERIFY(first->isVisible() && second->isVisible());
        QCOMPARE(doc->PictCount(), int16_t(2));
        QTRY_COMPARE_WITH_TIMEOUT(focusApartFromSelection(doc), QString(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.main->lblLocation()->Caption(), readoutOf(second), busyMachineWaitMs);
        xserver::key("z", {"Control_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->history()->index(), 0, busyMachineWaitMs);
        QCOMPARE(stateOf(doc), before);
        QTRY_COMPARE_WITH_TIMEOUT(focusApartFromSelection(doc), QString(), busyMachineWaitMs);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // A control copied in one running editor pastes into another, and back:
    // the second editor is a program of its own, in its window on the right
    // of the screen, which tells what it does on its output.
    void pasteBetweenTwoEditors()
    {
        QGuiApplication::clipboard()->clear();
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        static_cast<CommandButton *>(button)->setCaption(QStringLiteral("Go"));
        xserver::key("c", {"Control_L"});
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData()->hasText(), busyMachineWaitMs);

        SecondEditor second;
        QVERIFY2(second.start(), qPrintable(second.told.join(u'\n')));
        // Into the second editor: its picture box takes the focus, then Ctrl+V.
        xserver::click(second.pict);
        QVERIFY2(second.waitFor(QStringLiteral("active")) && second.waitFor(QStringLiteral("released")),
                 qPrintable(second.told.join(u'\n')));
        xserver::key("v", {"Control_L"});
        const QString pastedThere = QStringLiteral("step Paste Button: Button(0) %1 %2 1215 495 \"Go\"")
                                        .arg(button->Left())
                                        .arg(button->Top());
        QVERIFY2(second.waitFor(pastedThere), qPrintable(second.told.join(u'\n')));

        // And back: copied there, pasted here beside the button it came from.
        xserver::key("c", {"Control_L"});
        QVERIFY2(second.waitFor(QStringLiteral("copied")), qPrintable(second.told.join(u'\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->ownsClipboard(), busyMachineWaitMs);
        // This editor sees the control on the clipboard, and has been told
        // that its window lost the keyboard (Qt's X platform tells it late).
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->mnuEditPaste()->isEnabled(), busyMachineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.main->isActiveWindow(), busyMachineWaitMs);
        clickSeen(doc->Member(QStringLiteral("Pict"), 0)->mapToGlobal(onBody));
        // The press makes the window active to Qt at once; the keys go
        // where the server's focus is, which a window manager moves later.
        QTRY_VERIFY_WITH_TIMEOUT(desktop.main->isActiveWindow() && xserver::hasInputFocus(desktop.main->winId()), busyMachineWaitMs);
        xserver::key("v", {"Control_L"});
        QTRY_VERIFY_WITH_TIMEOUT(doc->hasMember(QStringLiteral("Button"), 1), busyMachineWaitMs);
        const Control *pasted = doc->Member(QStringLiteral("Button"), 1);
        QCOMPARE(boundsOf(pasted), (Bounds{button->Left() + 120, button->Top() + 120, 1215, 495}));
        QCOMPARE(pasted->property("Caption").toString(), QStringLiteral("Go"));
        QCOMPARE(doc->history()->undoText(), QStringLiteral("Paste Button"));
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    void anotherProgramsClipboard_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("text alone") << QStringLiteral("none");
        QTest::newRow("no XML") << QStringLiteral("button at 10, 10");
        QTest::newRow("an older editor's copy")
            << QStringLiteral("{\"kind\":\"button\",\"left\":0,\"top\":0,\"width\":99,\"height\":99,\"text\":\"\"}");
        QTest::newRow("unknown pool") << QString::fromUtf8(with(Fragment(), &Fragment::pool, QStringLiteral("Browser")).bytes());
        QTest::newRow("beyond 32 bits") << QString::fromUtf8(with(Fragment(), &Fragment::left, QStringLiteral("1e12")).bytes());
        QTest::newRow("two widgets")
            << QString::fromUtf8(with(Fragment(), &Fragment::inForm,
                                      QByteArray("  <widget class=\"QLabel\" name=\"second\"><property name=\"geometry\"><rect><x>0</x>"
                                                 "<y>0</y><width>8</width><height>8</height></rect></property></widget>\n"))
                                     .bytes());
        QTest::newRow("larger than a control") << QStringLiteral("huge");
        QTest::newRow("a broken picture") << QStringLiteral("broken picture");
    }

    // What another program put on the clipboard, that is no control of this
    // editor: Ctrl+V and the menu's entry change nothing and say nothing, in
    // the log or on the standard error, neither as the other program takes
    // the clipboard nor as the paste reads it. Paste is off without the
    // editor's type and on for the type alone, whose data the paste reads.
    void anotherProgramsClipboard()
    {
        QFETCH(QString, payload);
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        QVERIFY(placedFromTheToolbox(desktop, QStringLiteral("Button")));
        const DocumentState before = stateOf(doc);
        const int steps = doc->history()->count();
        const QString documentReadout = readoutOf(Bounds{doc->Left(), doc->Top(), doc->Width(), doc->Height()});
        SecondEditor other;
        bool started = false;
        bool seen = false;
        bool handled = false;
        QStringList warnings;
        const QByteArray printed = standardErrorOf([&] {
            started = other.start({QStringLiteral("--clipboard"), payload}, {}, true);
            seen = QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text().startsWith(QLatin1String("Button Left: 0")); },
                                   busyMachineWaitMs);
            QCoreApplication::processEvents();
            QTest::qWait(100);
            warnings = warningsOf([&] {
                xserver::key("v", {"Control_L"});
                // Escape after it, which shows the document's own bounds:
                // once they show, the paste before it has been handled.
                xserver::key("Escape");
                handled = QTest::qWaitFor([&] { return desktop.main->lblLocation()->Caption() == documentReadout; }, busyMachineWaitMs);
                desktop.main->mnuEditPaste()->trigger();
                QCoreApplication::processEvents();
            });
        });
        QVERIFY2(started, qPrintable(other.told.join(u'\n')));
        QVERIFY(seen);
        QCOMPARE(desktop.main->mnuEditPaste()->isEnabled(), payload != QLatin1String("none"));
        QVERIFY(handled);
        QCOMPARE(QString::fromLocal8Bit(printed), QString());
        QCOMPARE(warnings, QStringList());
        QVERIFY2(stateOf(doc).sameContent(before), qPrintable(stateOf(doc).differenceFrom(before)));
        QCOMPARE(doc->history()->count(), steps);
        QCOMPARE(desktop.errors.reports(), QStringList());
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
        clickSeen(centreOf(pict));
        QTRY_VERIFY_WITH_TIMEOUT(sizer->handlesShown(), busyMachineWaitMs);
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
        QTRY_VERIFY_WITH_TIMEOUT(sizer->Dragging(), busyMachineWaitMs);
        QTRY_VERIFY2_WITH_TIMEOUT(column() != before, "the outline shows", busyMachineWaitMs);
        xserver::key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!sizer->Dragging(), busyMachineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(column(), before, busyMachineWaitMs);
        const QColor highlight = platform::systemColour(platform::SystemColour::Highlight);
        for (handles::Id id : {handles::pTL, handles::pBR, handles::pM})
            QTRY_COMPARE_WITH_TIMEOUT(QColor(xserver::pixel(centreOf(sizer->handle(id)))), highlight, busyMachineWaitMs);

        xserver::moveTo(from + QPoint(60, 40));
        QTest::qWait(10);
        releaseSeen();
        QCOMPARE(column(), before);
        QCOMPARE(pict->Width(), 1215.0f);
        QCOMPARE(pict->Height(), 495.0f);
        QVERIFY(sizer->handlesShown());
        QCOMPARE(desktop.errors.reports(), QStringList());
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
        clickSeen(middle);
        QTRY_VERIFY_WITH_TIMEOUT(doc->Sizer()->handlesShown(), busyMachineWaitMs);
        clickSeen(middle);
        // Written back as whole units, as any press and release on a handle.
        QCOMPARE(button->Left(), 2872.0f);
        QCOMPARE(button->Top(), 2085.0f);
        QCOMPARE(button->Width(), 1215.0f);
        QCOMPARE(button->Height(), 495.0f);
        QVERIFY(!doc->Sizer()->Dragging());
        QVERIFY(doc->Sizer()->handlesShown());
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // A double-click on a button through the server opens its line editor,
    // keys typed there and Enter give it its caption in one step, and the
    // screen shows the document drawn anew with the caption on the button.
    void doubleClickTypeEnter()
    {
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *button = placedFromTheToolbox(desktop, QStringLiteral("Button"));
        QVERIFY(button);
        const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QImage blank = xserver::image(area);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        // Each half of the double-click once the editor has seen the one
        // before it: a window manager holds the first press in its grab.
        MoveWatch watch;
        xserver::moveTo(button->mapToGlobal(onBody));
        QTRY_COMPARE_WITH_TIMEOUT(watch.last, button->mapToGlobal(onBody), busyMachineWaitMs);
        xserver::press();
        QTRY_VERIFY_WITH_TIMEOUT(watch.pressed, busyMachineWaitMs);
        watch.renew();
        xserver::release();
        QTRY_VERIFY_WITH_TIMEOUT(watch.released, busyMachineWaitMs);
        xserver::press();
        releaseSeen();
        QTRY_VERIFY_WITH_TIMEOUT(doc->textEditor() && QApplication::focusWidget() == doc->textEditor(), busyMachineWaitMs);
        xserver::key("o", {"Shift_L"});
        xserver::key("k", {"Shift_L"});
        QTRY_COMPARE_WITH_TIMEOUT(doc->textEditor()->text(), QStringLiteral("OK"), busyMachineWaitMs);
        xserver::key("Return");
        QTRY_VERIFY_WITH_TIMEOUT(!doc->textEditor(), busyMachineWaitMs);
        QCOMPARE(getMember(button, "Caption").toString(), QStringLiteral("OK"));
        QCOMPARE(doc->history()->undoText(), QStringLiteral("Change Button Text"));
        auto drawnAnew = [&] {
            return doc->grab(QRect(button->pos(), button->size())).toImage().convertToFormat(QImage::Format_RGB32);
        };
        QTRY_VERIFY_WITH_TIMEOUT(xserver::image(area) == drawnAnew(), busyMachineWaitMs);
        QVERIFY(xserver::image(area) != blank);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // F2 on the selected control opens its editor; Escape gives up what was
    // typed: no step, and the screen as it was before F2.
    void f2AndEscape()
    {
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *label = placedFromTheToolbox(desktop, QStringLiteral("Label"));
        QVERIFY(label);
        clickSeen(label->mapToGlobal(onBody));
        const QRect area(doc->mapToGlobal(QPoint(0, 0)), doc->size());
        const DocumentState before = stateOf(doc);
        QTRY_VERIFY_WITH_TIMEOUT(xserver::image(area) == doc->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                 busyMachineWaitMs);
        const QImage shownBefore = xserver::image(area);
        QVERIFY(editorOpenedByF2(doc));
        xserver::key("x");
        xserver::key("period");
        QTRY_COMPARE_WITH_TIMEOUT(doc->textEditor()->text(), QStringLiteral("x."), busyMachineWaitMs);
        xserver::key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!doc->textEditor(), busyMachineWaitMs);
        QCOMPARE(stateOf(doc), before);
        QTRY_VERIFY_WITH_TIMEOUT(xserver::image(area) == shownBefore, busyMachineWaitMs);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // A press on a handle while the editor is open keeps the text first, as
    // its own step, and then drags the handle.
    void pressOnAHandleWhileEditing()
    {
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *box = placedFromTheToolbox(desktop, QStringLiteral("TextBox"));
        QVERIFY(box);
        clickSeen(box->mapToGlobal(onBody));
        QVERIFY(editorOpenedByF2(doc));
        xserver::key("n");
        xserver::key("o");
        QTRY_COMPARE_WITH_TIMEOUT(doc->textEditor()->text(), QStringLiteral("no"), busyMachineWaitMs);
        const float width = box->Width();
        const Gesture g = gestureThroughServer(desktop, centreOf(doc->Sizer()->handle(handles::pBR)),
                                               {QPoint(12, 8), QPoint(24, 16)});
        QCOMPARE(g.faults, QStringList());
        QVERIFY(g.dragged);
        QVERIFY(!doc->textEditor());
        QCOMPARE(getMember(box, "Text").toString(), QStringLiteral("no"));
        QVERIFY(box->Width() > width);
        const QUndoStack *history = doc->history();
        QCOMPARE(history->count(), 3);
        QCOMPARE(history->text(1), QStringLiteral("Change Text Box Text"));
        QCOMPARE(history->text(2), QStringLiteral("Resize"));
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // A label's caption with an access key, typed in place, on the screen
    // exactly as Qt's own label draws it where the key has a buddy.
    void captionPixels()
    {
        Desktop desktop;
        frmDesign *doc = desktop.clickedDocument();
        QVERIFY(doc);
        Control *label = placedFromTheToolbox(desktop, QStringLiteral("Label"));
        QVERIFY(label);
        clickSeen(label->mapToGlobal(onBody));
        QVERIFY(editorOpenedByF2(doc));
        xserver::key("ampersand", {"Shift_L"});
        xserver::key("n", {"Shift_L"});
        xserver::key("a");
        xserver::key("m");
        xserver::key("e");
        QTRY_COMPARE_WITH_TIMEOUT(doc->textEditor()->text(), QStringLiteral("&Name"), busyMachineWaitMs);
        xserver::key("Return");
        QTRY_VERIFY_WITH_TIMEOUT(!doc->textEditor(), busyMachineWaitMs);
        // The handles go, so that the label shows whole.
        xserver::key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!doc->Sizer()->handlesShown(), busyMachineWaitMs);
        QWidget host;
        auto *reference = new QLabel(QStringLiteral("&Name"), &host);
        reference->setBuddy(&host);
        reference->setFont(label->font());
        reference->setPalette(label->palette());
        reference->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        reference->setAutoFillBackground(true);
        reference->setBackgroundRole(QPalette::Button);
        reference->resize(label->size());
        const QImage expected = reference->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area(label->mapToGlobal(QPoint(0, 0)), label->size());
        QTRY_VERIFY_WITH_TIMEOUT(xserver::image(area) == expected, busyMachineWaitMs);
        QCOMPARE(desktop.errors.reports(), QStringList());
    }

    // Killed for real (SIGKILL) right after a step, or in the middle of a
    // drag, the editor started again asks, and its Restore gives the
    // document back as the last finished step left it.
    void killedAndStartedAgain_data()
    {
        QTest::addColumn<bool>("midDrag");
        QTest::newRow("right after a step") << false;
        QTest::newRow("in the middle of a drag") << true;
    }
    void killedAndStartedAgain()
    {
        QFETCH(bool, midDrag);
        QTemporaryDir state;
        const QStringList journalled{QStringLiteral("--journalled")};
        QString kept;
        {
            SecondEditor dying;
            QVERIFY2(dying.start(journalled, state.path()), qPrintable(dying.told.join(u'\n')));
            xserver::click(dying.pict);
            QVERIFY2(dying.waitFor(QStringLiteral("active")) && dying.waitFor(QStringLiteral("released")),
                     qPrintable(dying.told.join(u'\n')));
            xserver::key("Right");
            QVERIFY2(dying.waitFor(QStringLiteral("kept ")) && dying.waitFor(QStringLiteral("handle ")),
                     qPrintable(dying.told.join(u'\n')));
            kept = dying.last(QStringLiteral("kept "));
            if (midDrag) {
                const QStringList at = dying.last(QStringLiteral("handle ")).split(u' ');
                const QPoint handle(at.value(0).toInt(), at.value(1).toInt());
                xserver::moveTo(handle);
                xserver::press();
                xserver::moveTo(handle + QPoint(20, 12));
                xserver::moveTo(handle + QPoint(44, 30));
                QVERIFY2(dying.waitFor(QStringLiteral("held")), qPrintable(dying.told.join(u'\n')));
                xserver::moveTo(handle + QPoint(60, 40));
                xserver::handled();
            }
            dying.process.kill();
            QVERIFY(dying.process.waitForFinished(busyMachineWaitMs));
            if (midDrag)
                xserver::release();
            xserver::handled();
        }
        const QDir folder(state.path() + QStringLiteral("/oxbeam/recovery"));
        QCOMPARE(folder.entryList({QStringLiteral("*.journal")}, QDir::Files).size(), 1);

        SecondEditor again;
        QVERIFY2(again.start(journalled, state.path()), qPrintable(again.told.join(u'\n')));
        QVERIFY2(again.waitFor(QStringLiteral("question ")), qPrintable(again.told.join(u'\n')));
        const QStringList question = again.last(QStringLiteral("question ")).split(u' ');
        QVERIFY2(again.last(QStringLiteral("question ")).contains(QStringLiteral("never saved")),
                 qPrintable(again.last(QStringLiteral("question "))));
        xserver::click(QPoint(question.value(0).toInt(), question.value(1).toInt()));
        QVERIFY2(again.waitFor(QStringLiteral("kept ")), qPrintable(again.told.join(u'\n')));
        QCOMPARE(again.last(QStringLiteral("kept ")), kept);
        // The dead editor's copy and lock are gone; the new copy is the
        // running editor's own.
        QCOMPARE(folder.entryList(QDir::Files).size(), 2);
    }

    // A second editor started beside a running one offers none of its
    // copies, which stay where they are.
    void secondEditorOffersNoneOfTheFirstsCopies()
    {
        QTemporaryDir state;
        SecondEditor first;
        QVERIFY2(first.start({QStringLiteral("--journalled")}, state.path()), qPrintable(first.told.join(u'\n')));
        xserver::click(first.pict);
        QVERIFY2(first.waitFor(QStringLiteral("active")) && first.waitFor(QStringLiteral("released")),
                 qPrintable(first.told.join(u'\n')));
        xserver::key("Right");
        QVERIFY2(first.waitFor(QStringLiteral("kept ")), qPrintable(first.told.join(u'\n')));

        SecondEditor beside;
        QVERIFY2(beside.start({QStringLiteral("--journalled"), QStringLiteral("--offer")}, state.path()),
                 qPrintable(beside.told.join(u'\n')));
        QVERIFY2(beside.waitFor(QStringLiteral("offer ")), qPrintable(beside.told.join(u'\n')));
        QCOMPARE(beside.last(QStringLiteral("offer ")), QStringLiteral("none"));
        QVERIFY(beside.last(QStringLiteral("question ")).isEmpty());
        const QDir folder(state.path() + QStringLiteral("/oxbeam/recovery"));
        QCOMPARE(folder.entryList({QStringLiteral("*.journal")}, QDir::Files).size(), 1);
    }
};

namespace QTest {
template <>
char *toString(const xserver::Cursor &c)
{
    return describe(c);
}
} // namespace QTest

OXBEAM_TEST_MAIN_WITH_CHILDREN(DesktopTest, ChildProgram{shownInThemeOption, shownInTheme},
                               ChildProgram{"--second-editor", secondEditor})
#include "tst_desktop.moc"
