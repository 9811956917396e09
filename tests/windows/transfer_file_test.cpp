// The transfer through the real CreateFileW/WriteFile/FlushFileBuffers, to ordinary files standing
// in for a flash-mode printer.
#include <gtest/gtest.h>

#include "windows_test_support.h"
#include "firmware/Transfer.h"
#include "platform/Platform.h"

namespace {

// The target starts 4096 bytes longer than the package and filled with 'Z'. A transfer that
// truncated the file, or wrote anywhere but offset 0, would show up as a changed size or a broken
// 'Z' tail. A return of 1 means the transfer succeeded.
TEST(WindowsTransfer, AnOrdinaryFileIsOverwrittenFromItsFirstByteAndNotShortened) {
    const std::vector<std::uint8_t> package = windows_test::expectedTestPackage();
    windows_test::ScratchFile target("transfer-longer");
    std::vector<std::uint8_t> before(package.size() + 4096, 'Z');
    target.write(before);

    windows_test::RecordedMessages messages;
    platform::WriteCounter counter;
    // The counter records the bytes handed to the writes; it must come to exactly the package
    // size.
    EXPECT_EQ(firmware::transferPackage(target.path(), messages, &counter), 1);

    const std::vector<std::uint8_t> after = target.read();
    // The length is unchanged, so the open neither truncated the file nor appended to it.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(package.begin(), package.end(), after.begin()))
        << "the file does not begin with the package";
    // Every byte past the package's end is still the original 'Z' fill.
    EXPECT_TRUE(std::all_of(after.begin() + static_cast<std::ptrdiff_t>(package.size()),
                            after.end(), [](std::uint8_t b) { return b == 'Z'; }));
    EXPECT_EQ(counter.sent(), package.size());
    EXPECT_TRUE(messages.keys.empty());
    EXPECT_TRUE(messages.texts.empty());
}

TEST(WindowsTransfer, AShorterFileGrowsToThePackage) {
    const std::vector<std::uint8_t> package = windows_test::expectedTestPackage();
    windows_test::ScratchFile target("transfer-shorter");
    // The ten 'Z' bytes must not survive: afterwards the file holds exactly the package, with
    // nothing before or after it.
    target.write(std::vector<std::uint8_t>(10, 'Z'));
    windows_test::RecordedMessages messages;
    EXPECT_EQ(firmware::transferPackage(target.path(), messages), 1);
    EXPECT_TRUE(target.read() == package);
}

// A printer gone, or one held by another program: the open fails, nothing is said, nothing made.
TEST(WindowsTransfer, APathThatDoesNotOpenFailsSilently) {
    // The ScratchFile constructor removes its path, so this file does not exist. The transfer must
    // fail and must not create it.
    windows_test::ScratchFile missing("transfer-missing");
    windows_test::RecordedMessages messages;
    EXPECT_EQ(firmware::transferPackage(missing.path(), messages), 0);
    EXPECT_FALSE(missing.exists()) << "the transfer created the file";

    windows_test::ScratchFile held("transfer-held");
    held.write(std::vector<std::uint8_t>(100, 'Z'));
    // Another program with the device open, sharing it with anyone: the transfer shares nothing.
    HANDLE other =
        ::CreateFileW(held.widePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    // Without this handle the next call would test an ordinary open, not a refused one.
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(firmware::transferPackage(held.path(), messages), 0);
    ::CloseHandle(other);
    // The refused open left the 100 'Z' bytes untouched.
    EXPECT_EQ(held.read(), std::vector<std::uint8_t>(100, 'Z'));

    EXPECT_TRUE(messages.keys.empty());
    EXPECT_TRUE(messages.texts.empty());
    // This recorder is installed process-wide by the test main, so zero also means neither failure
    // raised an error box.
    EXPECT_EQ(windows_test::errorBoxes().count(), 0u);
}

}  // namespace
