// GLib before anything that might pull in Qt: Qt's keyword macros break GLib's headers.
#include <glib.h>
#include <glib/gstdio.h>
#include <umockdev.h>

#include "tools/umockdev/UsblpTestbed.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/UsblpIoctl.h"

namespace vprinter {
namespace {

namespace usblp = platform::usblp;

constexpr unsigned kUsblpMajor = 180;
constexpr unsigned kUsblpMinors = 16;       // the driver's USBLP_MINORS
constexpr std::size_t kIdCacheSize = 1024;  // the driver's USBLP_DEVICE_ID_SIZE
constexpr guint kRetryMs = 5;

std::string hex4(unsigned value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04x", value & 0xFFFFu);
    return text.data();
}

std::string dec3(unsigned value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%03u", value % 1000u);
    return text.data();
}

// NULL-terminated argument vector for umockdev_testbed_add_devicev.
class StrV {
public:
    StrV(std::initializer_list<std::string> items) : items_(items) {
        for (auto& s : items_) {
            pointers_.push_back(s.data());
        }
        pointers_.push_back(nullptr);
    }
    gchar** get() { return pointers_.data(); }

private:
    std::vector<std::string> items_;
    std::vector<gchar*> pointers_;
};

struct GFreeDeleter {
    void operator()(gchar* p) const { g_free(p); }
};
using GString_ = std::unique_ptr<gchar, GFreeDeleter>;

}  // namespace

// One appearance's node: what umockdev's calls for every ioctl, read and write on an fd that was
// opened while this appearance was present reach. It outlives the appearance (an fd opened before
// an unplug keeps talking to it and gets ENODEV), and lives as long as the testbed.
struct Node {
    UsblpTestbed::Impl* bed = nullptr;
    UsblpTestbed::PrinterId printer = 0;
    UsblpTestbed::Appearance where;
    bool gone = false;
    UMockdevIoctlClient* holder = nullptr;  // the fd that has the node open (usblp: only one)
};

// The handler of one /dev/usb/lpN, attached for the testbed's whole life. Detaching a handler
// closes its listening socket, and a process whose open() had connected to it an instant before
// (a listing woken by the remove uevent) has its connection reset: the preload then aborts that
// process. So the handler stays, and each client is tied, as it connects, to the appearance then
// on the minor (or to none: ENODEV).
struct Port {
    UsblpTestbed::Impl* bed = nullptr;
    unsigned minor = 0;
    UMockdevIoctlBase* handler = nullptr;
    GMainContext* context = nullptr;  // the handler thread's, once it has taken in a client
};

class UsblpTestbed::Impl {
public:
    explicit Impl(Options options);
    ~Impl();

    PrinterId addPrinter(Config config);
    void unplug(PrinterId id);
    void replug(PrinterId id);
    void advance(std::uint64_t ms);
    std::optional<Appearance> appearance(PrinterId id) const;
    void withPrinter(PrinterId id, const std::function<void(VirtualPrinter&)>& f);
    void setLengthPrefix(PrinterId id, std::optional<std::uint16_t> prefix);
    bool setNodeMode(PrinterId id, unsigned mode);
    std::string rootDir() const { return root_; }

    // Called on umockdev's handler thread.
    static void onClientConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer port);
    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer port);
    static gboolean onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer port);
    static gboolean onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer port);
    static gboolean dispatch(UMockdevIoctlClient* client, int request);

