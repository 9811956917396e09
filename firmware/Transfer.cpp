#include "firmware/Transfer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "firmware/PackageAccess.h"
#include "platform/Platform.h"

namespace firmware {

namespace {

// The operator should read why it failed, even when the platform gave no text of its own.
std::u16string describe(const platform::Error& error) {
    if (!error.message.empty()) {
        return platform::toUtf16(error.message);
    }
    return u"Writing the firmware to the printer failed";
}

// The write is over without all of it: nothing is under way while the operator reads why. A
// progress display that fails here must not keep the operator from reading it.
void writeOver(platform::WriteProgress* progress) noexcept {
    if (progress != nullptr) {
        try {
            progress->onWriteFailed();
        } catch (...) {
        }
    }
}

std::int32_t send(std::u16string_view devicePath, TransferMessages& messages,
                  platform::WriteProgress* progress, TransferReport& report) {
    PackageAccess package;
    if (!package.ok()) {
        report.outcome = TransferReport::Outcome::PackageUnavailable;
        package.release();  // before the message: it waits for the operator
        if (const char* key = packageAccessMessageKey(package.result())) {
            messages.showKey(key);
        }
        return 0;
    }

    platform::Error error;
    auto device =
        platform::current().openDevice(devicePath, platform::Access::ExclusiveWrite, &error);
    if (device == nullptr) {
        report.outcome = TransferReport::Outcome::NotOpened;
        report.error = error;
        return 0;  // gone or held elsewhere: the caller's status line says enough
    }

    // Straight from the embedded bytes: they stay mapped for the whole run, so a private copy
    // would only cost the package's size in memory.
    const std::span<const std::uint8_t> bytes = package.bytes();
    const std::uint64_t total = bytes.size();
    report.total = total;
    if (progress != nullptr) {
        progress->onProgress(0, total);
    }
    bool written = true;
    platform::Platform& os = platform::current();
    std::size_t piece = kFirstTransferPieceBytes;
    for (std::size_t offset = 0; offset < bytes.size();) {
        const std::size_t n = std::min(piece, bytes.size() - offset);
        const std::uint32_t began = os.tickMs();
        if (!device->writeAll(bytes.subspan(offset, n), &error)) {
            written = false;
            break;
        }
        piece = nextTransferPieceBytes(piece, static_cast<std::uint32_t>(os.tickMs() - began));
        offset += n;
        report.sent = offset;
        if (progress != nullptr) {
            progress->onProgress(offset, total);
        }
    }
    if (written && device->flush(&error)) {
        package.release();
        report.outcome = TransferReport::Outcome::Sent;
        return 1;  // the device closes on the way out
    }
    report.outcome = TransferReport::Outcome::WriteFailed;
    report.error = error;
    if (!written) {
        report.sent += error.written;  // what the device took of the piece that failed
    }

    // Let go of the device and the package before the message, which waits for the operator.
    device.reset();
    package.release();
    writeOver(progress);
    messages.showText(describe(error));
    return 0;
}

// The last word must not fail in turn: the transfer's result is what matters to the caller.
// When even the message dialog fails, the system box is the last resort, as for the window.
void showLastWord(TransferMessages& messages, std::u16string_view text) noexcept {
    try {
        messages.showText(text);
        return;
    } catch (...) {
    }
    try {
        platform::current().showErrorBox(u"FDU Tool", text);
    } catch (...) {
    }
}

}  // namespace

std::int32_t transferPackage(std::u16string_view devicePath, TransferMessages& messages,
                             platform::WriteProgress* progress, TransferReport* report) noexcept {
    TransferReport ignored;
    TransferReport& told = report != nullptr ? *report : ignored;
    told = {};
    try {
        return send(devicePath, messages, progress, told);
    } catch (const std::exception& e) {
        told.outcome = TransferReport::Outcome::Unexpected;
        try {
            told.error.message = e.what();
        } catch (...) {
        }
        writeOver(progress);
        try {
            showLastWord(messages, platform::toUtf16(e.what()));
        } catch (...) {
            showLastWord(messages, u"Unexpected failure while sending the firmware");
        }
    } catch (...) {
        told.outcome = TransferReport::Outcome::Unexpected;
        writeOver(progress);
        showLastWord(messages, u"Unexpected failure while sending the firmware");
    }
    return 0;
}

}  // namespace firmware
