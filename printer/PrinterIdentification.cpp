#include "printer/PrinterIdentification.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <span>

#include "platform/Platform.h"
#include "platform/ErrorBoundary.h"

PrinterString CurrentDevicePath;
DeviceIdString DeviceIdText;

namespace {

std::int32_t gLastEnumerationCount = 0;

// The devices the last enumeration could not open, in slot order.
std::vector<UnopenedDevice> gUnopenedDevices;

// The platform may hand out any number of unusable entries; the listing still has to end.
constexpr std::size_t kMaxInterfaceIndex = 4096;

void Identify(USBPrinterClassDeviceInfo& block) {
    for (std::int32_t i = 0; i < block.DeviceCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        Lib_SetUSBDeviceFilePath(1, block.DevicePath[slot].view());
        ClearCurrentDeviceFailure();
        IdentifyCurrentDevice(block.ProductName[slot], block.SerialNumber[slot]);
        const DeviceFailure& failure = CurrentDeviceFailure();
        if (failure.step == DeviceFailure::Step::Open) {
            gUnopenedDevices.push_back({std::u16string(block.DevicePath[slot].view()),
                                        failure.error,
                                        platform::current().classifyOpenError(failure.error)});
        }
    }
}

}  // namespace

void Lib_SetUSBDeviceFilePath(std::int32_t mode, std::u16string_view path) {
    if (mode == 0) {
        CurrentDevicePath.clear();
    } else if (mode == 1 && !path.empty()) {
        CurrentDevicePath.assign(path);
    }
}

std::int32_t Lib_EnumeratePrinterClassPnPDevices(USBPrinterClassDeviceInfo* block) {
    if (block == nullptr) {
        return gLastEnumerationCount;
    }
    ClearDeviceBlock(*block, true);
    gUnopenedDevices.clear();
    const std::int32_t count = platform::guarded<std::int32_t>(0, [&] {
        std::unique_ptr<platform::InterfaceList> list = platform::current().listPrinterInterfaces();
        if (!list) {
            // Nothing could be listed: the block stays empty and callers see the previous count.
            return gLastEnumerationCount;
        }
        std::array<char16_t, PRINTER_STRING_CHARS> path{};
        std::int32_t recorded = 0;
        for (std::size_t index = 0; index < kMaxInterfaceIndex && recorded < MAX_PRINTER_DEVICES;
             ++index) {
            path.fill(0);
            const auto entry = list->pathAt(index, path);
            if (entry == platform::InterfaceList::Entry::NoMore) {
                break;
            }
            if (entry == platform::InterfaceList::Entry::Unavailable) {
                continue;
            }
            path.back() = 0;  // whatever the platform did, the copy below stays in bounds
            block->DevicePath[static_cast<std::size_t>(recorded)].assign(path.data());
            ++recorded;
        }
        block->DeviceCount = recorded;
        gLastEnumerationCount = recorded;
        return -1;  // listed: identification follows
    });
    if (count >= 0) {
        return count;
    }
    // An error while identifying stops the identification; the devices stay recorded.
    platform::guarded<int>(0, [&] {
        Identify(*block);
        return 0;
    });
    return block->DeviceCount;
}

std::int32_t Lib_GetSupportedPrinterDeviceInfo(std::u16string_view productName,
                                               USBPrinterClassDeviceInfo* out,
                                               const USBPrinterClassDeviceInfo* in) {
    if (out == nullptr || in == nullptr) {
        return 0;
    }
    const std::int32_t count = std::clamp<std::int32_t>(in->DeviceCount, 0, MAX_PRINTER_DEVICES);
    std::size_t n = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        if (in->ProductName[i].view() != productName) {
            continue;
        }
        // Copy through a view first: `out` and `in` may be the same block.
        out->ProductName[n].assign(in->ProductName[i].view());
        out->DevicePath[n].assign(in->DevicePath[i].view());
        out->SerialNumber[n].assign(in->SerialNumber[i].view());
        ++n;
    }
    out->DeviceCount = static_cast<std::int32_t>(n);
    return out->DeviceCount;
}

