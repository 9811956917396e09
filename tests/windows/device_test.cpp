// The Windows devices and interface listing through the real calls: share modes and dispositions
// on ordinary files, the overlapped shared handle's reads and writes, SetupAPI under Wine (which
// has no USB printers).
#include <gtest/gtest.h>

#include <array>

#include "WindowsTestSupport.h"
#include "platform/windows/WindowsDevices.h"
#include "printer/Printer.h"

namespace {

using platform::Access;
using platform::Error;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(WindowsDevices, SharedHandlesShareAndTheTransferHandleSharesNothing) {
    windows_test::ScratchFile file("share-modes");
    file.write({'x'});
    platform::Platform& os = platform::native();
    Error error;

    auto first = os.openDevice(file.path(), Access::SharedReadWrite, &error);
    ASSERT_NE(first, nullptr) << error.message;
    auto second = os.openDevice(file.path(), Access::SharedReadWrite, &error);
    EXPECT_NE(second, nullptr) << error.message;

    error = {};
    EXPECT_EQ(os.openDevice(file.path(), Access::ExclusiveWrite, &error), nullptr);
    EXPECT_EQ(error.code, ERROR_SHARING_VIOLATION);
    // The system's own text, not a number.
    EXPECT_FALSE(error.message.empty());
    EXPECT_NE(error.message.rfind("Error ", 0), 0u) << error.message;

    first.reset();
    second.reset();
    auto exclusive = os.openDevice(file.path(), Access::ExclusiveWrite, &error);
    ASSERT_NE(exclusive, nullptr) << error.message;
    EXPECT_EQ(os.openDevice(file.path(), Access::SharedReadWrite, &error), nullptr);
    EXPECT_EQ(error.code, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(os.openDevice(file.path(), Access::ExclusiveWrite, &error), nullptr);
}

TEST(WindowsDevices, PathsThatNameNothingOpenNothingAndCreateNothing) {
    windows_test::ScratchFile missing("missing");
    platform::Platform& os = platform::native();
    for (const Access access : {Access::SharedReadWrite, Access::ExclusiveWrite}) {
        Error error;
        EXPECT_EQ(os.openDevice(missing.path(), access, &error), nullptr);
        EXPECT_EQ(error.code, ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(missing.exists());

        EXPECT_EQ(os.openDevice(u"", access, &error), nullptr);
        // A zero inside the path would hide its rest from the system, which would open the part
        // before it.
        windows_test::ScratchFile prefix("nul");
        prefix.write({'x'});
        const std::u16string withZero = prefix.path() + u'\0' + u"rest";
        EXPECT_EQ(os.openDevice(withZero, access, &error), nullptr);
        EXPECT_EQ(error.code, ERROR_INVALID_NAME);
    }
}

// The shared handle is overlapped: each request must say where it goes, or every write would land
// on the first byte.
TEST(WindowsDevices, TheSharedHandleReadsAndWritesInSequence) {
    windows_test::ScratchFile file("sequence");
    file.write({});
    platform::Platform& os = platform::native();
    Error error;
    {
        auto device = os.openDevice(file.path(), Access::SharedReadWrite, &error);
        ASSERT_NE(device, nullptr) << error.message;
        EXPECT_TRUE(device->writeAll(bytesOf("MFG:Maker;"), &error)) << error.message;
        EXPECT_TRUE(device->writeAll(bytesOf("MDL:X 1;"), &error)) << error.message;
        EXPECT_TRUE(device->flush(&error)) << error.message;
    }
    EXPECT_EQ(file.read(), std::vector<std::uint8_t>(bytesOf("MFG:Maker;MDL:X 1;").begin(),
                                                     bytesOf("MFG:Maker;MDL:X 1;").end()));

    auto device = os.openDevice(file.path(), Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    std::array<std::uint8_t, 10> piece{};
    ASSERT_EQ(device->readSome(piece, &error), 10);
    EXPECT_EQ(std::string(piece.begin(), piece.end()), "MFG:Maker;");
    ASSERT_EQ(device->readSome(piece, &error), 8);
    EXPECT_EQ(std::string(piece.begin(), piece.begin() + 8), "MDL:X 1;");
    EXPECT_EQ(device->readSome(piece, &error), 0);  // nothing more to say

    // A file has no IEEE 1284 id: the request fails with the system's reason.
    error = {};
    EXPECT_EQ(device->queryDeviceId(piece, &error), -1);
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(error.message.empty());
}

TEST(WindowsDevices, TheTransferHandleWritesButDoesNotRead) {
    windows_test::ScratchFile file("write-only");
    file.write({'a', 'b', 'c', 'd'});
    Error error;
    auto device = platform::native().openDevice(file.path(), Access::ExclusiveWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    EXPECT_TRUE(device->writeAll(bytesOf("xy"), &error));
    EXPECT_TRUE(device->writeAll(bytesOf("z"), &error));
    EXPECT_TRUE(device->flush(&error));
    std::array<std::uint8_t, 4> out{};
    EXPECT_EQ(device->readSome(out, &error), -1);
    EXPECT_EQ(error.code, ERROR_ACCESS_DENIED);
    device.reset();
    EXPECT_EQ(file.read(), (std::vector<std::uint8_t>{'x', 'y', 'z', 'd'}));
}

// Wine has no USB printer class driver: the set exists and is empty.
TEST(WindowsInterfaces, ThePrinterClassListsNothingUnderWine) {
    auto list = platform::native().listPrinterInterfaces();
    ASSERT_NE(list, nullptr);
    std::array<char16_t, PRINTER_STRING_CHARS> path{};
    EXPECT_EQ(list->pathAt(0, path), platform::InterfaceList::Entry::NoMore);

    USBPrinterClassDeviceInfo block;
    block.DeviceCount = 3;
    EXPECT_EQ(Lib_EnumeratePrinterClassPnPDevices(&block), 0);
    EXPECT_EQ(block.DeviceCount, 0);
    EXPECT_EQ(windows_test::errorBoxes().count(), 0u);
}

}  // namespace
