// Form1, the utility's main window: a borderless window with its own title row (brand logo,
// title line, language flag, release notes, minimise, close), the printer list on the left, the
// instructions with START or the progress view on the right, and the brand's copyright notice.
//
// One class in one library (form1/), its methods kept with their subject: the composition and the
// window's own behaviour in window/, the workflow methods (load sequence, printer list, update
// run) in workflow/. It is built of the controls of ui/window/ and the window-free parts of the
// update run in app/. Controls are named exactly as in the design (objectName too).
#pragma once

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/dialog/MessageDialog.h"
#include "ui/images/Images.h"
#include "ui/strings/Strings.h"
#include "ui/window/TransferProgress.h"
#include "app/PrinterStory.h"
#include "app/UnopenedPrinters.h"
#include "app/Workflow.h"

class QMouseEvent;
class QPushButton;
class QTabWidget;

namespace ui::window {
class AnimatedImageButton;
class CheckedListBox;
class ImageButton;
class ListBox;
class PictureBox;
class ShrinkingTextLabel;
class TextLabel;
}  // namespace ui::window

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // --- the window's own operations (window/) -----------------------------------------------

    // Closes the window when `param_Action` is "Close"; any other action does nothing.
    void APP_AppCloseButton_Handler(const QString& param_Action);
    // Sets the window's texts from the table of gLanguageImageListIndex (the field; every caller
    // passes the field's own value). A failure is shown as a type-1 message.
    void App_ChangeLanguage(int param_LangIndex);
    // Moves to the next language: English, German, Spanish, French, English.
    void App_LangButton_Handler();
    // Writes the release notes next to the process (working directory) and asks the desktop to
    // open them, without waiting. A failure is shown as a type-1 message.
    void ReleaseNotesButton_Handler();
    // The modal message dialog: type 1 a message with OK (counts 0), type 3 a run's result.
    // Returns when the operator has closed it.
    void App_ShowUIMessage_Handler(int param_MsgType, const QString& param_MessageStr,
                                   int param_TotalPrinters, int param_UpdatedPrinters);
    // Inside a catch handler only: shows the failure being handled as a type-1 message, with its
    // own text ("Unknown error" when it has none).
    void App_ShowCurrentFailure();

    // Moving the window by its title line (any mouse button); positions within the title line.
    void App_FormMouseDown_Handler(QPoint param_MouseLocation);
    void App_FormMouseMove_Handler(QPoint param_MouseLocation);
    void App_FormMouseUp_Handler();

    // Hides the headers of both tab controls, so that pages change only when the program selects
    // them (load sequence, first step). The composition already starts with them hidden.
    void HideTabHeaders();

    // The text of `key` in the current language. Throws std::out_of_range when the tables are not
    // loaded or the index is outside them.
    QString LookupString(const char* key) const;

    // Device-change notices as the platform delivers them on the UI thread (a device node was
    // added or removed: message 0x0219 with parameter 7). Refreshes the printer list once per
    // notice unless a refresh is already under way.
    static constexpr std::uint32_t WM_DEVICECHANGE = 0x0219;
    static constexpr std::uintptr_t DBT_DEVNODES_CHANGED = 7;
    void WndProc(std::uint32_t message, std::uintptr_t param);

    // Replaces the modal dialog for tests (see ui::showUIMessage); empty means the real one.
    void setMessageRunner(ui::DialogRunner runner) { messageRunner_ = std::move(runner); }

    // --- workflow (defined under workflow/) ---------------------------------------------------

    // Load sequence: runs once, before the window is first shown.
    void App_Form1Load_Handler();
    // START: the update run.
    void App_StartButton_Handler();
    // One refresh of the printer list, unless listing is blocked.
    void App_USBEvent_Handler();

    // Whether the transfer's progress display is being polled (see App_ShowSendProgress).
    bool isSendProgressPolling() const { return gFhxSendProgressTimer.isActive(); }

    // The one way a test reaches inside the window (form1/Form1TestSeam.h).
    class TestSeam;

    // --- controls (owned by the window through Qt's parent chain) -----------------------------

    QWidget* MainTableLayoutPanel = nullptr;
    QWidget* CaptionTableLayoutPanel = nullptr;
    ui::window::PictureBox* MfgIconPicBox = nullptr;
    ui::window::TextLabel* FDUProductNameLabel = nullptr;
    ui::window::ImageButton* LangButton = nullptr;
    ui::window::ImageButton* ReleaseNotesButton = nullptr;
    ui::window::ImageButton* MinimizeButton = nullptr;
    ui::window::ImageButton* CloseButton = nullptr;
    QWidget* MenuTabLayoutPanel = nullptr;
    QTabWidget* PrinterSelectTabControl = nullptr;
    QWidget* SelectionTabPage = nullptr;
    QWidget* panel2 = nullptr;
    ui::window::TextLabel* SupportedPrinterLabel = nullptr;
    ui::window::CheckedListBox* SupportedPrinterCheckedListBox = nullptr;
    ui::window::PictureBox* WarningPicBox = nullptr;
    ui::window::TextLabel* ConnectionWarningLabel = nullptr;
    // Not in the design: between the list and the warning sign, the line about printers present
    // that do not open (see App_ShowUnopenedPrinters); hidden while there are none.
    ui::window::ShrinkingTextLabel* UnopenedPrintersLabel = nullptr;
    QTabWidget* MainTabControl = nullptr;
    QWidget* StartTabPage = nullptr;
    QWidget* panel9 = nullptr;
    ui::window::TextLabel* InstructionCaptionLabel = nullptr;
    ui::window::TextLabel* InstructionsLabel = nullptr;
    QPushButton* StartButton = nullptr;
    QWidget* ProgressTabPage = nullptr;
    QWidget* Progress_TabLayoutPanel = nullptr;
    ui::window::TextLabel* PrinterSerialNumLabel = nullptr;
    ui::window::TextLabel* FDUStatusLabel = nullptr;
    ui::window::ListBox* FDUPrinterListBox = nullptr;
    ui::window::ListBox* FDUStatusListBox = nullptr;
    QWidget* Progress_UpdateTabLayoutPanel = nullptr;
    ui::window::TextLabel* Progress_UpdateStepsLabel = nullptr;
    ui::window::AnimatedImageButton* PrinterStatusButton = nullptr;
    ui::window::TransferBar* FhxSendProgressBar = nullptr;  // beside the step label, see above
    ui::window::TextLabel* PrinterStalledLabel = nullptr;   // in the bar's place, see above
    QPushButton* AppCloseButton = nullptr;
    ui::window::TextLabel* CopyrightLabel = nullptr;

    // Whether the load sequence has run (it runs once, before the first show).
    bool isLoaded() const { return loaded_; }
    // Whether the window has been closed (possibly before it was ever shown).
    bool isClosed() const { return closed_; }

    // Image lists: flags by language, logos by IconIndex_enum.
    static constexpr const auto& LangImageList = ui::images::kLangImageList;
    static constexpr const auto& IconImageList = ui::images::kIconImageList;

