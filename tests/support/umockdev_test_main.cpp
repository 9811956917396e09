// The main() of the test programs that run in-process against a umockdev testbed: the process
// restarts itself under umockdev's preload before anything else happens.
#include <gtest/gtest.h>

#include "tools/umockdev/UsblpTestbed.h"

int main(int argc, char** argv) {
    vprinter::ensureUmockdevPreload(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
