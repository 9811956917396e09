// The Windows device-change notice: WM_DEVICECHANGE with DBT_DEVNODES_CHANGED, sent by the system
// to the application's top-level windows, reaches Form1 and lists the printers afresh. The
// Windows backend has no watcher, so these messages are the only notice there; the fake bus below
// offers none either, and the messages are sent the way the system sends them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <vector>

#include "app/DeviceNotices.h"
#include "platform/fake/FakePlatform.h"
#include "app/RunVerdicts.h"
#include "tests/support/printer_layer_reset.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

// After the window's header: Form1 has constants of these names, which the system's macros would
// replace.
#include <windows.h>
// After windows.h, which it needs.
#include <dbt.h>

namespace {

// The fake bus without notices of its own, as the Windows backend is.
class NoWatcherPlatform : public platform::FakePlatform {
public:
    std::unique_ptr<platform::DeviceWatcher> watchDevices() override { return nullptr; }
};

void DeliverEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

HWND WindowOf(QWidget& widget) {
    return reinterpret_cast<HWND>(widget.winId());
}

TEST(DeviceChangeMessages, OneNoticePerBurstOfNodeChangesAndNoneForOtherMessages) {
    NoWatcherPlatform fake;
    platform::ScopedPlatform scope(fake);
    int notices = 0;
    auto source = std::make_unique<app::DeviceNoticeSource>([&] { ++notices; });
    ASSERT_TRUE(source->isWatching()) << "without a watcher the window messages are the notice";
    QWidget window;
    window.show();

    struct Case {
        UINT message;
        WPARAM param;
        int notices;
    };
    for (const Case c : {Case{WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0},
                         Case{WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0},
                         Case{WM_SETTINGCHANGE, DBT_DEVNODES_CHANGED, 0},
                         Case{WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 1}}) {
        notices = 0;
        // A plug sends several: one per device node.
        for (int i = 0; i < 3; ++i) {
            SendMessageW(WindowOf(window), c.message, c.param, 0);
        }
        DeliverEvents();
        EXPECT_EQ(notices, c.notices) << std::hex << c.message << " " << c.param;
    }

    // Posted rather than sent (a broadcast reaches a window either way): the same one notice.
    notices = 0;
    PostMessageW(WindowOf(window), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    DeliverEvents();
    EXPECT_EQ(notices, 1);

    // Once the source is gone, nothing more arrives: not even a notice queued just before.
    notices = 0;
    SendMessageW(WindowOf(window), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    source.reset();
    DeliverEvents();
    SendMessageW(WindowOf(window), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    DeliverEvents();
    EXPECT_EQ(notices, 0);
}

TEST(DeviceChangeMessages, ReachForm1AndListThePrintersAfresh) {
    NoWatcherPlatform fake;
    platform::ScopedPlatform scope(fake);
    ResetPrinterLayer();
    app::ResetRunVerdicts();
    fake.addResource(platform::kResourceTypeRcData, 111, std::vector<std::uint8_t>(4096, 'x'));
    vprinter::Config first;
    first.identity.serial = "SN-A";
    fake.attachPrinter(first);

    Form1 form;
    form.setMessageRunner([](const ui::UI_MessageInfo&, QWidget*) {});
    form.show();  // the load sequence lists the printers once
    ASSERT_EQ(form.SupportedPrinterCheckedListBox->count(), 1);

    vprinter::Config second;
    second.identity.serial = "SN-B";
    fake.attachPrinter(second);
    DeliverEvents();
    EXPECT_EQ(form.SupportedPrinterCheckedListBox->count(), 1) << "the bus itself tells nobody";

    SendMessageW(WindowOf(form), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    DeliverEvents();
    EXPECT_EQ(form.SupportedPrinterCheckedListBox->count(), 2);
}

}  // namespace
