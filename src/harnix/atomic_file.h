#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace velmora::harnix {

class RuntimeError;

// Every temporary file the program writes beside a target is named ".<target>.velmora-XXXXXX.tmp"
// (six letters or digits), so one left by a killed run can be told from the user's own files.
bool isOurTempFile(const QString& fileName);

// Replaces the file at path with bytes in one step: a temporary file beside it receives every byte,
// is flushed to the disk and renamed over path. path keeps its permissions; a symbolic link is
// followed and its target replaced. On any failure the temporary file is removed, path is as it
// was, and RuntimeError names the file: 61 on a full disk, 70 when path or its folder may not be
// written (read-only is the owner's write bit, honoured also as root), 76 for a missing folder,
// 75 for a directory or any other failure. Our temporary files that a killed run left in the
// folder are removed first (removeStaleTempFiles).
void writeFileAtomically(const QString& path, QByteArrayView bytes);

// The file a write to path really replaces: symbolic links followed to their end, the folders on the
// way resolved; for a file that does not exist yet, its name in its resolved folder.
QString writtenFile(const QString& path);

// The error writeFileAtomically reports for a failed call on path with errno `error`: 61 for a full
// disk, 70 for refused access, 76 for a missing folder, 75 naming an input/output error, else 75.
RuntimeError fileErrorFromErrno(int error, const QString& path);

// Creates a new, empty file beside target named as isOurTempFile expects and returns its open
// descriptor (the caller closes it), with its name in tempPath. RuntimeError naming `shownAs` (the
// user's file) when none can be made.
int openNewTempFileBeside(const QString& target, const QString& shownAs, QString& tempPath);

// Writes every byte to device and flushes it, or throws RuntimeError (61 when the device reports
// a full disk, else 75). Qt's buffered writes report success before the bytes reach the disk;
// only the flush tells, so a write counts only after it.
void writeAllOrThrow(QIODevice& device, QByteArrayView bytes, const QString& what);

// How old a temporary file (or a half-made restore point) must be before a later run takes it for
// one a killed run left: a write takes milliseconds, so a minute is far beyond any running one.
inline constexpr int kStaleAfterSeconds = 60;

// Removes our temporary files in dir older than kStaleAfterSeconds. Errors are ignored: a file
// that cannot be removed now is tried again at the next run.
void removeStaleTempFiles(const QString& dir);

} // namespace velmora::harnix
