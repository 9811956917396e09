// The end-to-end programs' start (e2e_main.cpp): umockdev's preload, one QApplication, the tests.
#pragma once

namespace e2e {

int RunTests(int argc, char** argv);

}  // namespace e2e
