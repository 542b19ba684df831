// The floor that a drag's response is weighed against: a bare Xlib window
// that keeps its picture in its own memory, as a toolkit does, and on every
// move of the pointer with the button held inverts the old and the new
// outline there and sends the screen the same two thin strips that change
// (along the right and the bottom edge). A press sends the outline and the
// handles' squares, a release the old and new bounds.
//   oxbeam_floor X Y WIDTH HEIGHT LEFT TOP CONTROLWIDTH CONTROLHEIGHT
// (all in pixels of the root window); prints "READY <window>" once mapped,
// and ends when its standard input closes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int penWidth = 2;
constexpr int gridStep = 8;
constexpr int handleSide = 8;
constexpr uint32_t background = 0xd4d0c8;
constexpr uint32_t face = 0xe0e0e0;

struct Box {
    int left, top, right, bottom; // right and bottom exclusive

    Box unite(const Box &o) const
    {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    Box grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
};

// Keeps the whole picture in m_pixels and copies parts of it to the window. Each event first
// changes the pixels and then sends the boxes concerned; drawing in memory alone shows nothing,
// and an Expose can be answered from memory at any point of a drag.
class Floor {
public:
    Floor(Display *display, int x, int y, int width, int height, Box control)
        : m_display(display)
        , m_width(width)
        , m_height(height)
        , m_pixels(size_t(width) * size_t(height), background)
        , m_control(control)
    {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        // Without a background the server does not clear exposed areas first; their content comes
        // from the Expose handler.
        attributes.background_pixmap = None;
        // Button1MotionMask reports motion only while the first button is held, so a MotionNotify
        // needs no check of the button state.
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask;
        m_window = XCreateWindow(display, RootWindow(display, screen), x, y, unsigned(width), unsigned(height), 0,
                                 DefaultDepth(display, screen), InputOutput, DefaultVisual(display, screen),
                                 CWBackPixmap | CWEventMask, &attributes);
        m_gc = XCreateGC(display, m_window, 0, nullptr);
        // The image uses the memory of m_pixels directly, so drawing there needs no copy into the
        // image. The vector must therefore keep its size and storage, and XDestroyImage() would
        // try to free memory that the vector owns. The row length of width * 4 matches one
        // uint32_t per pixel.
        m_image = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                               ZPixmap, 0, reinterpret_cast<char *>(m_pixels.data()), unsigned(width),
                               unsigned(height), 32, width * 4);
        // Drawn before the window is mapped, so that the first Expose already finds the control in
        // the picture.
        fill(control, face);
        XMapWindow(display, m_window);
        XSync(display, False);
    }

    Window window() const { return m_window; }

    void handle(const XEvent &event)
    {
        switch (event.type) {
        case Expose:
            send({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                  event.xexpose.y + event.xexpose.height});
            break;
        case ButtonPress:
            m_pressX = event.xbutton.x;
            m_pressY = event.xbutton.y;
            m_outline = m_control;
            invertRing(m_outline);
            // No handles are ever painted into m_pixels; their squares are sent with whatever the
            // picture holds there, for the cost of the transfer.
            for (const Box &h : handleBoxes(m_control))
                send(h);
            sendRing(m_outline);
            break;
        case MotionNotify: {
            const Box old = m_outline;
            // Counted from the unchanged m_control and the press, not from the previous move, so
            // rounding does not add up.
            m_outline.right = m_control.right + snapped(event.xmotion.x - m_pressX);
            m_outline.bottom = m_control.bottom + snapped(event.xmotion.y - m_pressY);
            // Inverting the old ring a second time restores the pixels under it. Both rings must
            // be done before anything is sent, or the screen would get a half-changed outline.
            invertRing(old);
            invertRing(m_outline);
            // The left and top edges stay; what changes lies along the right and the bottom.
            send({std::min(old.right, m_outline.right) - penWidth, m_outline.top - penWidth,
                  std::max(old.right, m_outline.right) + penWidth, std::max(old.bottom, m_outline.bottom) + penWidth});
            // The bottom strip: if the bottom goes from 200 to 208, rows 198 to 209 are sent,
            // which holds the old and the new edge with their one pixel on either side.
            send({m_outline.left - penWidth, std::min(old.bottom, m_outline.bottom) - penWidth,
                  std::max(old.right, m_outline.right) + penWidth, std::max(old.bottom, m_outline.bottom) + penWidth});
            break;
        }
        case ButtonRelease: {
            // The outline has to come off before the fills, since inverting it afterwards would
            // mark the fresh pixels instead of restoring the old ones.
            invertRing(m_outline);
            const Box old = m_control;
            fill(old, background);
            // The left and top edges are fixed, and the size is at least one pixel: with left at
            // 100, an outline dragged back to 92 gives a right edge of 101.
            m_control = {m_outline.left, m_outline.top, std::max(m_outline.right, m_outline.left + 1),
                         std::max(m_outline.bottom, m_outline.top + 1)};
            fill(m_control, face);
            // The margin of one handle side takes in the handle squares around both the old and
            // the new bounds.
            send(old.unite(m_control).grown(handleSide));
            break;
        }
        }
        // Pushes the requests out at once instead of leaving them in Xlib's buffer while further
        // events are handled.
        XFlush(m_display);
    }

private:
    // Rounds to the nearest grid step, halves away from zero: 11 gives 8, 12 gives 16 and -12
    // gives -16.
    static int snapped(int d) { return int(std::lround(double(d) / gridStep)) * gridStep; }

