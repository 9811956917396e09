// zz-demo: the real utility against a fleet of virtual printers.
//
// Creates a umockdev testbed with virtual usblp printers (by default two of this build's product
// and one of another model), starts ZazizoZED (or the program given after "--") under umockdev's
// preload with that testbed, narrates what the printers see, and takes commands on standard input
// (or from a script) to plug, unplug, replug and spoil printers while the utility runs. Ends when
// the utility ends, or on "quit"; the testbed goes with it.
#include "tools/umockdev/UsblpTestbed.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConstants.h"
#include "platform/Platform.h"
#include "tools/demo/ChildProcess.h"
#include "tools/demo/Commands.h"
#include "tools/demo/Fleet.h"
#include "platform/Sha256.h"

#ifndef ZZ_DEMO_UTILITY
#define ZZ_DEMO_UTILITY "ZazizoZED"
#endif
#ifndef ZZ_DEMO_PACKAGE
#define ZZ_DEMO_PACKAGE ""
#endif

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int signal) {
    gStopSignal = signal;
}

constexpr std::size_t kMaxLine = 512;
constexpr std::string_view kExecChild = "--exec-child";  // internal: see execChild
constexpr auto kChildGrace = std::chrono::seconds(5);

struct Options {
    std::string script;
    std::string package = ZZ_DEMO_PACKAGE;
    bool packageGiven = false;
    bool noPackage = false;
    unsigned printers = 2;
    unsigned others = 1;
    std::vector<std::string> program;
};

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: zz-demo [--printers N] [--others N] [--script FILE]\n"
                 "               [--package FILE | --no-package] [-- PROGRAM [ARGS...]]\n"
                 "Runs PROGRAM (default: %s) against virtual printers on a umockdev testbed:\n"
                 "N printers of this build's product (default 2) and N of another model\n"
                 "(default 1). Commands come from standard input and, first, from the script;\n"
                 "type help for them. The package file (default: the one this build embeds)\n"
                 "gives the SHA-256 the printers compare what they receive with.\n",
                 ZZ_DEMO_UTILITY);
}

std::optional<unsigned> count(const char* text, unsigned most) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value > most || text[0] == '-') {
        return std::nullopt;
    }
    return static_cast<unsigned>(value);
}

// Returns nullopt after printing the reason when the command line makes no sense.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--") {
            o.program.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "-h" || a == "--help") {
            usage(stdout);
            std::exit(0);
        }
        const char* v = nullptr;
        if (a == "--no-package") {
            o.noPackage = true;
        } else if ((a == "--script" || a == "--package" || a == "--printers" || a == "--others") &&
                   (v = value()) == nullptr) {
            std::fprintf(stderr, "zz-demo: %s needs a value\n", argv[i]);
            return std::nullopt;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--package") {
            o.package = v;
            o.packageGiven = true;
        } else if (a == "--printers" || a == "--others") {
            const auto n = count(v, static_cast<unsigned>(demo::Fleet::kMaxPrinters));
            if (!n) {
                std::fprintf(stderr, "zz-demo: %s wants 0..%zu, not %s\n", argv[i - 1],
                             demo::Fleet::kMaxPrinters, v);
                return std::nullopt;
            }
            (a == "--printers" ? o.printers : o.others) = *n;
        } else {
            std::fprintf(stderr, "zz-demo: unknown option %s\n", argv[i]);
            usage(stderr);
            return std::nullopt;
        }
    }
    if (o.printers + o.others > demo::Fleet::kMaxPrinters) {
        std::fprintf(stderr, "zz-demo: at most %zu printers in all\n", demo::Fleet::kMaxPrinters);
        return std::nullopt;
    }
    if (o.program.empty()) {
        o.program.push_back(ZZ_DEMO_UTILITY);
    }
    return o;
}

// The size and SHA-256 of the package file, read in pieces (it is 77 MB).
std::optional<demo::ExpectedPackage> readPackage(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    platform::Sha256 sha;
    std::vector<char> buffer(1 << 20);
    demo::ExpectedPackage package;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        sha.update(std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), got));
        package.size += got;
    }
    if (in.bad()) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    package.digest = sha.finish();
    return package;
}