private:
    struct Live {
        std::string usbPath;
        std::string interfacePath;
        std::string lpPath;
        Node* node = nullptr;
    };
    struct Printer {
        std::unique_ptr<VirtualPrinter> model;
        unsigned port = 0;
        std::uint64_t bornAtMs = 0;  // bus time when added: model time 0
        std::optional<Live> live;
        std::optional<std::uint16_t> lengthPrefix;
    };
    enum class Request { Ioctl, Read, Write };
    enum class Admission { Admitted, Refused, Later };

    void advanceTo(std::uint64_t busMs);
    void carryOutEvents(PrinterId id);
    void bringUp(PrinterId id);
    void tearDown(PrinterId id);
    std::optional<unsigned> freeMinor() const;
    unsigned nextAddress();
    std::string nodePath(unsigned minor) const {
        return root_ + "/dev/usb/lp" + std::to_string(minor);
    }
    void placeholder(unsigned minor);
    Admission admit(Node& node, UMockdevIoctlClient* client);
    void hold(Node& node, UMockdevIoctlClient* client);
    static bool held(const Node& node);
    void handle(Node& node, UMockdevIoctlClient* client, Request request);
    void answerIoctl(Node& node, UMockdevIoctlClient* client);
    void answerRead(Node& node, UMockdevIoctlClient* client);
    void answerWrite(Node& node, UMockdevIoctlClient* client);
    void clock();
    void takeInWaitingClients(Port& port);

    Options options_;
    UMockdevTestbed* testbed_ = nullptr;
    std::string root_;
    mutable std::recursive_mutex mutex_;  // recursive: a client may be finalized under it
    std::vector<Printer> printers_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<std::unique_ptr<Port>> ports_;
    std::uint64_t busMs_ = 0;
    unsigned lastAddress_ = 0;

    std::thread clockThread_;
    std::condition_variable_any stopSignal_;
    std::condition_variable_any clientTakenIn_;
    bool stopping_ = false;
};

namespace {

// A request put off until the node's previous holder has closed (see Impl::admit).
struct Retry {
    Node* node;
    UMockdevIoctlClient* client;
    int request;
};

gint64 firstSeenUs(UMockdevIoctlClient* client) {
    auto* stamp = static_cast<gint64*>(g_object_get_data(G_OBJECT(client), "zz-first-seen"));
    if (stamp == nullptr) {
        stamp = g_new(gint64, 1);
        *stamp = g_get_monotonic_time();
        g_object_set_data_full(G_OBJECT(client), "zz-first-seen", stamp, g_free);
    }
    return *stamp;
}

}  // namespace

UsblpTestbed::Impl::Impl(Options options) : options_(options) {
    if (!umockdevPreloadActive()) {
        // Without the preload, /dev/usb/lpN would be the machine's own printers.
        std::fprintf(stderr, "UsblpTestbed: not running under libumockdev-preload; refusing\n");
        std::abort();
    }
    testbed_ = umockdev_testbed_new();
    GString_ root{umockdev_testbed_get_root_dir(testbed_)};
    root_ = root.get();
    // Every minor the driver can hand out resolves inside the testbed from now on: the preload
    // passes a /dev path through to the real one when the testbed has no such file, so an empty
    // minor holds a file of its own. Its handler ties no appearance to a client (see
    // onClientConnected): every request through it gets ENODEV, as from a device that is gone.
    g_mkdir_with_parents((root_ + "/dev/usb").c_str(), 0755);
    for (unsigned minor = 0; minor < kUsblpMinors; ++minor) {
        placeholder(minor);
        auto port = std::make_unique<Port>();
        port->bed = this;
        port->minor = minor;
        port->handler = umockdev_ioctl_base_new();
        g_signal_connect(port->handler, "client-connected", G_CALLBACK(&Impl::onClientConnected),
                         port.get());
        g_signal_connect(port->handler, "handle-ioctl", G_CALLBACK(&Impl::onIoctl), port.get());
        g_signal_connect(port->handler, "handle-read", G_CALLBACK(&Impl::onRead), port.get());
        g_signal_connect(port->handler, "handle-write", G_CALLBACK(&Impl::onWrite), port.get());
        const std::string node = "/dev/usb/lp" + std::to_string(minor);
        GError* error = nullptr;
        if (!umockdev_testbed_attach_ioctl(testbed_, node.c_str(), port->handler, &error)) {
            std::fprintf(stderr, "UsblpTestbed: cannot attach %s: %s\n", node.c_str(),
                         error != nullptr ? error->message : "?");
            g_clear_error(&error);
        }
        ports_.push_back(std::move(port));
    }
    lastAddress_ = std::clamp(options_.firstAddress, 1u, 127u) - 1;
    if (options_.clock == Clock::RealTime) {
        clockThread_ = std::thread([this] { clock(); });
    }
}