    // Nine squares, the middle one on the control itself. As right and bottom are exclusive, the
    // outer squares start right there: for 100 to 140 the columns begin at 92, 116 and 140.
    static std::vector<Box> handleBoxes(const Box &c)
    {
        std::vector<Box> boxes;
        const int xs[] = {c.left - handleSide, (c.left + c.right - handleSide) / 2, c.right};
        const int ys[] = {c.top - handleSide, (c.top + c.bottom - handleSide) / 2, c.bottom};
        for (int x : xs) {
            for (int y : ys)
                boxes.push_back({x, y, x + handleSide, y + handleSide});
        }
        return boxes;
    }

    // A box wholly outside the window collapses to no width or height, which fill(), invert() and
    // send() then treat as nothing to do.
    Box clipped(Box b) const
    {
        return {std::clamp(b.left, 0, m_width), std::clamp(b.top, 0, m_height), std::clamp(b.right, 0, m_width),
                std::clamp(b.bottom, 0, m_height)};
    }

    void fill(Box b, uint32_t colour)
    {
        b = clipped(b);
        for (int y = b.top; y < b.bottom; ++y)
            std::fill_n(&m_pixels[size_t(y) * size_t(m_width) + size_t(b.left)], b.right - b.left, colour);
    }

    // Applying this twice gives back the first value: 0xd4d0c8 becomes 0x2b2f37 and then 0xd4d0c8
    // again. Outlines are removed this way, without saving what was under them.
    void invert(Box b)
    {
        b = clipped(b);
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x)
                m_pixels[size_t(y) * size_t(m_width) + size_t(x)] ^= 0xffffff;
        }
    }

    // The sides leave out the rows of the top and bottom strips, because a corner pixel inverted
    // twice would look untouched. A box of 10 to 50 by 20 to 40 gives strips at rows 19-20 and
    // 39-40 and sides over rows 21 to 38. The minima and maxima allow for an outline dragged past
    // its fixed corner.
    static std::vector<Box> ring(const Box &o)
    {
        const int l = std::min(o.left, o.right) - penWidth / 2, r = std::max(o.left, o.right) + penWidth / 2;
        const int t = std::min(o.top, o.bottom) - penWidth / 2, b = std::max(o.top, o.bottom) + penWidth / 2;
        return {{l, t, r, t + penWidth}, {l, b - penWidth, r, b}, {l, t + penWidth, l + penWidth, b - penWidth},
                {r - penWidth, t + penWidth, r, b - penWidth}};
    }

    void invertRing(const Box &o)
    {
        for (const Box &b : ring(o))
            invert(b);
    }

    void sendRing(const Box &o)
    {
        for (const Box &b : ring(o))
            send(b);
    }

    // Source and target positions are equal because the image mirrors the window. Empty boxes must
    // stop here, as a negative size would turn into a huge unsigned one.
    void send(Box b)
    {
        b = clipped(b);
        if (b.right > b.left && b.bottom > b.top)
            XPutImage(m_display, m_window, m_gc, m_image, b.left, b.top, b.left, b.top, unsigned(b.right - b.left),
                      unsigned(b.bottom - b.top));
    }

    Display *m_display;
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
    Box m_control;
    // The box being dragged; right may fall below left, and bottom below top, until the release.
    Box m_outline{};
    int m_pressX = 0, m_pressY = 0;
    Window m_window = 0;
    GC m_gc = nullptr;
    XImage *m_image = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 9) {
        std::fprintf(stderr, "usage: oxbeam_floor X Y WIDTH HEIGHT LEFT TOP CONTROLWIDTH CONTROLHEIGHT\n");
        return 1;
    }
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = std::atoi(argv[i + 1]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "oxbeam_floor: no X display\n");
        return 1;
    }
    // Turns the root coordinates of the control into window ones: X 100, LEFT 150 and CONTROLWIDTH
    // 40 give a box from 50 to 90.
    Floor floor(display, v[0], v[1], v[2], v[3], {v[4] - v[0], v[5] - v[1], v[4] - v[0] + v[6], v[5] - v[1] + v[7]});
    std::printf("READY %lu\n", static_cast<unsigned long>(floor.window()));
    // A reader on a pipe would otherwise not see the line while the loop below waits.
    std::fflush(stdout);
    for (;;) {
        // Events that Xlib has already read from the connection no longer wake poll(), so its
        // queue is emptied before each wait.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            floor.handle(event);
        }
        pollfd p[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        poll(p, 2, -1);
        // A closed input also wakes poll(); read() then returns 0 and ends the loop, while any
        // data is dropped.
        if (p[1].revents) {
            char chunk[64];
            if (read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
                break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
