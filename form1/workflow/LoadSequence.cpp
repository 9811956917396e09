// The load sequence of the main window: runs once, before the window is first shown. It prepares
// the window, lists the printers for the first time and checks the embedded package; a package
// that does not belong to this build's product closes the window before it is ever shown.

#include <QCoreApplication>

#include <array>
#include <exception>

#include "BuildConstants.h"
#include "firmware/FlashFileCheck.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace app {

PackageCheckNames PackageCheckNames::ofThisBuild() {
    return {FDU_PRODUCT_NAME, FDU_FIRMWARE_FILE_NAME};
}

}  // namespace app

namespace {

// The build suffix of the title line for an accepted package with build text `build`.
QString buildSuffix(const QString& build) {
    return build.isEmpty() ? QStringLiteral("   [Build: ?]")
                           : QStringLiteral("   [Build: ") + build + QStringLiteral("]");
}

}  // namespace

void Form1::App_Form1Load_Handler() {
    // Device changes are watched from the start, so that a printer plugged in while the window
    // loads is not missed; the notices are handled whenever events are pumped.
    try {
        if (!gDeviceNotices) {
            gDeviceNotices = std::make_unique<app::DeviceNoticeSource>(
                [this] { WndProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED); });
        }
    } catch (const std::exception&) {
        // Without notices the list is still filled once below; the operator is told why it
        // will not follow the devices.
        App_ShowCurrentFailure();
    }

    // The title line carries no build until the package check has passed.
    gFhxBuildNumStr.clear();
    try {
        // The window's face first: pages change only when the program selects them, the brand's
        // logo, its language and that language's flag.
        HideTabHeaders();
        App_LoadProductLogo();
        App_SelectDefaultLanguage();
        showLanguageFlag();
        // The texts: one table per flag image, in language order, then every control's text in
        // the brand's language (the tables must exist before anything is looked up).
        gLangResourceManager = std::make_unique<ui::StringTables>();
        App_ChangeLanguage(gLanguageImageListIndex);
        App_PumpEvents();
        // The printer list is filled before the package check, so that a refused package's
        // message appears over a window that already shows what is connected.
        App_USBEvent_Handler();
        // The package check decides whether the window is shown at all.
        QString build;
        if (App_IsCorrectFlashFile(build) != 0) {
            gFhxBuildNumStr = buildSuffix(build);
            // The window title keeps the text without the suffix until the language changes.
            FDUProductNameLabel->setText(FDUProductNameLabel->text() + gFhxBuildNumStr);
        } else {
            // The reason has been shown and acknowledged: the window closes without being shown.
            close();
        }
    } catch (...) {
        App_ShowCurrentFailure();
    }
}

std::int32_t Form1::App_IsCorrectFlashFile(QString& param_FWBuildStr) {
    try {
        std::array<char16_t, 256> build{};
        const std::int32_t code = Lib_FlashFileValidityCheck(
            gPackageCheckNames.productName.c_str(), gPackageCheckNames.fileName.c_str(),
            build.data(), static_cast<std::int32_t>(build.size()));
        if (code == firmware::kFlashFileSuitsProduct) {
            param_FWBuildStr = QString::fromUtf16(build.data());
            return 1;
        }
        const QString message = LookupString(firmware::flashFileCheckMessageKey(code));
        if (!message.isEmpty()) {
            App_ShowUIMessage_Handler(ui::MSG_TYPE_MESSAGE, message, 0, 0);
        }
        return 0;
    } catch (...) {
        App_ShowCurrentFailure();
    }
    return 0;
}

void Form1::App_PumpEvents() {
    QCoreApplication::processEvents();
}
