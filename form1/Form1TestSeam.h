// The one way a test reaches inside Form1: for a state no operator can put the window in (a
// refresh already under way, the string tables gone, a package check against other names), and
// for the transfer's progress and the look at printers that do not open at a moment of the test's
// choosing. Everything else a test observes as an operator or a harness would: the controls by
// their objectName, the message runner, the fake bus. The product never includes this header.
#pragma once

#include <QString>

#include <cstdint>

#include "form1/Form1.h"

class Form1::TestSeam {
public:
    explicit TestSeam(Form1& window) : window_(window) {}

    // Reading the window's state.
    std::int32_t languageIndex() const { return window_.gLanguageImageListIndex; }
    const ui::StringTables* stringTables() const { return window_.gLangResourceManager.get(); }
    const QString& buildText() const { return window_.gFhxBuildNumStr; }
    bool isBeingMoved() const { return window_.gFormMoveActivated; }
    // 1 once an update run has begun (the printer list no longer refreshes), else 0.
    std::int32_t listingBlocked() const { return window_.g_BlockUsbEnumeration; }
    // 1 while a refresh of the printer list is under way (a notice meanwhile is dropped), else 0.
    std::int32_t refreshUnderWay() const { return window_.gUSBPnPDetected; }

    // States no operator can reach.
    void setBuildText(const QString& text) { window_.gFhxBuildNumStr = text; }
    void setRefreshUnderWay(bool underWay) { window_.gUSBPnPDetected = underWay ? 1 : 0; }
    void dropStringTables() { window_.gLangResourceManager.reset(); }
    // Before the load sequence: the names the package check compares.
    void setPackageCheckNames(const app::PackageCheckNames& names) {
        window_.gPackageCheckNames = names;
    }

    // The transfer's progress display, driven by the test.
    platform::WriteCounter& writeCounter() { return window_.gPrinterWriteProgress; }
    void showSendProgress(bool show) { window_.App_ShowSendProgress(show); }
    void watchCommandWrite(bool watch) { window_.App_WatchCommandWrite(watch); }
    void refreshSendProgress() { window_.App_RefreshSendProgress(); }
    bool isSendProgressPolling() const { return window_.gFhxSendProgressTimer.isActive(); }

    // The periodic look at the printers that do not open: whether it is due every so often, and
    // one look now (the timer's work), so that a test need not wait for it.
    bool isUnopenedRecheckScheduled() const { return window_.gUnopenedRecheckTimer.isActive(); }
    int unopenedRecheckIntervalMs() const { return window_.gUnopenedRecheckTimer.interval(); }
    void recheckUnopenedPrinters() { window_.App_RecheckUnopenedPrinters(); }

private:
    Form1& window_;
};
