// The operator-visible texts: four string tables (English, German, Spanish, French) kept as
// Qt Linguist id-based sources, compiled to .qm at build time and embedded as the resources
// ZazizoZED.EN, ZazizoZED.DE, ZazizoZED.ES and ZazizoZED.FR. Every text is looked up by its
// StrRes_ key in the table of the current language at the moment it is shown.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

// --- languages ---------------------------------------------------------------------------------

// Values of gLanguageImageListIndex: the current language, which also indexes the flag images of
// LangImageList and the tables of gLangResourceManager.
enum LanguageIndex_enum : std::int32_t {
    LANGUAGE_EN = 0,
    LANGUAGE_DE = 1,
    LANGUAGE_ES = 2,
    LANGUAGE_FR = 3,
};
inline constexpr int kLanguageCount = 4;

// Resource names of the tables, in language order.
inline constexpr std::array<const char*, kLanguageCount> kStringTableNames = {
    "ZazizoZED.EN", "ZazizoZED.DE", "ZazizoZED.ES", "ZazizoZED.FR"};

// The language after `index` in the cycle English, German, Spanish, French, English
// (App_LangButton_Handler). An index out of range starts over at English.
constexpr int nextLanguageIndex(int index) {
    const int next = index + 1;
    return (next >= kLanguageCount || next < 0) ? static_cast<int>(LANGUAGE_EN) : next;
}

// --- keys --------------------------------------------------------------------------------------
// The key names are the ids of the translation sources; use these constants rather than literals
// so that a misspelt key does not compile.

