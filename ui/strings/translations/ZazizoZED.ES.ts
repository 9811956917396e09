<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_GB">
<context>
    <name>ZazizoZED</name>
    <message id="StrRes_SupportedPrinterList">
        <source>Printer list</source>
        <extracomment>SupportedPrinterLabel</extracomment>
        <translation>Lista de impresoras</translation>
    </message>
    <message id="StrRes_InstructionCaption">
        <source>Printer firmware update instructions</source>
        <extracomment>InstructionCaptionLabel</extracomment>
        <translation>Instrucciones de actualización del firmware de la impresora</translation>
    </message>
    <message id="StrRes_Instructions">
        <source>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press "START" button to start updating printer firmware</source>
        <extracomment>InstructionsLabel</extracomment>
        <translation>1. Encienda la impresora&#xd;
2. Espere hasta que la impresora esté INACTIVA/Lista&#xd;
3. Conéctese a la impresora a través de USB&#xd;
4. Espere a que se detecte la impresora&#xd;
5. Seleccione la impresora de la lista&#xd;
6. Presione el botón "Comienzo" para comenzar a actualizar el firmware de la impresora</translation>
    </message>
    <message id="StrRes_ConnectionWarning">
        <source>Do not disconnect printer while updating!</source>
        <extracomment>ConnectionWarningLabel</extracomment>
        <translation>¡No desconecte la impresora mientras se actualiza!</translation>
    </message>
    <message id="StrRes_Start">
        <source>START</source>
        <extracomment>StartButton</extracomment>
        <translation>Comienzo</translation>
    </message>
    <message id="StrRes_PrinterSerialNum">
        <source>Serial #</source>
        <extracomment>PrinterSerialNumLabel</extracomment>
        <translation>Número de serie</translation>
    </message>
    <message id="StrRes_Status">
        <source>Status</source>
        <extracomment>FDUStatusLabel</extracomment>
        <translation>Estado</translation>
    </message>
    <message id="StrRes_Close">
        <source>CLOSE</source>
        <extracomment>AppCloseButton</extracomment>
        <translation>Cerrar</translation>
    </message>
    <message id="StrRes_ProgressUpdateSteps">
        <source>Processing step: </source>
        <extracomment>prefix of the step label</extracomment>
        <translation>Paso de procesamiento: </translation>
    </message>
    <message id="StrRes_StatusInIdleMode">
        <source>Idle mode</source>
        <extracomment>status line</extracomment>
        <translation>Lista</translation>
    </message>
    <message id="StrRes_StatusSettingFlashMode">
        <source>Setting to flash mode ...</source>
        <extracomment>status line</extracomment>
        <translation>Poniendo en modo flash...</translation>
    </message>
    <message id="StrRes_StatusInFlashMode">
        <source>Flash mode</source>
        <extracomment>status line</extracomment>
        <translation>en modo de actualización</translation>
    </message>
    <message id="StrRes_StatusFlashModeFail">
        <source>ERROR: Failed to set flash mode</source>
        <extracomment>status line</extracomment>
        <translation>ERROR: fallo del modo flash</translation>
    </message>
    <message id="StrRes_StatusSendingFhx">
        <source>Sending firmware file ...</source>
        <extracomment>status line</extracomment>
        <translation>Enviando archivo de firmware...</translation>
    </message>
    <message id="StrRes_StatusStoringAndUpdating">
        <source>Storing and updating firmware ...</source>
        <extracomment>status line</extracomment>
        <translation>Almacenamiento y actualización de firmware...</translation>
    </message>
    <message id="StrRes_StatusPrinterNotConnected">
        <source>Error: Printer not connected!</source>
        <extracomment>status line</extracomment>
        <translation>Error: ¡Impresora no conectada!</translation>
    </message>
    <message id="StrRes_StatusFlashingTimeout">
        <source>Error: Flashing timeout!</source>
        <extracomment>status line</extracomment>
        <translation>Error: ¡Tiempo de espera agotado del modo flash!</translation>
    </message>
    <message id="StrRes_StatusUpdateCompleted">
        <source>Firmware update: completed</source>
        <extracomment>status line</extracomment>
        <translation>Actualización de firmware: completada</translation>
    </message>
    <message id="StrRes_StatusUpdateTimeout">
        <source>Firmware update: timeout!</source>
        <extracomment>status line</extracomment>
        <translation>Actualización de firmware: tiempo de espera!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotFound">
        <source>Error: Printer not found!</source>
        <extracomment>status line</extracomment>
        <translation>Error: ¡Impresora no encontrada!</translation>
    </message>
    <message id="StrRes_ConnectPrinter">
        <source>Please connect atleast one printer</source>
        <extracomment>message, type 1</extracomment>
        <translation>Conecta al menos una impresora</translation>
    </message>
    <message id="StrRes_SelectPrinter">
        <source>Please select atleast one printer</source>
        <extracomment>message, type 1</extracomment>
        <translation>Seleccione al menos una impresora</translation>
    </message>
    <message id="StrRes_AllUpdated">
        <source>All selected printers have been updated.Updated printers would be OFF.</source>
        <extracomment>result, type 3</extracomment>
        <translation>Todas las impresoras seleccionadas se han actualizado.&#xd;
