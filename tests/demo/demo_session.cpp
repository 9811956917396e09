/*
 * Runs a program under test as a child process and reads what it writes, line by line, within time
 * limits. The constructor spawns it with stdout and stderr joined on one pipe, and stdin given as
 * a pipe, /dev/null or closed. readMore fills lines_ and partial_ from that pipe, and waitFor,
 * find and finish build on it. waitFor consumes lines, so successive calls see only later output,
 * while find searches everything read so far. The destructor asks the child to end with SIGTERM,
 * waits up to ten seconds, then kills and reaps it.
 */
#include "tests/demo/demo_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

// The parent's environment, copied below so the child inherits it together with the overrides
// passed in env.
extern char** environ;

namespace demotest {

DemoSession::DemoSession(const std::vector<std::string>& args, Input input,
                         const std::map<std::string, std::string>& env) {
    std::array<int, 2> out{-1, -1};
    std::array<int, 2> in{-1, -1};
    // O_CLOEXEC keeps the pipe descriptors out of the child. The dup2 copies made by the file
    // actions lack the flag, so the child holds only its standard descriptors.
    if (pipe2(out.data(), O_CLOEXEC) != 0) {
        return;
    }
    if (input == Input::Pipe && pipe2(in.data(), O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout and stderr share one pipe, so their lines interleave in the order the child writes
    // them.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    switch (input) {
        case Input::Pipe:
            posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
            break;
        case Input::DevNull:
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            break;
        case Input::Closed:
            posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
            break;
    }

    // The environment is rebuilt as a map so that an entry of env replaces an inherited variable
    // of the same name instead of duplicating it. Inherited entries without "=" are dropped, and
    // the result comes out ordered by name.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) {
            variables[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const auto& [name, value] : env) {
        variables[name] = value;
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : variables) {
        envStrings.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    // Writable copies supply the char* arrays posix_spawn takes. argStrings and envStrings must
    // outlive the spawn call, since argv and envp point into them.
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv;
    for (std::string& s : argStrings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    // argv[0] is used as the program path as given, because posix_spawn does not search PATH. On
    // failure pid_ is -1 but the output pipe is still kept, so reads simply reach end of file.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that a read reaches end of file once the child's copies
    // are closed. Without this, readMore would never set ended_.
    close(out[1]);
    out_ = out[0];
    // The child's end of the input pipe is closed here. The parent keeps the write end as in_ for
    // send and closeInput.
    if (input == Input::Pipe) {
        close(in[0]);
        in_ = in[1];
    }
}

DemoSession::~DemoSession() {
    // The wait polls with WNOHANG every 20 ms. After ten seconds the child gets SIGKILL and a
    // blocking waitpid, so it is reaped either way.
    if (pid_ > 0) {
        // Asked first: the demo then closes its program and removes its testbed.
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            poll(nullptr, 0, 20);
        }
    }
    if (in_ >= 0) {
        close(in_);
    }
    if (out_ >= 0) {
        close(out_);
    }
}

// Reads at most one chunk of up to 4096 bytes before the deadline and splits it at "\n" into
// lines_, keeping an unfinished line in partial_. Returns true when it read bytes or poll was
// interrupted, and false on timeout or end of file. At end of file a trailing partial line becomes
// the last line and ended_ is set.
bool DemoSession::readMore(std::chrono::steady_clock::time_point deadline) {
    if (ended_) {
        return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return false;
    }
    pollfd fd{out_, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left.count()));
    // An interrupted poll counts as progress, so the caller tries again with the time that is
    // left.
    if (ready < 0 && errno == EINTR) {
        return true;
    }
    if (ready <= 0) {
        return false;
    }
    std::array<char, 4096> chunk{};
    const ssize_t n = read(out_, chunk.data(), chunk.size());
    if (n <= 0) {
        ended_ = true;
        if (!partial_.empty()) {
            lines_.push_back(std::move(partial_));
            partial_.clear();
        }
        return false;
    }
    // Bytes are split without decoding, so a "\r" before the "\n" stays in the line.
    for (ssize_t i = 0; i < n; ++i) {
        const char c = chunk[static_cast<std::size_t>(i)];
        if (c == '\n') {
            lines_.push_back(std::move(partial_));
            partial_.clear();
        } else {
            partial_ += c;
        }
    }
    return true;
}

std::optional<std::string> DemoSession::waitFor(
    const std::function<bool(const std::string&)>& match, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // consumed_ persists across calls, so a line that one waitFor has matched or skipped is
        // never offered to the next.
        while (consumed_ < lines_.size()) {
            const std::string& line = lines_[consumed_++];
            if (match(line)) {
                return line;
            }
        }
        // Gives up only when nothing new can come: no unread lines, and either the output has
        // ended or the deadline has passed.
        if (!readMore(deadline) && consumed_ == lines_.size()) {
            if (ended_ || std::chrono::steady_clock::now() >= deadline) {
                return std::nullopt;
            }
        }
    }
}

std::optional<std::string> DemoSession::waitForText(const std::string& text,
                                                    std::chrono::seconds limit) {
    return waitFor([&](const std::string& line) { return line.find(text) != std::string::npos; },
                   limit);
}

std::optional<std::string> DemoSession::findText(const std::string& text,
                                                 std::chrono::seconds limit) {
    return find([&](const std::string& line) { return line.find(text) != std::string::npos; },
                limit);
}

std::optional<std::string> DemoSession::find(const std::function<bool(const std::string&)>& match,
                                             std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // searched restarts at 0 on each call and consumed_ is left as it is. find can therefore
    // return a line an earlier waitFor already passed over, and it does not affect later waitFor
    // calls.
    std::size_t searched = 0;
    for (;;) {
        for (; searched < lines_.size(); ++searched) {
            if (match(lines_[searched])) {
                return lines_[searched];
            }
        }
        if (!readMore(deadline) && searched == lines_.size() &&
            (ended_ || std::chrono::steady_clock::now() >= deadline)) {
            return std::nullopt;
        }
    }
}

void DemoSession::send(const std::string& line) {
    if (in_ < 0) {
        return;
    }
    // Writes until every byte is taken, retrying on EINTR. On any other error, or a zero-byte
    // write, it stops quietly with the rest unsent.
    const std::string bytes = line + "\n";
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void DemoSession::signal(int number) {
    if (pid_ > 0) {
        kill(pid_, number);
    }
}

// Closing the write end gives the child end of file on its stdin. Setting in_ to -1 then makes
// send do nothing.
void DemoSession::closeInput() {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
}

// Drains output until end of file or the deadline, then reaps the child without blocking, checking
// every 20 ms against the same deadline. Returns the raw waitpid status, or nullopt if no child
// was started or it has not exited in time. Once the child is reaped, pid_ is -1, so the
// destructor sends it no signal.
std::optional<int> DemoSession::finish(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended_ && std::chrono::steady_clock::now() < deadline) {
        readMore(deadline);
    }
    if (pid_ <= 0) {
        return std::nullopt;
    }
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;  // the destructor kills it
        }
        poll(nullptr, 0, 20);
    }
}

// Every line read so far plus the unfinished one, whatever waitFor has consumed.
std::string DemoSession::transcript() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line + "\n";
    }
    return all + partial_;
}

}  // namespace demotest
