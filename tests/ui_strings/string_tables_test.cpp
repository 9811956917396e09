// The embedded string tables as the program reads them: every key in every language, the exact
// texts where they are easy to get wrong, and the brand's default language.
#include "ui/strings/Strings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <stdexcept>
#include <string>

// Failures show texts readably, with line breaks and no-break spaces made visible.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    // The copy is changed so the original text stays untouched. CR, LF and U+00A0 are replaced by
    // visible markers before conversion for the output stream.
    QString shown = text;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    shown.replace(QChar(0x00A0), QStringLiteral("<nbsp>"));
    *os << '"' << shown.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

QString u16(const char16_t* text) {
    return QString::fromUtf16(text);
}

class StringTablesTest : public ::testing::Test {
protected:
    // One StringTables is built for the whole suite and shared by all its tests, which only read
    // it; it is deleted after the last test.
    static void SetUpTestSuite() { tables_ = new ui::StringTables(); }  // shared, read-only
    static void TearDownTestSuite() {
        delete tables_;
        tables_ = nullptr;
    }
    static const ui::StringTables& tables() { return *tables_; }

private:
    // Being inline lets the static member be defined inside the class without a separate
    // definition.
    static inline ui::StringTables* tables_ = nullptr;
};

TEST_F(StringTablesTest, EveryTableHasEveryKeyWithAText) {
    // Languages are numbered 0 to kLanguageCount-1, and kStringTableNames is indexed the same way.
    for (int lang = 0; lang < ui::kLanguageCount; ++lang) {
        const ui::StringTable& table = tables()[lang];
        EXPECT_EQ(table.name(), QString::fromLatin1(ui::kStringTableNames[lang]));
        for (const char* key : ui::kStringKeys) {
            EXPECT_TRUE(table.contains(key)) << table.name().toStdString() << " " << key;
            EXPECT_FALSE(table.GetString(key).isEmpty())
                << table.name().toStdString() << " " << key;
        }
    }
}

struct Exact {
    int lang;
    const char* key;
    const char16_t* text;
};

