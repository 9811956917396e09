// A printer node held open by another process (zz-hold-node), for as long as this object lives:
// the testbed's nodes admit one open at a time across processes, as usblp does, so every other
// open of the node fails with EBUSY meanwhile. The child inherits the environment, and with it
// umockdev's preload and the testbed's directory.
#pragma once

#include <sys/types.h>

#include <string>

namespace vprinter {

class NodeHolder {
public:
    // Starts `program` (the path of zz-hold-node) on `node` and waits until it holds the node or
    // has failed to.
    NodeHolder(const std::string& program, const std::string& node);
    ~NodeHolder();
    NodeHolder(const NodeHolder&) = delete;
    NodeHolder& operator=(const NodeHolder&) = delete;

    bool held() const { return held_; }
    // What the holder said when it did not hold the node ("failed 16 Device or resource busy").
    const std::string& answer() const { return answer_; }
    // Lets go of the node and waits for the holder to end.
    void release();

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    bool held_ = false;
    std::string answer_;
};

}  // namespace vprinter
