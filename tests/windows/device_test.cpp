// The Windows devices and interface listing through the real calls: share modes and dispositions
// on ordinary files, the overlapped shared handle's reads and writes, SetupAPI under Wine (which
// has no USB printers).
#include <gtest/gtest.h>

#include <array>

#include "app/RunRules.h"
#include "windows_test_support.h"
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

// Step [3/3]'s test of a printer through the real calls: only a path that names nothing is gone.
// A handle that shares nothing (another program's) gives a sharing violation, a file this user
// may not open gives access denied: both are there. A folder, which no one opens as a file, stands
// for the refusal (Wine runs as root here, to whom a file's permissions refuse nothing).
TEST(WindowsDevices, OnlyAPathThatNamesNothingIsAPrinterThatIsGone) {
    using Kind = app::PresenceFinding::Kind;
    windows_test::ScratchFile file("presence");
    file.write({'x'});
    windows_test::ScratchFile missing("presence-missing");
    platform::Platform& os = platform::native();
    const auto finding = [](const std::u16string& path) {
        Lib_SetUSBDeviceFilePath(0, {});
        Lib_SetUSBDeviceFilePath(1, path);
        return app::TestCurrentDevicePresence(u"SN-1", u"ZR reflash");
    };

    EXPECT_EQ(finding(file.path()).kind, Kind::Opens);
    {
        Error error;
        const auto other = os.openDevice(file.path(), Access::ExclusiveWrite, &error);
        ASSERT_NE(other, nullptr) << error.message;
        const app::PresenceFinding held = finding(file.path());
        EXPECT_EQ(held.kind, Kind::Held);
        EXPECT_EQ(held.error.code, ERROR_SHARING_VIOLATION);
    }
    windows_test::ScratchFile folder("presence-folder");
    ASSERT_TRUE(::CreateDirectoryW(folder.widePath().c_str(), nullptr));
    const app::PresenceFinding refused = finding(folder.path());
    ::RemoveDirectoryW(folder.widePath().c_str());
    EXPECT_EQ(refused.kind, Kind::Refused);
    EXPECT_EQ(refused.error.code, ERROR_ACCESS_DENIED);

    const app::PresenceFinding gone = finding(missing.path());
    EXPECT_EQ(gone.kind, Kind::Gone);
    // Looking for it in flash mode left the current device as it was.
    EXPECT_EQ(CurrentDevicePath.view(), missing.path());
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

namespace {

// GUID_DEVINTERFACE_HID: Wine has no printers, but its virtual mouse and keyboard are HID devices,
// which take the same SetupAPI walk and the same handles as a printer would.
constexpr GUID kHidInterfaceGuid = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

std::vector<std::u16string> listHid() {
    std::vector<std::u16string> paths;
    auto list = platform::windows_backend::listDeviceInterfaces(kHidInterfaceGuid);
    if (!list) {
        ADD_FAILURE() << "no HID interface set";
        return paths;
    }
    std::array<char16_t, PRINTER_STRING_CHARS> path{};
    for (std::size_t i = 0; list->pathAt(i, path) == platform::InterfaceList::Entry::Ok; ++i) {
        paths.emplace_back(path.data());
    }
    return paths;
}

TEST(WindowsInterfaces, DetailPathsComeWholeInTheSystemsOrderOrNotAtAll) {
    const std::vector<std::u16string> paths = listHid();
    if (paths.empty()) {
        GTEST_SKIP() << "this Wine offers no HID interfaces";
    }
    for (const std::u16string& path : paths) {
        EXPECT_EQ(path.rfind(u"\\\\?\\", 0), 0u) << platform::toUtf8(path);
        EXPECT_TRUE(path.ends_with(u"#{4d1e55b2-f16f-11cf-88cb-001111000030}"))
            << platform::toUtf8(path);
    }
    EXPECT_EQ(listHid(), paths);

    // A path that does not fit is not cut short: that entry is unavailable, the next one is not.
    auto list = platform::windows_backend::listDeviceInterfaces(kHidInterfaceGuid);
    ASSERT_NE(list, nullptr);
    std::vector<char16_t> tight(paths[0].size(), u'#');
    EXPECT_EQ(list->pathAt(0, tight), platform::InterfaceList::Entry::Unavailable);
    EXPECT_TRUE(std::all_of(tight.begin(), tight.end(), [](char16_t c) { return c == u'#'; }));
    std::vector<char16_t> exact(paths[0].size() + 1);
    EXPECT_EQ(list->pathAt(0, exact), platform::InterfaceList::Entry::Ok);
    EXPECT_EQ(std::u16string(exact.data()), paths[0]);
    if (paths.size() > 1) {
        EXPECT_EQ(list->pathAt(1, exact), platform::InterfaceList::Entry::Ok);
    }
}

// A device with nothing to say: the read is given up after its wait (and cancelled) instead of
// blocking for ever, and a device without an IEEE 1284 id says why.
TEST(WindowsDevices, AReadOfASilentDeviceEndsAndANonPrinterHasNoId) {
    const std::vector<std::u16string> paths = listHid();
    if (paths.empty()) {
        GTEST_SKIP() << "this Wine offers no HID interfaces";
    }
    Error error;
    auto device = platform::native().openDevice(paths[0], Access::SharedReadWrite, &error);
    ASSERT_NE(device, nullptr) << error.message;
    std::array<std::uint8_t, 64> out{};
    EXPECT_EQ(device->readSome(out, &error), 0);
    EXPECT_EQ(device->readSome(out, &error), 0);
    error = {};
    EXPECT_EQ(device->queryDeviceId(out, &error), -1);
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(error.message.empty());
}

}  // namespace