UsblpTestbed::Impl::~Impl() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (clockThread_.joinable()) {
        clockThread_.join();
    }
    {
        std::lock_guard lock(mutex_);
        for (auto& port : ports_) {
            const std::string node = "/dev/usb/lp" + std::to_string(port->minor);
            umockdev_testbed_detach_ioctl(testbed_, node.c_str(), nullptr);
        }
        for (auto& node : nodes_) {
            if (node->holder != nullptr) {
                g_object_unref(std::exchange(node->holder, nullptr));
            }
        }
    }
    // The testbed stops its handler thread before the nodes the handlers point to go away.
    g_object_unref(testbed_);
    for (auto& port : ports_) {
        g_object_unref(port->handler);
        if (port->context != nullptr) {
            g_main_context_unref(port->context);
        }
    }
}

void UsblpTestbed::Impl::placeholder(unsigned minor) {
    // Anyone may open it (a mode a test gave the node it stood for must not stay behind): what a
    // user may not open is there, and an empty minor has nothing there.
    const std::string file = nodePath(minor);
    ::unlink(file.c_str());
    g_file_set_contents(file.c_str(), "", 0, nullptr);
    ::chmod(file.c_str(), 0666);
}

std::optional<unsigned> UsblpTestbed::Impl::freeMinor() const {
    for (unsigned minor = 0; minor < kUsblpMinors; ++minor) {
        const bool taken = std::any_of(printers_.begin(), printers_.end(), [&](const Printer& p) {
            return p.live && p.live->node->where.minor == minor;
        });
        if (!taken) {
            return minor;
        }
    }
    return std::nullopt;
}

unsigned UsblpTestbed::Impl::nextAddress() {
    // Like the USB core: the next address after the last one handed out, skipping those in use.
    for (unsigned tries = 0; tries < 127; ++tries) {
        lastAddress_ = lastAddress_ % 127 + 1;
        const bool taken = std::any_of(printers_.begin(), printers_.end(), [&](const Printer& p) {
            return p.live && p.live->node->where.address == lastAddress_;
        });
        if (!taken) {
            return lastAddress_;
        }
    }
    return lastAddress_;
}

