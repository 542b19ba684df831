// A mouse and a keyboard for a compositor that has none (a headless one):
// one virtual pointer (zwlr_virtual_pointer_v1) and one virtual keyboard
// (zwp_virtual_keyboard_v1) on the first seat, kept for the whole run, so
// that clients get input as from real devices. It reads one command a line
// on standard input and answers "ok" once the compositor has taken it (or
// "error: ..."):
//
//   move X Y          the pointer to X, Y in the layout's pixels
//   press B, release B  button B (1 left, 2 middle, 3 right)
//   key K[+K...]      presses the keys in order and releases them in reverse,
//                     e.g. "key ctrl+n", "key shift+Tab", "key Escape"
//
// Usage: wayland-seat WIDTH HEIGHT (the layout's size in pixels), with
// WAYLAND_DISPLAY naming the compositor. The two protocols' requests are
// described here by hand: no package of the system ships their XML.
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- the two protocols, as far as this client speaks them ----

extern const wl_interface virtualPointerInterface;
extern const wl_interface virtualKeyboardInterface;

const wl_interface *pointerCreateTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message pointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", pointerCreateTypes},
    {"destroy", "", nullptr},
};
const wl_interface *noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},
    {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},
    {"axis", "uuf", noTypes},
    {"frame", "", nullptr},
    {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes},
    {"axis_discrete", "uufi", noTypes},
    {"destroy", "", nullptr},
};
const wl_interface pointerManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, pointerManagerRequests, 0,
                                              nullptr};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0, nullptr};
enum PointerRequest : uint32_t { MotionAbsolute = 1, Button = 2, Frame = 4 };

const wl_interface *keyboardCreateTypes[] = {&wl_seat_interface, &virtualKeyboardInterface};
const wl_message keyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", keyboardCreateTypes},
};
const wl_message keyboardRequests[] = {
    {"keymap", "uhu", noTypes},
    {"key", "uuu", noTypes},
    {"modifiers", "uuuu", noTypes},
    {"destroy", "", nullptr},
};
const wl_interface keyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, keyboardManagerRequests, 0,
                                               nullptr};
const wl_interface virtualKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, keyboardRequests, 0, nullptr};
enum KeyboardRequest : uint32_t { Keymap = 0, Key = 1, Modifiers = 2 };

// ---- the globals ----

struct Globals {
    wl_seat *seat = nullptr;
    wl_proxy *pointerManager = nullptr;
    wl_proxy *keyboardManager = nullptr;
};

