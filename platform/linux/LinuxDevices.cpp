// Opening a usblp printer and talking to it: the Device of the Linux platform.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/DeviceIdReply.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/UsblpIoctl.h"
#include "platform/linux/UniqueFd.h"
#include "platform/linux/UsblpPath.h"

namespace platform::linux_backend {
namespace {

void setError(Error* error, int code) {
    if (error != nullptr) {
        *error = {code, std::strerror(code)};
    }
}

class UsblpDevice final : public Device {
public:
    explicit UsblpDevice(int fd) : fd_(fd) {}

    bool writeAll(std::span<const std::uint8_t> bytes, Error* error) override {
        if (broken_) {
            setError(error, EBADFD);
            return false;
        }
        // The fd is blocking here, always: usblp counts a chunk that is still in flight on a
        // non-blocking fd as written, and close() would then kill it.
        return writeAllBlocking(fd_.get(), bytes, error);  // ENODEV once the printer is unplugged
    }

    std::ptrdiff_t readSome(std::span<std::uint8_t> out, Error* error) override {
        if (broken_) {
            setError(error, EBADFD);
            return -1;
        }
        if (out.empty()) {
            return 0;
        }
        // usblp's read sleeps until the printer says something, which may be never: the read
        // alone goes through O_NONBLOCK, and the fd is blocking again before anything else.
        const int flags = ::fcntl(fd_.get(), F_GETFL);
        if (flags < 0 || ::fcntl(fd_.get(), F_SETFL, flags | O_NONBLOCK) < 0) {
            setError(error, errno);
            return -1;
        }
        ssize_t n = 0;
        do {
            n = ::read(fd_.get(), out.data(), out.size());
        } while (n < 0 && errno == EINTR);
        const int readErrno = errno;
        if (::fcntl(fd_.get(), F_SETFL, flags) < 0) {
            // A fd left non-blocking must never be written through again.
            broken_ = true;
            setError(error, errno);
            return -1;
        }
        if (n < 0) {
            if (readErrno == EAGAIN || readErrno == EWOULDBLOCK) {
                return 0;
            }
            setError(error, readErrno);
            return -1;
        }
        return static_cast<std::ptrdiff_t>(
            std::min<std::size_t>(static_cast<std::size_t>(n), out.size()));
    }

    std::ptrdiff_t queryDeviceId(std::span<std::uint8_t> out, Error* error) override {
        // Zero-filled, so that whatever the driver leaves unwritten reads as the end of the text.
        std::array<std::uint8_t, usblp::kDeviceIdBufferSize> reply{};
        int rc = 0;
        do {
            rc = ::ioctl(fd_.get(), usblp::kGetDeviceId, reply.data());
        } while (rc < 0 && errno == EINTR);
        if (rc < 0) {
            setError(error, errno);
            return -1;
        }
        // usblp answers 0; a positive answer is taken as the number of bytes it delivered.
        std::size_t available = reply.size();
        if (rc > 0) {
            available = std::min(available, static_cast<std::size_t>(rc));
        }
        // usblp hands the id over with its IEEE 1284 length in front.
        return static_cast<std::ptrdiff_t>(
            prefixedDeviceIdText(std::span(reply).first(available), out));
    }

    bool flush(Error* error) override {
        // Nothing is buffered in this process, and a blocking usblp write returns only once its
        // last transfer has completed: what writeAll accepted has gone to the device already.
        if (broken_ || fd_.get() < 0) {
            setError(error, EBADF);
            return false;
        }
        return true;
    }

private:
    UniqueFd fd_;
    bool broken_ = false;
};

}  // namespace

bool writeAllBlocking(int fd, std::span<const std::uint8_t> bytes, Error* error) {
    const std::size_t size = bytes.size();
    int failure = 0;
    while (!bytes.empty() && failure == 0) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        } else if (n == 0) {
            failure =
                EIO;  // a blocking write that takes nothing will take nothing next time either
        } else if (errno != EINTR) {
            failure = errno;
        }
    }
    if (failure == 0) {
        return true;
    }
    setError(error, failure);
    if (error != nullptr) {
        error->written = size - bytes.size();
    }
    return false;
}

std::unique_ptr<Device> openDevice(std::u16string_view path, Access access, Error* error) {
    const std::optional<UsblpAddress> address = parseDevicePath(path);
    if (!address) {
        setError(error, EINVAL);
        return nullptr;
    }
    const std::string node = nodeOf(*address);
    const int mode = access == Access::ExclusiveWrite ? O_WRONLY : O_RDWR;
    int fd = -1;
    do {
        // usblp admits one open at a time, so a node held elsewhere fails here with EBUSY.
        fd = ::open(node.c_str(), mode | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setError(error, errno);
        return nullptr;
    }
    UniqueFd owner(fd);

    // The node may belong to another appearance by now (the minor is reused at once): only the
    // device at the bus address the path names is the device the caller means.
    std::array<int, 2> busAddress{-1, -1};
    int rc = 0;
    do {
        rc = ::ioctl(fd, usblp::kGetBusAddress, busAddress.data());
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        setError(error, errno);
        return nullptr;
    }
    if (busAddress[0] != static_cast<int>(address->bus) ||
        busAddress[1] != static_cast<int>(address->address)) {
        setError(error, ENODEV);
        return nullptr;
    }
    // From here on the device owns (and closes) the descriptor.
    return std::make_unique<UsblpDevice>(owner.release());
}

}  // namespace platform::linux_backend
