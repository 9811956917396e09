<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_GB">
<context>
    <name>ZazizoZED</name>
    <message id="StrRes_SupportedPrinterList">
        <source>Printer list</source>
        <extracomment>SupportedPrinterLabel</extracomment>
        <translation>Liste des imprimantes</translation>
    </message>
    <message id="StrRes_InstructionCaption">
        <source>Printer firmware update instructions</source>
        <extracomment>InstructionCaptionLabel</extracomment>
        <translation>Instructions de mise à jour du micrologiciel de l'imprimante</translation>
    </message>
    <message id="StrRes_Instructions">
        <source>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press "START" button to start updating printer firmware</source>
        <extracomment>InstructionsLabel</extracomment>
        <translation>1. Mettez l'imprimante sous tension&#xd;
2. Attendez que l'imprimante soit IDLE/Ready&#xd;
3. Connectez-vous à l'imprimante via USB&#xd;
4. Attendez la détection de l'imprimante&#xd;
5. Sélectionnez l'imprimante dans la liste&#xd;
6. Appuyez sur le bouton "Démarrer" pour lancer la mise à jour du firmware de l'imprimante</translation>
    </message>
    <message id="StrRes_ConnectionWarning">
        <source>Do not disconnect printer while updating!</source>
        <extracomment>ConnectionWarningLabel</extracomment>
        <translation>Ne déconnectez pas l'imprimante pendant la mise à jour&#xa0;!</translation>
    </message>
    <message id="StrRes_Start">
        <source>START</source>
        <extracomment>StartButton</extracomment>
        <translation>Démarrer</translation>
    </message>
    <message id="StrRes_PrinterSerialNum">
        <source>Serial #</source>
        <extracomment>PrinterSerialNumLabel</extracomment>
        <translation>Numéro de série</translation>
    </message>
    <message id="StrRes_Status">
        <source>Status</source>
        <extracomment>FDUStatusLabel</extracomment>
        <translation>Statut</translation>
    </message>
    <message id="StrRes_Close">
        <source>CLOSE</source>
        <extracomment>AppCloseButton</extracomment>
        <translation>Fermer</translation>
    </message>
    <message id="StrRes_ProgressUpdateSteps">
        <source>Processing step: </source>
        <extracomment>prefix of the step label</extracomment>
        <translation>Étape de traitement: </translation>
    </message>
    <message id="StrRes_StatusInIdleMode">
        <source>Idle mode</source>
        <extracomment>status line</extracomment>
        <translation>Prêt</translation>
    </message>
    <message id="StrRes_StatusSettingFlashMode">
        <source>Setting to flash mode ...</source>
        <extracomment>status line</extracomment>
        <translation>Mise en mode flash...</translation>
    </message>
    <message id="StrRes_StatusInFlashMode">
        <source>Flash mode</source>
        <extracomment>status line</extracomment>
        <translation>en mode mise à jour</translation>
    </message>
    <message id="StrRes_StatusFlashModeFail">
        <source>ERROR: Failed to set flash mode</source>
        <extracomment>status line</extracomment>
        <translation>ERREUR&#xa0;: Échec de la définition du mode flash</translation>
    </message>
    <message id="StrRes_StatusSendingFhx">
        <source>Sending firmware file ...</source>
        <extracomment>status line</extracomment>
        <translation>Envoi du fichier "firmware"...</translation>
    </message>
    <message id="StrRes_StatusStoringAndUpdating">
        <source>Storing and updating firmware ...</source>
        <extracomment>status line</extracomment>
        <translation>Stockage et mise à jour du firmware...</translation>
    </message>
    <message id="StrRes_StatusPrinterNotConnected">
        <source>Error: Printer not connected!</source>
        <extracomment>status line</extracomment>
        <translation>Erreur&#xa0;: Imprimante non connectée&#xa0;!</translation>
    </message>
    <message id="StrRes_StatusFlashingTimeout">
        <source>Error: Flashing timeout!</source>
        <extracomment>status line</extracomment>
        <translation>Erreur&#xa0;: Délai d'expiration du mode Flash&#xa0;!</translation>
    </message>
    <message id="StrRes_StatusUpdateCompleted">
        <source>Firmware update: completed</source>
        <extracomment>status line</extracomment>
        <translation>Mise à jour "Firmware": terminée</translation>
    </message>
    <message id="StrRes_StatusUpdateTimeout">
        <source>Firmware update: timeout!</source>
        <extracomment>status line</extracomment>
        <translation>Mise à jour du firmware : délai dépassé</translation>
    </message>
    <message id="StrRes_StatusPrinterNotFound">
        <source>Error: Printer not found!</source>
        <extracomment>status line</extracomment>
        <translation>Erreur&#xa0;: Imprimante introuvable&#xa0;!</translation>
    </message>
    <message id="StrRes_ConnectPrinter">
        <source>Please connect atleast one printer</source>
        <extracomment>message, type 1</extracomment>
        <translation>Veuillez connecter au moins une imprimante</translation>
    </message>
    <message id="StrRes_SelectPrinter">
        <source>Please select atleast one printer</source>
        <extracomment>message, type 1</extracomment>
        <translation>Veuillez sélectionner au moins une imprimante</translation>
    </message>
    <message id="StrRes_AllUpdated">
        <source>All selected printers have been updated.Updated printers would be OFF.</source>
        <extracomment>result, type 3</extracomment>
        <translation>Toutes les imprimantes sélectionnées ont été mises à jour.&#xd;