// Standard output, with the prompt kept at the bottom when a person types at a terminal.
class Console {
public:
    Console() : interactive_(isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {}

    void line(std::string_view text) {
        if (promptShown_) {
            std::fputs("\r\033[K", stdout);
            promptShown_ = false;
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void prompt() {
        if (interactive_ && !promptShown_ && commandsOpen_) {
            std::fputs("demo> ", stdout);
            std::fflush(stdout);
            promptShown_ = true;
        }
    }
    // The person's Enter already moved the cursor to a fresh line.
    void entered() { promptShown_ = false; }
    void commandsClosed() { commandsOpen_ = false; }
    bool interactive() const { return interactive_; }

private:
    bool interactive_;
    bool promptShown_ = false;
    bool commandsOpen_ = true;
};

// Lines from standard input, bounded in length, without blocking the loop.
class InputLines {
public:
    bool open() const { return open_; }
    int fd() const { return STDIN_FILENO; }

    // Reads what is there; false once the input has ended (EOF, error, closed descriptor).
    bool take(std::vector<std::string>& out, Console& console) {
        std::array<char, 4096> chunk{};
        const ssize_t n = read(STDIN_FILENO, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            return true;
        }
        if (n <= 0) {
            open_ = false;
            if (!partial_.empty() && !overlong_) {
                out.push_back(std::move(partial_));
            }
            partial_.clear();
            return false;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = chunk[static_cast<std::size_t>(i)];
            if (c == '\n') {
                if (overlong_) {
                    console.line("(a command line longer than 512 characters was ignored)");
                } else {
                    out.push_back(std::move(partial_));
                }
                partial_.clear();
                overlong_ = false;
            } else if (c != '\r') {
                if (partial_.size() < kMaxLine) {
                    partial_ += c;
                } else {
                    overlong_ = true;
                }
            }
        }
        return true;
    }

    void close() { open_ = false; }

private:
    bool open_ = true;
    std::string partial_;
    bool overlong_ = false;
};

// A command waiting its turn. Lines a person typed at a terminal are on the screen already; those
// from a script or a pipe are shown as they are carried out.
struct Queued {
    std::string line;
    bool echo = false;
};

class Demo {
public:
    Demo(demo::Fleet& fleet, Console& console) : fleet_(fleet), console_(console) {}

    int run(demo::ChildProcess& child, const std::deque<std::string>& script) {
        for (const std::string& line : script) {
            queued_.push_back({line, true});
        }
        InputLines input;
        if (fcntl(STDIN_FILENO, F_GETFD) < 0) {
            input.close();  // no standard input at all
        }
        for (;;) {
            narrate();
            if (gStopSignal != 0) {
                console_.line("Interrupted: closing the utility.");
                ended(child.stop(kChildGrace));
                return 128 + gStopSignal;
            }
            if (const auto status = child.poll()) {
                ended(*status);
                if (WIFEXITED(*status)) {
                    return WEXITSTATUS(*status);
                }
                return 128 + (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
            }
            if (!runQueued()) {
                console_.line("Closing the utility.");
                ended(child.stop(kChildGrace));
                return 0;
            }
            console_.prompt();
            pollfd fds[1] = {{input.fd(), POLLIN, 0}};
            const int ready = poll(fds, input.open() ? 1 : 0, 100);
            if (ready > 0 && input.open()) {
                if ((fds[0].revents & POLLNVAL) != 0) {
                    input.close();
                } else if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    if (console_.interactive()) {
                        console_.entered();
                    }
                    std::vector<std::string> lines;
                    const bool more = input.take(lines, console_);
                    for (std::string& line : lines) {
                        queued_.push_back({std::move(line), !console_.interactive()});
                    }
                    if (!more) {
                        console_.commandsClosed();
                        console_.line(
                            "(standard input has ended: no more commands; the demo ends with "
                            "the utility)");
                    }
                }
            }
        }
    }

private:
    void narrate() {
        for (const std::string& line : fleet_.takeEventLines()) {
            console_.line(line);
        }
    }

    // The last words: what the fleet still had to tell, then how the utility ended.
    void ended(int waitStatus) {
        narrate();
        console_.line("The program has ended (" + demo::describeWaitStatus(waitStatus) + ").");
    }

    // Carries out the waiting commands; false on quit.
    bool runQueued() {
        while (!queued_.empty()) {
            if (sleepUntil_ && Clock::now() < *sleepUntil_) {
                return true;
            }
            sleepUntil_.reset();
            const Queued next = std::move(queued_.front());
            queued_.pop_front();
            const demo::Command c = demo::parseCommand(next.line);
            if (c.kind != demo::Command::Kind::Empty && next.echo) {
                console_.line("> " + next.line);
            }
            if (!carryOut(c)) {
                return false;
            }
            narrate();
        }
        return true;
    }

    bool carryOut(const demo::Command& c) {
        using Kind = demo::Command::Kind;
        std::string why;
        switch (c.kind) {
            case Kind::Empty:
                break;
            case Kind::Invalid:
                console_.line(c.error);
                break;
            case Kind::Help:
                for (std::string_view text = demo::helpText(); !text.empty();) {
                    const auto end = text.find('\n');
                    console_.line(text.substr(0, end));
                    text =
                        end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
                }
                break;
            case Kind::List:
                for (const std::string& line : fleet_.describe()) {
                    console_.line(line);
                }
                break;
            case Kind::Plug:
                if (fleet_.plug(c.model, c.serial) == 0) {
                    console_.line("The fleet is full (16 printers, as many as usblp has nodes).");
                }
                break;
            case Kind::Unplug:
                if (!fleet_.unplug(c.printer, &why)) {
                    console_.line(why);
                }
                break;
            case Kind::Replug:
                if (!fleet_.replug(c.printer, &why)) {
                    console_.line(why);
                }
                break;
            case Kind::Fault:
                if (fleet_.setFault(c.printer, c.fault, &why)) {
                    console_.line("printer " + std::to_string(c.printer) + ": fault " +
                                  std::string(demo::faultName(c.fault)));
                } else {
                    console_.line(why);
                }
                break;
            case Kind::Hold:
                if (fleet_.hold(c.printer, &why)) {
                    console_.line("printer " + std::to_string(c.printer) +
                                  ": held open by another program");
                } else {
                    console_.line(why);
                }
                break;
            case Kind::Release:
                if (fleet_.release(c.printer, &why)) {
                    console_.line("printer " + std::to_string(c.printer) + ": let go");
                } else {
                    console_.line(why);
                }
                break;
            case Kind::Sleep:
                sleepUntil_ = Clock::now() + std::chrono::milliseconds(c.ms);
                break;
            case Kind::Quit:
                return false;
        }
        return true;
    }

    demo::Fleet& fleet_;
    Console& console_;
    std::deque<Queued> queued_;
    std::optional<Clock::time_point> sleepUntil_;
};

std::optional<std::deque<std::string>> readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "zz-demo: cannot read the script %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    std::deque<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine) {
            line.resize(kMaxLine);
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The program's first moments, in a process of its own that the demo started: it ties its life to
// the demo's (the fleet goes with the demo; a utility left behind would talk to nothing), then
// becomes the program. A fresh process without threads, unlike the demo, where nothing but a
// spawn is safe between fork and exec.
[[noreturn]] void execChild(char** argv) {
    const pid_t demo = static_cast<pid_t>(std::strtol(argv[2], nullptr, 10));
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != demo) {
        _exit(1);  // the demo ended before the tie was made
    }
    execvp(argv[3], argv + 3);
    std::fprintf(stderr, "zz-demo: cannot start %s: %s\n", argv[3], std::strerror(errno));
    _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string_view(argv[1]) == kExecChild) {
        execChild(argv);
    }
    std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    // The testbed must be served by umockdev's preload in this process and in the child alike;
    // without it, /dev/usb/lp* would be the machine's own printers.
    vprinter::ensureUmockdevPreload(argv);
    std::array<char, 4096> selfPath{};
    const ssize_t selfLength = readlink("/proc/self/exe", selfPath.data(), selfPath.size() - 1);
    if (selfLength <= 0) {
        std::fprintf(stderr, "zz-demo: cannot find its own executable: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string self(selfPath.data(), static_cast<std::size_t>(selfLength));

    std::deque<std::string> script;
    if (!options->script.empty()) {
        auto lines = readScript(options->script);
        if (!lines) {
            return 2;
        }
        script = std::move(*lines);
    }

    demo::FleetOptions fleetOptions;
    fleetOptions.productName = platform::toUtf8(FDU_PRODUCT_NAME);
    fleetOptions.flashModeName = platform::toUtf8(FDU_FLASH_MODE_DEVICE_NAME);
    if (!options->noPackage && !options->package.empty()) {
        std::string error;
        fleetOptions.package = readPackage(options->package, &error);
        if (!fleetOptions.package) {
            std::fprintf(stderr, "zz-demo: %s\n", error.c_str());
            if (options->packageGiven) {
                return 2;
            }
            std::fprintf(stderr, "zz-demo: the printers will not compare the package's SHA-256\n");
        }
    }

    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(s, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background of a shell, a read from the terminal would stop the demo (and with
    // it the fleet the utility talks to); ignored, the read fails and the commands end instead.
    std::signal(SIGTTIN, SIG_IGN);

    Console console;
    int result = 0;
    std::string root;
    {
        demo::Fleet fleet(fleetOptions);
        root = fleet.rootDir();
        for (unsigned i = 0; i < options->printers; ++i) {
            fleet.plug();
        }
        for (unsigned i = 0; i < options->others; ++i) {
            fleet.plug("other");
        }
        console.line("ZazizoZED demo: virtual printers on a umockdev testbed (" + root + ")");
        if (fleetOptions.package) {
            console.line("The printers expect the embedded package: " +
                         std::to_string(fleetOptions.package->size) + " bytes, SHA-256 " +
                         vprinter::toHex(fleetOptions.package->digest));
        }
        for (const std::string& line : fleet.describe()) {
            console.line(line);
        }
        // Through this very executable, which makes the program end with the demo.
        std::vector<std::string> launch{self, std::string(kExecChild), std::to_string(getpid())};
        launch.insert(launch.end(), options->program.begin(), options->program.end());
        std::string error;
        std::optional<demo::ChildProcess> child = demo::ChildProcess::start(launch, &error);
        if (!child) {
            console.line("zz-demo: " + error);
            result = 1;
        } else {
            console.line("Started " + options->program[0] + " (pid " +
                         std::to_string(child->pid()) +
                         ") against the fleet. Type help for the commands; the demo ends with "
                         "the utility.");
            Demo demo(fleet, console);
            result = demo.run(*child, script);
            console.line("The fleet at the end:");
            for (const std::string& line : fleet.describe()) {
                console.line(line);
            }
        }
    }
    struct stat st {};
    const bool gone = stat(root.c_str(), &st) != 0;
    console.line(gone ? "Virtual printers removed; testbed " + root + " deleted."
                      : "Virtual printers removed; testbed " + root + " could not be deleted.");
    return result;
}