void UsblpTestbed::Impl::bringUp(PrinterId id) {
    Printer& printer = printers_[id];
    if (printer.live) {
        return;
    }
    const auto minor = freeMinor();
    if (!minor) {
        std::fprintf(stderr, "UsblpTestbed: no free lp minor; printer %zu stays invisible\n", id);
        return;
    }
    const VirtualPrinter& model = *printer.model;
    auto node = std::make_unique<Node>();
    node->bed = this;
    node->printer = id;
    node->where = {*minor, options_.busNumber, nextAddress(),
                   "/dev/usb/lp" + std::to_string(*minor)};

    const unsigned bus = options_.busNumber;
    const std::string port = std::to_string(bus) + "-" + std::to_string(printer.port);
    const std::string product =
        hex4(model.identity().vendorId) + "/" + hex4(model.currentProductId()) + "/100";
    Live live;
    {
        StrV attributes{"busnum",       std::to_string(bus),
                        "devnum",       std::to_string(node->where.address),
                        "idVendor",     hex4(model.identity().vendorId),
                        "idProduct",    hex4(model.currentProductId()),
                        "serial",       std::string(model.currentSerial()),
                        "manufacturer", std::string(model.currentManufacturer()),
                        "product",      std::string(model.currentModel()),
                        "bDeviceClass", "00",
                        "speed",        "480"};
        StrV properties{"DEVTYPE",         "usb_device",
                        "BUSNUM",          dec3(bus),
                        "DEVNUM",          dec3(node->where.address),
                        "PRODUCT",         product,
                        "ID_SERIAL_SHORT", std::string(model.currentSerial())};
        GString_ path{umockdev_testbed_add_devicev(
            testbed_, "usb", ("usb" + std::to_string(bus) + "/" + port).c_str(), nullptr,
            attributes.get(), properties.get())};
        live.usbPath = path.get();
    }
    {
        StrV attributes{"bInterfaceNumber",   "00", "bInterfaceClass",    "07",
                        "bInterfaceSubClass", "01", "bInterfaceProtocol", "02"};
        StrV properties{"DEVTYPE", "usb_interface", "INTERFACE", "7/1/2",
                        "PRODUCT", product,         "DRIVER",    "usblp"};
        GString_ path{umockdev_testbed_add_devicev(testbed_, "usb", (port + ":1.0").c_str(),
                                                   live.usbPath.c_str(), attributes.get(),
                                                   properties.get())};
        live.interfacePath = path.get();
    }
    {
        // The node must exist as a plain file before the device is added, or umockdev makes a
        // pty of it: the placeholder is one.
        const std::string file = nodePath(*minor);
        g_file_set_contents(file.c_str(), "", 0, nullptr);
        StrV attributes{"dev", std::to_string(kUsblpMajor) + ":" + std::to_string(*minor)};
        StrV properties{"DEVNAME", node->where.node,      "MAJOR", std::to_string(kUsblpMajor),
                        "MINOR",   std::to_string(*minor)};
        GString_ path{umockdev_testbed_add_devicev(
            testbed_, "usbmisc", ("usbmisc/lp" + std::to_string(*minor)).c_str(),
            live.interfacePath.c_str(), attributes.get(), properties.get())};
        live.lpPath = path.get();
    }
    live.node = node.get();
    nodes_.push_back(std::move(node));
    printer.live = std::move(live);
}

void UsblpTestbed::Impl::tearDown(PrinterId id) {
    Printer& printer = printers_[id];
    if (!printer.live) {
        return;
    }
    Live live = std::move(*printer.live);
    printer.live.reset();
    Node& node = *live.node;
    node.gone = true;
    // Bottom-up, each with its uevent before it disappears, as the kernel does.
    umockdev_testbed_uevent(testbed_, live.lpPath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, live.lpPath.c_str());
    placeholder(node.where.minor);
    umockdev_testbed_uevent(testbed_, live.interfacePath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, live.interfacePath.c_str());
    umockdev_testbed_uevent(testbed_, live.usbPath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, live.usbPath.c_str());
}

void UsblpTestbed::Impl::carryOutEvents(PrinterId id) {
    for (const PresenceEvent& event : printers_[id].model->takePresenceEvents()) {
        if (event.kind == PresenceEvent::Kind::Leave) {
            tearDown(id);
        } else {
            tearDown(id);  // an arrival replaces whatever was left of the previous appearance
            bringUp(id);
        }
    }
}

UsblpTestbed::PrinterId UsblpTestbed::Impl::addPrinter(Config config) {
    std::lock_guard lock(mutex_);
    Printer printer;
    printer.model = std::make_unique<VirtualPrinter>(std::move(config));
    printer.port = static_cast<unsigned>(printers_.size()) + 1;
    printer.bornAtMs = busMs_;
    printers_.push_back(std::move(printer));
    const PrinterId id = printers_.size() - 1;
    printers_[id].model->takePresenceEvents();  // the first appearance is plugged in here
    if (printers_[id].model->present()) {
        bringUp(id);
    }
    return id;
}

void UsblpTestbed::Impl::unplug(PrinterId id) {
    withPrinter(id, [](VirtualPrinter& p) { p.unplug(); });
}

void UsblpTestbed::Impl::replug(PrinterId id) {
    withPrinter(id, [](VirtualPrinter& p) { p.replug(); });
}

void UsblpTestbed::Impl::withPrinter(PrinterId id, const std::function<void(VirtualPrinter&)>& f) {
    std::lock_guard lock(mutex_);
    f(*printers_.at(id).model);
    carryOutEvents(id);
}

