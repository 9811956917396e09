// The support probe against virtual printers on the fake bus: one paragraph per device, in the
// bus's order, telling whether it opens and why not (the system's error and what it means), its id
// fields and its state.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "probe/Probe.h"
#include "tests/support/printer_layer_reset.h"

namespace {

// The paragraphs after the header, split at blank lines.
std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> out;
    // The header ends at the first blank line; without one there are no paragraphs. Each paragraph
    // keeps its final newline, and the last runs to the end: "H\n\nA\nB\n\nC\n" yields "A\nB\n"
    // and "C\n".
    const std::size_t first = text.find("\n\n");
    if (first == std::string::npos) {
        return out;
    }
    std::size_t at = first + 2;
    while (at < text.size()) {
        const std::size_t end = text.find("\n\n", at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

// Busy and refused are arranged on the fake after attaching; the other kinds come from each
// printer's Config.
enum class Kind { Openable, HeldByAnother, AccessRefused, IdUnreadable, OtherModelPrinting };

struct ProbeCase {
    Kind kind;
    const char* serial;
    std::vector<std::string> lines;  // each must be a whole line of the device's paragraph
};

// The expected texts embed the build's own errno values rather than fixed numbers.
const std::string kBusy =
    "  opens:         no: Device or resource busy (error " + std::to_string(EBUSY) + ")";
const std::string kRefused =
    "  opens:         no: Permission denied (error " + std::to_string(EACCES) + ")";
const std::string kNoState = "  state code:    -1 (no state readable: takes no commands)";
// Why not, in the classes of the utility's line under its printer list.
const std::string kWhyBusy =
    "  why not:       busy: another program holds it open; close that program";
#ifdef _WIN32
// On Windows the advice for a refused open is to run as administrator; elsewhere it points to a
// README section.
const std::string kWhyRefused =
    "  why not:       no permission: this user may not open it; start the utility as administrator";
#else
const std::string kWhyRefused =
    "  why not:       no permission: this user may not open it; see \"Printer access without "
    "root\" in the README";
#endif

// Order matters: printers are attached in this order, and the test takes index 1 as the held
// printer and index 2 as the refused one.
const std::vector<ProbeCase> kCases = {
    {Kind::Openable,
     "PK-OPEN",
     {"  opens:         yes", "  manufacturer:  NOL", "  model:         PKR6600u",
      "  serial number: PK-OPEN", "  product name:  NOL PKR6600u (this build's product: listed)",
      "  state code:    0 (IDLE: takes commands)"}},
    {Kind::HeldByAnother, "PK-BUSY", {kBusy, kWhyBusy, kNoState}},
    {Kind::AccessRefused, "PK-DENIED", {kRefused, kWhyRefused, kNoState}},
    {Kind::IdUnreadable,
     "PK-NOID",
     {"  opens:         yes",
      "  device id:     cannot be read: Input/output error (error " + std::to_string(EIO) + ")",
      "  product name:  unknown", kNoState}},
    {Kind::OtherModelPrinting,
     "OT-PRINT",
     {"  opens:         yes", "  serial number: OT-PRINT",
      "  product name:  NOL OTHER9 (not this build's product: not listed)",
      "  state code:    2 (PRINTING JOB: takes no commands)"}},
};

// Lines must match whole, so a prefix such as a short opens line never matches a longer line.
bool HasLine(const std::string& paragraph, const std::string& line) {
    std::istringstream in(paragraph);
    for (std::string l; std::getline(in, l);) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

TEST(Probe, TellsOfEveryDeviceWhetherItOpensWhyNotAndWhatItSays) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    ResetPrinterLayer();
    std::vector<platform::FakePlatform::PrinterId> ids;
    for (const ProbeCase& c : kCases) {
        vprinter::Config config;
        config.identity.serial = c.serial;
        if (c.kind == Kind::IdUnreadable) {
            config.faults.idQueryFails = true;
        } else if (c.kind == Kind::OtherModelPrinting) {
            config.identity.model = "OTHER9";
            config.faults.stateCode = 2;
        }
        ids.push_back(fake.attachPrinter(config));
    }
    // Another program holds one printer open; the user may not open another.
    platform::Error error;
    // Keeping this handle open makes the probe's own open fail as busy.
    const std::unique_ptr<platform::Device> holder =
        fake.openDevice(fake.pathOf(ids[1]), platform::Access::SharedReadWrite, &error);
    ASSERT_NE(holder, nullptr);
    fake.refuseOpen(ids[2], EACCES);

    const probe::Report report = probe::run();

    EXPECT_TRUE(report.listed);
    // The header counts all five devices, including those that do not open.
    EXPECT_NE(report.text.find("\n5 USB printer-class device(s)\n"), std::string::npos)
        << report.text;
    const std::vector<std::string> paragraphs = Paragraphs(report.text);
    ASSERT_EQ(paragraphs.size(), kCases.size()) << report.text;
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const std::string& p = paragraphs[i];
        // Each paragraph starts with its device's path in UTF-8, and the paragraphs follow
        // attachment order.
        EXPECT_EQ(p.substr(0, p.find('\n')), platform::toUtf8(fake.pathOf(ids[i]))) << p;
        for (const std::string& line : kCases[i].lines) {
            EXPECT_TRUE(HasLine(p, line)) << "missing \"" << line << "\" in\n" << p;
        }
    }
    // Nothing was sent to any printer.
    for (const auto id : ids) {
        // The probe only reads, so every printer's command list must stay empty.
        EXPECT_TRUE(fake.printer(id).commands().empty());
    }
}

TEST(Probe, DeviceTextsAreShownEscapedOnOneLineEach) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    ResetPrinterLayer();
    vprinter::Config config;
    config.faults.idOverrides = {"MFG:NOL;MDL:X\n\x01\\;SN:7;"};
    fake.attachPrinter(config);

    const probe::Report report = probe::run();

    const std::vector<std::string> paragraphs = Paragraphs(report.text);
    ASSERT_EQ(paragraphs.size(), 1u) << report.text;
    // Control bytes and the backslash are shown as \x followed by two lower-case hex digits. A
    // newline therefore cannot split the line, and a real backslash cannot pass for an escape. The
    // model field is escaped the same way.
    EXPECT_TRUE(HasLine(paragraphs[0], "  device id:     MFG:NOL;MDL:X\\x0a\\x01\\x5c;SN:7;"))
        << paragraphs[0];
    EXPECT_TRUE(HasLine(paragraphs[0], "  model:         X\\x0a\\x01\\x5c")) << paragraphs[0];
    EXPECT_TRUE(HasLine(paragraphs[0], "  serial number: 7")) << paragraphs[0];
}

TEST(Probe, ListingThatFailsIsReported) {
    platform::FakePlatform fake;
    platform::ScopedPlatform scope(fake);
    fake.failListing(true);

    const probe::Report report = probe::run();

    // A failed listing clears listed but still yields a text saying the devices cannot be listed.
    EXPECT_FALSE(report.listed);
    EXPECT_NE(report.text.find("cannot be listed"), std::string::npos) << report.text;
}

}  // namespace
