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

// Older builds of the firmware line, newest first; the embedded package's entry comes before them.
constexpr const char* kHistory =
    "-------------------------------------------------------------------------\n"
    " Build 2588A: Rev 023 \n"
    " -> New colour map for the 023 print engine line\n"
    "      - Deeper blacks on matte and gloss label stock\n"
    "      - Smoother gradients in skin tones and light blues\n"
    " -> Faster start of the first label after waking from standby\n"
    " -> Fixed: the gap sensor could lose calibration after a paper jam\n"
    "-------------------------------------------------------------------------\n"
    " Build 2541C: Rev 017 \n"
    " -> Cutter: cleaner cut on thick synthetic labels\n"
    " -> Network settings are kept across firmware updates\n"
    " -> Fixed: the status page reported the ink level of the wrong cartridge\n"
    "      - Affected only printers with a replaced cartridge holder\n"
    "-------------------------------------------------------------------------\n"
    " Build 2497B: Rev 017 \n"
    " -> Print head service routine runs less often when idle\n"
    "      - Saves ink on printers that stay switched on for days\n"
    " -> USB: the printer answers identification requests during warm-up\n"
    " -> Fixed: long jobs could pause for a few seconds every 200 labels\n"
    "-------------------------------------------------------------------------\n"
    " Build 2450: Rev 016 \n"
    " -> First release of the 016 firmware line\n"
    " -> Support for continuous and die-cut label rolls up to 8.5 inches\n"
    " -> Automatic media detection at power on\n"
    "      - Gap, black mark and continuous media\n"
    " -> Secure, signed firmware packages only\n"
    "-------------------------------------------------------------------------\n";

}  // namespace

QString releaseNotesFileName() {
    return QString::fromUtf16(FDU_PRODUCT_NAME) + QStringLiteral("-ReleaseNotes.txt");
}

QByteArray releaseNotesText() {
    const QString product = QString::fromUtf16(FDU_PRODUCT_NAME);
    const PackageBuild package = embeddedPackageBuild();
    const QString title = product + QStringLiteral(" Firmware Download Utility - Release Notes");

    QByteArray text = ascii(title) + '\n';
    text += QByteArray(text.size() - 1, '=') + '\n';
    text += "This utility installs the firmware build listed first below.\n";
    text += "Printers end switched off once their update is complete.\n";
    text += "-------------------------------------------------------------------------\n";
    text += ascii(QStringLiteral(" Build %1: Rev %2 \n").arg(package.build, package.revision));
    text += " -> Firmware package built into this utility\n";
    text += " -> Colour map updated for the current ink formulation\n";
    text += "      - Brighter reds and oranges on gloss label stock\n";
    text += "      - Less ink on large solid areas, faster drying\n";
    text += " -> Flash mode: the printer reports its serial number while updating\n";
    text += " -> Fixed: the printer could stay busy after an interrupted job\n";
    text += " -> Fixed: rare paper feed stall after loading a new roll\n";
    text += kHistory;
    text += "End of release notes.\n";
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