Les imprimantes mises à jour seraient éteintes.</translation>
    </message>
    <message id="StrRes_SomeUpdated">
        <source>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</source>
        <extracomment>result, type 3</extracomment>
        <translation>Mise à jour de certaines imprimantes uniquement&#xa0;!&#xd;
Veuillez vérifier l'état de chaque imprimante&#xd;
Les imprimantes mises à jour seraient éteintes&#xd;
ERREUR&#xa0;: Échec de la mise à jour de certaines imprimantes</translation>
    </message>
    <message id="StrRes_UIMsgResult">
        <source>printers updated</source>
        <extracomment>result line of the type-3 dialog</extracomment>
        <translation>imprimantes mises à jour</translation>
    </message>
    <message id="StrRes_FhxFileError">
        <source>ERROR: Firmware file!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERREUR&#xa0;: Fichier du micrologiciel&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxFileMissing">
        <source>ERROR: Firmware file or product name missing!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERREUR&#xa0;: fichier de micrologiciel ou nom de produit manquant&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxInvalidExtension">
        <source>ERROR: Firmware file is invlaid!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERREUR&#xa0;: Le fichier du micrologiciel n'est pas valide!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxMismatch">
        <source>ERROR: Firmware file mismatch!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERREUR&#xa0;: Non-concordance du fichier du micrologiciel&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxUnsigned">
        <source>ERROR: Firmware file is not signed!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERREUR&#xa0;: Le fichier du micrologiciel n'est pas signé&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxUnsupportedProduct">
        <source>ERROR: Selected product is not supported!&#xd;
Closing tool</source>
        <extracomment>message, type 1</extracomment>
        <translation>ERREUR&#xa0;: Le produit sélectionné n'est pas pris en charge&#xa0;!&#xd;
