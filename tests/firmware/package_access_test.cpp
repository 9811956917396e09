/*
 * Runs each access case from kAccessCases against a fake platform that arrange() sets up, then
 * builds a PackageAccess and checks its result, how many resources it holds, its bytes and its
 * message key. The access lives in an inner block so the test can also check that nothing is still
 * held once it is destroyed. A second test checks that release() gives the resource back, empties
 * the bytes, and is harmless when called a second time.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "access_cases.h"
#include "firmware/PackageAccess.h"

namespace {

using firmware_test::AccessCase;
using firmware_test::kAccessCases;

class PackageAccessTest : public testing::TestWithParam<AccessCase> {};

TEST_P(PackageAccessTest, StopsAtTheFailingStepAndGivesBackWhatItLoaded) {
    const AccessCase& c = GetParam();
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    std::vector<std::uint8_t> bytes(c.size);
    // Fills the bytes with 0, 1, 2, … wrapping at 256, so a copy that is shifted or cut short
    // fails the comparison below.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    firmware_test::arrange(fake, c, bytes);
    {
        // Its lifetime ends at the closing brace, which is what the check after the block relies
        // on.
        firmware::PackageAccess access;
        EXPECT_EQ(access.result(), c.expected);
        // A resource is held only when the case's steps got as far as loading.
        EXPECT_EQ(fake.resourcesHeld(), c.loaded ? 1 : 0);
        if (c.expected == firmware::PackageAccessResult::Ok) {
            ASSERT_EQ(access.bytes().size(), bytes.size());
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), access.bytes().begin()));
        } else {
            EXPECT_TRUE(access.bytes().empty());
        }
        const char* key = firmware::packageAccessMessageKey(access.result());
        if (c.expectedKey == nullptr) {
            EXPECT_EQ(key, nullptr);
        } else {
            ASSERT_NE(key, nullptr);
            EXPECT_STREQ(key, c.expectedKey);
        }
    }
    EXPECT_EQ(fake.resourcesHeld(), 0);
}

// Names each instance after its case, so a failure names the step that broke.
INSTANTIATE_TEST_SUITE_P(Steps, PackageAccessTest, testing::ValuesIn(kAccessCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PackageAccess, ReleaseEndsTheAccessOnceAndForgetsTheBytes) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    fake.addResource(10, 111, {1, 2, 3});
    firmware::PackageAccess access;
    ASSERT_TRUE(access.ok());
    access.release();
    EXPECT_EQ(fake.resourcesHeld(), 0);
    EXPECT_TRUE(access.bytes().empty());
    access.release();
    EXPECT_EQ(fake.resourcesHeld(), 0);
}

}  // namespace
