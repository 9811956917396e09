// Hotplug: from a virtual printer's arrival (its add events are queued on the udev monitor) to
// the rebuilt printer list of the real window, against the device-id queries that rebuilding the
// list needs (one open and id request per printer-class interface present, through the same
// platform). The window, the udev monitor, libudev and the usblp ioctls are the real ones; the
// printers are virtual, on a umockdev testbed in this process.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Metrics.h"
#include "platform/Platform.h"
#include "tools/umockdev/UsblpTestbed.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace bench {

namespace {

constexpr int kRuns = 9;  // measured arrivals, after one warm-up arrival

vprinter::Config printer(const std::string& serial, const std::string& model = "PKR6600u") {
    vprinter::Config config;
    config.identity.serial = serial;
    config.identity.model = model;
    return config;
}

// Handles events until `done` holds or `timeoutMs` passes; sleeps while nothing happens.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const double until = monotonicMs() + timeoutMs;
    QTimer tick;  // bounds each sleep, so that the deadline is noticed
    tick.start(50);
    while (!done()) {
        if (monotonicMs() > until) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The device-id queries of one listing: every printer-class interface present, opened for shared
// use and asked for its id, as the identification does. Returns the time they took, in ms.
double timeIdQueries(int* answered) {
    std::vector<std::u16string> paths;
    if (auto list = platform::current().listPrinterInterfaces()) {
        std::array<char16_t, 256> path{};
        for (std::size_t i = 0; i < 64; ++i) {
            path.fill(0);
            const auto entry = list->pathAt(i, path);
            if (entry == platform::InterfaceList::Entry::NoMore) {
                break;
            }
            if (entry == platform::InterfaceList::Entry::Ok) {
                paths.emplace_back(path.data());
            }
        }
    }
    *answered = 0;
    const double t0 = monotonicMs();
    for (const std::u16string& path : paths) {
        platform::Error error;
        auto device =
            platform::current().openDevice(path, platform::Access::SharedReadWrite, &error);
        std::array<std::uint8_t, 1024> id{};
        if (device != nullptr && device->queryDeviceId(id, &error) > 0) {
            ++*answered;
        }
    }
    return monotonicMs() - t0;
}

}  // namespace

int hotplugMetric(char** argv) {
    vprinter::ensureUmockdevPreload(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    QApplication app(argc, argv);

    using vprinter::UsblpTestbed;
    UsblpTestbed bed(UsblpTestbed::Options{.clock = UsblpTestbed::Clock::Manual});
    bed.addPrinter(printer("HOT-A"));
    bed.addPrinter(printer("HOT-X", "RXP5101"));  // another model: listed by the bus, not shown
    bed.addPrinter(printer("HOT-B"));

    auto form = std::make_unique<Form1>();
    int dialogs = 0;
    form->setMessageRunner([&dialogs](const ui::UI_MessageInfo& info, QWidget*) {
        ++dialogs;
        std::fprintf(stderr, "hotplug: the window showed \"%s\"\n",
                     info.MessageStr.toUtf8().constData());
    });
    form->show();
    auto* list = form->SupportedPrinterCheckedListBox;
    if (!pumpUntil([&] { return list->count() == 2; }, 10000)) {
        std::fprintf(stderr, "hotplug: the window did not list the two printers\n");
        return 1;
    }

    // The time the list reached its new length: the last entry of the rebuild went in.
    double listedAt = 0;
    int expected = 3;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                     [&](const QModelIndex&, int, int) {
                         if (list->count() == expected && listedAt == 0) {
                             listedAt = monotonicMs();
                         }
                     });

    std::optional<UsblpTestbed::PrinterId> arriving;
    int failures = 0;
    for (int round = 0; round <= kRuns; ++round) {
        listedAt = 0;
        expected = 3;
        // The arrival's add events are queued when this returns: the clock starts there.
        if (!arriving) {
            arriving = bed.addPrinter(printer("HOT-C"));
        } else {
            bed.replug(*arriving);
        }
        const double arrivedAt = monotonicMs();
        if (!pumpUntil([&] { return listedAt > 0; }, 10000)) {
            std::fprintf(stderr, "hotplug: the list was not rebuilt with the new printer\n");
            ++failures;
            break;
        }
        const double ours = listedAt - arrivedAt;
        int answered = 0;
        const double queries = timeIdQueries(&answered);
        if (answered != 4) {
            std::fprintf(stderr, "hotplug: %d of 4 printers answered the id request\n", answered);
            ++failures;
        }
        if (round > 0) {
            sample("hotplug.ours", ours);
            sample("hotplug.queries", queries);
            sample("hotplug.overhead", ours - queries);
        }
        bed.unplug(*arriving);
        if (!pumpUntil([&] { return list->count() == 2; }, 10000)) {
            std::fprintf(stderr, "hotplug: the list kept the unplugged printer\n");
            ++failures;
            break;
        }
    }
    if (dialogs > 0) {
        ++failures;
    }
    form.reset();
    return failures == 0 ? 0 : 1;
}

}  // namespace bench
