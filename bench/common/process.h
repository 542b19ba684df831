#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "xwatch.h"

extern char **environ;

namespace bench {

// The cores that the programs under measurement keep to, from
// OXBEAM_BENCH_CORES (a list as taskset takes it, "12,13" or "10-13"), so
// that two programs taking turns meet the same cores; none when it is unset.
// The X server and the benchmark's own drivers are left free: on the same
// cores they would wait on each other and take turns with the programs.
inline std::optional<cpu_set_t> programCores()
{
    const char *list = std::getenv("OXBEAM_BENCH_CORES");
    if (!list || !*list)
        return std::nullopt;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const std::string text = list;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, end - at);
        const size_t dash = part.find('-');
        const int first = std::atoi(part.c_str());
        const int last = dash == std::string::npos ? first : std::atoi(part.c_str() + dash + 1);
        for (int core = first; core <= last && core < CPU_SETSIZE; ++core)
            CPU_SET(core, &cores);
        at = end + 1;
    }
    return cores;
}

// A program started by a benchmark, its standard output read line by line
// and its standard input held open: closing it asks the program to end. It
// keeps to the programs' cores, which it takes from this process as it
// starts, this process keeping its own.
class Process {
public:
    explicit Process(const std::vector<std::string> &args, const std::vector<std::string> &extraEnv = {})
    {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            env.emplace_back(*e);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argStore = args;
        std::vector<char *> argv;
        for (std::string &a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        cpu_set_t own;
        const std::optional<cpu_set_t> cores = programCores();
        if (cores && (sched_getaffinity(0, sizeof own, &own) != 0 || sched_setaffinity(0, sizeof *cores, &*cores) != 0)) {
            std::perror("sched_setaffinity");
            std::exit(1);
        }
        started = monotonicNs();
        const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        if (cores)
            sched_setaffinity(0, sizeof own, &own);
        if (spawned != 0) {
            std::perror("posix_spawn");
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        m_out = out[0];
        m_in = in[1];
    }

    // Ends the program now, for one that does not read its input.
    void end()
    {
        // Signalling pid 0 would hit the benchmark's own process group.
        if (!pid)
            return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }

    ~Process()
    {
        close(m_in);
        // A program that does not end on its own within a few seconds is ended.
        for (int i = 0; pid && i < 300; ++i) {
            int status = 0;
            // Polls without blocking, 300 times 10 ms apart, so about 3 s pass before SIGTERM.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                break;
            }
            usleep(10000);
        }
        end();
        close(m_out);
    }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // The next line of output starting with `prefix`, or none within the timeout.
    std::optional<std::string> nextLine(const std::string &prefix, int timeoutMs = 10000)
    {
        // One deadline covers the whole call; lines that don't match don't extend it.
        const long long deadline = monotonicNs() + timeoutMs * 1000000LL;
        for (;;) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                // Lines without the prefix are dropped for good, so prefixes must be asked for in
                // the order they are printed. With prefix "AB", the line "AB7" returns "7".
                if (line.rfind(prefix, 0) == 0)
                    return line.substr(prefix.size());
                continue;
            }
            const long long left = (deadline - monotonicNs()) / 1000000;
            if (left <= 0)
                return std::nullopt;
            pollfd p{m_out, POLLIN, 0};
            // A timeout or an interrupted wait goes back to the deadline check.
            if (poll(&p, 1, int(left)) <= 0)
                continue;
            char chunk[256];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, size_t(n));
        }
    }

    pid_t pid = 0;
    long long started = 0;

private:
    int m_out = -1;
    int m_in = -1;
    std::string m_buffer;
};

} // namespace bench
