/*
 * Drives the X server directly, sending fake input and reading back windows, focus, cursor and
 * pixels over one Xlib connection, separate from Qt's and opened on first use. The input functions
 * end with a round trip, so the server has the input when they return, but Qt may not have read it
 * yet. A test therefore sends input, calls handled() to let Qt catch up, and only then checks the
 * result. handled() needs a running QGuiApplication, since it creates a window and filters Qt's
 * native events.
 */
#include "xserver.h"

#include "waits.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace xserver {

namespace {

Display *display()
{
    // The initialiser runs once, on the first call, and later calls get the same connection. A
    // missing display or extension ends the process with status 2, so callers never check for
    // null.
    static Display *d = [] {
        Display *opened = XOpenDisplay(nullptr);
        if (!opened) {
            std::fprintf(stderr, "cannot open the X display\n");
            std::exit(2);
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(opened, &event, &error, &major, &minor)
            || !XFixesQueryExtension(opened, &event, &error)) {
            std::fprintf(stderr, "the X server lacks XTEST or XFixes\n");
            std::exit(2);
        }
        return opened;
    }();
    return d;
}

Atom atom(const char *name)
{
    return XInternAtom(display(), name, False);
}

// Waits until the server has carried out what was sent.
void sync()
{
    // False keeps events queued on this connection instead of discarding them.
    XSync(display(), False);
}

} // namespace

bool windowManagerRunning()
{
    Display *d = display();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // An absent property still returns Success, but with type None and a count of 0, so the status
    // alone would not tell.
    const int status = XGetWindowProperty(d, DefaultRootWindow(d), atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool present = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return present;
}

namespace {

// Sees the property change that comes back on a window of this program.
class PropertyChangeSeen : public QAbstractNativeEventFilter {
public:
    explicit PropertyChangeSeen(xcb_window_t window) : m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyChangeSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The mask drops the top bit, which marks events sent by another client: 156 becomes 28, a
        // property change.
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t *>(event)->window == m_window)
            seen = true;
        // False passes the event on, so Qt still handles it as usual.
        return false;
    }
    bool seen = false;

private:
    xcb_window_t m_window;
};

} // namespace

void handled()
{
    // The server delivers XTEST's events as it carries the request out, so
    // a property changed after them comes back to this program after them;
    // Qt reads its connection in order, on a thread of its own, and once the
    // change has come through, the events before it have as well. A round
    // trip on Qt's connection alone would not do: its reply can overtake
    // events still waiting for that thread.
    QWindow marker;
    marker.create();
    QGuiApplication::sync(); // the window exists on the server before the change names it
    const auto window = ::Window(marker.winId());
    // The filter is installed before the change is sent, so the notification cannot go by unseen.
    PropertyChangeSeen change{xcb_window_t(window)};
    // Xlib reads format 32 data as an array of long, even where long has 64 bits, so a 32-bit
    // variable would not do here.
    const long value = 1;
    XChangeProperty(display(), window, atom("OXBEAM_TEST_HANDLED"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&value), 1);
    sync();
    // A timeout is only printed; the caller returns normally and is not told.
    if (!QTest::qWaitFor([&] { return change.seen; }, busyMachineWaitMs))
        std::fprintf(stderr, "the input sent was never seen handled\n");
    // What the events before it queued for the windows is delivered now.
    QCoreApplication::processEvents();
}

void moveTo(QPoint global)
{
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is carried out
    // at once.
    XTestFakeMotionEvent(display(), DefaultScreen(display()), global.x(), global.y(), CurrentTime);
    sync();
}

void press(int button)
{
    XTestFakeButtonEvent(display(), unsigned(button), True, CurrentTime);
    sync();
}

void release(int button)
{
    XTestFakeButtonEvent(display(), unsigned(button), False, CurrentTime);
    sync();
}

void click(QPoint global, int button)
{
    moveTo(global);
    press(button);
    release(button);
}

