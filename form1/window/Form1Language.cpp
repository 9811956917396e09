// Form1's languages: the brand's default, the cycle of the language button and the texts of the
// window that change with the language.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include <exception>
#include <stdexcept>

#include "BuildConstants.h"
#include "form1/Form1.h"
#include "ui/window/Widgets.h"

namespace {

QString productTitle(const QString& buildSuffix) {
    return ui::messageCaption() + buildSuffix;
}

}  // namespace

QString Form1::LookupString(const char* key) const {
    if (!gLangResourceManager)
        throw std::out_of_range("The string tables are not loaded.");
    return (*gLangResourceManager)[gLanguageImageListIndex].GetString(key);
}

void Form1::showLanguageFlag() {
    const auto index = static_cast<std::size_t>(gLanguageImageListIndex);
    LangButton->setImage(index < LangImageList.size()
                             ? QString::fromLatin1(LangImageList[index].resource)
                             : QString());
}

void Form1::App_SelectDefaultLanguage() {
    gLanguageImageListIndex = ui::defaultLanguageIndex(FDU_PRODUCT_NAME);
    showLanguageFlag();
}

void Form1::App_ChangeLanguage(int param_LangIndex) {
    // The field decides, not the argument: every caller passes the field's own value.
    Q_UNUSED(param_LangIndex);
    try {
        const QString title = productTitle(gFhxBuildNumStr);
        FDUProductNameLabel->setText(title);
        setWindowTitle(title);
        CopyrightLabel->setText(LookupString(ui::copyrightKey(FDU_PRODUCT_NAME)));
        for (const ui::ControlTextKey& entry : ui::kWindowTextKeys) {
            QWidget* control = findChild<QWidget*>(QString::fromLatin1(entry.objectName));
            const QString text = LookupString(entry.key);
            if (auto* label = qobject_cast<QLabel*>(control)) {
                label->setText(text);
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                button->setText(text);
            } else {
                throw std::logic_error(std::string("No control named ") + entry.objectName);
            }
        }
        // The title row's image buttons have no text: what they are named is their tooltip.
        for (const ui::ControlTextKey& entry : ui::kTitleButtonToolTipKeys) {
            QWidget* button = findChild<QWidget*>(QString::fromLatin1(entry.objectName));
            if (button == nullptr) {
                throw std::logic_error(std::string("No control named ") + entry.objectName);
            }
            const QString text = LookupString(entry.key);
            button->setToolTip(text);
            button->setAccessibleName(text);
        }
        // Lists are named after their headings for assistive technology.
        SupportedPrinterCheckedListBox->setAccessibleName(SupportedPrinterLabel->text());
        FDUPrinterListBox->setAccessibleName(PrinterSerialNumLabel->text());
        FDUStatusListBox->setAccessibleName(FDUStatusLabel->text());
        // Not in the design: the line about printers that do not open, when it is shown.
        App_ShowUnopenedPrintersLine();
        QCoreApplication::processEvents();
    } catch (const std::exception&) {
        App_ShowCurrentFailure();
    }
}

void Form1::App_LangButton_Handler() {
    try {
        gLanguageImageListIndex = ui::nextLanguageIndex(gLanguageImageListIndex);
        showLanguageFlag();
        QCoreApplication::processEvents();  // the new flag is painted before the texts change
        App_ChangeLanguage(gLanguageImageListIndex);
    } catch (const std::exception&) {
        App_ShowCurrentFailure();
    }
}