Fermeture de l'application</translation>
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
        <translation>Copyright © 2026 Quenlott. Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_Morvane">
        <source>Copyright © 2026 Morvane. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 Morvane. Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_Kellarin">
        <source>Copyright © 2026 Kellarin. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 Kellarin. Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_YAV">
        <source>Copyright © 2026 YAV. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 YAV. Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_OSK">
        <source>Copyright © 2026 OSK. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 OSK. Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_NOL">
        <source>Copyright © 2026 NOL. All rights reserved.</source>
        <extracomment>CopyrightLabel: the brand's one-line copyright notice</extracomment>
        <translation>Copyright © 2026 NOL. Tous droits réservés.</translation>
    </message>
    <message id="StrRes_PrinterNotTakingData">
        <source>Printer takes no data. Unplugging it ends its wait.</source>
        <extracomment>beside the step label while a printer has taken no data for 15 s (not in the design)</extracomment>
        <translation>Imprimante bloquée&#xa0;: la débrancher met fin à l'attente.</translation>
    </message>
    <message id="StrRes_LanguageToolTip">
        <source>Language</source>
        <extracomment>LangButton (tooltip)</extracomment>
        <translation>Langue</translation>
    </message>
    <message id="StrRes_ReleaseNotesToolTip">
        <source>Release notes</source>
        <extracomment>ReleaseNotesButton (tooltip)</extracomment>
        <translation>Notes de version</translation>
    </message>
    <message id="StrRes_MinimizeToolTip">
        <source>Minimize</source>
        <extracomment>MinimizeButton (tooltip)</extracomment>
        <translation>Réduire</translation>
    </message>
    <message id="StrRes_CloseToolTip">
        <source>Close</source>
        <extracomment>CloseButton (tooltip)</extracomment>
        <translation>Fermer</translation>
    </message>
    <message id="StrRes_PackageDamaged">
        <source>ERROR: Firmware package is damaged!&#xd;
No printer has received any data.</source>
        <extracomment>message, type 1 (the package check before a run)</extracomment>
        <translation>ERREUR&#xa0;: Le paquet du micrologiciel est endommagé&#xa0;!&#xd;
