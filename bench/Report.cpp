// The driver: runs every metric in a process of its own, gathers the samples and writes one
// table, printed and saved as results.md and results.json. The waiting metric's 60 s of sleeping
// run beside the others: it measures CPU time, which the others' load does not change.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Metrics.h"

namespace bench {

namespace {

// One series per name as the metric processes report it: the samples in arrival order, and
// free-text notes, both filled by parse.
struct Series {
    std::vector<double> values;
    std::vector<std::string> notes;
};
using AllSeries = std::map<std::string, Series>;

// NAN stays in each field when a series has no samples, so the table prints "n/a" and the JSON
// writes null for it.
struct Stats {
    double median = NAN;
    double min = NAN;
    double max = NAN;
    std::size_t runs = 0;
};

// Takes the vector by value, so the sort leaves the caller's samples in arrival order. An even
// count averages the two middle values: {3, 1, 4, 2} sorts to {1, 2, 3, 4}, mid = 2, median = (2 +
// 3) / 2 = 2.5.
Stats statsOf(std::vector<double> v) {
    Stats s;
    if (v.empty()) {
        return s;
    }
    std::sort(v.begin(), v.end());
    s.runs = v.size();
    s.min = v.front();
    s.max = v.back();
    const std::size_t mid = v.size() / 2;
    s.median = v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
    return s;
}

// RatioAtLeast and RatioAtMost compare the median ratio ours/peer with the limit, OursAtMost
// compares our median alone, and AboveAtMost compares the difference of the two medians.
enum class GoalKind { None, RatioAtLeast, RatioAtMost, OursAtMost, AboveAtMost };

// ours and peer are series names looked up in the parsed AllSeries. limit is read only by the goal
// check, goalText is shown as written, and decimals sets the digits of the table's figures.
struct Row {
    std::string metric;
    std::string unit;
    std::string ours;  // series
    std::string peer;  // series
    std::string peerName;
    GoalKind goal;
    double limit;
    std::string goalText;
    int decimals;
};

// Built once on first call. Its order is the table's order, and one series may appear in several
// rows against different peers, as startup.ours does against startup.bare and startup.label.
const std::vector<Row>& rows() {
    static const std::vector<Row> kRows{
        {"Transfer to a FIFO", "MB/s", "transfer.fifo.ours", "transfer.fifo.cat",
         "cat package > sink", GoalKind::RatioAtLeast, 0.98, ">= 0.98 x cat", 0},
        {"Transfer to a FIFO", "MB/s", "transfer.fifo.ours", "transfer.fifo.dd", "dd bs=1M",
         GoalKind::None, 0, "-", 0},
        {"Transfer to a FIFO: CPU time of the sender", "ms", "transfer.fifo.cpu.ours",
         "transfer.fifo.cpu.cat", "cat package > sink", GoalKind::None, 0, "-", 1},
        {"Transfer to a FIFO, pieces prefaulted (proposed)", "MB/s", "transfer.fifo.populate",
         "transfer.fifo.cat", "cat package > sink", GoalKind::None, 0, "(>= 0.98 x cat)", 0},
        {"Transfer to a usblp printer (umockdev)", "MB/s", "transfer.usblp.ours",
         "transfer.usblp.cat", "cat's loop: dd bs=128K", GoalKind::RatioAtLeast, 0.98,
         ">= 0.98 x cat", 0},
        {"Transfer to a usblp printer (umockdev)", "MB/s", "transfer.usblp.ours",
         "transfer.usblp.dd", "dd bs=1M", GoalKind::None, 0, "-", 0},
        {"Private memory added by one transfer", "KiB", "memory.ours", "memory.copy",
         "sending from a private copy", GoalKind::OursAtMost, 2048, "<= 2 MiB", 0},
        {"UI thread CPU while a worker runs", "% of a core", "wait.ours", "wait.spin",
         "spinning processEvents() loop", GoalKind::OursAtMost, 1.0, "<= 1 %", 3},
        {"Start-up to the first painted frame", "ms", "startup.ours", "startup.bare",
         "bare Qt window", GoalKind::RatioAtMost, 1.25, "<= 1.25 x bare", 0},
        {"Start-up to the first painted frame", "ms", "startup.ours", "startup.label",
         "bare window, one text label", GoalKind::None, 0, "(<= 1.25 x)", 0},
        {"Hotplug: add event to rebuilt list", "ms", "hotplug.ours", "hotplug.queries",
         "its device-id queries", GoalKind::AboveAtMost, 50, "<= queries + 50 ms", 1},
        {"Build: generate, verify, embed the package", "s", "build.ours", "build.array",
         "as a C array (slice, scaled)", GoalKind::OursAtMost, 5, "<= 5 s", 2},
        {"Package check before a run (SHA-256 of the embedded package)", "ms", "check.ours",
         "check.sha256sum", "sha256sum package", GoalKind::RatioAtMost, 1.25, "<= 1.25 x sha256sum",
         0},
    };
    return kRows;
}

// row points into the static table of rows(), so it stays valid for the whole run.
struct Evaluated {
    const Row* row;
    Stats ours;
    Stats peer;
    double ratio;
    std::optional<bool> met;  // nullopt: no goal, or no figures
};

std::vector<Evaluated> evaluate(const AllSeries& all) {
    std::vector<Evaluated> out;
    for (const Row& row : rows()) {
        Evaluated e{&row, {}, {}, NAN, std::nullopt};
        if (auto it = all.find(row.ours); it != all.end()) {
            e.ours = statsOf(it->second.values);
        }
        if (auto it = all.find(row.peer); it != all.end()) {
            e.peer = statsOf(it->second.values);
        }
        // A missing peer series leaves its median NAN, which compares unequal to 0, so the ratio
        // comes out NAN. A zero median also gives NAN. Example: ours 98, cat 100 gives 0.98, which
        // meets ">= 0.98 x cat".
        e.ratio = e.peer.median != 0 ? e.ours.median / e.peer.median : NAN;
        // The ratio and difference goals need figures on both sides; without them met stays
        // nullopt and the verdict is "-".
        const bool have = e.ours.runs > 0 && e.peer.runs > 0;
        switch (row.goal) {
            case GoalKind::None:
                break;
            case GoalKind::RatioAtLeast:
                if (have)
                    e.met = e.ratio >= row.limit;
                break;
            case GoalKind::RatioAtMost:
                if (have)
                    e.met = e.ratio <= row.limit;
                break;
            // Needs only our own series, so this goal gets a verdict even when the peer series is
            // missing.
            case GoalKind::OursAtMost:
                if (e.ours.runs > 0)
                    e.met = e.ours.median <= row.limit;
                break;
            // Example: hotplug.ours median 70 ms, hotplug.queries 30 ms: 70 - 30 = 40 <= 50, so
            // the goal is met.
            case GoalKind::AboveAtMost:
                if (have)
                    e.met = e.ours.median - e.peer.median <= row.limit;
                break;
        }
        out.push_back(e);
    }
    return out;
}

// With std::fixed the precision counts digits after the point, so 0 decimals rounds to a whole
// number: 97.6 prints as "98".
std::string fixed(double v, int decimals) {
    if (std::isnan(v)) {
        return "n/a";
    }
    std::ostringstream s;
    s.precision(decimals);
    s << std::fixed << v;
    return s.str();
}

// Example with 1 decimal: median 12.5, min 10, max 15 over 3 runs gives "12.5 (10.0-15.0, n=3)".
std::string figure(const Stats& s, int decimals) {
    if (s.runs == 0) {
        return "n/a";
    }
    return fixed(s.median, decimals) + " (" + fixed(s.min, decimals) + "-" +
           fixed(s.max, decimals) + ", n=" + std::to_string(s.runs) + ")";
}

// nullopt gives "-", false gives "NO".
std::string verdict(const std::optional<bool>& met) {
    return !met ? "-" : (*met ? "yes" : "NO");
}

// One Markdown row per evaluated row, with the ratio always shown to 3 decimals whatever the row's
// own decimals.
std::string markdownTable(const std::vector<Evaluated>& results) {
    std::ostringstream md;
    md << "| Metric | Unit | Ours: median (min-max, runs) | Peer | Peer: median (min-max, runs) "
          "| Ratio | Goal | Met |\n";
    md << "|---|---|---|---|---|---|---|---|\n";
    for (const Evaluated& e : results) {
        md << "| " << e.row->metric << " | " << e.row->unit << " | "
           << figure(e.ours, e.row->decimals) << " | " << e.row->peerName << " | "
           << figure(e.peer, e.row->decimals) << " | " << fixed(e.ratio, 3) << " | "
           << e.row->goalText << " | " << verdict(e.met) << " |\n";
    }
    return md.str();
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// JSON has no NaN, so missing figures become null. Other values get 6 decimals.
std::string jsonNumber(double v) {
    return std::isnan(v) ? "null" : fixed(v, 6);
}

// The samples come from the series itself, so they are listed in arrival order, not sorted.
std::string jsonStats(const Stats& s, const std::vector<double>& values) {
    std::ostringstream j;
    j << "{\"median\": " << jsonNumber(s.median) << ", \"min\": " << jsonNumber(s.min)
      << ", \"max\": " << jsonNumber(s.max) << ", \"runs\": " << s.runs << ", \"samples\": [";
    for (std::size_t i = 0; i < values.size(); ++i) {
        j << (i ? ", " : "") << jsonNumber(values[i]);
    }
    j << "]}";
    return j.str();
}

// Reads lines of the form "SAMPLE name value" or "NOTE name text" and ignores all others. A SAMPLE
// whose value does not parse is dropped. all[name] creates the series on its first mention, and
// substr(1) removes the single space that separates the name from the note.
void parse(const std::string& output, AllSeries& all) {
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        std::string name;
        words >> kind >> name;
        if (kind == "SAMPLE") {
            double value = NAN;
            if (words >> value) {
                all[name].values.push_back(value);
            }
        } else if (kind == "NOTE") {
            std::string rest;
            std::getline(words, rest);
            all[name].notes.push_back(rest.empty() ? rest : rest.substr(1));
        }
    }
}

// The time is taken from gmtime, which is why the text carries the UTC suffix.
std::string nowText() {
    const std::time_t t = std::time(nullptr);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&t));
    return text;
}

}  // namespace

