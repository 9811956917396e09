// Each printer's story on the progress page: the entries its steps recorded (app/PrinterStory.h),
// told in the current language as the row's tooltip and accessible description, and in English,
// one line per printer per step, in the diagnostics (zazizozed.devices).

#include <QListWidgetItem>
#include <QLocale>
#include <QStringList>

#include "app/Diagnostics.h"
#include "form1/Form1.h"
#include "printer/PrinterStates.h"
#include "ui/window/Widgets.h"

namespace {

using Event = app::StoryEntry::Event;

// Each story event gets its own string-resource key for its format text. Any value that no case
// names falls through to the package-damaged key, so the lookup below always receives a key.
const char* StoryKey(Event event) {
    switch (event) {
        case Event::PackageDamaged:
            return ui::StrRes_StoryPackageDamaged;
        case Event::SwitchNotOpened:
            return ui::StrRes_StorySwitchNotOpened;
        case Event::SwitchNoState:
            return ui::StrRes_StorySwitchNoState;
        case Event::SwitchRefused:
            return ui::StrRes_StorySwitchRefused;
        case Event::SwitchNotWritten:
            return ui::StrRes_StorySwitchNotWritten;
        case Event::SwitchStayed:
            return ui::StrRes_StorySwitchStayed;
        case Event::SwitchDone:
            return ui::StrRes_StorySwitchDone;
        case Event::SendSkipped:
            return ui::StrRes_StorySendSkipped;
        case Event::NoSerialNumber:
            return ui::StrRes_StoryNoSerialNumber;
        case Event::NoFlashModeDevice:
            return ui::StrRes_StoryNoFlashModeDevice;
        case Event::SharedSerial:
            return ui::StrRes_StorySharedSerial;
        case Event::PackageUnavailable:
            return ui::StrRes_StoryPackageUnavailable;
        case Event::SendNotOpened:
            return ui::StrRes_StorySendNotOpened;
        case Event::SendFailed:
            return ui::StrRes_StorySendFailed;
        case Event::SendDone:
            return ui::StrRes_StorySendDone;
        case Event::WaitSkipped:
            return ui::StrRes_StoryWaitSkipped;
        case Event::StillReachable:
            return ui::StrRes_StoryStillReachable;
        case Event::StillHeld:
            return ui::StrRes_StoryStillHeld;
        case Event::StillRefused:
            return ui::StrRes_StoryStillRefused;
        case Event::NotSeenLeaving:
            return ui::StrRes_StoryNotSeenLeaving;
        case Event::BackInFlashMode:
            return ui::StrRes_StoryBackInFlashMode;
        case Event::Completed:
            return ui::StrRes_StoryCompleted;
    }
    return ui::StrRes_StoryPackageDamaged;
}

// Selects the locale used to group numbers in story lines. The German, Spanish and French indices
// get their own locale, and every other index, English included, gets English (United States). The
// locales are built once on first call and returned by reference.
const QLocale& LocaleOf(int language) {
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    static const QLocale de(QLocale::German, QLocale::Germany);
    static const QLocale es(QLocale::Spanish, QLocale::Spain);
    static const QLocale fr(QLocale::French, QLocale::France);
    switch (language) {
        case ui::LANGUAGE_DE:
            return de;
        case ui::LANGUAGE_ES:
            return es;
        case ui::LANGUAGE_FR:
            return fr;
        default:
            return en;
    }
}

// "0x05: CANCELING JOB", or "0x17" for a code without a name.
QString StateCodeText(std::int32_t code) {
    // The code is padded to at least two uppercase hex digits, so 5 gives "0x05" and 23 gives
    // "0x17". Because the width is only a minimum, a code above 0xFF prints more digits.
    QString text =
        QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    // A null name means the code has none, and the text stops after the hex part.
    if (const char* name = PrinterStateName(code)) {
        text += QStringLiteral(": ") + QString::fromLatin1(name);
    }
    return text;
}

// The system's text as it came, or its absence said plainly.
QString ErrorText(const std::string& error) {
    return error.empty() ? QStringLiteral("-") : QString::fromStdString(error);
}

}  // namespace

