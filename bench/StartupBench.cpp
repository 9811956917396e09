// Start-up: from the spawn of the process to its first painted frame, for the utility and for a
// bare Qt window started the same way (offscreen platform, the same first-paint plugin loaded
// through Qt's generic-plugin variable, the same clock). Neither program is changed for it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Metrics.h"

namespace bench {

namespace {

constexpr int kRuns = 11;  // measured runs per program, after one warm-up round

struct Program {
    std::string series;
    std::vector<std::string> argv;
    std::string windowClass;
};

}  // namespace

int startupMetric(char**) {
    const std::string bare = besideSelf("zz-bench-bare-window");
    const std::vector<Program> programs{
        {"startup.ours", {ZZ_BENCH_ZAZIZO_EXE}, "Form1"},
        {"startup.bare", {bare}, "QWidget"},
        {"startup.label", {bare, "--label"}, "QWidget"},
    };
    int failures = 0;
    for (int round = 0; round <= kRuns; ++round) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const Program& program =
                programs[(k + static_cast<std::size_t>(round)) % programs.size()];
            Spawn s;
            s.argv = program.argv;
            s.stdoutToPipe = true;
            s.stderrToNull = true;
            // Nothing of umockdev's reaches these programs: they start as an operator's would.
            s.unsetEnv = {"LD_PRELOAD", "UMOCKDEV_DIR", "ZZ_UMOCKDEV_REEXEC"};
            s.setEnv = {"QT_QPA_PLATFORM=offscreen", "QT_PLUGIN_PATH=" ZZ_BENCH_PLUGIN_DIR,
                        "QT_QPA_GENERIC_PLUGINS=zzfirstpaint"};
            double startedAt = 0;
            const Finished done = run(s, &startedAt);
            double paintedAt = 0;
            char windowClass[128] = {};
            const auto at = done.output.find("first_paint_ms ");
            const bool parsed = at != std::string::npos &&
                                std::sscanf(done.output.c_str() + at, "first_paint_ms %lf %127s",
                                            &paintedAt, windowClass) == 2;
            if (!done.ok() || !parsed || program.windowClass != windowClass) {
                std::fprintf(stderr, "startup %s: %s, output: %s\n", program.argv[0].c_str(),
                             done.describe().c_str(), done.output.c_str());
                ++failures;
                continue;
            }
            if (round > 0) {
                sample(program.series, paintedAt - startedAt);
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace bench