void UsblpTestbed::Impl::setLengthPrefix(PrinterId id, std::optional<std::uint16_t> prefix) {
    std::lock_guard lock(mutex_);
    printers_.at(id).lengthPrefix = prefix;
}

bool UsblpTestbed::Impl::setNodeMode(PrinterId id, unsigned mode) {
    std::string file;
    Port* port = nullptr;
    {
        std::lock_guard lock(mutex_);
        const Printer& printer = printers_.at(id);
        if (!printer.live) {
            errno = ENODEV;
            return false;
        }
        file = nodePath(printer.live->node->where.minor);
        port = ports_.at(printer.live->node->where.minor).get();
    }
    // A client whose open() the old mode refused is connected all the same (see
    // onClientConnected), and the handler thread may not have taken it in yet: judged by a mode
    // that lets it in, it would hold the node for good.
    takeInWaitingClients(*port);
    return ::chmod(file.c_str(), mode) == 0;
}

// Returns once umockdev's handler thread has taken in every client that connected to the port
// so far (or after a few seconds, should it never answer).
void UsblpTestbed::Impl::takeInWaitingClients(Port& port) {
    constexpr auto kLimit = std::chrono::seconds(5);
    GMainContext* context = nullptr;
    {
        std::unique_lock lock(mutex_);
        if (port.context == nullptr) {
            // No client taken in yet on this port, so its thread is unknown: one of our own, behind
            // any that wait, makes it known.
            lock.unlock();
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string socketPath = root_ + "/ioctl/dev/usb/lp" + std::to_string(port.minor);
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
            const bool connected =
                fd >= 0 &&
                ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            lock.lock();
            if (connected) {
                clientTakenIn_.wait_for(lock, kLimit, [&] { return port.context != nullptr; });
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
        if (port.context == nullptr) {
            return;
        }
        context = g_main_context_ref(port.context);
    }
    // The thread runs an idle source only when no source of a higher priority is ready, and a
    // client waiting on the listening socket keeps one ready until it has been taken in.
    struct Flag {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
    };
    auto flag = std::make_shared<Flag>();
    GSource* idle = g_idle_source_new();
    g_source_set_callback(
        idle,
        +[](gpointer data) -> gboolean {
            Flag& f = **static_cast<std::shared_ptr<Flag>*>(data);
            {
                const std::lock_guard lock(f.mutex);
                f.done = true;
            }
            f.ran.notify_all();
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Flag>(flag),
        +[](gpointer data) { delete static_cast<std::shared_ptr<Flag>*>(data); });
    g_source_attach(idle, context);
    g_source_unref(idle);
    g_main_context_unref(context);
    std::unique_lock lock(flag->mutex);
    flag->ran.wait_for(lock, kLimit, [&] { return flag->done; });
}

std::optional<UsblpTestbed::Appearance> UsblpTestbed::Impl::appearance(PrinterId id) const {
    std::lock_guard lock(mutex_);
    const Printer& printer = printers_.at(id);
    if (!printer.live) {
        return std::nullopt;
    }
    return printer.live->node->where;
}

void UsblpTestbed::Impl::advance(std::uint64_t ms) {
    std::lock_guard lock(mutex_);
    advanceTo(busMs_ + ms);
}

void UsblpTestbed::Impl::advanceTo(std::uint64_t target) {
    // Transitions of all printers in time order, so that two printers restarting together get
    // their lp minors in the order in which they come back.
    for (;;) {
        std::optional<std::pair<std::uint64_t, PrinterId>> first;
        for (PrinterId id = 0; id < printers_.size(); ++id) {
            const Printer& p = printers_[id];
            if (const auto due = p.model->nextDueMs()) {
                const std::uint64_t at = p.bornAtMs + std::max(*due, p.model->nowMs());
                if (at <= target && (!first || at < first->first)) {
                    first = {at, id};
                }
            }
        }
        if (!first) {
            break;
        }
        Printer& p = printers_[first->second];
        p.model->advance(first->first - p.bornAtMs - p.model->nowMs());
        carryOutEvents(first->second);
    }
    for (PrinterId id = 0; id < printers_.size(); ++id) {
        Printer& p = printers_[id];
        const std::uint64_t modelTarget = target - p.bornAtMs;
        if (modelTarget > p.model->nowMs()) {
            p.model->advance(modelTarget - p.model->nowMs());
            carryOutEvents(id);
        }
    }
    busMs_ = std::max(busMs_, target);
}

void UsblpTestbed::Impl::clock() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        stopSignal_.wait_for(lock, std::chrono::milliseconds(5));
        if (stopping_) {
            break;
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        advanceTo(static_cast<std::uint64_t>(elapsed.count()));
    }
}

// --- the node's side: umockdev's handler thread ----------------------------------------------

void UsblpTestbed::Impl::onClientConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client,
                                           gpointer data) {
    auto& port = *static_cast<Port*>(data);
    Impl& bed = *port.bed;
    std::lock_guard lock(bed.mutex_);
    if (port.context == nullptr) {
        port.context = g_main_context_ref_thread_default();
        bed.clientTakenIn_.notify_all();
    }
    Node* node = nullptr;
    for (const Printer& p : bed.printers_) {
        if (p.live && p.live->node->where.minor == port.minor) {
            node = p.live->node;
        }
    }
    // umockdev's preload connects to the node's socket after every open() of it, also one that
    // failed because the node's mode refuses this user (a test running unprivileged). A failed
    // open takes nothing on usblp: that client is no holder (and has no fd to ask through).
    if (node != nullptr && ::access(bed.nodePath(port.minor).c_str(), W_OK) != 0) {
        node = nullptr;
    }
    // No appearance on the minor (it went between the client's open and its connect): every
    // request of this client gets ENODEV.
    g_object_set_data(G_OBJECT(client), "zz-node", node);
    if (node != nullptr && !held(*node)) {
        bed.hold(*node, client);
    }
}

gboolean UsblpTestbed::Impl::dispatch(UMockdevIoctlClient* client, int request) {
    auto* node = static_cast<Node*>(g_object_get_data(G_OBJECT(client), "zz-node"));
    if (node == nullptr) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return TRUE;
    }
    node->bed->handle(*node, client, static_cast<Request>(request));
    return TRUE;
}

