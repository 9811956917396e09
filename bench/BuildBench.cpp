// Build: generating, verifying and embedding the package as the build does it (zz-fhxgen,
// zz-fhxcheck, then assembling an .incbin of it and linking it into a program), against embedding
// the same bytes as a generated C array. Compiling a 77 MB array takes minutes and gigabytes, so
// the array is measured once on a slice of the package and scaled by size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Metrics.h"

namespace bench {

namespace {

// Each way of embedding is measured kRuns times; the slice is 4 MiB (4 << 20 bytes).
constexpr int kRuns = 3;
constexpr std::size_t kSliceBytes = std::size_t{4} << 20;

// The compiler as the build calls it, with the release flags split into arguments.
std::vector<std::string> compiler() {
    // Splits the flags on single spaces; runs of spaces leave empty pieces, which are skipped, and
    // the last piece runs to the end because `end` is npos there. Example: "-O2  -g" gives -O2 and
    // -g.
    std::vector<std::string> argv{ZZ_BENCH_CXX};
    std::string flags = ZZ_BENCH_CXX_FLAGS;
    std::size_t at = 0;
    while (at < flags.size()) {
        const std::size_t end = flags.find(' ', at);
        const std::string flag = flags.substr(at, end - at);
        if (!flag.empty()) {
            argv.push_back(flag);
        }
        at = end == std::string::npos ? flags.size() : end + 1;
    }
    return argv;
}

double timed(std::vector<std::string> argv, const char* what) {
    Spawn s;
    s.argv = std::move(argv);
    const Finished done = run(s);
    if (!done.ok()) {
        std::fprintf(stderr, "build: %s failed: %s\n", what, done.describe().c_str());
        return -1;
    }
    // Wall time in seconds on success; -1 marks a failure, which every caller checks before using
    // the value.
    return done.wallMs / 1e3;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The same directives as cmake/EmbedResource.cmake writes for the package.
std::string incbinSource(const std::string& package) {
    // The package bytes go into a section of their own between two labels, and an entry in
    // zz_resources records two 32-bit values with the begin and end addresses.
    return "    .section zz_resource_10_111,\"a\",@progbits\n"
           "    .balign 64\n"
           ".Lzz_begin_10_111:\n"
           "    .incbin \"" +
           package +
           "\"\n"
           ".Lzz_end_10_111:\n"
           "    .section zz_resources,\"aw\",@progbits\n"
           "    .balign 8\n"
           "    .long 10\n"
           "    .long 111\n"
           "    .quad .Lzz_begin_10_111\n"
           "    .quad .Lzz_end_10_111\n"
           "    .section .note.GNU-stack,\"\",@progbits\n";
}

// The array, as a generator of C sources writes one (xxd -i style, 16 bytes a line).
double writeArraySource(const std::string& package, const std::string& out) {
    const double t0 = monotonicMs();
    std::ifstream in(package, std::ios::binary);
    // Reads at most kSliceBytes and shrinks to what was read, so a package smaller than the slice
    // is written whole.
    std::vector<unsigned char> bytes(kSliceBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::string text =
        "extern const unsigned char zz_package[];\n"
        "const unsigned char zz_package[] = {\n";
    // Each byte takes five characters, "0xNN,", plus a newline every sixteenth byte; six per byte
    // leaves room for those and the surrounding text.
    text.reserve(bytes.size() * 6 + 1024);
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += "0x";
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xF];
        text += (i % 16 == 15) ? ",\n" : ",";
    }
    text +=
        "};\nextern const unsigned long zz_package_size;\n"
        "const unsigned long zz_package_size = sizeof zz_package;\n";
    writeFile(out, text);
    // The time includes reading the slice, so the scaled figure covers producing the source as
    // well.
    return (monotonicMs() - t0) / 1e3;
}

}  // namespace

int buildMetric(char**) {
    const std::string dir = ZZ_BENCH_WORK_DIR;
    // Starts from an empty work directory so that no output of an earlier run is reused.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string package = dir + "/package.fhx";
    const std::string mainSource = dir + "/main.cpp";
    writeFile(mainSource, "int main() { return 0; }\n");
    std::vector<std::string> cc = compiler();
    auto with = [&cc](std::vector<std::string> more) {
        std::vector<std::string> argv = cc;
        argv.insert(argv.end(), more.begin(), more.end());
        return argv;
    };
    // main.o is compiled once, outside the timed rounds, since both ways link the same object.
    if (timed(with({"-c", mainSource, "-o", dir + "/main.o"}), "compiling main") < 0) {
        return 1;
    }
    writeFile(dir + "/embed.S", incbinSource(package));

    double genMedianish = 0;
    double checkMedianish = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Removed each round so that the generator writes the package anew rather than finding it
        // present.
        std::filesystem::remove(package);
        const double gen = timed({ZZ_BENCH_FHXGEN, package}, "zz-fhxgen");
        const double check = timed({ZZ_BENCH_FHXCHECK, package}, "zz-fhxcheck");
        const double assemble =
            timed(with({"-c", dir + "/embed.S", "-o", dir + "/embed.o"}), "assembling");
        const double link =
            timed(with({dir + "/main.o", dir + "/embed.o", "-o", dir + "/embedded"}), "linking");
        if (gen < 0 || check < 0 || assemble < 0 || link < 0) {
            return 1;
        }
        // build.ours is the sum of the four steps; the other three series are its parts.
        sample("build.ours", gen + check + assemble + link);
        sample("build.generate", gen);
        sample("build.verify", check);
        sample("build.embed", assemble + link);
        // Dividing each run by kRuns leaves the mean: runs of 2, 3 and 4 s give 3 s.
        genMedianish += gen / kRuns;
        checkMedianish += check / kRuns;
    }

    struct stat st {};
    ::stat(package.c_str(), &st);
    const double size = static_cast<double>(st.st_size);
    const double text = writeArraySource(package, dir + "/array.cpp");
    const double compile =
        timed(with({"-c", dir + "/array.cpp", "-o", dir + "/array.o"}), "compiling the array");
    const double link =
        timed(with({dir + "/main.o", dir + "/array.o", "-o", dir + "/array"}), "linking the array");
    if (compile < 0 || link < 0) {
        return 1;
    }
    // Example: an 80 MiB package gives a scale of 20, so 3 s of slice work counts as 60 s.
    const double scale = size / static_cast<double>(kSliceBytes);
    const double array = (text + compile + link) * scale;
    // The mean generate and verify times are added so that build.array covers the same steps as
    // build.ours and differs only in how the bytes are embedded.
    sample("build.array", genMedianish + checkMedianish + array);
    char line[256];
    std::snprintf(line, sizeof line,
                  "array of a %zu MiB slice: source %.2f s, compile %.2f s, link %.2f s; x%.1f = "
                  "%.1f s for the package",
                  kSliceBytes >> 20, text, compile, link, scale, array);
    note("build.array", line);
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace bench