// Written out independently of the translation sources: line breaks, no-break spaces, trailing
// blanks, quotes and the spellings of the original texts.
const Exact kExactTexts[] = {
    {ui::LANGUAGE_EN, ui::StrRes_ProgressUpdateSteps, u"Processing step: "},
    {ui::LANGUAGE_EN, ui::StrRes_AllUpdated,
     u"All selected printers have been updated.Updated printers would be OFF."},
    {ui::LANGUAGE_EN, ui::StrRes_SomeUpdated,
     u"ERROR:Failed to update some printers!\r\nPlease check status for each printer.\r\n"
     u"Updated printers would be OFF."},
    {ui::LANGUAGE_EN, ui::StrRes_Instructions,
     u"1. Power ON printer\r\n2. Wait until printer is IDLE/Ready\r\n3. Connect to printer via "
     u"USB\r\n4. Wait for printer detection\r\n5. Select printer from list\r\n6. Press \"START\" "
     u"button to start updating printer firmware"},
    {ui::LANGUAGE_EN, ui::StrRes_FhxInvalidExtension,
     u"ERROR: Firmware file is invlaid!\r\nClosing tool"},
    {ui::LANGUAGE_EN, ui::StrRes_ConnectPrinter, u"Please connect atleast one printer"},
    {ui::LANGUAGE_EN, ui::StrRes_UIMsgResult, u"printers updated"},
    {ui::LANGUAGE_DE, ui::StrRes_ProgressUpdateSteps, u"Bearbeitungsschritt: "},
    {ui::LANGUAGE_DE, ui::StrRes_Status, u"Status"},
    {ui::LANGUAGE_DE, ui::StrRes_Close, u"Schlie\u00dfen"},
    {ui::LANGUAGE_DE, ui::StrRes_AllUpdated,
     u"Alle ausgew\u00e4hlten Drucker wurden aktualisiert.\r\nAktualisierte Drucker w\u00e4ren "
     u"AUS."},
    {ui::LANGUAGE_DE, ui::StrRes_StatusSettingFlashMode, u"In den Update-Modus versetzen..."},
    {ui::LANGUAGE_DE, ui::StrRes_FiirmwareNotFound,
     u"Build Error: Could not find firmware resource file!"},
    {ui::LANGUAGE_ES, ui::StrRes_ProgressUpdateSteps, u"Paso de procesamiento: "},
    {ui::LANGUAGE_ES, ui::StrRes_StatusUpdateTimeout,
     u"Actualizaci\u00f3n de firmware: tiempo de espera!"},
    {ui::LANGUAGE_ES, ui::StrRes_SomeUpdated,
     u"\u00a1Solo se actualizaron algunas impresoras!\r\nVerifique el estado de cada "
     u"impresora\r\nLas impresoras actualizadas estar\u00edan apagadas\r\nERROR:Error al "
     u"actualizar algunas impresoras"},
    {ui::LANGUAGE_ES, ui::StrRes_FhxFileError,
     u"ERROR: \u00a1Archivo de firmware!\r\naplicaci\u00f3n de cierre"},
    {ui::LANGUAGE_ES, ui::StrRes_FhxMismatch,
     u"ERROR: \u00a1No coincide el archivo de firmware!\r\nAplicaci\u00f3n de cierre"},
    {ui::LANGUAGE_FR, ui::StrRes_ProgressUpdateSteps, u"\u00c9tape de traitement: "},
    {ui::LANGUAGE_FR, ui::StrRes_ConnectionWarning,
     u"Ne d\u00e9connectez pas l'imprimante pendant la mise \u00e0 jour\u00a0!"},
    {ui::LANGUAGE_FR, ui::StrRes_StatusUpdateTimeout,
     u"Mise \u00e0 jour du firmware : d\u00e9lai d\u00e9pass\u00e9"},
    {ui::LANGUAGE_FR, ui::StrRes_StatusUpdateCompleted,
     u"Mise \u00e0 jour \"Firmware\": termin\u00e9e"},
    {ui::LANGUAGE_FR, ui::StrRes_FhxInvalidExtension,
     u"ERREUR\u00a0: Le fichier du micrologiciel n'est pas valide!\r\nFermeture de "
     u"l'application"},
    {ui::LANGUAGE_FR, ui::StrRes_StatusSendingFhx, u"Envoi du fichier \"firmware\"..."},
    {ui::LANGUAGE_FR, ui::StrRes_FirmwareZeroBytes,
     u"Error: Firmware resource file size is 0 bytes!"},
};

TEST_F(StringTablesTest, TextsAreExact) {
    for (const Exact& e : kExactTexts) {
        EXPECT_EQ(tables().text(e.lang, e.key), u16(e.text))
            << ui::kStringTableNames[e.lang] << " " << e.key;
    }
}

// A line break is always the pair CR LF: a lone LF or CR would show differently per platform.
TEST_F(StringTablesTest, LineBreaksAreCrLfPairs) {
    // Every character is scanned: each CR must be directly followed by LF, and each LF directly
    // preceded by CR, in every language.
    for (int lang = 0; lang < ui::kLanguageCount; ++lang) {
        for (const char* key : ui::kStringKeys) {
            const QString text = tables().text(lang, key);
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == u'\r') {
                    EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == u'\n')
                        << ui::kStringTableNames[lang] << " " << key;
                } else if (text[i] == u'\n') {
                    EXPECT_TRUE(i > 0 && text[i - 1] == u'\r')
                        << ui::kStringTableNames[lang] << " " << key;
                }
            }
        }
    }
    // Only the English "all updated" text runs on without a break after "updated.".
    EXPECT_FALSE(tables().text(ui::LANGUAGE_EN, ui::StrRes_AllUpdated).contains(u"\r\n"));
    // The other three languages must break right after the first sentence's full stop.
    for (int lang : {ui::LANGUAGE_DE, ui::LANGUAGE_ES, ui::LANGUAGE_FR}) {
        EXPECT_TRUE(tables().text(lang, ui::StrRes_AllUpdated).contains(u".\r\n"));
    }
}

