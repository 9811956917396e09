// The release notes: their form (ASCII, line feeds only, no byte-order mark, newest build first),
// the replacement of whatever lies at their name (never written through a symbolic link), and the
// window's button, which writes them, asks the desktop to open them and reports a failure.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "BuildConstants.h"
#include "ui/window/ReleaseNotes.h"
#include "ui/window/Widgets.h"
#include "window_fixture.h"

namespace {

using ui::window::releaseNotesFileName;
using ui::window::releaseNotesText;
using ui::window::replaceFile;

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never equals expected content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only if the file opened and every byte was written in one call.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(ReleaseNotes, AreAsciiWithLineFeedsOnlyNewestBuildFirst) {
    const QByteArray text = releaseNotesText();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_TRUE(text.endsWith('\n'));
    for (const char c : text) {
        // char may be signed, so any byte from 0x80 up reads as negative and fails the lower bound
        // along with control bytes.
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << static_cast<int>(c);
    }

    // chopped(1) drops the final line feed so split does not produce a trailing empty line.
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    ASSERT_GE(lines.size(), 10);
    EXPECT_TRUE(lines[0].contains(QString::fromUtf16(FDU_PRODUCT_NAME).toLatin1()));
    // The title's underline is a row of '=' exactly as long as the title.
    EXPECT_EQ(lines[1], QByteArray(lines[0].size(), '='));

    // After the title and its underline nothing but entries and the lines of "-" between them: an
    // entry is its " Build ...: Rev ... " line, then items (" -> ") and indented sub-items.
    const QRegularExpression header(QStringLiteral("^ Build (\\S+): Rev (\\S+) $"));
    const QRegularExpression item(QStringLiteral("^ -> \\S"));
    const QRegularExpression subItem(QStringLiteral("^ {2,}\\S"));
    auto isSeparator = [](const QString& l) {
        return !l.isEmpty() && l.count(QLatin1Char('-')) == l.size();
    };
    QStringList builds;
    // Starts as "=" standing for the underline, so the first line after it must be an entry
    // header.
    QString previous = QStringLiteral("=");
    for (const QByteArray& line : lines.mid(2)) {
        const QString l = QString::fromLatin1(line);
        // True right after the underline or a line of '-'; for example two separators in a row
        // fail, because the second one comes where a header is required.
        const bool entryBegins = previous == QStringLiteral("=") || isSeparator(previous);
        if (const auto m = header.match(l); m.hasMatch()) {
            EXPECT_TRUE(entryBegins)
                << "an entry's first line in the middle of another: " << line.toStdString();
            builds << m.captured(1) + QLatin1Char('/') + m.captured(2);
        } else {
            EXPECT_FALSE(entryBegins) << "not an entry's first line: " << line.toStdString();
            // Blank lines fail here too, since an empty string is neither separator, item nor
            // sub-item.
            EXPECT_TRUE(isSeparator(l) || item.match(l).hasMatch() || subItem.match(l).hasMatch())
                << "neither item, sub-item nor separator: " << line.toStdString();
        }
        previous = l;
    }
    EXPECT_FALSE(isSeparator(previous)) << "the last entry is followed by a separator";
    ASSERT_GE(builds.size(), 2);
    // The first entry is the build of the embedded package: its file name carries
    // "..._pp1_<revision>.<build>_...".
    const QString file = QString::fromUtf16(FDU_FIRMWARE_FILE_NAME);
    // For a name containing "_pp1_123.4567_" this captures revision "123" and build "4567".
    const auto m = QRegularExpression(QStringLiteral("pp1_(\\d{3})\\.([^_]+)_")).match(file);
    ASSERT_TRUE(m.hasMatch());
    // Headers read Build then Rev while the file name has revision then build, hence the swapped
    // captures: "4567/123" in that example.
    EXPECT_EQ(builds[0], m.captured(2) + QLatin1Char('/') + m.captured(1));
}

TEST(ReleaseNotes, FileNameIsTheProductFollowedBySuffixWithoutDirectory) {
    EXPECT_EQ(releaseNotesFileName(),
              QString::fromUtf16(FDU_PRODUCT_NAME) + QStringLiteral("-ReleaseNotes.txt"));
    EXPECT_FALSE(releaseNotesFileName().contains(QLatin1Char('/')));
}

class ReplaceFile : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // Each test gets a fresh temporary directory, so entries() sees only what that test left.
    QString at(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Nothing but the named entries is left behind (no temporary files).
    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
};

TEST_F(ReplaceFile, WritesANewFileAndReplacesAnOldOne) {
    QString error;
    ASSERT_TRUE(replaceFile(at("notes.txt"), "first\n", &error)) << error.toStdString();
    EXPECT_EQ(readAll(at("notes.txt")), "first\n");
    ASSERT_TRUE(replaceFile(at("notes.txt"), "second\n", &error)) << error.toStdString();
    EXPECT_EQ(readAll(at("notes.txt")), "second\n");
    // After two writes the directory holds only the target name.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("notes.txt")});
}

TEST_F(ReplaceFile, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
    ASSERT_TRUE(writeAll(at("precious.cfg"), "keep me\n"));
    for (const char* target : {"precious.cfg", "missing-target"}) {
        SCOPED_TRACE(target);
        // QFile::link fails when the link name already exists, so the previous pass's file is
        // removed first.
        QFile::remove(at("notes.txt"));
        ASSERT_TRUE(QFile::link(at(target), at("notes.txt")));
        QString error;
        ASSERT_TRUE(replaceFile(at("notes.txt"), "notes\n", &error)) << error.toStdString();
        const QFileInfo name(at("notes.txt"));
        EXPECT_FALSE(name.isSymLink());
        EXPECT_TRUE(name.isFile());
        EXPECT_EQ(readAll(at("notes.txt")), "notes\n");
        // The link's target keeps its content and a missing target is not created: the link itself
        // was replaced.
        EXPECT_EQ(readAll(at("precious.cfg")), "keep me\n");
        EXPECT_FALSE(QFileInfo::exists(at("missing-target")));
    }
}

TEST_F(ReplaceFile, FailsWithTheReasonAndLeavesTheNameAlone) {
    // A directory at the name makes replacing fail; the second path fails because its parent
    // directory does not exist.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("notes.txt")));
    const char* paths[] = {"notes.txt", "no-such-dir/notes.txt"};
    for (const char* path : paths) {
        QString error;
        EXPECT_FALSE(replaceFile(at(path), "x\n", &error)) << path;
        EXPECT_TRUE(error.contains(at(path))) << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(at("notes.txt")).isDir());
    // The directory is untouched and no no-such-dir or temporary entry was created.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("notes.txt")});
}

// Stands in for the desktop's opener of files: records what it was asked to open.
class Opener : public QObject {
    Q_OBJECT
public slots:
    // Called by QDesktopServices through the handler registered by slot name "open".
    void open(const QUrl& url) { opened.push_back(url); }

public:
    std::vector<QUrl> opened;
};

// The window's button, in a scratch working directory, with the desktop's opener recorded.
class ReleaseNotesButton : public WindowTest {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        // The working directory changes before the window is built, and the opener is registered
        // before any click.
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener_, "open");
        WindowTest::SetUp();
    }
    void TearDown() override {
        // Unregistered before opener_ is destroyed with the fixture.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDir::setCurrent(previous_);
    }

    QTemporaryDir dir_;
    QString previous_;
    Opener opener_;
};

