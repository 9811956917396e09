// The main() of the test programs that need a QApplication: one for the whole program, made
// before any test runs, offscreen unless the caller chose a platform (xcb under Xvfb, for
// screenshots). Qt for Windows has no offscreen platform: there the tests use the real Windows
// platform (under Wine, on the virtual X server its launcher provides).
#include <gtest/gtest.h>

#include <QApplication>

#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

int main(int argc, char** argv) {
    if (!kWindows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
