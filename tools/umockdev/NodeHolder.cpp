/*
 * Runs the holder program on a node with its stdin and stdout piped, takes its first output line
 * as the answer, and counts the node held only when that line is exactly "held". The child's stdin
 * stays open for the object's life; release closes it, waits for the child to end, and kills it
 * after the timeout. A pipe or spawn failure leaves held false with the error text as the answer.
 */
#include "tools/umockdev/NodeHolder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace vprinter {

namespace {

constexpr int kAnswerTimeoutMs = 10000;
constexpr int kEndTimeoutMs = 5000;

}  // namespace

NodeHolder::NodeHolder(const std::string& program, const std::string& node) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        answer_ = std::string("pipe: ") + std::strerror(errno);
        for (const int fd : {in[0], in[1], out[0], out[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(node.c_str()),
                            nullptr};
    // posix_spawn returns its error number instead of setting errno, hence strerror(rc) below.
    const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdinFd_ = in[1];
    if (rc != 0) {
        pid_ = -1;
        answer_ = program + ": " + std::strerror(rc);
        ::close(out[0]);
        return;
    }
    // Its one line: "held", or why not.
    pollfd watch{out[0], POLLIN, 0};
    char c = 0;
    // Each byte waits up to kAnswerTimeoutMs; a timeout, poll error, end of file or newline ends
    // the answer, and the newline is not kept.
    while (::poll(&watch, 1, kAnswerTimeoutMs) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') {
        answer_ += c;
    }
    ::close(out[0]);
    held_ = answer_ == "held";
}

NodeHolder::~NodeHolder() {
    release();
}

void NodeHolder::release() {
    if (stdinFd_ >= 0) {
        ::close(stdinFd_);  // its end of input: it closes the node and ends
        stdinFd_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        // Polls every 10 ms, so about 500 tries make up the five seconds before SIGKILL.
        for (int waited = 0; waited < kEndTimeoutMs; waited += 10) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            ::usleep(10000);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    held_ = false;
}

}  // namespace vprinter
