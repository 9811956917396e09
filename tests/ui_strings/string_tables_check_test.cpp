// The build-time check of the translation sources: it passes the real tables and refuses a table
// whose key is missing, doubled, unfinished, empty or unknown, or whose text loses or gains a
// placeholder the program fills.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

// exitCode stays -1 when the checker did not end normally, for example on a crash. errors holds
// all of its standard error output.
struct CheckResult {
    int exitCode = -1;
    QString errors;
};

// Starts the checker whose path comes from a compile-time macro and waits up to 60 seconds. An
// abnormal end maps to -1, so it cannot pass for success (0) or refusal (1).
CheckResult runCheck(const QStringList& files) {
    QProcess process;
    process.start(QStringLiteral(ZZ_CHECK_STRING_TABLES), files);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// The language code is put into the file name, so "DE" names the German source in the sources
// directory given at build time.
QString tablePath(const char* lang) {
    return QStringLiteral(ZZ_STRING_TABLE_SOURCES "/ZazizoZED.%1.ts").arg(QLatin1String(lang));
}

QString readTable(const char* lang) {
    QFile file(tablePath(lang));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

TEST(StringTablesCheck, AcceptsTheRealTables) {
    const CheckResult r =
        runCheck({tablePath("EN"), tablePath("DE"), tablePath("ES"), tablePath("FR")});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
}

// Each breakage turns the good German table into a broken one; expectedError is the text the
// checker must print.
struct Breakage {
    const char* what;
    QString (*apply)(QString);
    const char* expectedError;
};

// The lazy .*? together with DotMatchesEverythingOption matches one whole message element across
// lines and stops at its own closing tag. The leading \s* takes the indentation along, so removing
// it leaves no blank line.
const QRegularExpression kStartMessage(
    QStringLiteral(R"(\s*<message id="StrRes_Start">.*?</message>)"),
    QRegularExpression::DotMatchesEverythingOption);

// The "not xml" row keeps only the first half of the file, leaving the XML unterminated; the
// checker is expected to name the file in its error.
const Breakage kBreakages[] = {
    {"missing key", [](QString ts) { return ts.remove(kStartMessage); }, "StrRes_Start is missing"},
    {"doubled key",
     [](QString ts) {
         // Writing the captured element twice in its place makes the key appear two times.
         const QString message = kStartMessage.match(ts).captured(0);
         return ts.replace(message, message + message);
     },
     "StrRes_Start appears 2 times"},
    {"not xml", [](QString ts) { return ts.left(ts.size() / 2); }, "ZazizoZED.DE.ts:"},
};

// Breakages that replace one piece of the German table by another.
struct Replacement {
    const char* what;
    const char* from;
    const char* to;
    const char* expectedError;
};

// The placeholder rows show the error format: the digits of the placeholders in order. "12" means
// %1 and %2, and removing %1 leaves "2".
const Replacement kReplacements[] = {
    {"unfinished", "<translation>Anfang</translation>",
     "<translation type=\"unfinished\">Anfang</translation>", "StrRes_Start is marked unfinished"},
    {"empty", "<translation>Anfang</translation>", "<translation></translation>",
     "StrRes_Start has no text"},
    {"unknown key", "id=\"StrRes_Start\"", "id=\"StrRes_Begin\"", "unknown key \"StrRes_Begin\""},
    {"placeholder lost", "<translation>%1 Drucker lassen", "<translation>Drucker lassen",
     "StrRes_PrintersNotOpened has the placeholders \"2\" where its source has \"12\""},
    {"placeholder gained", "<translation>Anfang</translation>",
     "<translation>Anfang %1</translation>",
     "StrRes_Start has the placeholders \"1\" where its source has \"\""},
};

TEST(StringTablesCheck, RefusesABrokenTable) {
    const QString german = readTable("DE");
    // If the German table stopped containing this message, the breakages built from the pattern
    // would leave it unchanged.
    ASSERT_TRUE(kStartMessage.match(german).hasMatch());
    std::vector<std::pair<const char*, const char*>> expected;  // what, expected error
    std::vector<QString> brokenTables;
    for (const Breakage& b : kBreakages) {
        expected.emplace_back(b.what, b.expectedError);
        brokenTables.push_back(b.apply(german));
    }
    for (const Replacement& r : kReplacements) {
        expected.emplace_back(r.what, r.expectedError);
        brokenTables.push_back(
            QString(german).replace(QString::fromUtf8(r.from), QString::fromUtf8(r.to)));
    }
    // Each broken table gets its own temporary directory but keeps the real file name, which the
    // "not xml" case expects to see in the error.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [what, expectedError] = expected[i];
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString& broken = brokenTables[i];
        // This catches a replacement whose from text no longer occurs in the German table, which
        // would otherwise pass the good table as a broken one.
        ASSERT_NE(broken, german) << what;
        QFile file(dir.filePath(QStringLiteral("ZazizoZED.DE.ts")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken.toUtf8());
        file.close();
        // The broken German file is checked together with the real English table.
        const CheckResult r = runCheck({tablePath("EN"), file.fileName()});
        // Exit code 1 marks a refused table, apart from 0 for success and -1 for an abnormal end.
        EXPECT_EQ(r.exitCode, 1) << what;
        EXPECT_TRUE(r.errors.contains(QLatin1String(expectedError)))
            << what << ": " << r.errors.toStdString();
    }
}

}  // namespace