Aucune imprimante n'a reçu de données.</translation>
    </message>
    <message id="StrRes_StoryPackageDamaged">
        <source>Nothing was sent: the firmware package is damaged.</source>
        <extracomment>a printer's story (row tooltip): the run stopped before its first step (not in the design)</extracomment>
        <translation>Rien n'a été envoyé&#xa0;: le paquet du micrologiciel est endommagé.</translation>
    </message>
    <message id="StrRes_StorySwitchNotOpened">
        <source>[1/3] Could not be opened (%1).</source>
        <extracomment>a printer's story, step 1: %1 the system's error text (not in the design)</extracomment>
        <translation>[1/3] Ouverture impossible (%1).</translation>
    </message>
    <message id="StrRes_StorySwitchNoState">
        <source>[1/3] Reported no state code, so the flash-mode command was not sent.</source>
        <extracomment>a printer's story, step 1 (not in the design)</extracomment>
        <translation>[1/3] Aucun code d'état signalé&#xa0;; la commande du mode flash n'a pas été envoyée.</translation>
    </message>
    <message id="StrRes_StorySwitchRefused">
        <source>[1/3] Refused the flash-mode command (state code %1).</source>
        <extracomment>a printer's story, step 1: %1 the state code and its name, e.g. 0x05: CANCELING JOB (not in the design)</extracomment>
        <translation>[1/3] A refusé la commande du mode flash (code d'état %1).</translation>
    </message>
    <message id="StrRes_StorySwitchNotWritten">
        <source>[1/3] The flash-mode command could not be written (%1).</source>
        <extracomment>a printer's story, step 1: %1 the system's error text (not in the design)</extracomment>
        <translation>[1/3] Impossible d'écrire la commande du mode flash (%1).</translation>
    </message>
    <message id="StrRes_StorySwitchStayed">
        <source>[1/3] Took the flash-mode command but was still on the bus %1 s later.</source>
        <extracomment>a printer's story, step 1: %1 seconds (not in the design)</extracomment>
        <translation>[1/3] A accepté la commande mais était encore connectée %1&#xa0;s plus tard.</translation>
    </message>
    <message id="StrRes_StorySwitchDone">
        <source>[1/3] Left for flash mode %1 s after the command.</source>
        <extracomment>a printer's story, step 1: %1 seconds (not in the design)</extracomment>
        <translation>[1/3] Passée en mode flash %1&#xa0;s après la commande.</translation>
    </message>
    <message id="StrRes_StorySendSkipped">
        <source>[2/3] Not sent: the printer had not reached flash mode.</source>
        <extracomment>a printer's story, step 2 (not in the design)</extracomment>
        <translation>[2/3] Non envoyé&#xa0;: l'imprimante n'était pas en mode flash.</translation>
    </message>
    <message id="StrRes_StoryNoSerialNumber">
        <source>[2/3] Not sent: the printer reports no serial number to find it by.</source>
        <extracomment>a printer's story, step 2 (not in the design)</extracomment>
        <translation>[2/3] Non envoyé&#xa0;: l'imprimante n'indique aucun numéro de série pour la retrouver.</translation>
    </message>
    <message id="StrRes_StoryNoFlashModeDevice">
        <source>[2/3] No flash-mode device with serial number %1 appeared.</source>
        <extracomment>a printer's story, step 2: %1 the serial number (not in the design)</extracomment>
        <translation>[2/3] Aucun appareil en mode flash avec le numéro de série %1 n'est apparu.</translation>
    </message>
    <message id="StrRes_StorySharedSerial">
        <source>[2/3] Not sent: %2 devices claim serial number %1.</source>
        <extracomment>a printer's story, step 2: %1 the serial number, %2 how many devices (not in the design)</extracomment>
        <translation>[2/3] Non envoyé&#xa0;: %2 appareils déclarent le numéro de série %1.</translation>
    </message>
    <message id="StrRes_StoryPackageUnavailable">
        <source>[2/3] Not sent: the firmware package could not be read.</source>
        <extracomment>a printer's story, step 2 (not in the design)</extracomment>
        <translation>[2/3] Non envoyé&#xa0;: le paquet du micrologiciel était illisible.</translation>
    </message>
    <message id="StrRes_StorySendNotOpened">
        <source>[2/3] The flash-mode device could not be opened (%1).</source>
        <extracomment>a printer's story, step 2: %1 the system's error text (not in the design)</extracomment>
        <translation>[2/3] Impossible d'ouvrir l'appareil en mode flash (%1).</translation>
    </message>
    <message id="StrRes_StorySendFailed">
        <source>[2/3] Stopped after %1 of %2 bytes (%3).</source>
        <extracomment>a printer's story, step 2: %1 bytes taken, %2 the package's bytes, %3 the system's error text (not in the design)</extracomment>
        <translation>[2/3] Interrompu après %1 octets sur %2 (%3).</translation>
    </message>
    <message id="StrRes_StorySendDone">
        <source>[2/3] Took the whole package, %1 bytes.</source>
        <extracomment>a printer's story, step 2: %1 the package's bytes (not in the design)</extracomment>
        <translation>[2/3] A reçu le paquet entier, %1 octets.</translation>
    </message>
    <message id="StrRes_StoryWaitSkipped">
        <source>[3/3] Not waited for: it received no complete package.</source>
        <extracomment>a printer's story, step 3 (not in the design)</extracomment>
        <translation>[3/3] Pas d'attente&#xa0;: elle n'a reçu aucun paquet complet.</translation>
    </message>
    <message id="StrRes_StoryStillReachable">
        <source>[3/3] Still reachable after a wait of %1 s.</source>
        <extracomment>a printer's story, step 3: %1 seconds (not in the design)</extracomment>
        <translation>[3/3] Encore joignable après %1&#xa0;s d'attente.</translation>
    </message>
    <message id="StrRes_StoryStillHeld">
        <source>[3/3] Still on the bus after a wait of %1 s: its node is held by another program (%2).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the system's error text (not in the design)</extracomment>
        <translation>[3/3] Toujours sur le bus après %1&#xa0;s d'attente&#xa0;: son nœud est tenu par un autre programme (%2).</translation>
    </message>
    <message id="StrRes_StoryStillRefused">
        <source>[3/3] Still on the bus after a wait of %1 s: the system refuses to open it (%2).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the system's error text (not in the design)</extracomment>
        <translation>[3/3] Toujours sur le bus après %1&#xa0;s d'attente&#xa0;: le système refuse de l'ouvrir (%2).</translation>
    </message>
    <message id="StrRes_StoryNotSeenLeaving">
        <source>[3/3] Not seen leaving the bus after a wait of %1 s: it could not be opened (%2).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the system's error text (not in the design)</extracomment>
        <translation>[3/3] Départ du bus non constaté après %1&#xa0;s d'attente&#xa0;: impossible de l'ouvrir (%2).</translation>
    </message>
    <message id="StrRes_StoryBackInFlashMode">
        <source>[3/3] Still on the bus after a wait of %1 s: back in flash mode under serial %2 (%3).</source>
        <extracomment>a printer's story, step 3: %1 seconds, %2 the serial number, %3 the device path it came back at (not in the design)</extracomment>
        <translation>[3/3] Toujours sur le bus après %1&#xa0;s d'attente&#xa0;: revenue en mode flash avec le numéro de série %2 (%3).</translation>
    </message>
    <message id="StrRes_StoryCompleted">
        <source>[3/3] Applied the firmware and switched off (gone after a wait of %1 s).</source>
        <extracomment>a printer's story, step 3: %1 seconds (not in the design)</extracomment>
        <translation>[3/3] Micrologiciel appliqué, imprimante éteinte (disparue après %1&#xa0;s d'attente).</translation>
    </message>
    <message id="StrRes_OnePrinterNotOpened">
        <source>1 printer cannot be opened: %1</source>
        <extracomment>the line under the printer list, one printer: %1 is the reason with its remedy (one of the StrRes_NotOpened texts)</extracomment>
        <translation>Impossible d'ouvrir 1 imprimante&#xa0;: %1</translation>
    </message>
    <message id="StrRes_PrintersNotOpened">
        <source>%1 printers cannot be opened: %2</source>
        <extracomment>the line under the printer list, two or more printers: %1 their number, %2 the reason with its remedy</extracomment>
        <translation>Impossible d'ouvrir %1 imprimantes&#xa0;: %2</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermission">
        <source>no permission. See “Printer access without root” in the README.</source>
        <extracomment>reason and remedy after the colon of that line (Linux): this user may not open the printer; the quoted section title stays in English, as in the README</extracomment>
        <translation>accès refusé. Voir «&#xa0;Printer access without root&#xa0;» dans le README.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionWindows">
        <source>no permission. Start the utility as administrator.</source>
        <extracomment>reason and remedy after the colon of that line (Windows): this user may not open the printer</extracomment>
        <translation>accès refusé. Lancez l'utilitaire en tant qu'administrateur.</translation>
    </message>
    <message id="StrRes_NotOpenedInUse">
        <source>in use by another program. Close that program.</source>
        <extracomment>reason and remedy after the colon of that line: another program holds the printer open</extracomment>
        <translation>en cours d'utilisation par un autre programme. Fermez-le.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionOrInUse">
        <source>no permission or in use. See “Printer access without root” in the README.</source>
        <extracomment>reason and remedy after the colon of that line (Linux): some printers may not be opened by this user, others are held by another program; the README's section tells what helps in either case</extracomment>
        <translation>accès refusé ou occupées. Voir «&#xa0;Printer access without root&#xa0;» dans le README.</translation>
    </message>
    <message id="StrRes_NotOpenedNoPermissionOrInUseWindows">
        <source>no permission or in use. Start the utility as administrator and close other programs.</source>
        <extracomment>reason and remedy after the colon of that line (Windows): some printers may not be opened by this user, others are held by another program</extracomment>
        <translation>accès refusé ou occupées. Lancez l'utilitaire en administrateur, fermez les autres programmes.</translation>
    </message>
</context>
</TS>