// French puts a no-break space before ":" and "!"; the one ordinary space is the timeout status.
TEST_F(StringTablesTest, FrenchSpacesBeforeColonAndBangDoNotBreak) {
    int noBreak = 0;
    for (const char* key : ui::kStringKeys) {
        const QString text = tables().text(ui::LANGUAGE_FR, key);
        // The loop starts at 1 so that text[i - 1] is always inside the string; a colon or bang in
        // first place has no preceding space to check.
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i] != u':' && text[i] != u'!') {
                continue;
            }
            if (text[i - 1] == QChar(0x00A0)) {
                ++noBreak;
            } else if (text[i - 1] == u' ') {
                // Only the timeout status may have an ordinary space before ":" or "!"; any other
                // key fails here and is named in the message.
                EXPECT_STREQ(key, ui::StrRes_StatusUpdateTimeout);
            }
        }
    }
    // A floor of 12 no-break spaces makes sure the rule above was actually applied and did not
    // pass on texts with none.
    EXPECT_GE(noBreak, 12);
}

// The loop starts at index 1, so every language after the first must repeat the English text for
// these keys word for word.
TEST_F(StringTablesTest, PackageResourceMessagesAreEnglishEverywhere) {
    for (const char* key : {ui::StrRes_FiirmwareNotFound, ui::StrRes_FirmwareLoadFail,
                            ui::StrRes_FirmwareZeroBytes}) {
        for (int lang = 1; lang < ui::kLanguageCount; ++lang) {
            EXPECT_EQ(tables().text(lang, key), tables().text(ui::LANGUAGE_EN, key)) << key;
        }
    }
}

TEST_F(StringTablesTest, CopyrightNoticesAreOneLinePerBrandAndLanguage) {
    for (const char* key : {ui::StrRes_Copyright_Quenlott, ui::StrRes_Copyright_Morvane,
                            ui::StrRes_Copyright_Kellarin, ui::StrRes_Copyright_YAV,
                            ui::StrRes_Copyright_OSK, ui::StrRes_Copyright_NOL}) {
        // mid drops the "StrRes_Copyright_" prefix, so the brand is whatever follows it in the
        // key, and each notice must contain that word.
        const QString brand =
            QString::fromLatin1(key).mid(QStringLiteral("StrRes_Copyright_").size());
        for (int lang = 0; lang < ui::kLanguageCount; ++lang) {
            const QString text = tables().text(lang, key);
            EXPECT_TRUE(text.contains(brand)) << key << " " << lang;
            EXPECT_FALSE(text.contains(u'\n') || text.contains(u'\r')) << key << " " << lang;
        }
    }
}

// text() gives empty text for an unknown key, a null key, or a language index below 0 or at
// kLanguageCount. Indexing with operator[] past the end throws out_of_range instead.
TEST_F(StringTablesTest, UnknownLookupsGiveEmptyText) {
    EXPECT_TRUE(tables().text(ui::LANGUAGE_EN, "StrRes_FirmwareNotFound").isEmpty());  // one "i"
    EXPECT_TRUE(tables().text(ui::LANGUAGE_EN, nullptr).isEmpty());
    EXPECT_TRUE(tables().text(-1, ui::StrRes_Start).isEmpty());
    EXPECT_TRUE(tables().text(ui::kLanguageCount, ui::StrRes_Start).isEmpty());
    // contains matches whole keys, so a prefix shared by every key is not itself a key.
    EXPECT_FALSE(tables()[ui::LANGUAGE_EN].contains("StrRes_"));
    EXPECT_THROW(tables()[ui::kLanguageCount], std::out_of_range);
}

