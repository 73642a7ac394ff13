#pragma once

#include "game/folded_name_index.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include <optional>

namespace velmora::game {

// DOS takes a path of at most this many characters, drive and root included ("C:\...").
inline constexpr int kDosPathLimit = 79;
// DOS hands a program at most this many characters after its name, the leading blank included.
inline constexpr int kCommandTailLimit = 126;
// DOSBox 0.74 aborts ("buffer overflow detected") when the folder it mounts has a longer path, in
// bytes as the file system spells it.
inline constexpr int kMountPathLimit = 238;

// The length of the command tail DOS builds from these words: a blank before each.
qsizetype commandTailLength(const QStringList& words);

// A file or folder name DOS takes as it stands: one to eight characters, optionally a dot and
// one to three more, of letters, digits and _ - ! # $ & ' ( ) @ ^ { } ~ ; never a device name
// (CON, NUL, COM1, ...), which DOS would open instead of the file. Letter case plays no part.
bool isValidDosName(const QString& name);

// True for a name ending in .exe, .com or .bat (any letter case): what DOS starts.
bool isDosProgramName(const QString& name);
// True for .bat (any letter case).
bool isDosBatchName(const QString& name);

// Why a folder cannot be mounted as a DOS drive; "" when it can. It must be an existing folder,
// and its path goes onto DOSBox's command line inside double quotes, where DOSBox also expands
// %...%: a double quote, a per cent sign or a control character in it is refused, and so is a
// path longer than kMountPathLimit.
QString mountFolderProblem(const QString& folder);

// The host folder that DOSBox mounts as drive C:, and the DOS names of the paths inside it.
// Host names are used as they are; DOS is blind to letter case, so the DOS path is upper case.
class DosDrive {
public:
    explicit DosDrive(const QString& folder); // made absolute and clean
    const QString& folder() const { return m_folder; }

    // The DOS path of a host path, or why DOS would not open exactly that file by it.
    struct Lookup {
        std::optional<QString> dosPath; // "C:\CIRCUITS\F1CT01.DAT"
        QString problem; // in words, when there is no DOS path
    };
    // DOS opens exactly the file by its DOS path only when the path lies inside the folder, and
    // the name and every folder on its way are 8.3 names, none shares its name with a sibling
    // that differs only in letter case (DOS sees one name for both), none is a "~N" name beside a
    // long-named sibling (DOSBox gives that sibling the "~N" name and renames the real one), and
    // the whole path is within kDosPathLimit. A path that does not exist yet is checked up to
    // where it does. Each folder is listed once per DosDrive.
    Lookup lookUp(const QString& hostPath) const;
    // "C:\CIRCUITS\F1CT01.DAT" for <folder>/circuits/f1ct01.dat, "C:\" for the folder itself;
    // std::nullopt where lookUp finds a problem.
    std::optional<QString> dosPath(const QString& hostPath) const { return lookUp(hostPath).dosPath; }

private:
    std::optional<Lookup> lookUpBelow(const QString& root, const QString& path) const;
    // Why a name in `folder` is no safe DOS name there ("" when it is one).
    QString siblingProblem(const QString& folder, const QString& name) const;
    // A folder's entries found by case-blind name, and those that are no 8.3 names in name order
    // (found when a "~N" name first asks): a lookup then costs the same in a folder of thousands.
    // Inside an operation on the game folder the entries are the operation's shared listing.
    struct Listing {
        std::shared_ptr<const FoldedNameIndex> entries;
        std::optional<QStringList> longNames;
    };
    Listing& entriesOf(const QString& folder) const;

    QString m_folder;
    mutable std::shared_ptr<std::map<QString, Listing>> m_listings;
};

} // namespace velmora::game
