// The demo's plumbing: zz-demo builds its fleet on a testbed, the program it starts sees that
// fleet through the real Linux backend (enumeration, ids, device-change notices), the control
// reaches the fleet while the program runs, and the demo ends cleanly: child reaped, testbed gone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/demo/demo_session.h"

namespace {

using demotest::DemoSession;

struct Supported {
    std::string serial;
    unsigned minor = 0;
    unsigned bus = 0;
    unsigned address = 0;
};

// "probe: listing 3 device(s); [NOL PKR6600u] ...; supported: SN@/dev/usb/lp0?bus=1&addr=2 ..."
std::vector<Supported> supportedIn(const std::string& listing) {
    std::vector<Supported> out;
    const auto at = listing.find("supported:");
    if (at == std::string::npos) {
        return out;
    }
    static const std::regex entry(R"(([^ @]+)@/dev/usb/lp(\d+)\?bus=(\d+)&addr=(\d+))");
    const std::string rest = listing.substr(at);
    for (std::sregex_iterator it(rest.begin(), rest.end(), entry), end; it != end; ++it) {
        out.push_back({(*it)[1], static_cast<unsigned>(std::stoul((*it)[2])),
                       static_cast<unsigned>(std::stoul((*it)[3])),
                       static_cast<unsigned>(std::stoul((*it)[4]))});
    }
    return out;
}

bool isListing(const std::string& line) {
    return line.rfind("probe: listing", 0) == 0;
}

// The testbed directory the demo announced, and the pid of the program it started.
struct Announced {
    std::string root;
    pid_t child = -1;
};

Announced announcement(DemoSession& demo) {
    Announced a;
    static const std::regex rootLine(R"(umockdev testbed \((/[^)]+)\))");
    static const std::regex childLine(R"(^Started .* \(pid (\d+)\))");
    std::smatch m;
    if (const auto line = demo.findText("umockdev testbed (");
        line && std::regex_search(*line, m, rootLine)) {
        a.root = m[1];
    }
    if (const auto line = demo.findText("Started ");
        line && std::regex_search(*line, m, childLine)) {
        a.child = static_cast<pid_t>(std::stol(m[1]));
    }
    return a;
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Nothing left behind: the program reaped (no such process any more) and the testbed deleted.
void expectCleanEnd(const Announced& a, DemoSession& demo) {
    EXPECT_FALSE(a.root.empty());
    EXPECT_FALSE(exists(a.root)) << a.root << "\n" << demo.transcript();
    EXPECT_GT(a.child, 0);
    errno = 0;
    EXPECT_EQ(kill(a.child, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "the demo's child " << a.child << " is still there";
    EXPECT_NE(demo.waitForText("testbed " + a.root + " deleted"), std::nullopt)
        << demo.transcript();
}

TEST(Demo, ChildSeesTheFleetAndFollowsPlugUnplugReplug) {
    DemoSession demo({ZZ_DEMO_EXE, "--no-package", "--", ZZ_DEMO_PROBE}, DemoSession::Input::Pipe);
    ASSERT_TRUE(demo.started());
    const Announced a = announcement(demo);

    // Two printers of this product and one of another model: all three are devices, two are
    // supported, with the fleet's serials and paths that name node and USB address.
    const auto first = demo.waitFor(isListing);
    ASSERT_NE(first, std::nullopt) << demo.transcript();
    EXPECT_NE(first->find("listing 3 device(s)"), std::string::npos) << *first;
    EXPECT_NE(first->find("[NOL PKR6600u] [NOL PKR6600u] [NOL PKR4400u]"), std::string::npos)
        << *first;
    const std::vector<Supported> two = supportedIn(*first);
    ASSERT_EQ(two.size(), 2u) << *first;
    EXPECT_EQ(two[0].serial, "PK66A10001");
    EXPECT_EQ(two[1].serial, "PK66A10002");
    EXPECT_NE(two[0].minor, two[1].minor);
    ASSERT_NE(demo.waitForText("probe: ready"), std::nullopt) << demo.transcript();

    demo.send("unplug 1");
    auto listing = demo.waitFor(isListing);
    ASSERT_NE(listing, std::nullopt) << demo.transcript();
    std::vector<Supported> now = supportedIn(*listing);
    ASSERT_EQ(now.size(), 1u) << *listing;
    EXPECT_EQ(now[0].serial, "PK66A10002");

    // Back under its old node (the lowest free minor), at a new USB address.
    demo.send("replug 1");
    listing = demo.waitFor(
        [](const std::string& line) { return isListing(line) && supportedIn(line).size() == 2; });
    ASSERT_NE(listing, std::nullopt) << demo.transcript();
    now = supportedIn(*listing);
    EXPECT_EQ(now[0].serial, "PK66A10001");
    EXPECT_EQ(now[0].minor, two[0].minor);
    EXPECT_NE(now[0].address, two[0].address);

    demo.send("plug");
    listing = demo.waitFor(
        [](const std::string& line) { return isListing(line) && supportedIn(line).size() == 3; });
    ASSERT_NE(listing, std::nullopt) << demo.transcript();
    EXPECT_EQ(supportedIn(*listing)[2].serial, "PK66A10003");

    // Mistakes are answered, not carried out half-understood.
    demo.send("unplug 9");
    EXPECT_NE(demo.waitForText("there is no printer 9"), std::nullopt) << demo.transcript();
    demo.send("fault 2 sideways");
    EXPECT_NE(demo.waitForText("unknown fault: sideways"), std::nullopt) << demo.transcript();
    demo.send("fault 2 busy");
    demo.send("list");
    ASSERT_NE(demo.waitForText("> list"), std::nullopt) << demo.transcript();
    const auto row = demo.waitForText("SN PK66A10002");
    ASSERT_NE(row, std::nullopt) << demo.transcript();
    EXPECT_NE(row->find("faults: busy"), std::string::npos) << *row;

    demo.send("quit");
    const auto status = demo.finish();
    ASSERT_NE(status, std::nullopt) << demo.transcript();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << demo.transcript();
    expectCleanEnd(a, demo);
}

// A script and no standard input at all: the script's commands run, and the demo waits for its
// program to end by itself, passing on its exit code.
TEST(Demo, ScriptWithoutStandardInputEndsWithTheProgram) {
    const std::string script = testing::TempDir() + "demo_script_" + std::to_string(getpid());
    {
        std::ofstream out(script);
        out << "# comment\n\nfault 1 never-off\nplug other PK44X00009\nlist\nbogus\n";
    }
    for (const auto input : {DemoSession::Input::Closed, DemoSession::Input::DevNull}) {
        DemoSession demo({ZZ_DEMO_EXE, "--no-package", "--printers", "1", "--others", "0",
                          "--script", script, "--", "/bin/sh", "-c", "sleep 1; exit 3"},
                         input);
        ASSERT_TRUE(demo.started());
        const Announced a = announcement(demo);
        ASSERT_NE(demo.waitForText("> list"), std::nullopt) << demo.transcript();
        const auto row = demo.waitForText("SN PK66A10001");
        ASSERT_NE(row, std::nullopt) << demo.transcript();
        EXPECT_NE(row->find("faults: never-off"), std::string::npos) << *row;
        EXPECT_NE(demo.waitForText("NOL PKR4400u  SN PK44X00009"), std::nullopt)
            << demo.transcript();
        EXPECT_NE(demo.waitForText("unknown command: bogus"), std::nullopt) << demo.transcript();
        const auto status = demo.finish();
        ASSERT_NE(status, std::nullopt) << demo.transcript();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << demo.transcript();
        expectCleanEnd(a, demo);
    }
    std::remove(script.c_str());
}

bool gone(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (kill(pid, 0) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        usleep(20'000);
    }
    return errno == ESRCH;
}

// Ended from outside, the demo takes its program with it: cleanly when asked (SIGTERM, as when
// its terminal closes), and even when killed outright, where it cannot clean up itself.
TEST(Demo, ProgramEndsWithTheDemo) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        DemoSession demo({ZZ_DEMO_EXE, "--no-package", "--", ZZ_DEMO_PROBE},
                         DemoSession::Input::Pipe);
        ASSERT_TRUE(demo.started());
        const Announced a = announcement(demo);
        ASSERT_NE(demo.waitForText("probe: ready"), std::nullopt) << demo.transcript();
        demo.signal(signal);
        const auto status = demo.finish();
        ASSERT_NE(status, std::nullopt) << demo.transcript();
        if (signal == SIGTERM) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM)
                << demo.transcript();
            expectCleanEnd(a, demo);
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status));
            EXPECT_TRUE(gone(a.child, std::chrono::seconds(30)))
                << "the program outlived its demo: " << a.child;
            std::filesystem::remove_all(a.root);  // what the killed demo could not do
        }
    }
}

// The real utility, offscreen, started by the demo: its load sequence lists the fleet (each of
// the three printers answers the utility's id request), and quit closes it.
TEST(Demo, UtilityListsTheFleet) {
    DemoSession demo({ZZ_DEMO_EXE}, DemoSession::Input::Pipe, {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(demo.started());
    const Announced a = announcement(demo);
    for (const std::string serial : {"PK66A10001", "PK66A10002", "PK44A20001"}) {
        const auto line = demo.find([&](const std::string& l) {
            return l.find("(" + serial + "): answered an id request: ") != std::string::npos;
        });
        ASSERT_NE(line, std::nullopt) << serial << "\n" << demo.transcript();
        EXPECT_NE(line->find("SN:" + serial + ";"), std::string::npos) << *line;
    }
    demo.send("quit");
    const auto status = demo.finish();
    ASSERT_NE(status, std::nullopt) << demo.transcript();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << demo.transcript();
    expectCleanEnd(a, demo);
}

}  // namespace
