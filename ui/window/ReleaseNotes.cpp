#include "ui/window/ReleaseNotes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "BuildConstants.h"

namespace ui::window {

namespace {

// The notes are ASCII whatever the product's name is spelled with.
QByteArray ascii(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    return bytes;
}

struct PackageBuild {
    QString build = QStringLiteral("?");
    QString revision = QStringLiteral("?");
};

// The package file name carries "<prefix>NNN.<build>_...": NNN is the firmware revision line, the
// text up to the next "_" the build.
PackageBuild embeddedPackageBuild() {
    static constexpr std::u16string_view kPrefix = u"io_pelkin_dist_pp1_";
    const std::u16string_view name = FDU_FIRMWARE_FILE_NAME;
    PackageBuild found;
    const std::size_t at = name.find(kPrefix);
    if (at == std::u16string_view::npos)
        return found;
    const std::u16string_view rest = name.substr(at + kPrefix.size());
    if (rest.size() < 4 || rest[3] != u'.')
        return found;
    found.revision = QString::fromUtf16(rest.substr(0, 3).data(), 3);
    const std::u16string_view build = rest.substr(4, rest.substr(4).find(u'_'));
    if (!build.empty()) {
        found.build = QString::fromUtf16(build.data(), static_cast<qsizetype>(build.size()));
    }
    return found;
}

// Older builds of the firmware line, newest first, each after the line that separates it from the
// entry before; the embedded package's entry comes first.
constexpr const char* kHistory =
    "-------------------------------------------------------------------------\n"
    " Build 2588A: Rev 023 \n"
    " -> New colour map for the 023 print engine\n"
    "      - Deeper blacks on matte and gloss stock\n"
    "      - Smoother gradients in light blues\n"
    " -> Faster start of the first label after waking from standby\n"
    " -> Fixed: gap sensor calibration lost after a jam\n"
    "-------------------------------------------------------------------------\n"
    " Build 2563: Rev 023 \n"
    " -> First release of the 023 print engine line\n"
    " -> Ink level warnings can be turned off\n"
    "      - For printers on a bulk ink system\n"
    " -> Fixed: labels over 40 inches were cut short\n"
    "-------------------------------------------------------------------------\n"
    " Build 2541C: Rev 017 \n"
    " -> Cutter: cleaner cut on thick synthetic labels\n"
    " -> Network settings kept across firmware updates\n"
    " -> Fixed: status page showed the wrong ink level\n"
    "      - Only with a replaced cartridge holder\n"
    "-------------------------------------------------------------------------\n"
    " Build 2512: Rev 017 \n"
    " -> Quieter feed motor in draft mode\n"
    " -> Fixed: date stamps lost the leading zero\n"
    " -> Fixed: the 1 inch label size was missing from the menu\n"
    "-------------------------------------------------------------------------\n"
    " Build 2497B: Rev 017 \n"
    " -> Head service runs less often when idle\n"
    "      - Saves ink on printers left on for days\n"
    " -> USB: identification answered during warm-up\n"
    " -> Fixed: long jobs paused every 200 labels\n"
    "-------------------------------------------------------------------------\n"
    " Build 2471: Rev 016 \n"
    " -> Peel-off mode for die-cut labels added\n"
    " -> Fixed: the cover sensor ignored a quick close\n"
    "-------------------------------------------------------------------------\n"
    " Build 2450: Rev 016 \n"
    " -> First release of the 016 firmware line\n"
    " -> Label rolls up to 8.5 inches wide\n"
    " -> Automatic media detection at power on\n"
    "      - Gap, black mark and continuous media\n"
    " -> Signed firmware packages only\n";

}  // namespace

QString releaseNotesFileName() {
    return QString::fromUtf16(FDU_PRODUCT_NAME) + QStringLiteral("-ReleaseNotes.txt");
}

QByteArray releaseNotesText() {
    const QString product = QString::fromUtf16(FDU_PRODUCT_NAME);
    const PackageBuild package = embeddedPackageBuild();
    const QString title = product + QStringLiteral(" Firmware Download Utility - Release Notes");

    // A title line, a line of "=", then one entry per build; entries are separated by lines of "-".
    QByteArray text = ascii(title) + '\n';
    text += QByteArray(text.size() - 1, '=') + '\n';
    text += ascii(QStringLiteral(" Build %1: Rev %2 \n").arg(package.build, package.revision));
    text += " -> Colour map for the current ink formulation\n";
    text += "      - Brighter reds and oranges on gloss stock\n";
    text += "      - Less ink on large solid areas\n";
    text += " -> Flash mode: the serial number stays reported\n";
    text += " -> Head cleaning adapts to the time since the last job\n";
    text += " -> Fixed: busy state after an interrupted job\n";
    text += " -> Fixed: rare feed stall after loading a new roll\n";
    text += " -> Fixed: first label after a cutter jam printed twice\n";
    text += kHistory;
    return text;
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        return false;
    };
    const QFileInfo target(path);
    if (target.isDir() && !target.isSymLink())
        return fail(QStringLiteral("It is a directory."));

    // QTemporaryFile creates the file exclusively (O_EXCL) under a fresh random name, so nothing
    // planted beforehand is ever opened. It is kept after the object goes, and the object goes
    // before the rename: Windows renames no file that is still open.
    QString written;
    {
        QTemporaryFile temporary(
            target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.tmp")));
        if (!temporary.open())
            return fail(temporary.errorString());
        written = temporary.fileName();
        if (temporary.write(bytes) != bytes.size() || !temporary.flush()) {
            return fail(temporary.errorString());
        }
        if (!temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
            return fail(temporary.errorString());
        }
        temporary.setAutoRemove(false);
    }

    // rename(2) replaces the directory entry itself: a symbolic link at the name is replaced by
    // the new file, and its target is left as it was (Windows: MoveFileEx, replacing).
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(written.toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()),
                            failure);
    if (failure) {
        QFile::remove(written);
        return fail(QString::fromStdString(failure.message()));
    }
    return true;
}

}  // namespace ui::window
