// The printer-class interfaces present at one moment: one SetupAPI device information set,
// walked by index and destroyed with the list.
#include <windows.h>
// After windows.h, which it needs.
#include <setupapi.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "platform/windows/WindowsDevices.h"

namespace platform::windows_backend {
namespace {

// Owns one device information set.
class DeviceInfoSet {
public:
    explicit DeviceInfoSet(HDEVINFO set) : set_(set) {}
    ~DeviceInfoSet() {
        if (valid()) {
            ::SetupDiDestroyDeviceInfoList(set_);
        }
    }
    DeviceInfoSet(DeviceInfoSet&& other) noexcept
        : set_(std::exchange(other.set_, INVALID_HANDLE_VALUE)) {}
    DeviceInfoSet(const DeviceInfoSet&) = delete;
    DeviceInfoSet& operator=(const DeviceInfoSet&) = delete;
    DeviceInfoSet& operator=(DeviceInfoSet&&) = delete;
    HDEVINFO get() const { return set_; }
    bool valid() const { return set_ != INVALID_HANDLE_VALUE && set_ != nullptr; }

private:
    HDEVINFO set_;
};

// No interface path comes near this; a larger size asked for is not a path.
constexpr DWORD kMaxDetailBytes = 64 * 1024;

class SetupApiInterfaceList final : public InterfaceList {
public:
    SetupApiInterfaceList(DeviceInfoSet set, const GUID& interfaceClass)
        : set_(std::move(set)), class_(interfaceClass) {}

    Entry pathAt(std::size_t index, std::span<char16_t> out) override {
        if (index > std::numeric_limits<DWORD>::max()) {
            return Entry::NoMore;
        }
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        if (!::SetupDiEnumDeviceInterfaces(set_.get(), nullptr, &class_, static_cast<DWORD>(index),
                                           &data)) {
            // ERROR_NO_MORE_ITEMS past the last one; any other failure leaves the set unwalkable
            // beyond this index just the same, and the listing must come to an end.
            return Entry::NoMore;
        }

        // First the size the detail needs: this call has no buffer, so it must fail, and fail
        // for that reason alone.
        DWORD required = 0;
        if (::SetupDiGetDeviceInterfaceDetailW(set_.get(), &data, nullptr, 0, &required, nullptr) ||
            ::GetLastError() != ERROR_INSUFFICIENT_BUFFER ||
            required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) || required > kMaxDetailBytes) {
            return Entry::Unavailable;
        }
        // DWORDs, so that the detail structure is aligned as it must be.
        std::vector<DWORD> storage((required + sizeof(DWORD) - 1) / sizeof(DWORD));
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
        // The size of the fixed part, not of the buffer: SetupAPI checks exactly this value.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!::SetupDiGetDeviceInterfaceDetailW(set_.get(), &data, detail, required, nullptr,
                                                nullptr)) {
            return Entry::Unavailable;
        }

        // The path fills the rest of what SetupAPI asked for; it need not end where we look.
        const std::size_t pathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
        const std::size_t room = (required - pathOffset) / sizeof(wchar_t);
        const wchar_t* first = detail->DevicePath;
        const wchar_t* last = std::find(first, first + room, L'\0');
        const auto length = static_cast<std::size_t>(last - first);
        if (length == 0 || length + 1 > out.size()) {
            return Entry::Unavailable;
        }
        std::transform(first, last, out.begin(),
                       [](wchar_t c) { return static_cast<char16_t>(c); });
        out[length] = 0;
        return Entry::Ok;
    }

private:
    DeviceInfoSet set_;
    GUID class_;
};

}  // namespace

std::unique_ptr<InterfaceList> listDeviceInterfaces(const GUID& interfaceClass) {
    // Present devices only, listed by their interfaces of this class.
    DeviceInfoSet set(::SetupDiGetClassDevsW(&interfaceClass, nullptr, nullptr,
                                             DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!set.valid()) {
        return nullptr;
    }
    return std::make_unique<SetupApiInterfaceList>(std::move(set), interfaceClass);
}

}  // namespace platform::windows_backend
