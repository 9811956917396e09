// End-to-end tests run in-process against a umockdev testbed: the process restarts itself under
// umockdev's preload first, then makes its one QApplication (offscreen unless the caller chose a
// platform, e.g. xcb under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/e2e/e2e_main.h"
#include "tools/umockdev/UsblpTestbed.h"

int e2e::RunTests(int argc, char** argv) {
    vprinter::ensureUmockdevPreload(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#ifndef ZZ_E2E_OWN_MAIN
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv);
}
#endif