TEST_F(ReleaseNotesButton, WritesTheNotesInTheWorkingDirectoryAndOpensThemEachTime) {
    const QString path = QDir(dir_.path()).filePath(releaseNotesFileName());
    for (int press = 1; press <= 2; ++press) {
        // Each press must write the file again and make a new open request, so the count of opened
        // URLs equals the number of presses.
        window_->ReleaseNotesButton->click();
        EXPECT_EQ(readAll(path), releaseNotesText());
        ASSERT_EQ(opener_.opened.size(), static_cast<std::size_t>(press));
        EXPECT_EQ(opener_.opened.back(), QUrl::fromLocalFile(path));
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ReleaseNotesButton, AFailureToWriteIsAMessageWithTheReasonAndTheWindowGoesOn) {
    // A directory at the notes' name makes the write fail, as in the ReplaceFile failure test.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(releaseNotesFileName()));
    window_->ReleaseNotesButton->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].MsgType, ui::MSG_TYPE_MESSAGE);
    EXPECT_TRUE(messages_[0].MessageStr.contains(releaseNotesFileName()));
    // After a failed write nothing is handed to the opener, and the window and its button remain
    // usable.
    EXPECT_TRUE(opener_.opened.empty());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->ReleaseNotesButton->isEnabled());
}

}  // namespace

#include "release_notes_test.moc"
