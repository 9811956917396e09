// zz-bench [all [<output dir>]] | transfer-fifo | transfer-usblp | memory | wait-ours |
// wait-spin | startup | hotplug | build | package-check
//
// Without a metric (or with `all`): every metric, each in a process of its own, then the table.
// With one: that metric alone, its samples on standard output (see bench/Bench.h).
#include <cstdio>
#include <string_view>

#include "bench/Metrics.h"

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "all";
    if (what == "all")
        return bench::runAll(argv);
    if (what == "transfer-fifo")
        return bench::transferMetric(argv, false);
    if (what == "transfer-usblp")
        return bench::transferMetric(argv, true);
    if (what == "memory")
        return bench::memoryMetric(argv);
    if (what == "wait-ours")
        return bench::waitMetric(argv, true);
    if (what == "wait-spin")
        return bench::waitMetric(argv, false);
    if (what == "startup")
        return bench::startupMetric(argv);
    if (what == "hotplug")
        return bench::hotplugMetric(argv);
    if (what == "build")
        return bench::buildMetric(argv);
    if (what == "package-check")
        return bench::packageCheckMetric(argv);
    std::fprintf(stderr,
                 "usage: zz-bench [all [<output dir>]] | transfer-fifo | transfer-usblp | memory | "
                 "wait-ours | wait-spin | startup | hotplug | build | package-check\n");
    return 2;
}