std::int32_t IdentifyCurrentDevice(PrinterString& productName, PrinterString& serialNumber) {
    static constexpr std::u16string_view kUnknown = u"unknown";
    if (QueryDeviceId() == 0) {
        productName.assign(kUnknown);
        serialNumber.assign(kUnknown);
        return 0;
    }
    DeviceIdField manufacturer;
    DeviceIdField model;
    DeviceIdField serial;
    GetDeviceIdField(u"MFG:", manufacturer);
    GetDeviceIdField(u"MDL:", model);
    GetDeviceIdField(u"SN:", serial);
    // The product name shares the field buffers' limit of 127 characters.
    DeviceIdField product;
    product.assign(manufacturer.view());
    product.append(u" ");
    product.append(model.view());
    productName.assign(product.view());
    serialNumber.assign(serial.view());
    return 1;
}

// No boundary of its own: an unexpected error reaches the boundary of the operation that asked
// (the enumeration stops identifying, the state query answers -1).
namespace {
DeviceFailure gCurrentDeviceFailure;
}  // namespace

const DeviceFailure& CurrentDeviceFailure() {
    return gCurrentDeviceFailure;
}

void ClearCurrentDeviceFailure() {
    gCurrentDeviceFailure = {};
}

void NoteCurrentDeviceFailure(DeviceFailure::Step step, const platform::Error& error) {
    gCurrentDeviceFailure.step = step;
    gCurrentDeviceFailure.error = error;
}

std::unique_ptr<platform::Device> OpenCurrentDevice() {
    platform::Error error;
    std::unique_ptr<platform::Device> device = platform::current().openDevice(
        CurrentDevicePath.view(), platform::Access::SharedReadWrite, &error);
    if (!device) {
        NoteCurrentDeviceFailure(DeviceFailure::Step::Open, error);
    }
    return device;
}

const std::vector<UnopenedDevice>& UnopenedDevicesOfLastEnumeration() {
    return gUnopenedDevices;
}

std::int32_t QueryDeviceId() {
    std::unique_ptr<platform::Device> device = OpenCurrentDevice();
    if (!device) {
        return 0;
    }
    std::array<std::uint8_t, DEVICE_ID_BYTES> reply{};
    platform::Error error;
    const std::ptrdiff_t got = device->queryDeviceId(reply, &error);
    if (got <= 0) {
        NoteCurrentDeviceFailure(DeviceFailure::Step::Identify, error);
        return 0;
    }
    // The text ends at its first NUL and has at most 511 characters.
    const std::size_t limit =
        std::min<std::size_t>(static_cast<std::size_t>(got), DEVICE_ID_BYTES - 1);
    const auto end =
        std::find(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(limit), 0);
    const std::string_view text(reinterpret_cast<const char*>(reply.data()),
                                static_cast<std::size_t>(end - reply.begin()));
    if (text.empty() || text.find("MFG:") == std::string_view::npos) {
        return 0;
    }
    DeviceIdText.assignBytes(std::span(reply.data(), text.size()));
    return 1;
}

std::int32_t GetDeviceIdField(std::u16string_view key, DeviceIdField& destination) {
    destination.clear();
    const std::u16string_view text = DeviceIdText.view();
    if (text.empty() || key.empty()) {
        return 0;
    }
    const std::size_t at = text.find(key);
    if (at == std::u16string_view::npos) {
        return 0;
    }
    const std::u16string_view rest = text.substr(at + key.size());
    if (rest.empty()) {
        return 0;
    }
    destination.assign(rest.substr(0, rest.find(u';')));
    return 1;
}

std::int32_t QueryPrinterState() {
    return platform::guarded<std::int32_t>(-1, [] {
        if (QueryDeviceId() == 0) {
            return -1;
        }
        DeviceIdField value;
        if (GetDeviceIdField(u";S:", value) == 0) {
            return -1;
        }
        // Characters 17 and 18 of the value; a shorter value gives what it has.
        const std::u16string_view all = value.view();
        const std::u16string_view digits =
            all.size() > 16 ? all.substr(16, 2) : std::u16string_view{};
        std::array<wchar_t, 3> wide{};
        std::copy(digits.begin(), digits.end(), wide.begin());
        // The C library's rules: leading blanks, a sign and "0x" are taken, no digits give 0.
        return static_cast<std::int32_t>(std::wcstol(wide.data(), nullptr, 16));
    });
}