int runAll(char** argv) {
    // The output directory is argv[2] only when argv[1] is also present; otherwise results go to
    // the current directory.
    const std::string outDir = argv[1] != nullptr && argv[2] != nullptr ? argv[2] : ".";
    const std::string self = selfPath();
    const double t0 = monotonicMs();
    const std::string started = nowText();
    const std::string loadBefore = loadAverage();
    std::fprintf(stderr, "zz-bench: %s, %ld cores, %s\n", started.c_str(),
                 sysconf(_SC_NPROCESSORS_ONLN), loadBefore.c_str());

    AllSeries all;
    std::vector<std::string> failed;
    // Each metric re-runs this same executable with the metric's name as its argument. Its stdout
    // is piped so its SAMPLE and NOTE lines can be parsed.
    auto spawnMetric = [&self](const char* metric) {
        Spawn s;
        s.argv = {self, metric};
        s.stdoutToPipe = true;
        return s;
    };
    // Started before the loop and collected only after it, so its sleeping overlaps the sequential
    // metrics.
    Running waitOurs = start(spawnMetric("wait-ours"));
    // Metrics run one after another. A failing one is recorded and the loop goes on.
    for (const char* metric : {"transfer-fifo", "transfer-usblp", "memory", "wait-spin", "startup",
                               "hotplug", "build", "package-check"}) {
        std::fprintf(stderr, "zz-bench: %s ...\n", metric);
        const double m0 = monotonicMs();
        const Finished done = run(spawnMetric(metric));
        // Output is parsed even when the process failed, so any samples it reported before failing
        // still count.
        parse(done.output, all);
        std::fprintf(stderr, "zz-bench: %s done in %.1f s (%s)\n", metric,
                     (monotonicMs() - m0) / 1e3, done.describe().c_str());
        if (!done.ok()) {
            failed.emplace_back(metric);
        }
    }
    std::fprintf(stderr, "zz-bench: waiting for wait-ours ...\n");
    // Blocks until wait-ours exits.
    const Finished waited = finish(waitOurs);
    parse(waited.output, all);
    if (!waited.ok()) {
        failed.emplace_back("wait-ours");
    }
    const std::string loadAfter = loadAverage();
    const double seconds = (monotonicMs() - t0) / 1e3;

    const std::vector<Evaluated> results = evaluate(all);
    std::ostringstream header;
    // Names the build from ZZ_BENCH_COMMIT when that variable is set; the same value, or "", goes
    // into the JSON's commit field.
    header << "Benchmarks of "
           << (std::getenv("ZZ_BENCH_COMMIT") ? std::getenv("ZZ_BENCH_COMMIT") : "this build")
           << ", " << started << ", " << sysconf(_SC_NPROCESSORS_ONLN) << " cores; " << loadBefore
           << " before, " << loadAfter << " after; " << fixed(seconds, 0) << " s.\n";
    std::ostringstream notes;
    // AllSeries is a std::map, so notes appear sorted by series name, not in the order they were
    // reported.
    for (const auto& [name, series] : all) {
        for (const std::string& text : series.notes) {
            notes << "- " << name << ": " << text << "\n";
        }
    }
    // These series belong to no table row; their figures are reported as notes, with 2 decimals.
    for (const char* extra :
         {"build.generate", "build.verify", "build.embed", "hotplug.overhead"}) {
        if (auto it = all.find(extra); it != all.end()) {
            notes << "- " << extra << ": " << figure(statsOf(it->second.values), 2) << "\n";
        }
    }
    for (const std::string& metric : failed) {
        notes << "- FAILED: " << metric << " (see its messages above)\n";
    }
    const std::string table = markdownTable(results);
    std::printf("\n%s\n%s\n%s", header.str().c_str(), table.c_str(), notes.str().c_str());

    // The Markdown file holds the same header, table and notes as the printed output.
    std::ofstream(outDir + "/results.md") << "# Benchmarks\n\n"
                                          << header.str() << "\n"
                                          << table << "\n"
                                          << notes.str();

    std::ofstream json(outDir + "/results.json");
    json << "{\n  \"started\": " << jsonString(started) << ",\n  \"commit\": "
         << jsonString(std::getenv("ZZ_BENCH_COMMIT") ? std::getenv("ZZ_BENCH_COMMIT") : "")
         << ",\n  \"cores\": " << sysconf(_SC_NPROCESSORS_ONLN)
         << ",\n  \"load_before\": " << jsonString(loadBefore)
         << ",\n  \"load_after\": " << jsonString(loadAfter)
         << ",\n  \"seconds\": " << jsonNumber(seconds) << ",\n  \"metrics\": [\n";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Evaluated& e = results[i];
        // Returns a copy of the series' samples, or an empty list when the series was never
        // reported.
        const auto values = [&all](const std::string& name) {
            auto it = all.find(name);
            return it == all.end() ? std::vector<double>{} : it->second.values;
        };
        json << "    {\"metric\": " << jsonString(e.row->metric)
             << ", \"unit\": " << jsonString(e.row->unit)
             << ", \"ours\": " << jsonStats(e.ours, values(e.row->ours))
             << ", \"peer\": " << jsonString(e.row->peerName)
             << ", \"peer_figures\": " << jsonStats(e.peer, values(e.row->peer))
             << ", \"ratio\": " << jsonNumber(e.ratio)
             << ", \"goal\": " << jsonString(e.row->goalText)
             << ", \"met\": " << (!e.met ? "null" : (*e.met ? "true" : "false")) << "}"
             << (i + 1 < results.size() ? ",\n" : "\n");
    }
    // All notes go in as one string, with their newlines escaped by jsonString.
    json << "  ],\n  \"notes\": " << jsonString(notes.str()) << "\n}\n";
    std::fprintf(stderr, "zz-bench: written %s/results.md and %s/results.json\n", outDir.c_str(),
                 outDir.c_str());
    // Both files are written even when a metric failed; only the exit status reports the failure.
    return failed.empty() ? 0 : 1;
}

}  // namespace bench
