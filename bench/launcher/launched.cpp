#include "launched.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace launched {

void die(const char *what)
{
    std::fprintf(stderr, "oxbeam_launch: %s\n", what);
    std::exit(1);
}

namespace {

std::vector<std::string> withStamps(std::vector<std::string> env)
{
    env.emplace_back("OXBEAM_PAINT_STAMPS=1");
    return env;
}

// A window of the size of a main window, not a helper window of the toolkit.
bool mainWindowSized(const XCreateWindowEvent &created)
{
    return created.parent != None && created.width >= 200 && created.height >= 100 && !created.override_redirect;
}

} // namespace

Program::Program(std::vector<std::string> args, std::vector<std::string> env)
    : bench::Process(args, withStamps(std::move(env)))
{
}

std::optional<long long> Program::nextStamp(int timeoutMs)
{
    const std::optional<std::string> stamp = nextLine("painted ", timeoutMs);
    if (!stamp)
        return std::nullopt;
    return std::stoll(*stamp);
}

long Program::residentKb() const
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

// Where no window manager runs, a main window may first come up at its
// normal size and then take the screen; its start-up lasts until it draws a
// frame at the size it is worked in, the screen's.
Startup startup(const std::vector<std::string> &args, const std::vector<std::string> &env, const AtFrame &atFrame)
{
    bench::XWatch x;
    XSelectInput(x.display(), x.root(), SubstructureNotifyMask);
    XWindowAttributes root{};
    XGetWindowAttributes(x.display(), x.root(), &root);
    auto fillsScreen = [&](int width, int height) { return width >= root.width * 9 / 10 && height >= root.height * 9 / 10; };
    XSync(x.display(), False);
    Program program(args, env);
    Startup s;
    std::map<Window, bool> full; // the program's main windows, whether they fill the screen
    const long long deadline = program.started + 10000000000LL;
    while (!s.damageMs) {
        const std::optional<XEvent> event = x.next(deadline);
        if (!event)
            die("no drawing in a main window within 10 s");
        if (event->type == CreateNotify && event->xcreatewindow.parent == x.root()
            && mainWindowSized(event->xcreatewindow)) {
            full[event->xcreatewindow.window] = fillsScreen(event->xcreatewindow.width, event->xcreatewindow.height);
            x.watch(event->xcreatewindow.window);
        } else if (event->type == ConfigureNotify && full.count(event->xconfigure.window)) {
            full[event->xconfigure.window] = fillsScreen(event->xconfigure.width, event->xconfigure.height);
        } else if (x.isDamage(*event) && full[x.damaged(*event)]) {
            // Drawing left over from the normal size does not count.
            const XRectangle &area = reinterpret_cast<const XDamageNotifyEvent &>(*event).area;
            if (fillsScreen(area.width, area.height)) {
                s.damageMs = double(bench::monotonicNs() - program.started) / 1e6;
                if (atFrame) {
                    kill(program.pid, SIGSTOP);
                    atFrame(x, x.damaged(*event));
                    kill(program.pid, SIGCONT);
                }
            }
        }
    }
    const std::optional<long long> stamp = program.nextStamp();
    if (!stamp)
        die("no paint stamp within 10 s (is the editor built with OXBEAM_PAINT_STAMPS?)");
    s.stampMs = double(*stamp - program.started) / 1e6;
    return s;
}

} // namespace launched