inline constexpr const char* StrRes_SupportedPrinterList = "StrRes_SupportedPrinterList";
inline constexpr const char* StrRes_InstructionCaption = "StrRes_InstructionCaption";
inline constexpr const char* StrRes_Instructions = "StrRes_Instructions";
inline constexpr const char* StrRes_ConnectionWarning = "StrRes_ConnectionWarning";
inline constexpr const char* StrRes_Start = "StrRes_Start";
inline constexpr const char* StrRes_PrinterSerialNum = "StrRes_PrinterSerialNum";
inline constexpr const char* StrRes_Status = "StrRes_Status";
inline constexpr const char* StrRes_Close = "StrRes_Close";
inline constexpr const char* StrRes_ProgressUpdateSteps = "StrRes_ProgressUpdateSteps";
inline constexpr const char* StrRes_StatusInIdleMode = "StrRes_StatusInIdleMode";
inline constexpr const char* StrRes_StatusSettingFlashMode = "StrRes_StatusSettingFlashMode";
inline constexpr const char* StrRes_StatusInFlashMode = "StrRes_StatusInFlashMode";
inline constexpr const char* StrRes_StatusFlashModeFail = "StrRes_StatusFlashModeFail";
inline constexpr const char* StrRes_StatusSendingFhx = "StrRes_StatusSendingFhx";
inline constexpr const char* StrRes_StatusStoringAndUpdating = "StrRes_StatusStoringAndUpdating";
inline constexpr const char* StrRes_StatusPrinterNotConnected = "StrRes_StatusPrinterNotConnected";
inline constexpr const char* StrRes_StatusFlashingTimeout = "StrRes_StatusFlashingTimeout";
inline constexpr const char* StrRes_StatusUpdateCompleted = "StrRes_StatusUpdateCompleted";
inline constexpr const char* StrRes_StatusUpdateTimeout = "StrRes_StatusUpdateTimeout";
inline constexpr const char* StrRes_StatusPrinterNotFound = "StrRes_StatusPrinterNotFound";
inline constexpr const char* StrRes_ConnectPrinter = "StrRes_ConnectPrinter";
inline constexpr const char* StrRes_SelectPrinter = "StrRes_SelectPrinter";
inline constexpr const char* StrRes_AllUpdated = "StrRes_AllUpdated";
inline constexpr const char* StrRes_SomeUpdated = "StrRes_SomeUpdated";
inline constexpr const char* StrRes_UIMsgResult = "StrRes_UIMsgResult";
inline constexpr const char* StrRes_FhxFileError = "StrRes_FhxFileError";
inline constexpr const char* StrRes_FhxFileMissing = "StrRes_FhxFileMissing";
inline constexpr const char* StrRes_FhxInvalidExtension = "StrRes_FhxInvalidExtension";
inline constexpr const char* StrRes_FhxMismatch = "StrRes_FhxMismatch";
inline constexpr const char* StrRes_FhxUnsigned = "StrRes_FhxUnsigned";
inline constexpr const char* StrRes_FhxUnsupportedProduct = "StrRes_FhxUnsupportedProduct";
// The double "i" is the key's real name.
inline constexpr const char* StrRes_FiirmwareNotFound = "StrRes_FiirmwareNotFound";
inline constexpr const char* StrRes_FirmwareLoadFail = "StrRes_FirmwareLoadFail";
inline constexpr const char* StrRes_FirmwareZeroBytes = "StrRes_FirmwareZeroBytes";
inline constexpr const char* StrRes_Copyright_Quenlott = "StrRes_Copyright_Quenlott";
inline constexpr const char* StrRes_Copyright_Morvane = "StrRes_Copyright_Morvane";
inline constexpr const char* StrRes_Copyright_Kellarin = "StrRes_Copyright_Kellarin";
inline constexpr const char* StrRes_Copyright_YAV = "StrRes_Copyright_YAV";
inline constexpr const char* StrRes_Copyright_OSK = "StrRes_Copyright_OSK";
inline constexpr const char* StrRes_Copyright_NOL = "StrRes_Copyright_NOL";
// The line beside the step label while a printer takes no data.
inline constexpr const char* StrRes_PrinterNotTakingData = "StrRes_PrinterNotTakingData";
// The title row's image buttons: tooltip and accessible name.
inline constexpr const char* StrRes_LanguageToolTip = "StrRes_LanguageToolTip";
inline constexpr const char* StrRes_ReleaseNotesToolTip = "StrRes_ReleaseNotesToolTip";
inline constexpr const char* StrRes_MinimizeToolTip = "StrRes_MinimizeToolTip";
inline constexpr const char* StrRes_CloseToolTip = "StrRes_CloseToolTip";
// The embedded package does not match the SHA-256 recorded when it was embedded: the run stops
// before any printer receives a byte (message, type 1).
inline constexpr const char* StrRes_PackageDamaged = "StrRes_PackageDamaged";
// A printer's story on the progress page (its rows' tooltip and accessible description): what
// each step met, with the detail the layers reported.
inline constexpr const char* StrRes_StoryPackageDamaged = "StrRes_StoryPackageDamaged";
inline constexpr const char* StrRes_StorySwitchNotOpened = "StrRes_StorySwitchNotOpened";
inline constexpr const char* StrRes_StorySwitchNoState = "StrRes_StorySwitchNoState";
inline constexpr const char* StrRes_StorySwitchRefused = "StrRes_StorySwitchRefused";
inline constexpr const char* StrRes_StorySwitchNotWritten = "StrRes_StorySwitchNotWritten";
inline constexpr const char* StrRes_StorySwitchStayed = "StrRes_StorySwitchStayed";
inline constexpr const char* StrRes_StorySwitchDone = "StrRes_StorySwitchDone";
inline constexpr const char* StrRes_StorySendSkipped = "StrRes_StorySendSkipped";
inline constexpr const char* StrRes_StoryNoSerialNumber = "StrRes_StoryNoSerialNumber";
inline constexpr const char* StrRes_StoryNoFlashModeDevice = "StrRes_StoryNoFlashModeDevice";
inline constexpr const char* StrRes_StorySharedSerial = "StrRes_StorySharedSerial";
inline constexpr const char* StrRes_StoryPackageUnavailable = "StrRes_StoryPackageUnavailable";
inline constexpr const char* StrRes_StorySendNotOpened = "StrRes_StorySendNotOpened";
inline constexpr const char* StrRes_StorySendFailed = "StrRes_StorySendFailed";
inline constexpr const char* StrRes_StorySendDone = "StrRes_StorySendDone";
inline constexpr const char* StrRes_StoryWaitSkipped = "StrRes_StoryWaitSkipped";
inline constexpr const char* StrRes_StoryStillReachable = "StrRes_StoryStillReachable";
inline constexpr const char* StrRes_StoryStillHeld = "StrRes_StoryStillHeld";
inline constexpr const char* StrRes_StoryStillRefused = "StrRes_StoryStillRefused";
inline constexpr const char* StrRes_StoryNotSeenLeaving = "StrRes_StoryNotSeenLeaving";
inline constexpr const char* StrRes_StoryBackInFlashMode = "StrRes_StoryBackInFlashMode";
inline constexpr const char* StrRes_StoryCompleted = "StrRes_StoryCompleted";

