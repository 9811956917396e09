// The release notes: a fixed ASCII text, newest build first, that the window writes next to the
// process for the desktop to open.
#pragma once

#include <QByteArray>
#include <QString>

namespace ui::window {

// FDU_PRODUCT_NAME + "-ReleaseNotes.txt": a bare name, so it lands in the working directory.
QString releaseNotesFileName();

// The release notes, byte for byte: ASCII, lines ended by a single line feed, no byte-order mark.
// The first entry is the build of the embedded package (from FDU_FIRMWARE_FILE_NAME).
QByteArray releaseNotesText();

// Replaces the file at `path` with `bytes`: written to a new temporary file in the same directory,
// flushed to disk, then renamed over the name. A symbolic link (or anything else) at the name is
// replaced itself, never written through, and a reader never sees a half-written file. On failure
// returns false, leaves whatever was at the name untouched and describes the reason in `error`.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace ui::window
