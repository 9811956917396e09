// zz-bus-demo --report <file> [--hold-ms <ms>]
//
// The real window on the fake bus: two virtual printers of this build's product (serials
// VP000001, VP000002) that expect the package embedded in this program, a fake clock (the run's
// waits take no time) and a scripted operator. The operator waits for both printers to be listed,
// checks them, presses START, waits for the result dialog and presses its OK; then the window is
// closed. The report says, one line each, what the window showed (title line, list entries, every
// status text, the result dialog) and what each printer received: every frame byte for byte (hex),
// stray bytes, the package's bytes and SHA-256, whether it switched off.
// --hold-ms keeps the window before START, and the result dialog, on screen that long (for
// screenshots); the report says "hold: window" and "hold: result" when each begins.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "BuildConstants.h"
#include "platform/fake/FakePlatform.h"
#include "ui/dialog/ElidingLabel.h"
#include "ui/dialog/MessageDialog.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace {

// The fake bus, with this program's own resources: the package is the one embedded in it, looked
// up the way the utility looks up its own.
class DemoPlatform : public platform::FakePlatform {
public:
    platform::ModuleHandle ownModule() override { return platform::native().ownModule(); }
    platform::ResourceHandle findResource(platform::ModuleHandle module, int type,
                                          int id) override {
        return platform::native().findResource(module, type, id);
    }
    platform::ResourceHandle loadResource(platform::ModuleHandle module,
                                          platform::ResourceHandle found) override {
        return platform::native().loadResource(module, found);
    }
    std::size_t sizeofResource(platform::ModuleHandle module,
                               platform::ResourceHandle found) override {
        return platform::native().sizeofResource(module, found);
    }
    const std::uint8_t* lockResource(platform::ResourceHandle loaded) override {
        return platform::native().lockResource(loaded);
    }
    void freeResource(platform::ResourceHandle loaded) override {
        platform::native().freeResource(loaded);
    }
};

class Report {
public:
    explicit Report(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "zz-bus-demo: cannot write %s\n", qPrintable(path));
        }
    }
    // Each line is on disk at once: a test reads the report while the demo runs. Line breaks
    // inside a text are written as \r and \n.
    void line(QString text) {
        text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        file_.write(text.toUtf8() + '\n');
        file_.flush();
    }

private:
    QFile file_;
};

// The package this program embeds, as the printers are to receive it.
std::vector<std::uint8_t> embeddedPackage() {
    platform::Platform& os = platform::native();
    const platform::ModuleHandle module = os.ownModule();
    const platform::ResourceHandle found =
        os.findResource(module, platform::kResourceTypeRcData, 111);
    const platform::ResourceHandle loaded = found ? os.loadResource(module, found) : nullptr;
    const std::uint8_t* bytes = loaded ? os.lockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> package(bytes, bytes + os.sizeofResource(module, found));
    os.freeResource(loaded);
    return package;
}

