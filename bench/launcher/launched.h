#pragma once

#include "../common/process.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A program started as a user starts it, and its start-up read back from
// the X server: what oxbeam_launch's rows share.
namespace launched {

[[noreturn]] void die(const char *what);

// The program under measurement, with its paint stamps on: it reads no
// input, so it is ended outright once measured.
class Program : public bench::Process {
public:
    explicit Program(std::vector<std::string> args, std::vector<std::string> env = {});
    ~Program() { end(); }

    // The time of the next paint stamp, or none within the timeout.
    std::optional<long long> nextStamp(int timeoutMs = 10000);
    // Resident memory in kB.
    long residentKb() const;
};

struct Startup {
    double damageMs = 0; // to the first drawing the server reports in the main window at its working size
    double stampMs = 0;  // to the program's own paint stamp
};

// Called at the first screen-sized frame, the program stopped until it
// returns, so that the window still shows that frame.
using AtFrame = std::function<void(bench::XWatch &, Window)>;

// Starts `args` and times it to the first damage of a screen-sized frame of
// its main window, then to its first paint stamp.
Startup startup(const std::vector<std::string> &args, const std::vector<std::string> &env = {},
                const AtFrame &atFrame = {});

} // namespace launched
