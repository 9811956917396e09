// zazizozed-probe: what a support person asks an operator to run. Lists every USB printer-class
// device with what the utility would make of it, on standard output. Exit code 0 when it could
// look, 1 when the devices cannot be listed at all, 2 on arguments (it takes none).
#include <cstdio>

#include "probe/Probe.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr,
                     "usage: %s\n"
                     "Lists every USB printer-class device: its path, whether it opens, its device "
                     "id, the\nfields ZazizoZED reads from it and its state code. Sends nothing to "
                     "any device.\n",
                     argv[0]);
        return 2;
    }
    const probe::Report report = probe::run();
    std::fputs(report.text.c_str(), stdout);
    std::fflush(stdout);
    return report.listed ? 0 : 1;
}