void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *g = static_cast<Globals *>(data);
    if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        g->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, pointerManagerInterface.name) == 0)
        g->pointerManager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &pointerManagerInterface, 1));
    else if (std::strcmp(interface, keyboardManagerInterface.name) == 0)
        g->keyboardManager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &keyboardManagerInterface, 1));
}
void withdrawn(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {announced, withdrawn};

uint32_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// Evdev button codes.
uint32_t buttonCode(int button)
{
    switch (button) {
    case 1:
        return 0x110;
    case 2:
        return 0x112;
    case 3:
        return 0x111;
    default:
        return 0;
    }
}

class Seat {
public:
    Seat(wl_display *display, const Globals &g, uint32_t width, uint32_t height)
        : m_display(display), m_width(width), m_height(height)
    {
        m_pointer = wl_proxy_marshal_flags(g.pointerManager, 0, &virtualPointerInterface, 1, 0, g.seat, nullptr);
        m_keyboard = wl_proxy_marshal_flags(g.keyboardManager, 0, &virtualKeyboardInterface, 1, 0, g.seat, nullptr);
    }
    ~Seat()
    {
        if (m_state)
            xkb_state_unref(m_state);
        if (m_keymap)
            xkb_keymap_unref(m_keymap);
        if (m_context)
            xkb_context_unref(m_context);
    }
    Seat(const Seat &) = delete;
    Seat &operator=(const Seat &) = delete;

    // The keyboard is of no use until it has a keymap: the usual US one.
    std::string giveKeymap()
    {
        m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
        m_keymap = m_context ? xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (!m_keymap)
            return "no US keymap (xkb-data missing?)";
        m_state = xkb_state_new(m_keymap);
        char *text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
        std::free(text);
        if (!written)
            return "the keymap could not be written";
        wl_proxy_marshal_flags(m_keyboard, Keymap, nullptr, 1, 0, uint32_t(XKB_KEYMAP_FORMAT_TEXT_V1), fd,
                               uint32_t(size));
        close(fd);
        return {};
    }

    std::string run(const std::string &line)
    {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "move") {
            long x = -1, y = -1;
            words >> x >> y;
            if (!words || x < 0 || y < 0 || x >= long(m_width) || y >= long(m_height))
                return "move wants X Y inside the layout";
            // A quarter pixel into the pixel, so that the compositor's
            // fraction of the layout comes back to this pixel, never to a
            // hair below it.
            wl_proxy_marshal_flags(m_pointer, MotionAbsolute, nullptr, 1, 0, now(), uint32_t(4 * x + 1), uint32_t(4 * y + 1),
                                   4 * m_width, 4 * m_height);
            wl_proxy_marshal_flags(m_pointer, Frame, nullptr, 1, 0);
        } else if (verb == "press" || verb == "release") {
            int button = 0;
            words >> button;
            if (!buttonCode(button))
                return "the buttons are 1, 2 and 3";
            wl_proxy_marshal_flags(m_pointer, Button, nullptr, 1, 0, now(), buttonCode(button),
                                   uint32_t(verb == "press" ? 1 : 0));
            wl_proxy_marshal_flags(m_pointer, Frame, nullptr, 1, 0);
        } else if (verb == "key") {
            std::string chord;
            words >> chord;
            std::vector<xkb_keycode_t> keys;
            std::stringstream parts(chord);
            for (std::string name; std::getline(parts, name, '+');) {
                const xkb_keycode_t code = keycode(name);
                if (!code)
                    return "no key " + name;
                keys.push_back(code);
            }
            if (keys.empty())
                return "key wants a key";
            for (xkb_keycode_t code : keys)
                send(code, true);
            for (auto it = keys.rbegin(); it != keys.rend(); ++it)
                send(*it, false);
        } else {
            return "unknown command " + verb;
        }
        // Answered once the compositor has handled all of it.
        if (wl_display_roundtrip(m_display) < 0)
            return "the compositor went away";
        return {};
    }

private:
    xkb_keycode_t keycode(const std::string &name) const
    {
        static const std::pair<const char *, const char *> shortNames[] = {
            {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}};
        std::string keysymName = name;
        for (const auto &[brief, full] : shortNames)
            if (name == brief)
                keysymName = full;
        const xkb_keysym_t sym = xkb_keysym_from_name(keysymName.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (sym == XKB_KEY_NoSymbol)
            return 0;
        for (xkb_keycode_t code = xkb_keymap_min_keycode(m_keymap); code <= xkb_keymap_max_keycode(m_keymap); ++code) {
            const xkb_keysym_t *syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(m_keymap, code, 0, 0, &syms);
            for (int i = 0; i < count; ++i)
                if (syms[i] == sym)
                    return code;
        }
        return 0;
    }

    // The compositor takes a virtual keyboard's keys without working out the
    // modifiers from them: they are sent with each key.
    void send(xkb_keycode_t code, bool down)
    {
        // The protocol's keys are evdev codes, 8 below XKB's.
        wl_proxy_marshal_flags(m_keyboard, Key, nullptr, 1, 0, now(), uint32_t(code - 8), uint32_t(down ? 1 : 0));
        xkb_state_update_key(m_state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        wl_proxy_marshal_flags(m_keyboard, Modifiers, nullptr, 1, 0,
                               uint32_t(xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED)),
                               uint32_t(xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED)),
                               uint32_t(xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED)),
                               uint32_t(xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE)));
    }

    wl_display *m_display;
    uint32_t m_width, m_height;
    wl_proxy *m_pointer = nullptr;
    wl_proxy *m_keyboard = nullptr;
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    const long width = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    const long height = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT (the layout's size in pixels)\n", argv[0]);
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland compositor at WAYLAND_DISPLAY\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.pointerManager || !globals.keyboardManager) {
        std::fprintf(stderr, "the compositor offers no seat, virtual pointer or virtual keyboard\n");
        return 1;
    }
    int status = 0;
    {
        Seat seat(display, globals, uint32_t(width), uint32_t(height));
        std::string error = seat.giveKeymap();
        if (error.empty() && wl_display_roundtrip(display) < 0)
            error = "the compositor refused the devices";
        std::cout << (error.empty() ? "ready" : "error: " + error) << std::endl;
        if (!error.empty())
            return 1;
        for (std::string line; std::getline(std::cin, line);) {
            if (line.empty())
                continue;
            error = seat.run(line);
            std::cout << (error.empty() ? "ok" : "error: " + error) << std::endl;
            if (wl_display_get_error(display)) {
                status = 1;
                break;
            }
        }
    }
    wl_display_disconnect(display);
    return status;
}
