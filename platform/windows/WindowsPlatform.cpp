#include "platform/windows/WindowsPlatform.h"

#include <windows.h>

#include <string>

#include "platform/windows/WindowsDevices.h"

namespace platform {

namespace windows_backend {
namespace {

HMODULE asModule(ModuleHandle module) {
    return static_cast<HMODULE>(const_cast<void*>(module));
}

std::wstring wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

WindowsPlatform::WindowsPlatform() {
    // Modal to nothing in particular (no owner) and callable from any thread: a worker's box has
    // its own message loop and returns once dismissed. The window replaces this with its dialog.
    setErrorBoxHook([](std::u16string_view caption, std::u16string_view text) {
        const std::wstring wideCaption = wide(caption);
        const std::wstring wideText = wide(text);
        ::MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), MB_OK | MB_ICONERROR);
    });
}

// Milliseconds since the system started, in 32 bits: it wraps after 49.7 days, which is why
// callers take differences only.
std::uint32_t WindowsPlatform::tickMs() {
    return ::GetTickCount();
}

void WindowsPlatform::sleepMs(std::uint32_t ms) {
    ::Sleep(ms);
}

std::unique_ptr<InterfaceList> WindowsPlatform::listPrinterInterfaces() {
    return listDeviceInterfaces(kPrinterInterfaceGuid);
}

std::unique_ptr<Device> WindowsPlatform::openDevice(std::u16string_view path, Access access,
                                                    Error* error) {
    return windows_backend::openDevice(path, access, error);
}

std::unique_ptr<DeviceWatcher> WindowsPlatform::watchDevices() {
    return nullptr;
}

// This executable's own module: no name, no flags. The executable is never unloaded, so the
// reference this takes needs no giving back.
ModuleHandle WindowsPlatform::ownModule() {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(0, nullptr, &module)) {
        return nullptr;
    }
    return module;
}

ResourceHandle WindowsPlatform::findResource(ModuleHandle module, int type, int id) {
    if (module == nullptr) {
        return nullptr;
    }
    return ::FindResourceW(asModule(module), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
}

ResourceHandle WindowsPlatform::loadResource(ModuleHandle module, ResourceHandle found) {
    if (module == nullptr || found == nullptr) {
        return nullptr;
    }
    return ::LoadResource(asModule(module), static_cast<HRSRC>(const_cast<void*>(found)));
}

std::size_t WindowsPlatform::sizeofResource(ModuleHandle module, ResourceHandle found) {
    if (module == nullptr || found == nullptr) {
        return 0;
    }
    return ::SizeofResource(asModule(module), static_cast<HRSRC>(const_cast<void*>(found)));
}

const std::uint8_t* WindowsPlatform::lockResource(ResourceHandle loaded) {
    if (loaded == nullptr) {
        return nullptr;
    }
    // The resource lives in the mapped image: read-only, and valid as long as the module is.
    return static_cast<const std::uint8_t*>(::LockResource(const_cast<void*>(loaded)));
}

void WindowsPlatform::freeResource(ResourceHandle loaded) {
    if (loaded != nullptr) {
        // A no-op on 32- and 64-bit Windows, kept so that every access ends as it began.
        ::FreeResource(const_cast<void*>(loaded));
    }
}

}  // namespace windows_backend

Platform& native() {
    static windows_backend::WindowsPlatform instance;
    return instance;
}

}  // namespace platform