Las impresoras actualizadas estarían apagadas.</translation>
    </message>
    <message id="StrRes_SomeUpdated">
        <source>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</source>
        <extracomment>result, type 3</extracomment>
        <translation>¡Solo se actualizaron algunas impresoras!&#xd;
Verifique el estado de cada impresora&#xd;
Las impresoras actualizadas estarían apagadas&#xd;
ERROR:Error al actualizar algunas impresoras</translation>
    </message>
    <message id="StrRes_UIMsgResult">
        <source>printers updated</source>
        <extracomment>result line of the type-3 dialog</extracomment>
        <translation>impresoras actualizadas</translation>
    </message>
    <message id="StrRes_FhxFileError">
        <source>ERROR: Firmware file!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: ¡Archivo de firmware!&#xd;
aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxFileMissing">
        <source>ERROR: Firmware file or product name missing!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: ¡Falta el archivo de firmware o el nombre del producto!&#xd;
aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxInvalidExtension">
        <source>ERROR: Firmware file is invlaid!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: ¡El archivo de firmware no es válido!&#xd;
Aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxMismatch">
        <source>ERROR: Firmware file mismatch!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: ¡No coincide el archivo de firmware!&#xd;
Aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxUnsigned">
        <source>ERROR: Firmware file is not signed!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: ¡El archivo de firmware no está firmado!&#xd;
aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxUnsupportedProduct">
        <source>ERROR: Selected product is not supported!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERROR: ¡El producto seleccionado no es compatible!&#xd;
aplicación de cierre</translation>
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
        <translation>Copyright © 2026 Quenlott. Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_Morvane">
        <source>Copyright © 2026 Morvane. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 Morvane. Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_Kellarin">
        <source>Copyright © 2026 Kellarin. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 Kellarin. Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_YAV">
        <source>Copyright © 2026 YAV. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 YAV. Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_OSK">
        <source>Copyright © 2026 OSK. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 OSK. Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_NOL">
        <source>Copyright © 2026 NOL. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 NOL. Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_PrinterNotTakingData">
        <source>Printer takes no data. Unplugging it ends its wait.</source>
        <extracomment>beside the step label while a printer has taken no data for 15 s (not in the design)</extracomment>
        <translation>Impresora no acepta datos. Desconectarla acaba la espera.</translation>
    </message>
    <message id="StrRes_LanguageToolTip">
        <source>Language</source>
        <extracomment>LangButton (tooltip)</extracomment>
        <translation>Idioma</translation>
    </message>
    <message id="StrRes_ReleaseNotesToolTip">
        <source>Release notes</source>
        <extracomment>ReleaseNotesButton (tooltip)</extracomment>
        <translation>Notas de la versión</translation>
    </message>
    <message id="StrRes_MinimizeToolTip">
        <source>Minimize</source>
        <extracomment>MinimizeButton (tooltip)</extracomment>
        <translation>Minimizar</translation>
    </message>
    <message id="StrRes_CloseToolTip">
        <source>Close</source>
        <extracomment>CloseButton (tooltip)</extracomment>
        <translation>Cerrar</translation>
    </message>
    <message id="StrRes_PackageDamaged">
        <source>ERROR: Firmware package is damaged!&#xd;
No printer has received any data.</source>
        <extracomment>message, type 1 (the package check before a run)</extracomment>
        <translation>ERROR: ¡El paquete de firmware está dañado!&#xd;