// The line under the printer list while printer-class devices are present that do not open: how
// many ("1 printer ...: %1", "%1 printers ...: %2"), then why and what helps (the reason's text
// fills the last placeholder). The remedy for no permission differs between Linux and Windows.
inline constexpr const char* StrRes_OnePrinterNotOpened = "StrRes_OnePrinterNotOpened";
inline constexpr const char* StrRes_PrintersNotOpened = "StrRes_PrintersNotOpened";
inline constexpr const char* StrRes_NotOpenedNoPermission = "StrRes_NotOpenedNoPermission";
inline constexpr const char* StrRes_NotOpenedNoPermissionWindows =
    "StrRes_NotOpenedNoPermissionWindows";
inline constexpr const char* StrRes_NotOpenedInUse = "StrRes_NotOpenedInUse";
inline constexpr const char* StrRes_NotOpenedNoPermissionOrInUse =
    "StrRes_NotOpenedNoPermissionOrInUse";
inline constexpr const char* StrRes_NotOpenedNoPermissionOrInUseWindows =
    "StrRes_NotOpenedNoPermissionOrInUseWindows";

// Every key, once. Each of the four tables holds exactly these; the build refuses a translation
// source that misses one, leaves one empty or unfinished, or carries one that is not listed here.
inline constexpr std::array<const char*, 75> kStringKeys = {
    StrRes_SupportedPrinterList,
    StrRes_InstructionCaption,
    StrRes_Instructions,
    StrRes_ConnectionWarning,
    StrRes_Start,
    StrRes_PrinterSerialNum,
    StrRes_Status,
    StrRes_Close,
    StrRes_ProgressUpdateSteps,
    StrRes_StatusInIdleMode,
    StrRes_StatusSettingFlashMode,
    StrRes_StatusInFlashMode,
    StrRes_StatusFlashModeFail,
    StrRes_StatusSendingFhx,
    StrRes_StatusStoringAndUpdating,
    StrRes_StatusPrinterNotConnected,
    StrRes_StatusFlashingTimeout,
    StrRes_StatusUpdateCompleted,
    StrRes_StatusUpdateTimeout,
    StrRes_StatusPrinterNotFound,
    StrRes_ConnectPrinter,
    StrRes_SelectPrinter,
    StrRes_AllUpdated,
    StrRes_SomeUpdated,
    StrRes_UIMsgResult,
    StrRes_FhxFileError,
    StrRes_FhxFileMissing,
    StrRes_FhxInvalidExtension,
    StrRes_FhxMismatch,
    StrRes_FhxUnsigned,
    StrRes_FhxUnsupportedProduct,
    StrRes_FiirmwareNotFound,
    StrRes_FirmwareLoadFail,
    StrRes_FirmwareZeroBytes,
    StrRes_Copyright_Quenlott,
    StrRes_Copyright_Morvane,
    StrRes_Copyright_Kellarin,
    StrRes_Copyright_YAV,
    StrRes_Copyright_OSK,
    StrRes_Copyright_NOL,
    StrRes_PrinterNotTakingData,
    StrRes_LanguageToolTip,
    StrRes_ReleaseNotesToolTip,
    StrRes_MinimizeToolTip,
    StrRes_CloseToolTip,
    StrRes_PackageDamaged,
    StrRes_StoryPackageDamaged,
    StrRes_StorySwitchNotOpened,
    StrRes_StorySwitchNoState,
    StrRes_StorySwitchRefused,
    StrRes_StorySwitchNotWritten,
    StrRes_StorySwitchStayed,
    StrRes_StorySwitchDone,
    StrRes_StorySendSkipped,
    StrRes_StoryNoSerialNumber,
    StrRes_StoryNoFlashModeDevice,
    StrRes_StorySharedSerial,
    StrRes_StoryPackageUnavailable,
    StrRes_StorySendNotOpened,
    StrRes_StorySendFailed,
    StrRes_StorySendDone,
    StrRes_StoryWaitSkipped,
    StrRes_StoryStillReachable,
    StrRes_StoryStillHeld,
    StrRes_StoryStillRefused,
    StrRes_StoryNotSeenLeaving,
    StrRes_StoryBackInFlashMode,
    StrRes_StoryCompleted,
    StrRes_OnePrinterNotOpened,
    StrRes_PrintersNotOpened,
    StrRes_NotOpenedNoPermission,
    StrRes_NotOpenedNoPermissionWindows,
    StrRes_NotOpenedInUse,
    StrRes_NotOpenedNoPermissionOrInUse,
    StrRes_NotOpenedNoPermissionOrInUseWindows,
};

