// The package check before a run: SHA-256 over the embedded package and the comparison with the
// digest the build recorded (firmware::checkPackageDigest), against `sha256sum` over the package
// file. Both read the bytes from memory (the executable's mapping; the page cache). It runs once
// per update run, never at start-up; its share of a run shows beside the transfer's figures.
#include <cstdio>
#include <string>

#include "bench/Bench.h"
#include "bench/Metrics.h"
#include "firmware/PackageDigest.h"

namespace bench {

namespace {
constexpr int kRuns = 5;
}  // namespace

int packageCheckMetric(char**) {
    int failures = 0;
    for (int round = 0; round < kRuns; ++round) {
        const double t0 = monotonicMs();
        const firmware::PackageDigestResult result = firmware::checkPackageDigest();
        const double ours = monotonicMs() - t0;
        if (result != firmware::PackageDigestResult::Intact) {
            std::fprintf(stderr, "package check: the embedded package does not pass (%d)\n",
                         static_cast<int>(result));
            return 1;
        }
        sample("check.ours", ours);

        Spawn s;
        s.argv = {"sha256sum", ZZ_BENCH_PACKAGE_FILE};
        s.stdoutToPipe = true;
        const Finished done = run(s);
        if (!done.ok()) {
            std::fprintf(stderr, "sha256sum: %s\n", done.describe().c_str());
            ++failures;
            continue;
        }
        sample("check.sha256sum", done.wallMs);
        std::fprintf(stderr, "package check: ours %.1f ms, sha256sum %.1f ms\n", ours, done.wallMs);
    }
    note("check.ours", "once per update run, before step [1/3]; nothing at start-up");
    return failures == 0 ? 0 : 1;
}

}  // namespace bench
