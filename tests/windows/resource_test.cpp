// The package access over this executable's own resources (RCDATA 111, compiled in by windres).
#include <gtest/gtest.h>

#include "windows_test_support.h"
#include "firmware/PackageAccess.h"
#include "platform/windows/WindowsPlatform.h"

namespace {

using platform::ModuleHandle;
using platform::ResourceHandle;

TEST(WindowsResources, ThePackageIsTheCompiledResourceByteForByte) {
    const std::vector<std::uint8_t> expected = windows_test::expectedTestPackage();
    firmware::PackageAccess access;
    ASSERT_TRUE(access.ok()) << static_cast<int>(access.result());
    ASSERT_EQ(access.bytes().size(), expected.size());
    EXPECT_TRUE(std::equal(access.bytes().begin(), access.bytes().end(), expected.begin()))
        << "the resource differs from the package it was compiled from";
    access.release();
    EXPECT_TRUE(access.bytes().empty());
}

// The real calls throughout, with the package looked up under another id (112 is an empty
// resource, 113 is none), or with the load refused: LoadResource cannot be made to fail on a
// sound module of one's own.
class BentPlatform : public platform::windows_backend::WindowsPlatform {
public:
    int packageId = 111;
    bool refuseLoad = false;
    int held = 0;

    ResourceHandle findResource(ModuleHandle module, int type, int id) override {
        return WindowsPlatform::findResource(module, type, id == 111 ? packageId : id);
    }
    ResourceHandle loadResource(ModuleHandle module, ResourceHandle found) override {
        if (refuseLoad) {
            return nullptr;
        }
        ResourceHandle loaded = WindowsPlatform::loadResource(module, found);
        held += loaded != nullptr ? 1 : 0;
        return loaded;
    }
    void freeResource(ResourceHandle loaded) override {
        held -= loaded != nullptr ? 1 : 0;
        WindowsPlatform::freeResource(loaded);
    }
};

struct FailureCase {
    const char* name;
    int packageId;
    bool refuseLoad;
    firmware::PackageAccessResult result;
    const char* key;
};

class WindowsResourceFailures : public testing::TestWithParam<FailureCase> {};

// The transfer shows the step's message and leaves the device alone: the file it would have
// written stays as it was.
TEST_P(WindowsResourceFailures, ShowTheirMessageAndOpenNothing) {
    const FailureCase& c = GetParam();
    BentPlatform bent;
    windows_test::recordErrorBoxes(bent);
    bent.packageId = c.packageId;
    bent.refuseLoad = c.refuseLoad;
    platform::ScopedPlatform scope(bent);

    {
        firmware::PackageAccess access;
        EXPECT_EQ(access.result(), c.result);
        EXPECT_STREQ(firmware::packageAccessMessageKey(access.result()), c.key);
    }
    EXPECT_EQ(bent.held, 0);

    windows_test::ScratchFile target(std::string("resource-") + c.name);
    const std::vector<std::uint8_t> before(1000, 'Z');
    target.write(before);
    windows_test::RecordedMessages messages;
    EXPECT_EQ(firmware::transferPackage(target.path(), messages), 0);
    EXPECT_EQ(messages.keys, std::vector<std::string>{c.key});
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(target.read(), before);
    EXPECT_EQ(bent.held, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowsResourceFailures,
    testing::Values(FailureCase{"NotFound", 113, false, firmware::PackageAccessResult::NotFound,
                                "StrRes_FiirmwareNotFound"},
                    FailureCase{"NotLoaded", 111, true, firmware::PackageAccessResult::NotLoaded,
                                "StrRes_FirmwareLoadFail"},
                    FailureCase{"ZeroSize", 112, false, firmware::PackageAccessResult::ZeroSize,
                                "StrRes_FirmwareZeroBytes"}),
    [](const testing::TestParamInfo<FailureCase>& p) { return p.param.name; });

}  // namespace