QString Form1::App_StoryLine(const app::PrinterStory& story, const app::StoryEntry& entry,
                             int language) const {
    // The string tables are built during the load sequence. Before they exist there is no format,
    // so the line is empty.
    if (!gLangResourceManager) {
        return QString();
    }
    // The format comes from the chosen language's table. The switch below fills its placeholders
    // with the fields that matter for each event. Events with nothing to fill return the format as
    // it is.
    const QString format = (*gLangResourceManager)[language].GetString(StoryKey(entry.event));
    const QLocale& locale = LocaleOf(language);
    switch (entry.event) {
        case Event::SwitchNotOpened:
        case Event::SwitchNotWritten:
        case Event::SendNotOpened:
            return format.arg(ErrorText(entry.error));
        case Event::SwitchRefused:
            return format.arg(StateCodeText(entry.stateCode));
        case Event::SwitchStayed:
        case Event::SwitchDone:
        case Event::StillReachable:
        case Event::Completed:
            return format.arg(entry.seconds);
        case Event::StillHeld:
        case Event::StillRefused:
        case Event::NotSeenLeaving:
            // With several QString arguments, arg fills %1 and %2 in one pass. A percent sign
            // inside the system's error text is therefore never taken as a placeholder.
            return format.arg(QString::number(entry.seconds), ErrorText(entry.error));
        case Event::BackInFlashMode:
            return format.arg(QString::number(entry.seconds), app::toQString(story.serial),
                              app::toQString(entry.foundAt));
        case Event::NoFlashModeDevice:
            return format.arg(app::toQString(story.serial));
        case Event::SharedSerial:
            // The count is grouped by the language's locale. For example, 1234 becomes "1,234" in
            // English and "1.234" in German.
            return format.arg(app::toQString(story.serial), locale.toString(entry.count));
        case Event::SendFailed:
            // Sent and total are widened to unsigned 64-bit, so byte counts beyond int range still
            // print in full and grouped.
            return format.arg(locale.toString(static_cast<qulonglong>(entry.sent)),
                              locale.toString(static_cast<qulonglong>(entry.total)),
                              ErrorText(entry.error));
        case Event::SendDone:
            return format.arg(locale.toString(static_cast<qulonglong>(entry.total)));
        default:
            return format;
    }
}

// The first line is "serial (path)", followed by one line per entry, all joined with newlines. A
// story with no entries gives only that first line.
QString Form1::App_StoryText(const app::PrinterStory& story, int language) const {
    QStringList lines;
    lines << QStringLiteral("%1 (%2)").arg(app::toQString(story.serial),
                                           app::toQString(story.path));
    for (const app::StoryEntry& entry : story.entries) {
        lines << App_StoryLine(story, entry, language);
    }
    return lines.join(QLatin1Char('\n'));
}

// Rows outside the stories are ignored. The entry is a by-value copy that takes the device path,
// is appended to the row's story, is logged in English, and then refreshes the row's tooltip.
void Form1::App_TellRow(int row, app::StoryEntry entry, std::u16string_view path) {
    if (row < 0 || static_cast<std::size_t>(row) >= gPrinterStories.size()) {
        return;
    }
    app::PrinterStory& story = gPrinterStories[static_cast<std::size_t>(row)];
    entry.path.assign(path);
    story.entries.push_back(entry);
    // The log speaks English whatever the window's language, for whoever supports the operator.
    const QString line = App_StoryLine(story, story.entries.back(), ui::LANGUAGE_EN);
    // Failure entries go to the log as warnings and every other entry as info, all under the
    // devices category.
    if (entry.isFailure()) {
        qCWarning(app::lcDevices) << "printer" << app::toQString(story.serial) << "at"
                                  << app::toQString(path) << line;
    } else {
        qCInfo(app::lcDevices) << "printer" << app::toQString(story.serial) << "at"
                               << app::toQString(path) << line;
    }
    // The row's tooltip is rebuilt in the window's current language so that it includes this
    // newest entry.
    App_ShowRowStory(row);
}

void Form1::App_ShowRowStory(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= gPrinterStories.size()) {
        return;
    }
    const app::PrinterStory& story = gPrinterStories[static_cast<std::size_t>(row)];
    if (story.entries.empty()) {
        return;  // nothing happened to it yet: the rows describe themselves as before
    }
    // The text is told in the window's current language. It differs from the English that goes to
    // the log.
    const QString text = App_StoryText(story, gLanguageImageListIndex);
    // The story carries what the device calls itself: the tooltip, which would take markup for
    // rich text, gets it as plain text, line by line.
    const QString tip = ui::window::plainTextToolTip(text);
    // Both columns get the same text at the same row index, so hovering either one shows the
    // story. A column with no item at that row is skipped.
    for (QListWidget* column : {static_cast<QListWidget*>(FDUPrinterListBox),
                                static_cast<QListWidget*>(FDUStatusListBox)}) {
        if (QListWidgetItem* item = column->item(row)) {
            item->setToolTip(tip);
            item->setData(Qt::AccessibleDescriptionRole, text);
        }
    }
}
