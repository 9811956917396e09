// The present usblp interfaces and the notices of their coming and going, through libudev.
#include <libudev.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/UsblpPath.h"

namespace platform::linux_backend {
namespace {

struct UdevUnref {
    void operator()(udev* p) const { udev_unref(p); }
    void operator()(udev_enumerate* p) const { udev_enumerate_unref(p); }
    void operator()(udev_device* p) const { udev_device_unref(p); }
    void operator()(udev_monitor* p) const { udev_monitor_unref(p); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevUnref>;

std::optional<unsigned> parseDecimal(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string_view view(text);
    // sysfs attributes end in a newline; libudev strips it, but be tolerant of blanks.
    while (!view.empty() && (view.back() == '\n' || view.back() == ' ')) {
        view.remove_suffix(1);
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec != std::errc() || end != view.data() + view.size() || view.empty()) {
        return std::nullopt;
    }
    return value;
}

bool isPrinterInterfaceName(const char* sysname) {
    return sysname != nullptr && std::string_view(sysname).starts_with("lp");
}

struct Interface {
    unsigned minor = 0;
    std::optional<std::u16string> path;  // empty when the device's address cannot be read
};

// One usbmisc lp device → its minor and the path of this appearance.
std::optional<Interface> describe(udev_device* device) {
    if (!isPrinterInterfaceName(udev_device_get_sysname(device))) {
        return std::nullopt;
    }
    Interface entry;
    const dev_t devnum = udev_device_get_devnum(device);
    if (devnum != 0) {
        entry.minor = minor(devnum);
    } else if (const auto sysnum = parseDecimal(udev_device_get_sysnum(device))) {
        entry.minor = *sysnum;
    } else {
        return std::nullopt;
    }

    // The node must be the one the minor names: the path is rebuilt from the minor on open.
    const char* node = udev_device_get_devnode(device);
    UsblpAddress address;
    address.minor = entry.minor;
    if (node == nullptr || nodeOf(address) != node) {
        return entry;
    }
    // Not owned: a parent lives as long as its child.
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    if (usb == nullptr) {
        return entry;
    }
    const auto bus = parseDecimal(udev_device_get_sysattr_value(usb, "busnum"));
    const auto deviceNumber = parseDecimal(udev_device_get_sysattr_value(usb, "devnum"));
    if (!bus || !deviceNumber) {
        return entry;
    }
    address.bus = *bus;
    address.address = *deviceNumber;
    std::u16string path = formatDevicePath(address);
    // Only a path that opens again (it parses back to the same address) is worth handing out.
    if (parseDevicePath(path) == address) {
        entry.path = std::move(path);
    }
    return entry;
}

class UdevInterfaceList final : public InterfaceList {
public:
    explicit UdevInterfaceList(std::vector<Interface> entries) : entries_(std::move(entries)) {}

    Entry pathAt(std::size_t index, std::span<char16_t> out) override {
        if (index >= entries_.size()) {
            return Entry::NoMore;
        }
        const auto& path = entries_[index].path;
        if (!path || path->size() + 1 > out.size()) {
            return Entry::Unavailable;
        }
        std::copy(path->begin(), path->end(), out.begin());
        out[path->size()] = u'\0';
        return Entry::Ok;
    }

private:
    std::vector<Interface> entries_;
};

class UdevWatcher final : public DeviceWatcher {
public:
    UdevWatcher(UdevPtr<udev> context, UdevPtr<udev_monitor> monitor)
        : context_(std::move(context)), monitor_(std::move(monitor)) {}

    int waitHandle() const override { return udev_monitor_get_fd(monitor_.get()); }

    bool drain() override {
        bool changed = false;
        // The monitor's socket is non-blocking: receive returns null once nothing is pending.
        while (UdevPtr<udev_device> device{udev_monitor_receive_device(monitor_.get())}) {
            const char* action = udev_device_get_action(device.get());
            if (action == nullptr ||
                !isPrinterInterfaceName(udev_device_get_sysname(device.get()))) {
                continue;
            }
            const std::string_view what(action);
            if (what == "add" || what == "remove") {
                changed = true;
            }
        }
        return changed;
    }

private:
    UdevPtr<udev> context_;
    UdevPtr<udev_monitor> monitor_;
};

}  // namespace

std::unique_ptr<InterfaceList> listPrinterInterfaces() {
    UdevPtr<udev> context{udev_new()};
    if (!context) {
        return nullptr;
    }
    UdevPtr<udev_enumerate> enumerate{udev_enumerate_new(context.get())};
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "usbmisc") < 0 ||
        udev_enumerate_add_match_sysname(enumerate.get(), "lp*") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return nullptr;
    }
    std::vector<Interface> entries;
    udev_list_entry* item = nullptr;
    udev_list_entry_foreach(item, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device{
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(item))};
        if (!device) {
            continue;  // gone between the scan and now
        }
        if (auto entry = describe(device.get())) {
            entries.push_back(std::move(*entry));
        }
    }
    // libudev lists in sysfs order, which follows the USB topology; the minor is what stays put.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Interface& a, const Interface& b) { return a.minor < b.minor; });
    return std::make_unique<UdevInterfaceList>(std::move(entries));
}

std::unique_ptr<DeviceWatcher> watchDevices() {
    UdevPtr<udev> context{udev_new()};
    if (!context) {
        return nullptr;
    }
    UdevPtr<udev_monitor> monitor{udev_monitor_new_from_netlink(context.get(), "udev")};
    if (!monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usbmisc", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor.get()) < 0) {
        return nullptr;
    }
    return std::make_unique<UdevWatcher>(std::move(context), std::move(monitor));
}

}  // namespace platform::linux_backend
