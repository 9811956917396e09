#include "platform/fake/FakePlatform.h"

#include <cerrno>

namespace platform {

FakePlatform::FakePlatform() {
    setErrorBoxHook([this](std::u16string_view caption, std::u16string_view text) {
        boxes_.push_back({std::u16string(caption), std::u16string(text)});
    });
}

void FakePlatform::sleepMs(std::uint32_t ms) {
    tick_ += ms;
    slept_ += ms;
}

std::unique_ptr<InterfaceList> FakePlatform::listPrinterInterfaces() { return nullptr; }

std::unique_ptr<Device> FakePlatform::openDevice(std::u16string_view, Access, Error* error) {
    if (error != nullptr) {
        *error = {ENODEV, "No such device"};
    }
    return nullptr;
}

std::unique_ptr<DeviceWatcher> FakePlatform::watchDevices() { return nullptr; }

void FakePlatform::addResource(int type, int id, std::vector<std::uint8_t> bytes) {
    resources_[{type, id}] = std::move(bytes);
}

ModuleHandle FakePlatform::ownModule() {
    return failStep_ == ResourceStep::Module ? nullptr : &moduleTag_;
}

ResourceHandle FakePlatform::findResource(ModuleHandle module, int type, int id) {
    if (module != &moduleTag_ || failStep_ == ResourceStep::Find) {
        return nullptr;
    }
    auto it = resources_.find({type, id});
    return it == resources_.end() ? nullptr : &it->second;
}

ResourceHandle FakePlatform::loadResource(ModuleHandle module, ResourceHandle found) {
    if (module != &moduleTag_ || found == nullptr || failStep_ == ResourceStep::Load) {
        return nullptr;
    }
    ++held_;
    return found;
}

std::size_t FakePlatform::sizeofResource(ModuleHandle module, ResourceHandle found) {
    if (module != &moduleTag_ || found == nullptr) {
        return 0;
    }
    return static_cast<const std::vector<std::uint8_t>*>(found)->size();
}

const std::uint8_t* FakePlatform::lockResource(ResourceHandle loaded) {
    if (loaded == nullptr || failStep_ == ResourceStep::Lock) {
        return nullptr;
    }
    const auto* bytes = static_cast<const std::vector<std::uint8_t>*>(loaded);
    // An empty block still has an address, as a real zero-sized resource would.
    static const std::uint8_t kEmpty = 0;
    return bytes->empty() ? &kEmpty : bytes->data();
}

void FakePlatform::freeResource(ResourceHandle loaded) {
    if (loaded != nullptr) {
        --held_;
    }
}

}  // namespace platform