void key(const char *name, const std::vector<const char *> &held)
{
    Display *d = display();
    // Only the key is looked up, not its modifiers: "A" presses the same key as "a", and needs
    // "Shift_L" in held to come out as a capital.
    auto code = [d](const char *keyName) { return XKeysymToKeycode(d, XStringToKeysym(keyName)); };
    for (const char *h : held)
        XTestFakeKeyEvent(d, code(h), True, CurrentTime);
    XTestFakeKeyEvent(d, code(name), True, CurrentTime);
    XTestFakeKeyEvent(d, code(name), False, CurrentTime);
    // Held keys go up in reverse: Control_L, Shift_L and n give Control down, Shift down, n down,
    // n up, Shift up, Control up.
    for (auto h = held.rbegin(); h != held.rend(); ++h)
        XTestFakeKeyEvent(d, code(*h), False, CurrentTime);
    sync();
}

Cursor cursor()
{
    Cursor shown;
    XFixesCursorImage *image = XFixesGetCursorImage(display());
    if (!image)
        return shown;
    shown.width = image->width;
    shown.height = image->height;
    shown.xhot = image->xhot;
    shown.yhot = image->yhot;
    const size_t count = size_t(image->width) * size_t(image->height);
    shown.pixels.reserve(count);
    // Xlib stores each 32-bit pixel in an unsigned long, so the values are narrowed one by one; a
    // block copy would go wrong where long has 64 bits.
    for (size_t i = 0; i < count; ++i)
        shown.pixels.push_back(quint32(image->pixels[i]));
    XFree(image);
    return shown;
}

QRect windowArea(quintptr window)
{
    Display *d = display();
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, Window(window), &root, &x, &y, &width, &height, &border, &depth))
        return {};
    int rootX = 0, rootY = 0;
    // XGetGeometry's position is relative to the parent, which may be a window manager's frame.
    // Translating the window's own corner gives screen pixels: at (4, 28) in a borderless frame at
    // (100, 100), it yields (104, 128).
    XTranslateCoordinates(d, Window(window), root, 0, 0, &rootX, &rootY, &child);
    return QRect(rootX, rootY, int(width), int(height));
}

bool hasInputFocus(quintptr window)
{
    Display *d = display();
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(d, &focused, &revert);
    // The focus may rest on a window inside it.
    while (focused != None && focused != PointerRoot) {
        // Climbs from the focused window towards the root. With the focus on a child of the
        // window, the first pass moves to the parent and the second matches.
        if (focused == Window(window))
            return true;
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, focused, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        // The next step would be the root, so the focus lies in another top-level window.
        if (parent == root)
            return false;
        focused = parent;
    }
    return false;
}

void restore(quintptr window)
{
    Display *d = display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = atom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0; // remove
    event.xclient.data.l[1] = long(atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = long(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = 1; // from an ordinary program
    // The message names the window but goes to the root, where these masks deliver it to the
    // window manager. Returning does not mean that the window has been restored yet.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    sync();
}

QRgb pixel(QPoint global)
{
    Display *d = display();
    XImage *image = XGetImage(d, DefaultRootWindow(d), global.x(), global.y(), 1, 1, AllPlanes, ZPixmap);
    // 0 is fully transparent, so a failed read differs from black, which qRgb makes opaque.
    if (!image)
        return 0;
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from the lowest 8: 0x336699 gives
    // 51, 102, 153.
    return qRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

QImage image(const QRect &global)
{
    Display *d = display();
    // The whole area comes in one request, so the loop below reads local memory. The area must lie
    // within the screen, or the server answers with an error.
    XImage *shown = XGetImage(d, DefaultRootWindow(d), global.x(), global.y(), unsigned(global.width()),
                              unsigned(global.height()), AllPlanes, ZPixmap);
    if (!shown)
        return {};
    QImage copy(global.size(), QImage::Format_RGB32);
    for (int y = 0; y < global.height(); ++y) {
        for (int x = 0; x < global.width(); ++x) {
            const unsigned long value = XGetPixel(shown, x, y);
            copy.setPixel(x, y, qRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff)));
        }
    }
    XDestroyImage(shown);
    return copy;
}

} // namespace xserver
