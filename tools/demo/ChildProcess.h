// The program the demo runs against its fleet, as a child process that inherits the environment
// (umockdev's preload and the testbed directory) and the demo's standard output and error, but
// not its standard input: the demo's control reads that.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace demo {

class ChildProcess {
public:
    // Starts argv[0] (searched in PATH when it has no slash). Empty optional with `error` set
    // when it cannot be started.
    static std::optional<ChildProcess> start(const std::vector<std::string>& argv,
                                             std::string* error);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends a child still running (see stop) and reaps it: no zombie, no orphan left behind.
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    // The wait status once the child has ended (reaped now or earlier); nothing while it runs.
    std::optional<int> poll();
    // Asks the child to end (SIGTERM), gives it `grace`, then kills it. Returns the wait status.
    int stop(std::chrono::milliseconds grace);

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// "exit code 3", "killed by signal 15 (Terminated)"
std::string describeWaitStatus(int status);

}  // namespace demo
