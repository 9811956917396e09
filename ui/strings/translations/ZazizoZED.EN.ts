<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en_GB">
<context>
    <name>ZazizoZED</name>
    <message id="StrRes_SupportedPrinterList">
        <source>Printer list</source>
        <extracomment>SupportedPrinterLabel</extracomment>
        <translation>Printer list</translation>
    </message>
    <message id="StrRes_InstructionCaption">
        <source>Printer firmware update instructions</source>
        <extracomment>InstructionCaptionLabel</extracomment>
        <translation>Printer firmware update instructions</translation>
    </message>
    <message id="StrRes_Instructions">
        <source>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press "START" button to start updating printer firmware</source>
        <extracomment>InstructionsLabel</extracomment>
        <translation>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press "START" button to start updating printer firmware</translation>
    </message>
    <message id="StrRes_ConnectionWarning">
        <source>Do not disconnect printer while updating!</source>
        <extracomment>ConnectionWarningLabel</extracomment>
        <translation>Do not disconnect printer while updating!</translation>
    </message>
    <message id="StrRes_Start">
        <source>START</source>
        <extracomment>StartButton</extracomment>
        <translation>START</translation>
    </message>
    <message id="StrRes_PrinterSerialNum">
        <source>Serial #</source>
        <extracomment>PrinterSerialNumLabel</extracomment>
        <translation>Serial #</translation>
    </message>
    <message id="StrRes_Status">
        <source>Status</source>
        <extracomment>FDUStatusLabel</extracomment>
        <translation>Status</translation>
    </message>
    <message id="StrRes_Close">
        <source>CLOSE</source>
        <extracomment>AppCloseButton</extracomment>
        <translation>CLOSE</translation>
    </message>
    <message id="StrRes_ProgressUpdateSteps">
        <source>Processing step: </source>
        <extracomment>prefix of the step label</extracomment>
        <translation>Processing step: </translation>
    </message>
    <message id="StrRes_StatusInIdleMode">
        <source>Idle mode</source>
        <extracomment>status line</extracomment>
        <translation>Idle mode</translation>
    </message>
    <message id="StrRes_StatusSettingFlashMode">
        <source>Setting to flash mode ...</source>
        <extracomment>status line</extracomment>
        <translation>Setting to flash mode ...</translation>
    </message>
    <message id="StrRes_StatusInFlashMode">
        <source>Flash mode</source>
        <extracomment>status line</extracomment>
        <translation>Flash mode</translation>
    </message>
    <message id="StrRes_StatusFlashModeFail">
        <source>ERROR: Failed to set flash mode</source>
        <extracomment>status line</extracomment>
        <translation>ERROR: Failed to set flash mode</translation>
    </message>
    <message id="StrRes_StatusSendingFhx">
        <source>Sending firmware file ...</source>
        <extracomment>status line</extracomment>
        <translation>Sending firmware file ...</translation>
    </message>
    <message id="StrRes_StatusStoringAndUpdating">
        <source>Storing and updating firmware ...</source>
        <extracomment>status line</extracomment>
        <translation>Storing and updating firmware ...</translation>
    </message>
    <message id="StrRes_StatusPrinterNotConnected">
        <source>Error: Printer not connected!</source>
        <extracomment>status line</extracomment>
        <translation>Error: Printer not connected!</translation>
    </message>
    <message id="StrRes_StatusFlashingTimeout">
        <source>Error: Flashing timeout!</source>
        <extracomment>status line</extracomment>
        <translation>Error: Flashing timeout!</translation>
    </message>
    <message id="StrRes_StatusUpdateCompleted">
        <source>Firmware update: completed</source>
        <extracomment>status line</extracomment>
        <translation>Firmware update: completed</translation>
    </message>
    <message id="StrRes_StatusUpdateTimeout">
        <source>Firmware update: timeout!</source>
        <extracomment>status line</extracomment>
        <translation>Firmware update: timeout!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotFound">
        <source>Error: Printer not found!</source>
        <extracomment>status line</extracomment>
        <translation>Error: Printer not found!</translation>
    </message>
    <message id="StrRes_ConnectPrinter">
        <source>Please connect atleast one printer</source>
        <extracomment>message, type 1</extracomment>
        <translation>Please connect atleast one printer</translation>
    </message>
    <message id="StrRes_SelectPrinter">
        <source>Please select atleast one printer</source>
        <extracomment>message, type 1</extracomment>
        <translation>Please select atleast one printer</translation>
    </message>
    <message id="StrRes_AllUpdated">
        <source>All selected printers have been updated.Updated printers would be OFF.</source>
        <extracomment>result, type 3</extracomment>
        <translation>All selected printers have been updated.Updated printers would be OFF.</translation>
    </message>
    <message id="StrRes_SomeUpdated">
        <source>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</source>
        <extracomment>result, type 3</extracomment>
        <translation>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</translation>
    </message>
    <message id="StrRes_UIMsgResult">
        <source>printers updated</source>
        <extracomment>result line of the type-3 dialog</extracomment>
        <translation>printers updated</translation>
    </message>
    <message id="StrRes_FhxFileError">
        <source>ERROR: Firmware file!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: Firmware file!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxFileMissing">
        <source>ERROR: Firmware file or product name missing!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: Firmware file or product name missing!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxInvalidExtension">
        <source>ERROR: Firmware file is invlaid!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: Firmware file is invlaid!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxMismatch">
        <source>ERROR: Firmware file mismatch!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: Firmware file mismatch!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxUnsigned">
        <source>ERROR: Firmware file is not signed!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: Firmware file is not signed!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxUnsupportedProduct">
        <source>ERROR: Selected product is not supported!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: Selected product is not supported!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FiirmwareNotFound">
        <source>Build Error: Could not find firmware resource file!</source>
        <extracomment>message, type 1</extracomment>
        <translation>Build Error: Could not find firmware resource file!</translation>
    </message>
    <message id="StrRes_FirmwareLoadFail">
        <source>Error: Could not load firmware resource file!</source>
        <extracomment>message, type 1</extracomment>
        <translation>Error: Could not load firmware resource file!</translation>
    </message>
    <message id="StrRes_FirmwareZeroBytes">
        <source>Error: Firmware resource file size is 0 bytes!</source>
        <extracomment>message, type 1</extracomment>
        <translation>Error: Firmware resource file size is 0 bytes!</translation>
    </message>
    <message id="StrRes_Copyright_Quenlott">
        <source>Copyright © 2026 Quenlott. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 Quenlott. All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_Morvane">
        <source>Copyright © 2026 Morvane. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 Morvane. All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_Kellarin">
        <source>Copyright © 2026 Kellarin. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 Kellarin. All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_YAV">
        <source>Copyright © 2026 YAV. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 YAV. All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_OSK">
        <source>Copyright © 2026 OSK. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 OSK. All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_NOL">
        <source>Copyright © 2026 NOL. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 NOL. All rights reserved.</translation>
    </message>
    <message id="StrRes_PrinterNotTakingData">
        <source>Printer takes no data. Unplugging it ends its wait.</source>
        <extracomment>beside the step label while a printer has taken no data for 15 s (not in the design)</extracomment>
        <translation>Printer takes no data. Unplugging it ends its wait.</translation>
    </message>
    <message id="StrRes_LanguageToolTip">
        <source>Language</source>
        <extracomment>LangButton (tooltip)</extracomment>
        <translation>Language</translation>
    </message>
    <message id="StrRes_ReleaseNotesToolTip">
        <source>Release notes</source>
        <extracomment>ReleaseNotesButton (tooltip)</extracomment>
        <translation>Release notes</translation>
    </message>
    <message id="StrRes_MinimizeToolTip">
        <source>Minimize</source>
        <extracomment>MinimizeButton (tooltip)</extracomment>
        <translation>Minimize</translation>
    </message>
    <message id="StrRes_CloseToolTip">
        <source>Close</source>
        <extracomment>CloseButton (tooltip)</extracomment>
        <translation>Close</translation>
    </message>
    <message id="StrRes_PackageDamaged">
        <source>ERROR: Firmware package is damaged!&#xd;