// A table that cannot be opened is a failure whose text names the table.
TEST(StringTablesLoad, MissingOrBrokenTableThrowsNamingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the English table is copied from the embedded resources, so the German table is missing
    // from the directory.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/i18n/ZazizoZED.EN"), dir.filePath("ZazizoZED.EN")));
    try {
        // Loading from a directory throws runtime_error when a table cannot be loaded, and the
        // message must name the German table.
        ui::StringTables partial(dir.path());
        FAIL() << "a missing table was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ZazizoZED.DE"), std::string::npos) << e.what();
    }

    // German and French are written as empty files and Spanish as non-translation text; the error
    // must still name German.
    for (const char* name : {"ZazizoZED.DE", "ZazizoZED.ES", "ZazizoZED.FR"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(std::string_view(name) == "ZazizoZED.ES" ? "not a translation" : "");
    }
    try {
        ui::StringTables broken(dir.path());
        FAIL() << "a broken table was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ZazizoZED.DE"), std::string::npos) << e.what();
    }
}

struct BrandCase {
    const char16_t* product;
    int language;
    const char* copyright;
    int logo;
};

TEST(BrandTable, ChoosesLanguageCopyrightAndLogoByTheFirstBrandWord) {
    const BrandCase cases[] = {
        {u"NOL PKR6600u", ui::LANGUAGE_EN, ui::StrRes_Copyright_NOL, ui::ICON_NOL},
        {u"QUENLOTT QL-900", ui::LANGUAGE_DE, ui::StrRes_Copyright_Quenlott, ui::ICON_QUENLOTT},
        {u"MORVANE LX", ui::LANGUAGE_EN, ui::StrRes_Copyright_Morvane, ui::ICON_MORVANE},
        {u"kellarin K1", ui::LANGUAGE_DE, ui::StrRes_Copyright_Kellarin, ui::ICON_KELLARIN},
        {u"KELLARIN K1", ui::LANGUAGE_EN, ui::StrRes_Copyright_Quenlott, ui::ICON_QUENLOTT},
        {u"YAV Color", ui::LANGUAGE_EN, ui::StrRes_Copyright_YAV, ui::ICON_YAV},
        // OSK decides the copyright alone; language and logo fall through to later rows.
        {u"OSK 500", ui::LANGUAGE_EN, ui::StrRes_Copyright_OSK, ui::ICON_QUENLOTT},
        {u"OSK NOL", ui::LANGUAGE_EN, ui::StrRes_Copyright_OSK, ui::ICON_NOL},
        {u"NOL by kellarin", ui::LANGUAGE_DE, ui::StrRes_Copyright_Kellarin, ui::ICON_KELLARIN},
        {u"Acme 1", ui::LANGUAGE_EN, ui::StrRes_Copyright_Quenlott, ui::ICON_QUENLOTT},
        {u"", ui::LANGUAGE_EN, ui::StrRes_Copyright_Quenlott, ui::ICON_QUENLOTT},
    };
    for (const BrandCase& c : cases) {
        // A view built from a char16_t literal ends at the terminator, so the empty product
        // becomes a zero-length view.
        const std::u16string_view product = c.product;
        const QString shown = QString::fromUtf16(c.product);
        EXPECT_EQ(ui::defaultLanguageIndex(product), c.language) << shown.toStdString();
        EXPECT_STREQ(ui::copyrightKey(product), c.copyright) << shown.toStdString();
        EXPECT_EQ(ui::productLogoIndex(product), c.logo) << shown.toStdString();
    }
}

TEST(LanguageCycle, RunsEnglishGermanSpanishFrenchEnglish) {
    EXPECT_EQ(ui::nextLanguageIndex(ui::LANGUAGE_EN), ui::LANGUAGE_DE);
    EXPECT_EQ(ui::nextLanguageIndex(ui::LANGUAGE_DE), ui::LANGUAGE_ES);
    EXPECT_EQ(ui::nextLanguageIndex(ui::LANGUAGE_ES), ui::LANGUAGE_FR);
    EXPECT_EQ(ui::nextLanguageIndex(ui::LANGUAGE_FR), ui::LANGUAGE_EN);
    // Four steps from any start return to it, so the cycle visits each of the four languages once
    // before repeating.
    for (int start = 0; start < ui::kLanguageCount; ++start) {
        int index = start;
        for (int click = 0; click < 4; ++click) {
            index = ui::nextLanguageIndex(index);
        }
        EXPECT_EQ(index, start);
    }
}

}  // namespace
