// Build-time check of the translation sources: every table must carry every key of kStringKeys
// exactly once, with a finished, non-empty translation that keeps its source's placeholders (%1 ..
// %9, which the program fills), and no key the program does not know.
// lrelease alone would silently drop an unfinished or empty message, and the operator would then
// see an empty label in that language.
#include "ui/strings/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

struct Message {
    QString id;
    QString source;
    QString translation;
    QString type;
    bool hasTranslation = false;
};

Message readMessage(QXmlStreamReader& xml) {
    Message m;
    m.id = xml.attributes().value(QStringLiteral("id")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QStringLiteral("source")) {
            m.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QStringLiteral("translation")) {
            m.hasTranslation = true;
            m.type = xml.attributes().value(QStringLiteral("type")).toString();
            m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    return m;
}

// The placeholders %1 .. %9 a text holds, each once, as a sorted string ("12" for "%2 ... %1").
std::string placeholders(const QString& text) {
    std::string found;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar digit = text[i + 1];
        if (text[i] == QLatin1Char('%') && digit >= QLatin1Char('1') && digit <= QLatin1Char('9') &&
            found.find(digit.toLatin1()) == std::string::npos) {
            found += digit.toLatin1();
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Returns the number of faults found in one file, each reported on stderr.
int checkFile(const QString& path) {
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be opened: %s\n", name.constData(),
                     file.errorString().toUtf8().constData());
        return 1;
    }
    int faults = 0;
    std::array<int, ui::kStringKeys.size()> seen{};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QStringLiteral("message")) {
            continue;
        }
        const Message m = readMessage(xml);
        const QByteArray id = m.id.toUtf8();
        const int index = ui::stringKeyIndex(std::string_view(id.constData(), id.size()));
        if (index < 0) {
            std::fprintf(stderr, "%s: unknown key \"%s\"\n", name.constData(), id.constData());
            ++faults;
            continue;
        }
        ++seen[static_cast<std::size_t>(index)];
        if (!m.hasTranslation || m.translation.isEmpty()) {
            std::fprintf(stderr, "%s: %s has no text\n", name.constData(), id.constData());
            ++faults;
        } else if (!m.type.isEmpty()) {
            std::fprintf(stderr, "%s: %s is marked %s\n", name.constData(), id.constData(),
                         m.type.toUtf8().constData());
            ++faults;
        } else if (placeholders(m.translation) != placeholders(m.source)) {
            std::fprintf(stderr, "%s: %s has the placeholders \"%s\" where its source has \"%s\"\n",
                         name.constData(), id.constData(), placeholders(m.translation).c_str(),
                         placeholders(m.source).c_str());
            ++faults;
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "%s:%lld: %s\n", name.constData(),
                     static_cast<long long>(xml.lineNumber()),
                     xml.errorString().toUtf8().constData());
        return faults + 1;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == 0) {
            std::fprintf(stderr, "%s: %s is missing\n", name.constData(), ui::kStringKeys[i]);
            ++faults;
        } else if (seen[i] > 1) {
            std::fprintf(stderr, "%s: %s appears %d times\n", name.constData(), ui::kStringKeys[i],
                         seen[i]);
            ++faults;
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s table.ts...\n", argv[0]);
        return 2;
    }
    int faults = 0;
    for (int i = 1; i < argc; ++i) {
        faults += checkFile(QString::fromLocal8Bit(argv[i]));
    }
    if (faults != 0) {
        std::fprintf(stderr, "string tables: %d fault(s)\n", faults);
        return 1;
    }
    return 0;
}