void UsblpTestbed::Impl::hold(Node& node, UMockdevIoctlClient* client) {
    // A strong reference: the holder's "connected" stays readable after its fd is closed, and
    // the node lets go of it once another client finds it disconnected.
    if (node.holder != nullptr) {
        g_object_unref(node.holder);
    }
    node.holder = static_cast<UMockdevIoctlClient*>(g_object_ref(client));
}

bool UsblpTestbed::Impl::held(const Node& node) {
    return node.holder != nullptr && umockdev_ioctl_client_get_connected(node.holder);
}

UsblpTestbed::Impl::Admission UsblpTestbed::Impl::admit(Node& node, UMockdevIoctlClient* client) {
    if (g_object_get_data(G_OBJECT(client), "zz-refused") != nullptr) {
        return Admission::Refused;
    }
    if (node.holder == client) {
        return Admission::Admitted;
    }
    if (!held(node)) {
        hold(node, client);
        return Admission::Admitted;
    }
    // usblp refuses a second open with EBUSY. Closing an emulated fd only closes a socket, and the
    // handler thread may see a new client before it sees the old one go: a contender waits a
    // little for that before it is refused.
    const gint64 waitedUs = g_get_monotonic_time() - firstSeenUs(client);
    if (waitedUs >= static_cast<gint64>(options_.busyGrace.count()) * 1000) {
        g_object_set_data(G_OBJECT(client), "zz-refused", GINT_TO_POINTER(1));
        return Admission::Refused;
    }
    return Admission::Later;
}

