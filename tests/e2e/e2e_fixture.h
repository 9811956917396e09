// What the end-to-end tests share: virtual printers on a umockdev testbed, the real window
// (offscreen) with its message dialog recorded instead of waited for, the history of every status
// row, and what each virtual printer took from the utility.
//
// Two ways to run: in real time against the real Linux platform as it is (the workflow's own waits
// last their full 10 s), or with ScaledClockPlatform: the same real backend, with the workflow's
// clock and the printers' clock scaled together so that a run takes seconds.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "tests/e2e/scaled_clock_platform.h"
#include "tools/umockdev/UsblpTestbed.h"
#include "form1/Form1.h"

// Readable texts in test failures (QString is in the global namespace).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace e2e {

using vprinter::UsblpTestbed;

// One dialog the utility opened, as the real dialog showed it.
struct Shown {
    int type = 0;
    QString text;
    int total = 0;
    int updated = 0;
    int icon = -1;       // result: the UI_Message::ImageIndex on show; -1 for a message
    QString resultLine;  // result: the line beside the icon
};

// The status texts of a run row (English), and the histories a row goes through.
namespace rows {
inline const QString kIdle = QStringLiteral("Idle mode");
inline const QString kSetting = QStringLiteral("Setting to flash mode ...");
inline const QString kFlash = QStringLiteral("Flash mode");
inline const QString kFlashFail = QStringLiteral("ERROR: Failed to set flash mode");
inline const QString kSending = QStringLiteral("Sending firmware file ...");
inline const QString kStoring = QStringLiteral("Storing and updating firmware ...");
inline const QString kFlashingTimeout = QStringLiteral("Error: Flashing timeout!");
inline const QString kNotConnected = QStringLiteral("Error: Printer not connected!");
inline const QString kCompleted = QStringLiteral("Firmware update: completed");
inline const QString kUpdateTimeout = QStringLiteral("Firmware update: timeout!");
inline const QString kNotFound = QStringLiteral("Error: Printer not found!");

// Switched, sent, switched off.
inline const QStringList kUpdated{kIdle, kSetting, kFlash, kSending, kStoring, kCompleted};
// Took no command (busy, no state, gone before its turn), or never left the bus.
inline const QStringList kNotSwitched{kIdle, kSetting, kFlashFail, kNotConnected, kNotFound};
// Took the command and left, but no single flash-mode device carries its serial number.
inline const QStringList kNotFoundInFlashMode{kIdle, kSetting, kFlash, kNotConnected, kNotFound};
// Found in flash mode, but the package did not go through.
inline const QStringList kTransferFailed{kIdle,    kSetting,         kFlash,
                                         kSending, kFlashingTimeout, kNotFound};
// Took the whole package and stayed in flash mode.
inline const QStringList kNeverSwitchedOff{kIdle,    kSetting, kFlash,
                                           kSending, kStoring, kUpdateTimeout};
}  // namespace rows

// The exact bytes of the frame of `command`.
std::vector<std::uint8_t> Frame(std::string_view command);

// What a virtual printer took from the utility, read from its log (from entry `from` on).
struct Received {
    std::vector<std::string> commands;
    bool framesExact = true;  // every frame byte for byte the frame of its command
    std::uint64_t strayBytes = 0;
    std::uint64_t packageBytes = 0;
    bool packageComplete = false;
    std::optional<bool> packageMatched;  // a complete package against the embedded one's SHA-256
};
Received ReceivedBy(const vprinter::VirtualPrinter& printer, std::size_t from = 0);
// The two commands of the flash-mode switch, in order.
std::vector<std::string> BothCommands();

class Fixture : public ::testing::Test {
protected:
    struct Options {
        UsblpTestbed::Clock clock = UsblpTestbed::Clock::RealTime;
        // 0: the real platform as it is. Otherwise ScaledClockPlatform with this speed-up, driving
        // the testbed's manual clock (needs Clock::Manual).
        std::uint32_t speedUp = 0;
        vprinter::Timing timing{};
    };

    explicit Fixture(Options options);
    ~Fixture() override;

    UsblpTestbed::PrinterId Add(const std::string& serial,
                                const std::function<void(vprinter::Config&)>& tweak = {});

    // Makes and shows the window: its load sequence lists the printers once.
    void Load();
    // Lets the udev monitor's notices reach the window until the list has `count` entries.
    bool WaitForEntries(int count);
    QStringList Entries() const;
    void CheckAll();

    // Both frames, the whole package, its SHA-256 equal to the embedded package's.
    bool ReceivedEverything(UsblpTestbed::PrinterId id);
    Received ReceivedBy(UsblpTestbed::PrinterId id, std::size_t from = 0);

    // The texts of the run list's serial-number column.
    QStringList SerialColumn() const;
    // The last text of each status row.
    QStringList FinalRows() const;

    UsblpTestbed bed;
    std::size_t packageSize_ = 0;
    platform::Sha256::Digest packageSha_{};
    std::vector<Shown> shown;
    std::map<int, QStringList> history;  // every text each status row showed, in order
    // Run on the UI thread whenever a status row gets a text (after it is recorded).
    std::function<void(int row, const QString& text)> onRowStatus;
    // With the scaled clock: run on the sleeping worker after each slice of virtual time.
    std::function<void()> afterSlice;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::unique_ptr<ScaledClockPlatform> scaled;

private:
    Options options_;
    std::optional<platform::ScopedPlatform> scope_;

protected:
    std::unique_ptr<Form1> form;
};

}  // namespace e2e
