// A platform that hands every call to another one, for tests and benchmarks that change one or
// two things about the real platform (the clock, how paths open) and keep the rest. Derive from
// it and override only what changes. The system error box is not forwarded: it goes to this
// object's own hook (or to standard error without one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Platform.h"

namespace platform {

class ForwardingPlatform : public Platform {
public:
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    std::uint32_t tickMs() override { return inner_.tickMs(); }
    void sleepMs(std::uint32_t ms) override { inner_.sleepMs(ms); }

    std::unique_ptr<InterfaceList> listPrinterInterfaces() override {
        return inner_.listPrinterInterfaces();
    }
    std::unique_ptr<Device> openDevice(std::u16string_view path, Access access,
                                       Error* error) override {
        return inner_.openDevice(path, access, error);
    }
    std::unique_ptr<DeviceWatcher> watchDevices() override { return inner_.watchDevices(); }
    OpenFailure classifyOpenError(const Error& error) const override {
        return inner_.classifyOpenError(error);
    }

    ModuleHandle ownModule() override { return inner_.ownModule(); }
    ResourceHandle findResource(ModuleHandle module, int type, int id) override {
        return inner_.findResource(module, type, id);
    }
    ResourceHandle loadResource(ModuleHandle module, ResourceHandle found) override {
        return inner_.loadResource(module, found);
    }
    std::size_t sizeofResource(ModuleHandle module, ResourceHandle found) override {
        return inner_.sizeofResource(module, found);
    }
    const std::uint8_t* lockResource(ResourceHandle loaded) override {
        return inner_.lockResource(loaded);
    }
    void freeResource(ResourceHandle loaded) override { inner_.freeResource(loaded); }

protected:
    Platform& inner() { return inner_; }

private:
    Platform& inner_;
};

}  // namespace platform