Ninguna impresora ha recibido datos.</translation>
    </message>
    <message id="StrRes_StoryPackageDamaged">
        <source>Nothing was sent: the firmware package is damaged.</source>
        <extracomment>a printer's story (row tooltip): the run stopped before its first step (not in the design)</extracomment>
        <translation>No se envió nada: el paquete de firmware está dañado.</translation>
    </message>
    <message id="StrRes_StorySwitchNotOpened">
        <source>[1/3] Could not be opened (%1).</source>
        <extracomment>a printer's story, step 1: %1 the system's error text (not in the design)</extracomment>
        <translation>[1/3] No se pudo abrir (%1).</translation>
    </message>
    <message id="StrRes_StorySwitchNoState">
        <source>[1/3] Reported no state code, so the flash-mode command was not sent.</source>
        <extracomment>a printer's story, step 1 (not in the design)</extracomment>
        <translation>[1/3] No informó ningún código de estado; no se envió la orden del modo flash.</translation>
    </message>
    <message id="StrRes_StorySwitchRefused">
        <source>[1/3] Refused the flash-mode command (state code %1).</source>
        <extracomment>a printer's story, step 1: %1 the state code and its name, e.g. 0x05: CANCELING JOB (not in the design)</extracomment>
        <translation>[1/3] Rechazó la orden del modo flash (código de estado %1).</translation>
    </message>
    <message id="StrRes_StorySwitchNotWritten">
        <source>[1/3] The flash-mode command could not be written (%1).</source>
        <extracomment>a printer's story, step 1: %1 the system's error text (not in the design)</extracomment>
        <translation>[1/3] No se pudo escribir la orden del modo flash (%1).</translation>
    </message>
    <message id="StrRes_StorySwitchStayed">
        <source>[1/3] Took the flash-mode command but was still on the bus %1 s later.</source>
        <extracomment>a printer's story, step 1: %1 seconds (not in the design)</extracomment>
        <translation>[1/3] Aceptó la orden, pero %1 s después seguía conectada.</translation>
    </message>
    <message id="StrRes_StorySwitchDone">
        <source>[1/3] Left for flash mode %1 s after the command.</source>
        <extracomment>a printer's story, step 1: %1 seconds (not in the design)</extracomment>
        <translation>[1/3] Pasó al modo flash %1 s después de la orden.</translation>
    </message>
    <message id="StrRes_StorySendSkipped">
        <source>[2/3] Not sent: the printer had not reached flash mode.</source>
        <extracomment>a printer's story, step 2 (not in the design)</extracomment>
        <translation>[2/3] No enviado: la impresora no llegó al modo flash.</translation>
    </message>
    <message id="StrRes_StoryNoSerialNumber">
        <source>[2/3] Not sent: the printer reports no serial number to find it by.</source>
        <extracomment>a printer's story, step 2 (not in the design)</extracomment>
        <translation>[2/3] No enviado: la impresora no informa ningún número de serie para reconocerla.</translation>
    </message>
    <message id="StrRes_StoryNoFlashModeDevice">
        <source>[2/3] No flash-mode device with serial number %1 appeared.</source>
        <extracomment>a printer's story, step 2: %1 the serial number (not in the design)</extracomment>
        <translation>[2/3] No apareció ningún dispositivo en modo flash con el número de serie %1.</translation>
    </message>
    <message id="StrRes_StorySharedSerial">
        <source>[2/3] Not sent: %2 devices claim serial number %1.</source>
        <extracomment>a printer's story, step 2: %1 the serial number, %2 how many devices (not in the design)</extracomment>
        <translation>[2/3] No enviado: %2 dispositivos declaran el número de serie %1.</translation>
    </message>
    <message id="StrRes_StoryPackageUnavailable">
        <source>[2/3] Not sent: the firmware package could not be read.</source>
        <extracomment>a printer's story, step 2 (not in the design)</extracomment>
        <translation>[2/3] No enviado: no se pudo leer el paquete de firmware.</translation>
    </message>
    <message id="StrRes_StorySendNotOpened">
        <source>[2/3] The flash-mode device could not be opened (%1).</source>
        <extracomment>a printer's story, step 2: %1 the system's error text (not in the design)</extracomment>
        <translation>[2/3] No se pudo abrir el dispositivo en modo flash (%1).</translation>
    </message>
    <message id="StrRes_StorySendFailed">
        <source>[2/3] Stopped after %1 of %2 bytes (%3).</source>
        <extracomment>a printer's story, step 2: %1 bytes taken, %2 the package's bytes, %3 the system's error text (not in the design)</extracomment>
        <translation>[2/3] Se detuvo tras %1 de %2 bytes (%3).</translation>
    </message>
    <message id="StrRes_StorySendDone">
        <source>[2/3] Took the whole package, %1 bytes.</source>
        <extracomment>a printer's story, step 2: %1 the package's bytes (not in the design)</extracomment>
        <translation>[2/3] Recibió el paquete completo, %1 bytes.</translation>
    </message>
    <message id="StrRes_StoryWaitSkipped">
        <source>[3/3] Not waited for: it received no complete package.</source>
        <extracomment>a printer's story, step 3 (not in the design)</extracomment>
        <translation>[3/3] Sin espera: no recibió un paquete completo.</translation>
    </message>
    <message id="StrRes_StoryStillReachable">
        <source>[3/3] Still reachable after a wait of %1 s.</source>
        <extracomment>a printer's story, step 3: %1 seconds (not in the design)</extracomment>
        <translation>[3/3] Seguía accesible tras esperar %1 s.</translation>
    </message>
    <message id="StrRes_StoryStillHeld">
        <source>[3/3] Still on the bus after a wait of %1 s: its node is held by another program (%2).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the system's error text (not in the design)</extracomment>
        <translation>[3/3] Seguía en el bus tras esperar %1 s: otro programa tiene abierto su nodo (%2).</translation>
    </message>
    <message id="StrRes_StoryStillRefused">
        <source>[3/3] Still on the bus after a wait of %1 s: the system refuses to open it (%2).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the system's error text (not in the design)</extracomment>
        <translation>[3/3] Seguía en el bus tras esperar %1 s: el sistema se niega a abrirla (%2).</translation>
    </message>
    <message id="StrRes_StoryNotSeenLeaving">
        <source>[3/3] Not seen leaving the bus after a wait of %1 s: it could not be opened (%2).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the system's error text (not in the design)</extracomment>
        <translation>[3/3] No se vio que dejara el bus tras esperar %1 s: no se pudo abrir (%2).</translation>
    </message>
    <message id="StrRes_StoryBackInFlashMode">
        <source>[3/3] Still on the bus after a wait of %1 s: back in flash mode under serial %2 (%3).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the serial number, %3 the device path it came back at (not in the design)</extracomment>
        <translation>[3/3] Seguía en el bus tras esperar %1 s: volvió al modo flash con el número de serie %2 (%3).</translation>
    </message>
    <message id="StrRes_StoryCompleted">
        <source>[3/3] Applied the firmware and switched off (gone after a wait of %1 s).</source>
        <extracomment>a printer's story, step 3: %1 seconds (not in the design)</extracomment>
        <translation>[3/3] Aplicó el firmware y se apagó (ya no estaba tras esperar %1 s).</translation>
    </message>
    <message id="StrRes_OnePrinterNotOpened">
        <source>1 printer cannot be opened: %1</source>
        <extracomment>the line under the printer list, one printer: %1 is the reason with its remedy (one of the StrRes_NotOpened texts)</extracomment>
        <translation>1 impresora no se puede abrir: %1</translation>
    </message>
    <message id="StrRes_PrintersNotOpened">
        <source>%1 printers cannot be opened: %2</source>
        <extracomment>the line under the printer list, two or more printers: %1 their number, %2 the reason with its remedy</extracomment>
        <translation>%1 impresoras no se pueden abrir: %2</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermission">
        <source>no permission. See “Printer access without root” in the README.</source>
        <extracomment>reason and remedy after the colon of that line (Linux): this user may not open the printer; the quoted section title stays in English, as in the README</extracomment>
        <translation>sin permiso. Consulte «Printer access without root» en el README.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionWindows">
        <source>no permission. Start the utility as administrator.</source>
        <extracomment>reason and remedy after the colon of that line (Windows): this user may not open the printer</extracomment>
        <translation>sin permiso. Inicie la utilidad como administrador.</translation>
    </message>
    <message id="StrRes_NotOpenedInUse">
        <source>in use by another program. Close that program.</source>
        <extracomment>reason and remedy after the colon of that line: another program holds the printer open</extracomment>
        <translation>en uso por otro programa. Cierre ese programa.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionOrInUse">
        <source>no permission or in use. See “Printer access without root” in the README.</source>
        <extracomment>reason and remedy after the colon of that line (Linux): some printers may not be opened by this user, others are held by another program; the README's section tells what helps in either case</extracomment>
        <translation>sin permiso o en uso. Consulte «Printer access without root» en el README.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionOrInUseWindows">
        <source>no permission or in use. Start the utility as administrator and close other programs.</source>
        <extracomment>reason and remedy after the colon of that line (Windows): some printers may not be opened by this user, others are held by another program</extracomment>
        <translation>sin permiso o en uso. Inicie la utilidad como administrador y cierre otros programas.</translation>
    </message>
</context>
</TS>
