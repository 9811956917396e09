#include "probe/Probe.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "BuildConstants.h"
#include "platform/ErrorBoundary.h"
#include "platform/Platform.h"
#include "printer/Printer.h"

namespace probe {

namespace {

// The printer layer's own bound of a listing: some interfaces may be unusable, it still ends.
constexpr std::size_t kMaxInterfaceIndex = 4096;

std::string utf8(std::u16string_view text) {
    return platform::toUtf8(text);
}

std::string describe(const platform::Error& error) {
    std::string text = error.message.empty() ? std::string("no reason given") : error.message;
    return text + " (error " + std::to_string(error.code) + ")";
}

// A device's text as it came (one byte per character), with anything that is not printable ASCII
// written as \xNN: a device id may hold control bytes, and the report keeps one line per field.
template <typename Text>
std::string shown(const Text& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const auto ch : text) {
        const auto c = static_cast<std::uint32_t>(ch);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kDigits[(c >> 4) & 0xF];
            out += kDigits[c & 0xF];
        }
    }
    return out;
}

void line(std::string& out, const char* label, const std::string& value) {
    std::string padded = std::string("  ") + label + ":";
    padded.resize(17, ' ');
    out += padded + value + "\n";
}

// What the failure to open means and what helps, in the classes of the utility's line under its
// printer list (the same classification: platform::Platform::classifyOpenError).
std::string whyNot(const platform::Error& error) {
    const platform::OpenFailure failure = platform::current().classifyOpenError(error);
    const std::string name = platform::openFailureName(failure);
    switch (failure) {
        case platform::OpenFailure::NoPermission:
#ifdef _WIN32
            return name + ": this user may not open it; start the utility as administrator";
#else
            return name + ": this user may not open it; see \"Printer access without root\" in " +
                   "the README";
#endif
        case platform::OpenFailure::Busy:
            return name + ": another program holds it open; close that program";
        case platform::OpenFailure::Gone:
            return name + ": it left the bus while the probe looked";
        case platform::OpenFailure::Other:
            break;
    }
    return name;
}

std::string listedAs(std::u16string_view productName) {
    if (productName == std::u16string_view(FDU_PRODUCT_NAME)) {
        return "this build's product: listed";
    }
    if (productName == std::u16string_view(FDU_FLASH_MODE_DEVICE_NAME)) {
        return "a printer in flash mode: found by its serial number during a run";
    }
    return "not this build's product: not listed";
}

std::string stateText(std::int32_t code) {
    if (code < 0) {
        return "-1 (no state readable: takes no commands)";
    }
    const char* name = PrinterStateName(code);
    std::string text = std::to_string(code) + " (" + (name != nullptr ? name : "no name");
    text += PrinterStateAcceptsCommands(code) ? ": takes commands)" : ": takes no commands)";
    return text;
}

// One paragraph. The device is opened here once to tell whether it opens and to read its id with
// the reason of a failure; the printer layer then reads it again as the utility would.
std::string paragraph(std::u16string_view path) {
    std::string out = utf8(path) + "\n";
    platform::Error error;
    std::unique_ptr<platform::Device> device =
        platform::current().openDevice(path, platform::Access::SharedReadWrite, &error);
    if (!device) {
        line(out, "opens", "no: " + describe(error));
        line(out, "why not", whyNot(error));
        line(out, "state code", stateText(-1));
        return out;
    }
    line(out, "opens", "yes");
    std::array<std::uint8_t, DEVICE_ID_BYTES> reply{};
    error = {};
    const std::ptrdiff_t got = device->queryDeviceId(reply, &error);
    device.reset();  // usblp admits one open at a time: the printer layer opens it next
    if (got < 0) {
        line(out, "device id", "cannot be read: " + describe(error));
        line(out, "product name", "unknown");
        line(out, "state code", stateText(-1));
        return out;
    }
    line(out, "device id",
         shown(std::span<const std::uint8_t>(reply.data(), static_cast<std::size_t>(got))));

    Lib_SetUSBDeviceFilePath(1, path);
    PrinterString product;
    PrinterString serial;
    if (IdentifyCurrentDevice(product, serial) == 0) {
        line(out, "product name", "unknown (the id is empty or has no \"MFG:\")");
    } else {
        DeviceIdField manufacturer;
        DeviceIdField model;
        GetDeviceIdField(u"MFG:", manufacturer);
        GetDeviceIdField(u"MDL:", model);
        line(out, "manufacturer", shown(manufacturer.view()));
        line(out, "model", shown(model.view()));
        line(out, "serial number", shown(serial.view()));
        line(out, "product name", shown(product.view()) + " (" + listedAs(product.view()) + ")");
    }
    line(out, "state code", stateText(QueryPrinterState()));
    return out;
}

}  // namespace

Report run() {
    Report report;
    std::string& out = report.text;
    out = "zazizozed-probe for " + utf8(FDU_PRODUCT_NAME) +
          " (flash mode: " + utf8(FDU_FLASH_MODE_DEVICE_NAME) + ")\n";

    std::unique_ptr<platform::InterfaceList> list = platform::current().listPrinterInterfaces();
    if (!list) {
        out += "The USB printer-class devices cannot be listed.\n";
        return report;
    }
    report.listed = true;
    std::vector<std::string> paragraphs;
    std::array<char16_t, PRINTER_STRING_CHARS> path{};
    for (std::size_t index = 0; index < kMaxInterfaceIndex; ++index) {
        path.fill(0);
        const auto entry = list->pathAt(index, path);
        if (entry == platform::InterfaceList::Entry::NoMore) {
            break;
        }
        if (entry == platform::InterfaceList::Entry::Unavailable) {
            paragraphs.push_back("(interface " + std::to_string(index) +
                                 ": its device path cannot be had)\n");
            continue;
        }
        path.back() = 0;
        const std::u16string_view view(path.data());
        // An unexpected error in one device ends its paragraph, not the report.
        paragraphs.push_back(
            platform::guarded<std::string>(utf8(view) + "\n  (the probe failed on this device)\n",
                                           [&] { return paragraph(view); }));
    }
    list.reset();

    out += std::to_string(paragraphs.size()) + " USB printer-class device(s)";
    if (paragraphs.size() > MAX_PRINTER_DEVICES) {
        out += "; the utility looks at the first " + std::to_string(MAX_PRINTER_DEVICES) + " only";
    }
    out += "\n";
    for (const std::string& p : paragraphs) {
        out += "\n" + p;
    }
    return report;
}

}  // namespace probe
