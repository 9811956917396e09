// Transfer throughput and the private memory of one transfer.
//
// Sinks: a FIFO drained by a reader thread of this process, and a virtual usblp printer in flash
// mode on a umockdev testbed of this process (the sending processes reach it through umockdev's
// preload, inherited with the environment). Every sender is a process of its own, timed from
// spawn to exit: ours (zz-bench-send, the utility's transfer code), `cat package > sink` and
// `dd if=package of=sink bs=1M`. The order of the senders rotates from run to run, so that a drift
// of the machine's load does not favour one of them.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/Bench.h"
#include "bench/Metrics.h"
#include "printer/PrinterChannel.h"
#include "tools/umockdev/UsblpTestbed.h"

namespace bench {
namespace {

// Measured runs per sender, after one warm-up round. A FIFO takes the package in a few tens of
// milliseconds, where the machine's noise is large: many runs. The printer takes about a second,
// and shares the two cores with the testbed's handler thread: fewer, but not few.
constexpr int kFifoRuns = 40;
constexpr int kUsblpRuns = 9;
constexpr int kMemoryRuns = 5;

struct Sender {
    std::string name;
    // Builds the spawn for a sink; `sinkIsPlain` tells a FIFO from a usblp path.
    std::function<Spawn(const std::string& sink, bool sinkIsPlain)> make;
    bool plainOnly = false;
};

std::uint64_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Reads the FIFO to its end on a thread of its own, counting the bytes.
class Drain {
public:
    explicit Drain(std::string fifo) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this] {
            // Blocks until a writer opens the other end.
            const int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                return;
            }
            std::vector<char> buffer(1 << 20);
            for (;;) {
                const ssize_t n = ::read(fd, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                bytes_ += static_cast<std::uint64_t>(n);
            }
            ::close(fd);
        });
    }
    // Waits for the end of the stream. A writer that never opened the FIFO would leave the
    // reader blocked in open(): opening the writing end here (and closing it) ends that.
    std::uint64_t join(bool writerRan) {
        if (!writerRan) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
        thread_.join();
        return bytes_;
    }

private:
    std::string fifo_;
    std::thread thread_;
    std::uint64_t bytes_ = 0;
};

std::vector<Sender> senders(const std::string& package) {
    const std::string send = besideSelf("zz-bench-send");
    return {
        {"ours",
         [send](const std::string& sink, bool plain) {
             Spawn s;
             s.argv = plain ? std::vector<std::string>{send, "--plain", sink}
                            : std::vector<std::string>{send, sink};
             s.stdoutToPipe = true;
             return s;
         }},
        // Ours with the change proposed for the backend's write loop (see zz-bench-send
        // --populate): FIFO only, since the usblp device class is the backend's own.
        {"populate",
         [send](const std::string& sink, bool) {
             Spawn s;
             s.argv = {send, "--plain", "--populate", sink};
             s.stdoutToPipe = true;
             return s;
         },
         true},
        {"cat",
         [package](const std::string& sink, bool plain) {
             Spawn s;
             if (plain) {
                 // `cat package > sink`: the child opens the sink as its standard output.
                 s.argv = {"cat", package};
                 s.stdoutPath = sink;
             } else {
                 // A umockdev node works only through the descriptor that the writing process
                 // opened itself under the preload: one inherited across exec (a shell's
                 // redirection) or moved by dup2 is no longer emulated. cat cannot open its
                 // output by name, so its stand-in is cat's own I/O pattern, a read/write loop of
                 // 128 KiB (coreutils' buffer size), run by dd.
                 s.argv = {"dd",      "if=" + package,        "of=" + sink,
                           "bs=128K", "conv=nocreat,notrunc", "status=none"};
                 s.closeStdio = true;
             }
             return s;
         }},
        {"dd",
         [package](const std::string& sink, bool plain) {
             Spawn s;
             s.argv = {"dd",    "if=" + package,        "of=" + sink,
                       "bs=1M", "conv=nocreat,notrunc", "status=none"};
             // dd opens its output and moves it to descriptor 1 with dup2, unless 1 is free:
             // then the open itself returns 1, and umockdev's preload keeps emulating it.
             s.closeStdio = !plain;
             return s;
         }},
    };
}

double megabytesPerSecond(std::uint64_t bytes, double ms) {
    return ms > 0 ? static_cast<double>(bytes) / 1e6 / (ms / 1e3) : 0;
}

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zz-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

int fifoThroughput(const std::string& package, std::uint64_t size) {
    const std::string dir = makeTempDir();
    const std::string fifo = dir + "/sink";
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        std::perror("mkfifo");
        return 1;
    }
    const std::vector<Sender> all = senders(package);
    int failures = 0;
    for (int round = 0; round <= kFifoRuns; ++round) {
        for (std::size_t k = 0; k < all.size(); ++k) {
            const Sender& sender = all[(k + static_cast<std::size_t>(round)) % all.size()];
            Drain drain(fifo);
            const Finished done = run(sender.make(fifo, true));
            const std::uint64_t got = drain.join(done.status >= 0);
            if (!done.ok() || got != size) {
                std::fprintf(stderr, "transfer fifo %s: %s, %llu of %llu bytes\n",
                             sender.name.c_str(), done.describe().c_str(),
                             static_cast<unsigned long long>(got),
                             static_cast<unsigned long long>(size));
                ++failures;
                continue;
            }
            if (round > 0) {
                sample("transfer.fifo." + sender.name, megabytesPerSecond(size, done.wallMs));
                // The sender's own cost, which the machine's load does not stretch.
                sample("transfer.fifo.cpu." + sender.name, done.cpuMs);
            }
        }
    }
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}

