// The end-to-end tests of printers that an unprivileged user cannot open: the process gives up
// root first (as an operator's session runs without it), then restarts itself under umockdev's
// preload and makes its one QApplication, as e2e_main.cpp does.
//
// Root opens every node whatever its mode, so a node the test makes unreadable refuses only an
// ordinary user. Started as root, the program becomes "nobody" for good (supplementary groups,
// then group, then user); started as anyone else, it stays who it is. A root that cannot give
// up its rights (no CAP_SETUID in a container) is left as it is: the tests then skip.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/e2e_main.h"

namespace {

void BecomeNobody() {
    if (::geteuid() != 0) {
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0) {
        std::perror("giving up root");
        return;
    }
    // Root's home is not this user's: caches go to the temporary directory instead.
    ::setenv("HOME", "/tmp", 1);
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace

int main(int argc, char** argv) {
    BecomeNobody();
    return e2e::RunTests(argc, argv);
}
