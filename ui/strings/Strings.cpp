/*
 * Loads the per-language string tables and picks brand-dependent defaults from the product name.
 * At compile time it checks that every key is listed once and that every window text and
 * title-button tooltip has a key. StringTables reads one compiled translation per language from a
 * resource directory and copies out the text for every key in kStringKeys. StringTable then
 * answers lookups through stringKeyIndex. The brand functions each scan kBrandTable in order, and
 * the first row whose word is in the product name decides.
 */
#include "ui/strings/Strings.h"

#include <QFile>
#include <QTranslator>

#include <span>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

// If a key were listed twice, looking both entries up would give the same index, so one of them
// would fail this check and stop the build.
constexpr bool keysAreUnique() {
    for (std::size_t i = 0; i < kStringKeys.size(); ++i) {
        if (stringKeyIndex(kStringKeys[i]) != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(keysAreUnique(), "a key is listed twice");

// Every key of a window-control table must resolve to an index in kStringKeys, or the build fails.
constexpr bool keysAreTableKeys(std::span<const ControlTextKey> controls) {
    for (const ControlTextKey& control : controls) {
        if (stringKeyIndex(control.key) < 0) {
            return false;
        }
    }
    return true;
}
static_assert(keysAreTableKeys(kWindowTextKeys) && keysAreTableKeys(kTitleButtonToolTipKeys),
              "a window text has no key in the tables");

struct BrandRow {
    std::u16string_view word;
    int language;  // -1: this row is not tested for the language
    const char* copyright;
    int logo;  // -1: this row is not tested for the logo
};

// Tested in this order, case-sensitively; the first word found in the product name decides.
constexpr std::array<BrandRow, 6> kBrandTable = {{
    {u"QUENLOTT", LANGUAGE_DE, StrRes_Copyright_Quenlott, ICON_QUENLOTT},
    {u"MORVANE", LANGUAGE_EN, StrRes_Copyright_Morvane, ICON_MORVANE},
    {u"kellarin", LANGUAGE_DE, StrRes_Copyright_Kellarin, ICON_KELLARIN},
    {u"YAV", LANGUAGE_EN, StrRes_Copyright_YAV, ICON_YAV},
    {u"OSK", -1, StrRes_Copyright_OSK, -1},
    {u"NOL", LANGUAGE_EN, StrRes_Copyright_NOL, ICON_NOL},
}};

bool containsWord(std::u16string_view productName, std::u16string_view word) {
    return productName.find(word) != std::u16string_view::npos;
}

}  // namespace

// Rows marked -1 are skipped, and earlier rows win. A name containing both "YAV" and "NOL" takes
// YAV's language, and a name with neither, nor any other word, gets English.
int defaultLanguageIndex(std::u16string_view productName) {
    for (const BrandRow& row : kBrandTable) {
        if (row.language >= 0 && containsWord(productName, row.word)) {
            return row.language;
        }
    }
    return LANGUAGE_EN;
}

const char* copyrightKey(std::u16string_view productName) {
    for (const BrandRow& row : kBrandTable) {
        if (containsWord(productName, row.word)) {
            return row.copyright;
        }
    }
    return StrRes_Copyright_Quenlott;
}

int productLogoIndex(std::u16string_view productName) {
    for (const BrandRow& row : kBrandTable) {
        if (row.logo >= 0 && containsWord(productName, row.word)) {
            return row.logo;
        }
    }
    return ICON_QUENLOTT;
}

// A null key, or one that is not in kStringKeys, gives a null QString. A listed key missing from
// the file gives the null text stored for it at load.
QString StringTable::GetString(const char* key) const {
    if (key == nullptr) {
        return {};
    }
    const int index = stringKeyIndex(key);
    return index < 0 ? QString() : texts_[static_cast<std::size_t>(index)];
}

// This separates a key absent from the file from one whose translation is present but empty, which
// GetString cannot.
bool StringTable::contains(const char* key) const {
    if (key == nullptr) {
        return false;
    }
    const int index = stringKeyIndex(key);
    return index >= 0 && present_[static_cast<std::size_t>(index)];
}

// Languages load in tables_ order. The first file that cannot be opened or is not a compiled
// translation throws, so construction fails as a whole.
StringTables::StringTables(const QString& resourceDir) {
    for (std::size_t lang = 0; lang < tables_.size(); ++lang) {
        const QString name = QString::fromLatin1(kStringTableNames[lang]);
        // Read the bytes ourselves: QTranslator::load(fileName) would quietly fall back to
        // shorter names ("ZazizoZED") when the exact one is missing.
        QFile file(resourceDir + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("String table " + name.toStdString() +
                                     " cannot be opened: " + file.errorString().toStdString());
        }
        const QByteArray data = file.readAll();
        // QTranslator reads from `data` without copying it; it only lives for this loop body,
        // and the texts are copied out below.
        QTranslator translator;
        if (!translator.load(reinterpret_cast<const uchar*>(data.constData()),
                             static_cast<int>(data.size()))) {
            throw std::runtime_error("String table " + name.toStdString() +
                                     " is not a compiled translation");
        }
        StringTable& table = tables_[lang];
        table.name_ = name;
        for (std::size_t k = 0; k < kStringKeys.size(); ++k) {
            // Id-based tables are keyed by the id alone, with an empty context (as qtTrId).
            QString text = translator.translate(nullptr, kStringKeys[k]);
            // translate returns a null QString when there is no entry. An empty translation is not
            // null, so it still counts as present.
            table.present_[k] = !text.isNull();
            table.texts_[k] = std::move(text);
        }
    }
}

// An out-of-range index throws here, whereas text() returns an empty string for the same index.
const StringTable& StringTables::operator[](int languageIndex) const {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) {
        throw std::out_of_range("No string table for language index " +
                                std::to_string(languageIndex));
    }
    return tables_[static_cast<std::size_t>(languageIndex)];
}

QString StringTables::text(int languageIndex, const char* key) const {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) {
        return {};
    }
    return tables_[static_cast<std::size_t>(languageIndex)].GetString(key);
}

}  // namespace ui
