#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <vector>

// What the benchmarks read back from the X server: the damage that a
// program's drawing does to its windows, timed on this side of the
// connection, and input sent through XTEST as a user's devices would send it.
namespace bench {

inline long long monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class XWatch {
public:
    XWatch()
    {
        // A display just started may take a moment to take connections.
        for (int attempt = 0; attempt < 50 && !m_display; ++attempt) {
            m_display = XOpenDisplay(nullptr);
            if (!m_display)
                usleep(100000);
        }
        if (!m_display) {
            std::fprintf(stderr, "no X display\n");
            std::exit(1);
        }
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error)) {
            std::fprintf(stderr, "the X server has no damage extension\n");
            std::exit(1);
        }
        int testEvent = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display, &testEvent, &error, &major, &minor)) {
            std::fprintf(stderr, "the X server has no XTEST extension\n");
            std::exit(1);
        }
    }
    ~XWatch() { XCloseDisplay(m_display); }
    XWatch(const XWatch &) = delete;
    XWatch &operator=(const XWatch &) = delete;

    Display *display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }

    // Reports every rectangle drawn into `window` from now on.
    void watch(Window window)
    {
        m_damages.push_back(XDamageCreate(m_display, window, XDamageReportRawRectangles));
        XSync(m_display, False);
    }
    void unwatchAll()
    {
        for (Damage d : m_damages)
            XDamageDestroy(m_display, d);
        m_damages.clear();
        XSync(m_display, False);
    }

    // The next event, or none before the monotonic deadline.
    std::optional<XEvent> next(long long deadlineNs)
    {
        for (;;) {
            if (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                return event;
            }
            const long long left = (deadlineNs - monotonicNs()) / 1000000;
            if (left < 0)
                return std::nullopt;
            pollfd p{ConnectionNumber(m_display), POLLIN, 0};
            poll(&p, 1, int(left) + 1);
        }
    }

    bool isDamage(const XEvent &event) const { return event.type == m_damageEvent + XDamageNotify; }
    Drawable damaged(const XEvent &event) const
    {
        return reinterpret_cast<const XDamageNotifyEvent &>(event).drawable;
    }

    // Waits for the drawing that an input caused: the time of the last
    // damage event, counted from `sentNs`, once the window has stayed
    // undrawn for `quietNs` and for twice as long as the drawing took so
    // far; none if nothing was drawn within `firstWithinNs`.
    std::optional<double> lastDamageMs(long long sentNs, long long quietNs, long long firstWithinNs = 2000000000LL)
    {
        long long last = 0;
        for (;;) {
            const long long quiet = last ? std::max(quietNs, 2 * (last - sentNs)) : 0;
            const long long deadline = last ? last + std::min(quiet, 400000000LL) : sentNs + firstWithinNs;
            const std::optional<XEvent> event = next(deadline);
            if (!event)
                break;
            if (isDamage(*event))
                last = monotonicNs();
        }
        if (!last)
            return std::nullopt;
        return double(last - sentNs) / 1e6;
    }

    // Lets the window settle: returns once no damage came for `quietNs`.
    void drain(long long quietNs)
    {
        XSync(m_display, False);
        while (next(monotonicNs() + quietNs)) {
        }
    }

    long long motion(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XFlush(m_display);
        return monotonicNs();
    }
    long long button(bool press)
    {
        XTestFakeButtonEvent(m_display, 1, press ? True : False, CurrentTime);
        XFlush(m_display);
        return monotonicNs();
    }
    long long key(KeySym sym, bool press)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), press ? True : False, CurrentTime);
        XFlush(m_display);
        return monotonicNs();
    }

private:
    Display *m_display = nullptr;
    int m_damageEvent = 0;
    std::vector<Damage> m_damages;
};

} // namespace bench
