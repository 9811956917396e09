// The Windows backend tests' main: before any test runs, the real platform's error box becomes a
// recorder. A MessageBoxW under a display waits for someone to close it.
#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {

ErrorBoxes& errorBoxes() {
    static ErrorBoxes boxes;
    return boxes;
}

void recordErrorBoxes(platform::Platform& platform) {
    platform.setErrorBoxHook([](std::u16string_view, std::u16string_view text) {
        std::lock_guard lock(errorBoxes().mutex);
        errorBoxes().texts.emplace_back(text);
    });
}

}  // namespace windows_test

int main(int argc, char** argv) {
    windows_test::recordErrorBoxes(platform::native());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
