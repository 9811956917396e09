// The metrics of zz-bench, each run in a process of its own (`zz-bench <metric>`).
#pragma once

namespace bench {

int transferMetric(char** argv, bool usblp);
int memoryMetric(char** argv);
int waitMetric(char** argv, bool ours);
int startupMetric(char** argv);
int hotplugMetric(char** argv);
int buildMetric(char** argv);
int packageCheckMetric(char** argv);

// The driver: every metric, then one table (printed, and written as Markdown and JSON).
int runAll(char** argv);

}  // namespace bench