void UsblpTestbed::Impl::handle(Node& node, UMockdevIoctlClient* client, Request request) {
    std::unique_lock lock(mutex_);
    // An fd of an appearance that has gone: the driver answers ENODEV to everything.
    if (node.gone || !printers_[node.printer].model->present()) {
        lock.unlock();
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return;
    }
    switch (admit(node, client)) {
        case Admission::Refused:
            lock.unlock();
            umockdev_ioctl_client_complete(client, -1, EBUSY);
            return;
        case Admission::Later: {
            auto* retry = g_new(Retry, 1);
            *retry = {&node, static_cast<UMockdevIoctlClient*>(g_object_ref(client)),
                      static_cast<int>(request)};
            GSource* source = g_timeout_source_new(kRetryMs);
            g_source_set_callback(
                source,
                +[](gpointer d) -> gboolean {
                    auto* r = static_cast<Retry*>(d);
                    r->node->bed->handle(*r->node, r->client, static_cast<Request>(r->request));
                    return G_SOURCE_REMOVE;
                },
                retry,
                +[](gpointer d) {
                    auto* r = static_cast<Retry*>(d);
                    g_object_unref(r->client);
                    g_free(r);
                });
            g_source_attach(source, g_main_context_get_thread_default());
            g_source_unref(source);
            return;
        }
        case Admission::Admitted:
            break;
    }
    switch (request) {
        case Request::Ioctl:
            answerIoctl(node, client);
            break;
        case Request::Read:
            answerRead(node, client);
            break;
        case Request::Write:
            answerWrite(node, client);
            break;
    }
}

void UsblpTestbed::Impl::answerIoctl(Node& node, UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    const std::size_t size = _IOC_SIZE(request);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    const bool isRead = _IOC_DIR(request) == _IOC_READ;

    if (isRead && usblp::withoutSize(request) == usblp::withoutSize(usblp::kGetDeviceId)) {
        Printer& printer = printers_[node.printer];
        // The driver keeps the id in a 1024-byte cache: the device's length prefix (which it
        // trusts, clamped to 2..1023), the text, a NUL at the clamped length; it copies out the
        // clamped length or the caller's size, whichever is smaller.
        std::array<std::uint8_t, kIdCacheSize> cache{};
        const std::ptrdiff_t n =
            printer.model->queryDeviceId(std::span(cache).subspan(2, kIdCacheSize - 3));
        carryOutEvents(node.printer);
        if (n < 0) {
            umockdev_ioctl_client_complete(client, -1, EIO);
            return;
        }
        const std::uint16_t prefix =
            printer.lengthPrefix.value_or(static_cast<std::uint16_t>(n + 2));
        cache[0] = static_cast<std::uint8_t>(prefix >> 8);
        cache[1] = static_cast<std::uint8_t>(prefix & 0xFF);
        std::size_t length = std::clamp<std::size_t>(prefix, 2, kIdCacheSize - 1);
        cache[length] = 0;
        length = std::min(length, size);
        GError* error = nullptr;
        UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, size, &error);
        if (out == nullptr) {
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return;
        }
        umockdev_ioctl_data_update(out, 0, cache.data(), static_cast<gint>(length));
        g_object_unref(out);
        umockdev_ioctl_client_complete(client, 0, 0);
        return;
    }
    if (isRead && usblp::withoutSize(request) == usblp::withoutSize(usblp::kGetBusAddress)) {
        if (size < 2 * sizeof(int)) {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return;
        }
        std::array<int, 2> busAddress{static_cast<int>(node.where.bus),
                                      static_cast<int>(node.where.address)};
        GError* error = nullptr;
        UMockdevIoctlData* out = umockdev_ioctl_data_resolve(arg, 0, size, &error);
        if (out == nullptr) {
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return;
        }
        umockdev_ioctl_data_update(out, 0, reinterpret_cast<guint8*>(busAddress.data()),
                                   static_cast<gint>(sizeof busAddress));
        g_object_unref(out);
        umockdev_ioctl_client_complete(client, 0, 0);
        return;
    }
    umockdev_ioctl_client_complete(client, -1, ENOTTY);
}

