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
