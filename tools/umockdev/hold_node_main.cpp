// zz-hold-node <node>: another program that holds a printer node open, as a print queue or a
// second copy of the utility does. It opens the node for reading and writing, asks it for its bus
// address (so that the node has taken it in as its holder before it says so), prints "held" and
// keeps the node open until its standard input ends; it prints "failed <errno> <text>" instead
// when the node does not open. usblp admits one open at a time: while it holds the node, every
// other program's open of it fails with EBUSY.
//
// It only runs under umockdev's preload with a testbed (UMOCKDEV_DIR set), where every
// /dev/usb/lp* resolves inside the testbed: it never holds a real printer.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/UsblpIoctl.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s /dev/usb/lpN\n", argv[0]);
        return 2;
    }
    const char* testbed = std::getenv("UMOCKDEV_DIR");
    if (testbed == nullptr || *testbed == '\0') {
        std::fprintf(stderr, "%s: no umockdev testbed (UMOCKDEV_DIR): refusing to hold a real "
                             "printer\n", argv[0]);
        return 2;
    }
    int fd = -1;
    do {
        fd = ::open(argv[1], O_RDWR | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    std::array<int, 2> busAddress{};
    if (fd >= 0 && ::ioctl(fd, platform::usblp::kGetBusAddress, busAddress.data()) < 0) {
        const int code = errno;
        ::close(fd);
        fd = -1;
        errno = code;
    }
    if (fd < 0) {
        const int code = errno;
        std::printf("failed %d %s\n", code, std::strerror(code));
        std::fflush(stdout);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0 || errno == EINTR) {
    }
    ::close(fd);
    return 0;
}
