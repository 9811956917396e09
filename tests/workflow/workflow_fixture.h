// The main window on a fake platform: a bus of virtual printers driven by a fake clock, the
// embedded package replaced by a small one, and every dialog answered at once and recorded.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "firmware/PackageDigest.h"
#include "platform/fake/FakePlatform.h"
#include "printer/Printer.h"
#include "app/RunVerdicts.h"
#include "tests/support/printer_layer_reset.h"
#include "form1/Form1.h"
#include "form1/Form1TestSeam.h"
#include "ui/window/Widgets.h"

namespace workflow_test {

// A dialog as the operator would have seen it.
struct Shown {
    int type = 0;
    QString text;
    int total = 0;
    int updated = 0;
    std::size_t statusChangesBefore = 0;  // how many status texts had been written by then
};

// One status text written into a row of the run list, with the fake time it was written at.
struct StatusChange {
    int row = 0;
    QString text;
    std::uint64_t atMs = 0;
};

inline std::vector<std::uint8_t> MakeTestPackage() {
    // Large enough for several writes of the transfer, with every byte value (line feeds too).
    std::vector<std::uint8_t> bytes(2 * 1024 * 1024 + 1234);
    std::uint32_t x = 0x12345678;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

inline const std::vector<std::uint8_t>& TestPackage() {
    static const std::vector<std::uint8_t> package = MakeTestPackage();
    return package;
}

inline const platform::Sha256::Digest& TestPackageSha256() {
    static const platform::Sha256::Digest digest = platform::Sha256::of(TestPackage());
    return digest;
}

// The record the build embeds beside a package: its SHA-256 as 64 hexadecimal digits.
inline std::vector<std::uint8_t> DigestRecord(const platform::Sha256::Digest& digest) {
    const std::string hex = vprinter::toHex(digest);
    return {hex.begin(), hex.end()};
}

class WorkflowTest : public ::testing::Test {
protected:
    WorkflowTest() : package_(TestPackage()) {
        fake.addResource(platform::kResourceTypeRcData, 111, package_);
        fake.addResource(platform::kResourceTypeRcData, firmware::kPackageDigestResourceId,
                         DigestRecord(TestPackageSha256()));
        ResetPrinterLayer();
        app::ResetRunVerdicts();
    }

    // A printer of this build's product (or any identity), expecting this test's package.
    platform::FakePlatform::PrinterId Attach(const std::string& serial,
                                             void (*tweak)(vprinter::Config&) = nullptr) {
        vprinter::Config config;
        config.identity.serial = serial;
        config.expectedPackageSize = package_.size();
        config.expectedPackageSha256 = TestPackageSha256();
        if (tweak != nullptr) {
            tweak(config);
        }
        return fake.attachPrinter(config);
    }

    // Makes the window and runs its load sequence (by showing it, as the entry point does).
    void Load(const app::PackageCheckNames* names = nullptr) {
        form = std::make_unique<Form1>();
        if (names != nullptr) {
            seam().setPackageCheckNames(*names);
        }
        form->setMessageRunner([this](const ui::UI_MessageInfo& info, QWidget*) {
            shown.push_back({info.MsgType, info.MessageStr, info.TotalPrinters,
                             info.UpdatedPrinters, statusLog.size()});
        });
        form->show();
        QObject::connect(
            form->FDUStatusListBox->model(), &QAbstractItemModel::rowsInserted, form.get(),
            [this](const QModelIndex&, int first, int) {
                statusLog.push_back(
                    {first, form->FDUStatusListBox->item(first)->text(), fake.sleptMs()});
                if (onStatus) {
                    onStatus(statusLog.back());
                }
            });
    }

    static QStringList Texts(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }
    QStringList Entries() const { return Texts(form->SupportedPrinterCheckedListBox); }
    QStringList Serials() const { return Texts(form->FDUPrinterListBox); }

    // Every status a row went through, in order.
    QStringList History(int row) const {
        QStringList texts;
        for (const StatusChange& change : statusLog) {
            if (change.row == row) {
                texts << change.text;
            }
        }
        return texts;
    }
    const StatusChange* FirstChange(int row, const QString& text) const {
        for (const StatusChange& change : statusLog) {
            if (change.row == row && change.text == text) {
                return &change;
            }
        }
        return nullptr;
    }

    // Whether a printer was never written to: no frame, no stray byte, no package byte.
    bool ReceivedNothing(platform::FakePlatform::PrinterId id) {
        for (const vprinter::LogEntry& e : fake.printer(id).log()) {
            using K = vprinter::LogEntry::Kind;
            if (e.kind == K::FrameReceived || e.kind == K::StrayBytes ||
                e.kind == K::PackageStarted || e.kind == K::PackageBytes ||
                e.kind == K::WriteRefused) {
                return false;
            }
        }
        return true;
    }
    bool ReceivedWholePackage(platform::FakePlatform::PrinterId id) {
        const vprinter::VirtualPrinter& p = fake.printer(id);
        return p.packageComplete() && p.packageMatched() == true &&
               p.packageBytesReceived() == package_.size();
    }

    void Check(int entry) { form->SupportedPrinterCheckedListBox->setEntryChecked(entry, true); }

    // Lets the device notices the bus raised reach the window (they come through a notifier on
    // the watcher's wait handle, so the event loop has to look at it). On Windows the notifier's
    // wake-up comes from a thread of the system's pool, which a busy machine may run late, so
    // this waits until the window's watcher has drained the change, then handles what follows.
    void DeliverNotices() {
        QDeadlineTimer deadline(10000);
        while (fake.noticesWaiting() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // Lets the device notices the bus raised reach the event queue, without handling them. The
    // Linux event loop reads the watcher's descriptor itself, so they are there at once; on
    // Windows a thread of the system's pool sees the event object signalled and posts the notice
    // a moment later (a second leaves room for a busy machine).
    static void LetNoticesQueue() {
#ifdef _WIN32
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
#endif
    }

    const std::vector<std::uint8_t>& package_;
    platform::FakePlatform fake;
    platform::ScopedPlatform scope{fake};
    std::vector<Shown> shown;
    std::vector<StatusChange> statusLog;
    std::function<void(const StatusChange&)> onStatus;  // runs on the UI thread, no worker busy
    // The window's state, for what no operator can see or reach.
    Form1::TestSeam seam() const {
        return Form1::TestSeam(*form);
    }

    std::unique_ptr<Form1> form;  // destroyed before the platform it uses
};

inline const QString kProductEntry = QStringLiteral("NOL PKR6600u[SN#:%1]");

}  // namespace workflow_test