void UsblpTestbed::Impl::answerRead(Node& node, UMockdevIoctlClient* client) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(arg->data_len, 0)));
    const std::size_t n = printers_[node.printer].model->read(bytes);
    carryOutEvents(node.printer);
    if (n == 0) {
        // poll and O_NONBLOCK are not emulated; the only reader of this system reads with
        // O_NONBLOCK, where a printer with nothing to say answers EAGAIN.
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return;
    }
    umockdev_ioctl_data_update(arg, 0, bytes.data(), static_cast<gint>(n));
    umockdev_ioctl_client_complete(client, static_cast<glong>(n), 0);
}

void UsblpTestbed::Impl::answerWrite(Node& node, UMockdevIoctlClient* client) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    const std::span<const std::uint8_t> bytes(arg->data,
                                              static_cast<std::size_t>(std::max(arg->data_len, 0)));
    const WriteResult result = printers_[node.printer].model->write(bytes);
    carryOutEvents(node.printer);
    // Like the driver: what was taken counts; an error shows only when nothing was taken.
    const glong value =
        result.accepted > 0 || bytes.empty() ? static_cast<glong>(result.accepted) : -1;
    const int error = value < 0 ? (result.error != 0 ? result.error : EIO) : 0;
    if (result.costMs == 0) {
        umockdev_ioctl_client_complete(client, value, error);
        return;
    }
    // A slow printer: the write returns once the printer has had the time to take the bytes.
    struct Done {
        UMockdevIoctlClient* client;
        glong value;
        int error;
    };
    auto* done = g_new(Done, 1);
    *done = {static_cast<UMockdevIoctlClient*>(g_object_ref(client)), value, error};
    GSource* source = g_timeout_source_new(result.costMs);
    g_source_set_callback(
        source,
        +[](gpointer d) -> gboolean {
            auto* x = static_cast<Done*>(d);
            umockdev_ioctl_client_complete(x->client, x->value, x->error);
            return G_SOURCE_REMOVE;
        },
        done,
        +[](gpointer d) {
            auto* x = static_cast<Done*>(d);
            g_object_unref(x->client);
            g_free(x);
        });
    g_source_attach(source, g_main_context_get_thread_default());
    g_source_unref(source);
}

gboolean UsblpTestbed::Impl::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer) {
    return dispatch(client, static_cast<int>(Request::Ioctl));
}

gboolean UsblpTestbed::Impl::onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer) {
    return dispatch(client, static_cast<int>(Request::Read));
}

gboolean UsblpTestbed::Impl::onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer) {
    return dispatch(client, static_cast<int>(Request::Write));
}

// --- the public face -------------------------------------------------------------------------

UsblpTestbed::UsblpTestbed() : UsblpTestbed(Options{}) {}
UsblpTestbed::UsblpTestbed(Options options) : impl_(std::make_unique<Impl>(options)) {}
UsblpTestbed::~UsblpTestbed() = default;

UsblpTestbed::PrinterId UsblpTestbed::addPrinter(Config config) {
    return impl_->addPrinter(std::move(config));
}
void UsblpTestbed::unplug(PrinterId id) {
    impl_->unplug(id);
}
void UsblpTestbed::replug(PrinterId id) {
    impl_->replug(id);
}
void UsblpTestbed::advance(std::uint64_t ms) {
    impl_->advance(ms);
}
std::optional<UsblpTestbed::Appearance> UsblpTestbed::appearance(PrinterId id) const {
    return impl_->appearance(id);
}
void UsblpTestbed::withPrinterImpl(PrinterId id, const std::function<void(VirtualPrinter&)>& f) {
    impl_->withPrinter(id, f);
}
void UsblpTestbed::setDeviceIdLengthPrefix(PrinterId id, std::optional<std::uint16_t> prefix) {
    impl_->setLengthPrefix(id, prefix);
}
bool UsblpTestbed::setNodeMode(PrinterId id, unsigned mode) {
    return impl_->setNodeMode(id, mode);
}
std::string UsblpTestbed::rootDir() const {
    return impl_->rootDir();
}

bool UsblpTestbed::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace vprinter
