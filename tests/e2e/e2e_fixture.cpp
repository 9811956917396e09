/*
 * Drives the update window end to end against virtual printers on a testbed, then reads back what
 * each printer received and what the window showed. The constructor can put a scaled clock
 * platform in place, where each slice of workflow time also advances the testbed and runs
 * afterSlice. It then resets the printer layer and the run verdicts, and records the package's
 * size and digest so that each added printer expects that package. Load must run before the
 * accessors that read form. The message runner fills shown, the status list fills history, and
 * onRowStatus and afterSlice are test hooks that the destructor clears.
 */
#include "tests/e2e/e2e_fixture.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

#include <chrono>

#include "firmware/PackageAccess.h"
#include "printer/Printer.h"
#include "app/RunVerdicts.h"
#include "tests/support/printer_layer_reset.h"
#include "ui/dialog/ElidingLabel.h"
#include "ui/dialog/MessageDialog.h"
#include "ui/window/Widgets.h"

namespace e2e {

using namespace std::chrono_literals;

namespace {

// Just below the 32-bit wrap: every scaled run's waits cross it.
constexpr std::uint32_t kFirstTick = 0xFFFFFFFFu - 4000u;

}  // namespace

std::vector<std::uint8_t> Frame(std::string_view command) {
    std::vector<std::uint8_t> bytes(COMMAND_FRAME_BYTES);
    bytes.resize(BuildCommandFrame(command, bytes));
    return bytes;
}

std::vector<std::string> BothCommands() {
    return {std::string(kSetFlashModeCommand), std::string(kSrecDownloadCommand)};
}

// Folds the printer's log from index `from` onward. Command frames are collected by text, and
// framesExact turns false once any frame's bytes differ from a freshly built frame of the same
// text. Stray and package byte counts add up. A PackageComplete entry sets completion and its
// match flag, and a later one overwrites them. Passing a log size taken earlier yields only what
// arrived after it.
Received ReceivedBy(const vprinter::VirtualPrinter& printer, std::size_t from) {
    using Kind = vprinter::LogEntry::Kind;
    Received r;
    const auto& log = printer.log();
    for (std::size_t i = from; i < log.size(); ++i) {
        const vprinter::LogEntry& e = log[i];
        switch (e.kind) {
            case Kind::FrameReceived:
                r.commands.push_back(e.text);
                r.framesExact = r.framesExact && e.bytes == Frame(e.text);
                break;
            case Kind::StrayBytes:
                r.strayBytes += e.count;
                break;
            case Kind::PackageBytes:
                r.packageBytes += e.count;
                break;
            case Kind::PackageComplete:
                r.packageComplete = true;
                r.packageMatched = e.matched;
                break;
            default:
                break;
        }
    }
    return r;
}

Fixture::Fixture(Options options)
    : bed(UsblpTestbed::Options{.clock = options.clock}), options_(options) {
    // With speedUp zero or below, the native platform and real-time sleeps stay in effect: no
    // scaled platform is made and scope_ stays empty.
    if (options_.speedUp > 0) {
        // The printers' time passes with the workflow's: on the sleeping thread, slice by slice.
        auto timePassed = [this](std::uint32_t ms) {
            bed.advance(ms);
            if (afterSlice) {
                afterSlice();
            }
        };
        // The scaled clock starts at kFirstTick, so the workflow's tick counter wraps during the
        // run while the printers advance by the same milliseconds.
        scaled = std::make_unique<ScaledClockPlatform>(platform::native(), options_.speedUp,
                                                       kFirstTick, std::move(timePassed));
        scope_.emplace(*scaled);
    }
    // Clears globals that an earlier test may have left before any window is built.
    ResetPrinterLayer();
    app::ResetRunVerdicts();
    firmware::PackageAccess package;
    // If the package cannot be read, packageSize_ and packageSha_ keep their initial values, and
    // Add configures printers with those values.
    if (package.ok()) {
        packageSize_ = package.bytes().size();
        packageSha_ = platform::Sha256::of(package.bytes());
    }
}

Fixture::~Fixture() {
    // The hooks may refer to a test body's locals, which are gone by now.
    onRowStatus = nullptr;
    afterSlice = nullptr;
    // The window goes while the platform it was made with is still in place.
    form.reset();
}

UsblpTestbed::PrinterId Fixture::Add(const std::string& serial,
                                     const std::function<void(vprinter::Config&)>& tweak) {
    vprinter::Config config;
    config.identity.serial = serial;
    // Timing comes from the fixture options. tweak runs last, so it can override any field,
    // including timing and the expected package.
    config.timing = options_.timing;
    config.expectedPackageSize = packageSize_;
    config.expectedPackageSha256 = packageSha_;
    if (tweak) {
        tweak(config);
    }
    return bed.addPrinter(config);
}

void Fixture::Load() {
    // Replaces any window from an earlier Load.
    form = std::make_unique<Form1>();
    // The real dialog is made and loaded, read, and closed again: the run goes on without an
    // operator, and the test sees the icon and the line the operator would see.
    form->setMessageRunner([this](const ui::UI_MessageInfo& info, QWidget* parent) {
        Shown s;
        s.type = info.MsgType;
        s.text = info.MessageStr;
        s.total = info.TotalPrinters;
        s.updated = info.UpdatedPrinters;
        ui::UI_Message dialog(parent);
        dialog.UI_IFCSetInfo(info);
        dialog.show();
        // Only result dialogs supply the icon and the result line. The recorded text is replaced
        // by the result label's or the message label's text only when that label is found.
        if (info.MsgType == ui::MSG_TYPE_RESULT) {
            s.icon = dialog.updatedImageIndex();
            if (const auto* line =
                    dialog.findChild<QLabel*>(QStringLiteral("UI_UpdatedPrintersLabel"))) {
                s.resultLine = line->text();
            }
            if (const auto* label =
                    dialog.findChild<ui::ElidingLabel*>(QStringLiteral("UI_ResultLabel"))) {
                s.text = label->text();
            }
        } else if (const auto* label =
                       dialog.findChild<ui::ElidingLabel*>(QStringLiteral("UI_MessageLabel"))) {
            s.text = label->text();
        }
        dialog.close();
        shown.push_back(s);
    });
    form->show();
    // history[first] collects, in order, each text inserted at that row index. Only the first row
    // of a multi-row insertion is read.
    QObject::connect(form->FDUStatusListBox->model(), &QAbstractItemModel::rowsInserted, form.get(),
                     [this](const QModelIndex&, int first, int) {
                         const QString text = form->FDUStatusListBox->item(first)->text();
                         history[first] << text;
                         if (onRowStatus) {
                             onRowStatus(first, text);
                         }
                     });
}

// Pumps events in slices of up to 50 ms for at most 10 s of wall time, because the monitor's
// notices reach the list only through the event loop. It returns true as soon as the count
// matches, including a count of 0.
bool Fixture::WaitForEntries(int count) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (form->SupportedPrinterCheckedListBox->count() == count) {
            return true;
        }
    }
    return false;
}

