/*
 * Implements the Platform interface on Linux. It provides a monotonic millisecond clock and sleep,
 * forwards device listing, opening and watching to the linux_backend functions, and serves
 * resources from the linked-in embedded table. A resource handle is a pointer to a table entry:
 * findResource picks it, loadResource passes it through, and sizeofResource and lockResource read
 * its bounds.
 */
#include "platform/linux/LinuxPlatform.h"

#include <cerrno>
#include <ctime>

#include "platform/EmbeddedResources.h"

namespace platform {
namespace {

class LinuxPlatform final : public Platform {
public:
    std::uint32_t tickMs() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Truncation to 32 bits is intended: callers work with wrapping differences.
        const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                        static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
        // The 64-bit count wraps modulo 2^32, about every 49.7 days of uptime.
        return static_cast<std::uint32_t>(ms);
    }

    void sleepMs(std::uint32_t ms) override {
        timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // clock_nanosleep returns the error number instead of setting errno. On EINTR it writes
        // the time still left into req, so each retry sleeps only the remainder.
        while (clock_nanosleep(CLOCK_MONOTONIC, 0, &req, &req) == EINTR) {
        }
    }

    std::unique_ptr<InterfaceList> listPrinterInterfaces() override {
        return linux_backend::listPrinterInterfaces();
    }

    std::unique_ptr<Device> openDevice(std::u16string_view path, Access access,
                                       Error* error) override {
        return linux_backend::openDevice(path, access, error);
    }

    std::unique_ptr<DeviceWatcher> watchDevices() override {
        return linux_backend::watchDevices();
    }

    // The module is this executable; its resources are the entries of the linked-in table.
    ModuleHandle ownModule() override { return &moduleTag_; }

    // Linear scan where the first entry matching both type and id wins. A handle from any other
    // module finds nothing.
    ResourceHandle findResource(ModuleHandle module, int type, int id) override {
        if (module != &moduleTag_) {
            return nullptr;
        }
        for (const EmbeddedResource& entry : embeddedResources()) {
            if (static_cast<int>(entry.type) == type && static_cast<int>(entry.id) == id) {
                return &entry;
            }
        }
        return nullptr;
    }

    ResourceHandle loadResource(ModuleHandle module, ResourceHandle found) override {
        // The bytes are mapped with the executable; loading is naming them.
        return module == &moduleTag_ ? found : nullptr;
    }

    std::size_t sizeofResource(ModuleHandle module, ResourceHandle found) override {
        if (module != &moduleTag_ || found == nullptr) {
            return 0;
        }
        // The handle must come from findResource, since it is read as a table entry.
        const auto* entry = static_cast<const EmbeddedResource*>(found);
        return static_cast<std::size_t>(entry->end - entry->begin);
    }

    const std::uint8_t* lockResource(ResourceHandle loaded) override {
        return loaded == nullptr ? nullptr : static_cast<const EmbeddedResource*>(loaded)->begin;
    }

    void freeResource(ResourceHandle) override {}

private:
    // Only this member's address is used, as the unique module handle. Its value never matters.
    char moduleTag_ = 0;
};

}  // namespace

// Built on the first call, and every caller gets the same instance.
Platform& native() {
    static LinuxPlatform instance;
    return instance;
}

}  // namespace platform
