// SPDX-License-Identifier: MIT
#pragma once

// For the benchmarks that run the window on the xcb platform: an X display (Xvfb unless one is
// given), processes started and stopped by their id, shell commands, the machine's load and stolen
// time.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace arb::bench {

inline void Pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Runs a shell command and gives its output; throws when it fails.
inline std::string Run(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return out;
}

// Starts `argv` in `folder` with `env` added, its output going to `output` (or /dev/null).
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& folder,
                   const std::vector<std::pair<std::string, std::string>>& env,
                   const std::string& output = "/dev/null") {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(127);
        if (!std::freopen(output.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0)
            _exit(127);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

inline void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The X display the program runs on: the one named by $ARB_BENCH_DISPLAY, else our own Xvfb.
class XDisplay {
  public:
    XDisplay() {
        const char* given = std::getenv("ARB_BENCH_DISPLAY");
        name_ = given && *given ? given : ":57";
        setenv("DISPLAY", name_.c_str(), 1);
        if (!given || !*given)
            xvfb_ =
                Spawn({"Xvfb", name_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, "", {});
        for (int tries = 0; std::system("xdotool getdisplaygeometry >/dev/null 2>&1") != 0;) {
            if (++tries > 100)
                throw std::runtime_error("no X display at " + name_);
            Pause(0.05);
        }
    }
    ~XDisplay() {
        if (xvfb_ > 0)
            Stop(xvfb_);
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    pid_t xvfb_ = -1;
};

// The one-minute load average.
inline double LoadAverage() {
    double one = 0;
    std::ifstream("/proc/loadavg") >> one;
    return one;
}

// Waits up to `waitSeconds` for the one-minute load average to fall to `maxLoad`, and says so
// when it did not.
inline void WaitForQuiet(double maxLoad, double waitSeconds) {
    const auto start = std::chrono::steady_clock::now();
    const auto waited = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (LoadAverage() > maxLoad && waited() < waitSeconds)
        Pause(5);
    if (LoadAverage() > maxLoad)
        std::printf(
            "  (the machine stayed busy: load average %.2f after waiting %.0f s for %.2f)\n",
            LoadAverage(), waited(), maxLoad);
}

// CPU time the hypervisor gave to others while this machine's CPUs wanted to run, summed over
// all of them, in seconds since boot: time in which no thread here could run at all.
inline double StolenSeconds() {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    double fields[8] = {}; // user nice system idle iowait irq softirq steal
    stat >> cpu;
    for (double& f : fields)
        stat >> f;
    return fields[7] / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace arb::bench