QStringList Fixture::Entries() const {
    QStringList texts;
    for (int i = 0; i < form->SupportedPrinterCheckedListBox->count(); ++i) {
        texts << form->SupportedPrinterCheckedListBox->item(i)->text();
    }
    return texts;
}

void Fixture::CheckAll() {
    for (int i = 0; i < form->SupportedPrinterCheckedListBox->count(); ++i) {
        form->SupportedPrinterCheckedListBox->setEntryChecked(i, true);
    }
}

// Passes only if both commands arrived in order as exact frames with no stray bytes, and the
// complete package arrived at full size and matched.
bool Fixture::ReceivedEverything(UsblpTestbed::PrinterId id) {
    const Received r = ReceivedBy(id);
    return r.commands == BothCommands() && r.framesExact && r.strayBytes == 0 &&
           r.packageComplete && r.packageBytes == packageSize_ && r.packageMatched == true;
}

Received Fixture::ReceivedBy(UsblpTestbed::PrinterId id, std::size_t from) {
    return bed.withPrinter(id,
                           [&](vprinter::VirtualPrinter& p) { return e2e::ReceivedBy(p, from); });
}

QStringList Fixture::SerialColumn() const {
    QStringList texts;
    for (int i = 0; i < form->FDUPrinterListBox->count(); ++i) {
        texts << form->FDUPrinterListBox->item(i)->text();
    }
    return texts;
}

QStringList Fixture::FinalRows() const {
    QStringList texts;
    for (int i = 0; i < form->FDUStatusListBox->count(); ++i) {
        texts << form->FDUStatusListBox->item(i)->text();
    }
    return texts;
}

}  // namespace e2e