No printer has received any data.</source>
        <extracomment>message, type 1 (the package check before a run)</extracomment>
        <translation>ERROR: Firmware package is damaged!&#xd;
No printer has received any data.</translation>
    </message>
    <message id="StrRes_OnePrinterNotOpened">
        <source>1 printer cannot be opened: %1</source>
        <extracomment>the line under the printer list, one printer: %1 is the reason with its remedy (one of the StrRes_NotOpened texts)</extracomment>
        <translation>1 printer cannot be opened: %1</translation>
    </message>
    <message id="StrRes_PrintersNotOpened">
        <source>%1 printers cannot be opened: %2</source>
        <extracomment>the line under the printer list, two or more printers: %1 their number, %2 the reason with its remedy</extracomment>
        <translation>%1 printers cannot be opened: %2</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermission">
        <source>no permission. See “Printer access without root” in the README.</source>
        <extracomment>reason and remedy after the colon of that line (Linux): this user may not open the printer; the quoted section title stays in English, as in the README</extracomment>
        <translation>no permission. See “Printer access without root” in the README.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionWindows">
        <source>no permission. Start the utility as administrator.</source>
        <extracomment>reason and remedy after the colon of that line (Windows): this user may not open the printer</extracomment>
        <translation>no permission. Start the utility as administrator.</translation>
    </message>
    <message id="StrRes_NotOpenedInUse">
        <source>in use by another program. Close that program.</source>
        <extracomment>reason and remedy after the colon of that line: another program holds the printer open</extracomment>
        <translation>in use by another program. Close that program.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionOrInUse">
        <source>no permission or in use. See “Printer access without root” in the README.</source>
        <extracomment>reason and remedy after the colon of that line (Linux): some printers may not be opened by this user, others are held by another program; the README's section tells what helps in either case</extracomment>
        <translation>no permission or in use. See “Printer access without root” in the README.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionOrInUseWindows">
        <source>no permission or in use. Start the utility as administrator and close other programs.</source>
        <extracomment>reason and remedy after the colon of that line (Windows): some printers may not be opened by this user, others are held by another program</extracomment>
        <translation>no permission or in use. Start the utility as administrator and close other programs.</translation>
    </message>
</context>
</TS>