public slots:
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // ===== Workflow section (workflow/: LoadSequence, PrinterList, UpdateRun, FlashModeSwitch, ===
    // ===== FirmwareSend, CompletionWait).
    // ===========================================================

    // Package check at load: 1 and the build text when the embedded package suits this build's
    // product; 0 after the reason has been shown.
    std::int32_t App_IsCorrectFlashFile(QString& param_FWBuildStr);
    // Printer list: rebuild IdleModePrinters and the list; rebuild FlashModePrinters and mark the
    // ones of the selection; clear one block ("IDLE", anything else: flash mode).
    void App_EnumerateSupportedPrintersInIdleMode();
    void App_EnumerateSupportedPrintersInFlashMode();
    void App_ClearPrinterInfo(const QString& param_PrinterMode);
    // Printer-class devices present that do not open (workflow/UnopenedPrinters.cpp). After every
    // refresh of the list: the ones it counts (no permission, held by another program) are logged,
    // one warning each, and told of in UnopenedPrintersLabel (how many, why, what helps), in the
    // current language; an info line once none are left. While the line is shown and listing is
    // not blocked, gUnopenedRecheckTimer looks at them every app::kUnopenedRecheckMs and refreshes
    // the list when one of them changed (a permission or another program's hold changes without a
    // device notice); that refresh keeps every check mark of a printer still listed. An update run
    // hides the line and ends the looking.
    void App_ShowUnopenedPrinters();
    void App_ShowUnopenedPrintersLine();
    void App_RecheckUnopenedPrinters();
    void App_HideUnopenedPrinters();
    std::vector<UnopenedDevice> gUnopenedPrinters;  // those the line counts
    QTimer gUnopenedRecheckTimer;
    // Update run, step [1/3]: switch every selected printer into flash mode.
    void App_SetPrintersInFlashMode();
    void App_BGWorker_SetPrinterInFlashMode();
    // Step [2/3]: send the package to each printer found again in flash mode; returns how many
    // received all of it.
    std::int32_t App_FlashFirmware();
    void App_BGWorker_SendFlashFile(std::int32_t param_Index);
    std::int32_t App_CopyFirmwareRCDATAResourceToPrinter(const char16_t* param_pUsbPathStrW);
    // Step [3/3]: wait for each printer to apply the firmware and switch off; returns how many did.
    std::int32_t App_WaitForFlashUpdate();
    void App_BGWorker_WaitForFlashUpdateDone();
    // The serial number of the printer the completion worker waits for (set before its start):
    // a printer back in flash mode under it has not switched off.
    std::u16string gFlashUpdateSerial;

    // The workers of the three steps, one at a time.
    threads::BackgroundWorker SetFlashBGWorker{QStringLiteral("SetFlashBGWorker"),
                                               [this](int) { SetFlashBGWorker_DoWork(); }};
    threads::BackgroundWorker SendFhxBGWorker{QStringLiteral("SendFhxBGWorker"),
                                              [this](int index) { SendFhxBGWorker_DoWork(index); }};
    threads::BackgroundWorker FlashBGWorker{QStringLiteral("FlashBGWorker"),
                                            [this](int) { FlashBGWorker_DoWork(); }};
    // Bytes the printer has taken of the write under way: the package's transfer in step [2/3],
    // a command frame in step [1/3] (for the progress display and the stall line).
    platform::WriteCounter gPrinterWriteProgress;
    // The transfer's progress beside the step label: shown (at 0 %) and polled every
    // kSendProgressPollMs while a package goes out, hidden when the transfer has ended. The poll
    // runs only meanwhile, so the UI thread's wait for the worker stays asleep otherwise.
    static constexpr int kSendProgressPollMs = 150;
    void App_ShowSendProgress(bool param_Show);
    // Step [1/3]: the same poll, without a bar, while the worker sends the commands.
    void App_WatchCommandWrite(bool param_Watch);
    // One poll of gPrinterWriteProgress against the platform's tick (the timer's work; tests call
    // it through the test seam to look at a write at a moment of their choosing). In either step, a
    // printer that has taken no byte for 15 s (WriteStallWatch) gets the stall line beside the step
    // label instead of the bar, until it takes data again: the design's writes have no time limit,
    // and the operator reads that unplugging the printer ends the wait for it.
    void App_RefreshSendProgress();
    // The names the package check compares (this build's; the test seam may change them before
    // load).
    app::PackageCheckNames gPackageCheckNames = app::PackageCheckNames::ofThisBuild();
    // ===== end of the workflow section =========================================================

    // ----- fields -----

    // Window (moving).
    bool gFormMoveActivated = false;
    QPoint gFormLocation;
    QPoint gMouseStartLocation;

    // Languages: index of the current one (LanguageIndex_enum), the four tables.
    std::int32_t gLanguageImageListIndex = ui::LANGUAGE_EN;
    std::unique_ptr<ui::StringTables> gLangResourceManager;

    // Workflow: build suffix of the title line (empty until the package check passed), re-entry
    // guard of the device-change refresh, and the block set once an update run has begun.
    QString gFhxBuildNumStr;
    std::int32_t gUSBPnPDetected = 0;
    std::int32_t g_BlockUsbEnumeration = 0;

    // Event handlers: each only forwards to its operation.
    void Form1_Load();
    void FDUProductNameLabel_MouseDown(QMouseEvent* event);
    void FDUProductNameLabel_MouseMove(QMouseEvent* event);
    void FDUProductNameLabel_MouseUp(QMouseEvent* event);
    void LangButton_Click();
    void ReleaseNotesButton_Click();
    void MinimizeButton_Click();
    void CloseButton_Click();
    void StartButton_Click();
    void AppCloseButton_Click();
    void PrinterStatusButton_Click();

    // Load sequence, window side.
    // Shows the brand's logo (brand table, by FDU_PRODUCT_NAME) in MfgIconPicBox.
    void App_LoadProductLogo();
    // Sets gLanguageImageListIndex from the brand table and puts that flag on LangButton.
    void App_SelectDefaultLanguage();

    // Composition (Form1.cpp).
    void InitializeComponent();
    void composeCaptionRow();
    void composeSelectionPage();
    void composeStartPage();
    void composeProgressPage();

    // Shows the current language's flag on LangButton.
    void showLanguageFlag();

    bool loaded_ = false;
    bool closed_ = false;
    bool centred_ = false;
    ui::DialogRunner messageRunner_;

    // ----- workflow (workflow/), private -----
    struct CommandWriteWatched;  // scope of step [1/3]'s watched command writes
    struct SendProgressShown;    // scope of step [2/3]'s progress display
    // Each row's story (PrinterStories.cpp), by row of the run list: recorded as the steps go,
    // shown as the row's tooltip and accessible description, logged one line per step.
    std::vector<app::PrinterStory> gPrinterStories;
    void App_TellRow(int row, app::StoryEntry entry, std::u16string_view path);
    void App_ShowRowStory(int row);
    QString App_StoryText(const app::PrinterStory& story, int language) const;
    QString App_StoryLine(const app::PrinterStory& story, const app::StoryEntry& entry,
                          int language) const;
    void SetFlashBGWorker_DoWork();
    void SendFhxBGWorker_DoWork(int argument);
    void FlashBGWorker_DoWork();
    // Row conventions of the run list.
    void App_SetStepLabel(const char* step);
    void App_HighlightRow(int row, bool on);
    // Starts row `row` of step `step`: label, highlight, the row's serial number and its printer's
    // slots. Returns the flash-mode slot linked to that printer when its status is `required`,
    // else -1; `idleSlot` is the printer's slot in IdleModePrinters (-1 if none).
    int App_BeginStepRow(int row, const char* step, std::int32_t required, int& idleSlot,
                         std::u16string& serial);
    void App_SetRowStatus(int row, const char* key);
    void App_PumpEvents();
    void App_Pause(std::uint32_t ms);
    void App_RunUpdate(int items, int selected);
    bool gStartHandling = false;  // a START press is being handled
    void App_WatchPrinterWrites(bool param_Watch, bool param_ShowBar);
    void App_ShowStepLine(bool param_Stalled);
    ui::window::TransferMeter gFhxSendMeter;
    ui::window::WriteStallWatch gWriteStallWatch;
    bool gSendProgressShown = false;  // the bar belongs beside the step label (step [2/3])
    QTimer gFhxSendProgressTimer;
    std::unique_ptr<app::DeviceNoticeSource> gDeviceNotices;
    std::unique_ptr<ui::UIMessageChannel> gWorkerMessages;  // worker -> dialog on the UI thread
};