void reportPrinter(Report& report, const vprinter::VirtualPrinter& printer, int number) {
    using Kind = vprinter::LogEntry::Kind;
    const QString who = QStringLiteral("printer %1").arg(number);
    for (const vprinter::LogEntry& e : printer.log()) {
        switch (e.kind) {
            case Kind::FrameReceived:
                report.line(who + QStringLiteral(" frame: ") + QString::fromStdString(e.text) +
                            QStringLiteral(" | ") +
                            QString::fromStdString(vprinter::toHex(e.bytes)));
                break;
            case Kind::StrayBytes:
                report.line(who + QStringLiteral(" stray bytes: %1").arg(e.count));
                break;
            case Kind::PackageComplete:
                report.line(who + QStringLiteral(" package: %1 bytes, sha256 %2, %3")
                                      .arg(e.count)
                                      .arg(QString::fromStdString(e.text))
                                      .arg(e.matched == true ? QStringLiteral("matches")
                                                             : QStringLiteral("differs")));
                break;
            case Kind::PackageIncomplete:
                report.line(who + QStringLiteral(" package incomplete: %1 bytes").arg(e.count));
                break;
            case Kind::SwitchedOff:
                report.line(who + QStringLiteral(" switched off"));
                break;
            default:
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const qsizetype reportAt = args.indexOf(QStringLiteral("--report"));
    if (reportAt < 0 || reportAt + 1 >= args.size()) {
        std::fputs("usage: zz-bus-demo --report <file> [--hold-ms <ms>]\n", stderr);
        return 2;
    }
    Report report(args[reportAt + 1]);
    const qsizetype holdAt = args.indexOf(QStringLiteral("--hold-ms"));
    const int holdMs = holdAt >= 0 && holdAt + 1 < args.size() ? args[holdAt + 1].toInt() : 0;

    const std::vector<std::uint8_t> package = embeddedPackage();
    if (package.empty()) {
        report.line(QStringLiteral("error: no package embedded"));
        return 1;
    }
    DemoPlatform bus;
    platform::ScopedPlatform scope(bus);
    ui::installSystemErrorBoxHook();

    // Two printers of this build's product ("manufacturer model").
    const std::string product = platform::toUtf8(FDU_PRODUCT_NAME);
    const auto blank = product.find(' ');
    std::vector<platform::FakePlatform::PrinterId> printers;
    for (const char* serial : {"VP000001", "VP000002"}) {
        vprinter::Config config;
        config.identity.manufacturer = product.substr(0, blank);
        config.identity.model = blank == std::string::npos ? "" : product.substr(blank + 1);
        config.identity.serial = serial;
        config.expectedPackageSize = package.size();
        config.expectedPackageSha256 = platform::Sha256::of(package);
        printers.push_back(bus.attachPrinter(config));
    }

    Form1 window;
    QObject::connect(window.FDUStatusListBox->model(), &QAbstractItemModel::rowsInserted, &window,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row) {
                             report.line(QStringLiteral("status %1: ").arg(row) +
                                         window.FDUStatusListBox->item(row)->text());
                         }
                     });
    window.show();
    if (window.isClosed()) {
        report.line(QStringLiteral("error: the window refused the package"));
        return 1;
    }
    report.line(QStringLiteral("title line: ") + window.FDUProductNameLabel->text());

    // The operator, one step per tick. START runs the whole update in nested event loops, and the
    // result dialog's own loop nests inside that: the ticks go on there, and so does the script.
    enum class Step { WaitForList, Hold, Start, Running, HoldResult, Done };
    Step step = Step::WaitForList;
    QWidget* dialog = nullptr;
    QTimer ticks;
    ticks.setInterval(50);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        switch (step) {
            case Step::WaitForList: {
                auto* list = window.SupportedPrinterCheckedListBox;
                if (list->count() < 2)
                    return;
                for (int i = 0; i < list->count(); ++i)
                    report.line(QStringLiteral("listed: ") + list->item(i)->text());
                report.line(QStringLiteral("hold: window"));
                step = Step::Hold;
                QTimer::singleShot(holdMs, [&] { step = Step::Start; });
                return;
            }
            case Step::Start:
                // Pressed from a timer of its own: a timer does not fire again while its own
                // timeout is being handled, and these ticks must go on during the run.
                step = Step::Running;
                QTimer::singleShot(0, [&] {
                    for (int i = 0; i < window.SupportedPrinterCheckedListBox->count(); ++i)
                        window.SupportedPrinterCheckedListBox->setEntryChecked(i, true);
                    report.line(QStringLiteral("START"));
                    window.StartButton->click();  // returns once the run and its dialog are over
                    report.line(QStringLiteral("run ended"));
                    for (std::size_t i = 0; i < printers.size(); ++i)
                        reportPrinter(report, bus.printer(printers[i]), static_cast<int>(i) + 1);
                    step = Step::Done;
                    window.close();
                });
                return;
            case Step::Running:
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->objectName() == QLatin1String("UI_Message") && top->isVisible()) {
                        dialog = top;
                    }
                }
                if (dialog == nullptr)
                    return;
                for (const char* name : {"UI_CaptionLabel", "UI_ResultLabel",
                                         "UI_UpdatedPrintersLabel", "UI_MessageLabel"}) {
                    QString text;
                    if (auto* label = dialog->findChild<QLabel*>(QLatin1String(name)))
                        text = label->text();
                    else if (auto* eliding =
                                 dialog->findChild<ui::ElidingLabel*>(QLatin1String(name)))
                        text = eliding->text();
                    if (!text.isEmpty())
                        report.line(QStringLiteral("dialog %1: ").arg(QLatin1String(name)) + text);
                }
                report.line(QStringLiteral("hold: result"));
                step = Step::HoldResult;
                QTimer::singleShot(holdMs, [&] {
                    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("UI_OkButton")))
                        ok->click();
                });
                return;
            case Step::Hold:
            case Step::HoldResult:
            case Step::Done:
                return;
        }
    });
    ticks.start();
    QApplication::exec();
    report.line(QStringLiteral("end"));
    return 0;
}