// Position of `key` in kStringKeys, or -1 when it is not a key of the tables.
constexpr int stringKeyIndex(std::string_view key) {
    for (std::size_t i = 0; i < kStringKeys.size(); ++i) {
        if (key == kStringKeys[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
static_assert(stringKeyIndex("StrRes_Copyright_NOL") == 39 && stringKeyIndex("StrRes_") == -1);

// --- the main window's texts -------------------------------------------------------------------

// Which control of Form1 (by objectName) gets which key when the language changes, in the order
// App_ChangeLanguage sets them after the title line, the window title and CopyrightLabel.
struct ControlTextKey {
    const char* objectName;
    const char* key;
};
inline constexpr std::array<ControlTextKey, 8> kWindowTextKeys = {{
    {"SupportedPrinterLabel", StrRes_SupportedPrinterList},
    {"InstructionsLabel", StrRes_Instructions},
    {"ConnectionWarningLabel", StrRes_ConnectionWarning},
    {"InstructionCaptionLabel", StrRes_InstructionCaption},
    {"StartButton", StrRes_Start},
    {"PrinterSerialNumLabel", StrRes_PrinterSerialNum},
    {"FDUStatusLabel", StrRes_Status},
    {"AppCloseButton", StrRes_Close},
}};

// The title row's image buttons have no text: their tooltip (and accessible name) changes with
// the language, set by App_ChangeLanguage after the texts above.
inline constexpr std::array<ControlTextKey, 4> kTitleButtonToolTipKeys = {{
    {"LangButton", StrRes_LanguageToolTip},
    {"ReleaseNotesButton", StrRes_ReleaseNotesToolTip},
    {"MinimizeButton", StrRes_MinimizeToolTip},
    {"CloseButton", StrRes_CloseToolTip},
}};

// --- brand table -------------------------------------------------------------------------------
// The brand word in the product name (case-sensitive substring, first row found decides) picks
// the default language, the copyright notice and the logo.

enum IconIndex_enum : std::int32_t {
    ICON_QUENLOTT = 0,  // "QL_icon.ico"
    ICON_MORVANE = 1,   // "MV-Face Blue 48x48.ico"
    ICON_KELLARIN = 2,  // "Kellarin.ico"
    ICON_YAV = 3,       // "yav_logo.ico"
    ICON_NOL = 4,       // "NOL_Icon.ico"
};

// App_SelectDefaultLanguage's choice for `productName` (FDU_PRODUCT_NAME in the program).
int defaultLanguageIndex(std::u16string_view productName);
// The StrRes_Copyright_ key that App_ChangeLanguage puts on CopyrightLabel.
const char* copyrightKey(std::u16string_view productName);
// The IconImageList index that App_LoadProductLogo shows.
int productLogoIndex(std::u16string_view productName);

// --- tables ------------------------------------------------------------------------------------

// One language's table: key -> text. Cheap to copy; lookups are read-only and may be made from
// any thread once the table is built.
class StringTable {
public:
    StringTable() = default;
    // The text of `key`, or an empty string when the key is not in the table (or is null).
    QString GetString(const char* key) const;
    bool contains(const char* key) const;
    const QString& name() const { return name_; }

private:
    friend class StringTables;
    QString name_;
    std::array<QString, kStringKeys.size()> texts_{};
    std::array<bool, kStringKeys.size()> present_{};
};

// gLangResourceManager: the four tables in language order, loaded once and kept for the life of
// the main window.
class StringTables {
public:
    // Opens the tables named kStringTableNames under the Qt resource directory `resourceDir`
    // (the embedded ones by default). Throws std::runtime_error, whose what() names the table,
    // when one cannot be opened or is not a compiled translation.
    explicit StringTables(const QString& resourceDir = defaultResourceDir());

    static QString defaultResourceDir() { return QStringLiteral(":/i18n"); }

    int count() const { return kLanguageCount; }
    // Out-of-range indexes throw std::out_of_range.
    const StringTable& operator[](int languageIndex) const;
    // The text of `key` in the language `languageIndex`; empty when either does not exist.
    QString text(int languageIndex, const char* key) const;

private:
    std::array<StringTable, kLanguageCount> tables_;
};

}  // namespace ui
