// One run of zz-demo as a person (or a script) would have it: its standard input a pipe, /dev/null
// or closed, its output read line by line while it runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace demotest {

class DemoSession {
public:
    enum class Input { Pipe, DevNull, Closed };

    DemoSession(const std::vector<std::string>& args, Input input,
                const std::map<std::string, std::string>& env = {});
    // Ends a demo still running (a failed test must not leave one behind): asked, then killed.
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    bool started() const { return pid_ > 0; }

    // The first line from now on (or already read and not yet consumed) that satisfies `match`;
    // nothing if the output ends or `limit` passes first. Consumes lines up to it.
    std::optional<std::string> waitFor(const std::function<bool(const std::string&)>& match,
                                       std::chrono::seconds limit = std::chrono::seconds(60));
    std::optional<std::string> waitForText(const std::string& text,
                                           std::chrono::seconds limit = std::chrono::seconds(60));

    // Like waitForText, but over every line printed so far or later, consuming nothing: for lines
    // whose place among the child's own output is not fixed.
    std::optional<std::string> find(const std::function<bool(const std::string&)>& match,
                                    std::chrono::seconds limit = std::chrono::seconds(60));
    std::optional<std::string> findText(const std::string& text,
                                        std::chrono::seconds limit = std::chrono::seconds(60));

    void send(const std::string& line);
    void signal(int number);
    void closeInput();

    // Reads the rest of the output and reaps the demo; the wait status, or nothing if it has not
    // ended within `limit` (it is then killed).
    std::optional<int> finish(std::chrono::seconds limit = std::chrono::seconds(60));

    // Everything the demo printed so far, for failure messages.
    std::string transcript() const;

private:
    bool readMore(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int out_ = -1;  // the demo's standard output and error
    int in_ = -1;   // its standard input, for Input::Pipe
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t consumed_ = 0;
    bool ended_ = false;
};

}  // namespace demotest
