#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFile;

namespace velmora::harnix {

// Read-only is the owner's write bit. It is honoured even when the process could write anyway
// (as root): a file the user protected is never written.
bool isReadOnlyFile(const QString& path);

// A normal file: a regular file (or a link to one) whose name does not start with '.', the hidden
// mark here. "" is none. The name is taken as it stands, wildcards included.
bool isNormalFile(const QString& path);

// Opens an existing file; never creates one. RuntimeError 53 when it is missing, 70 when it is
// read-only and the mode writes, else the error of the failed open; 53 and 70 name the file.
void openExistingFile(QFile& file, QIODevice::OpenMode mode);

// The whole content of a file, the one reader of whole files: RuntimeError 53 when it is missing,
// the error of the failed open when it cannot be opened (70 when access is refused), 75 when
// reading it fails.
QByteArray readWholeFile(const QString& path);
// The whole content of a file that may not be there: nullopt when it is missing, cannot be opened
// or a read fails.
std::optional<QByteArray> readFileIfReadable(const QString& path);
// The same for a file a DOS run may or may not have left: empty when it cannot be read.
QByteArray readFileIfThere(const QString& path);

// Every read of a whole directory into a list reports the directory here, so that tests can see a
// folder is not read more often than it has to be. Nothing but tests sets a hook.
using DirectoryListingHook = std::function<void(const QString& dir)>;
void setDirectoryListingHook(DirectoryListingHook hook);
void noteDirectoryListing(const QString& dir);

// The names of every entry of dir, hidden ones and links that lead nowhere too, unsorted and
// without "." and "..". Names alone, no entry looked at: a folder of thousands costs one read.
QStringList entryNames(const QString& dir);

} // namespace velmora::harnix