std::vector<std::uint8_t> frame(std::string_view command) {
    std::vector<std::uint8_t> bytes(COMMAND_FRAME_BYTES);
    bytes.resize(BuildCommandFrame(command, bytes));
    return bytes;
}

platform::Sha256::Digest digestOf(const std::string& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    void* map = fd >= 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    if (fd >= 0) {
        ::close(fd);
    }
    if (map == MAP_FAILED) {
        std::perror("mmap package");
        std::exit(1);
    }
    const auto digest = platform::Sha256::of(
        {static_cast<const std::uint8_t*>(map), static_cast<std::size_t>(size)});
    ::munmap(map, size);
    return digest;
}

int usblpThroughput(const std::string& package, std::uint64_t size) {
    using vprinter::UsblpTestbed;
    UsblpTestbed bed(UsblpTestbed::Options{.clock = UsblpTestbed::Clock::Manual});
    vprinter::Config config;
    config.identity.serial = "BENCH-1";
    config.expectedPackageSize = size;
    config.expectedPackageSha256 = digestOf(package, size);
    const auto printer = bed.addPrinter(config);
    // Into flash mode as the utility puts it there: the download command, then the restart.
    bed.withPrinter(printer,
                    [](vprinter::VirtualPrinter& p) { p.write(frame(kSrecDownloadCommand)); });
    bed.advance(config.timing.leaveDelayMs + config.timing.restartDelayMs + 10);

    const std::vector<Sender> all = senders(package);
    int failures = 0;
    for (int round = 0; round <= kUsblpRuns; ++round) {
        for (std::size_t k = 0; k < all.size(); ++k) {
            const Sender& sender = all[(k + static_cast<std::size_t>(round)) % all.size()];
            if (sender.plainOnly) {
                continue;
            }
            const auto where = bed.appearance(printer);
            const bool flash = bed.withPrinter(printer, [](vprinter::VirtualPrinter& p) {
                return p.mode() == vprinter::Mode::Flash && p.packageBytesReceived() == 0;
            });
            if (!where || !flash) {
                std::fprintf(stderr, "transfer usblp: the virtual printer is not ready\n");
                return 1;
            }
            const bool ours = sender.name == "ours";
            const std::string sink = ours ? where->node + "?bus=" + std::to_string(where->bus) +
                                                "&addr=" + std::to_string(where->address)
                                          : where->node;
            const Finished done = run(sender.make(sink, false));
            const bool complete = bed.withPrinter(printer, [](vprinter::VirtualPrinter& p) {
                return p.packageComplete() && p.packageMatched() == true;
            });
            if (!done.ok() || !complete) {
                std::fprintf(stderr, "transfer usblp %s: %s, package %s\n", sender.name.c_str(),
                             done.describe().c_str(), complete ? "complete" : "incomplete");
                ++failures;
            } else if (round > 0) {
                sample("transfer.usblp." + sender.name, megabytesPerSecond(size, done.wallMs));
            }
            // A fresh flash-mode appearance for the next sender: out and in again.
            bed.unplug(printer);
            bed.replug(printer);
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int transferMetric(char** argv, bool usblp) {
    // Only the usblp sink needs umockdev's preload; the FIFO runs go without it.
    if (usblp) {
        vprinter::ensureUmockdevPreload(argv);
    }
    const std::string package = ZZ_BENCH_PACKAGE_FILE;
    const std::uint64_t size = fileSize(package);
    if (size == 0) {
        std::fprintf(stderr, "transfer: no package at %s\n", package.c_str());
        return 1;
    }
    if (usblp) {
        return usblpThroughput(package, size);
    }
    note("transfer.fifo.ours", "package " + std::to_string(size) + " bytes");
    return fifoThroughput(package, size);
}

int memoryMetric(char**) {
    const std::string dir = makeTempDir();
    const std::string fifo = dir + "/sink";
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        std::perror("mkfifo");
        return 1;
    }
    const std::string send = besideSelf("zz-bench-send");
    const std::uint64_t size = fileSize(ZZ_BENCH_PACKAGE_FILE);
    int failures = 0;
    for (int round = 0; round < kMemoryRuns; ++round) {
        for (const bool copy : {false, true}) {
            Spawn s;
            s.argv = {send, "--plain", "--memory", fifo};
            if (copy) {
                s.argv.insert(s.argv.begin() + 1, "--copy");
            }
            s.stdoutToPipe = true;
            Drain drain(fifo);
            const Finished done = run(s);
            const std::uint64_t got = drain.join(done.status >= 0);
            const auto added = kibField(done.output, "added_kib");
            if (!done.ok() || got != size || !added) {
                std::fprintf(stderr, "memory %s: %s\n", copy ? "copy" : "ours",
                             done.describe().c_str());
                ++failures;
                continue;
            }
            sample(copy ? "memory.copy" : "memory.ours", static_cast<double>(*added));
        }
    }
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}

}  // namespace bench
