#pragma once

#include "namespaces.h"

#include <QString>

#include <optional>

namespace velmora::game {

// DOS takes a path of at most this many characters, drive and root included ("C:\...").
inline constexpr int kDosPathLimit = 79;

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
// %...%: a double quote, a per cent sign or a control character in it is refused.
QString mountFolderProblem(const QString& folder);

// The host folder that DOSBox mounts as drive C:, and the DOS names of the paths inside it.
// Host names are used as they are; DOS is blind to letter case, so the DOS path is upper case.
class DosDrive {
public:
    explicit DosDrive(const QString& folder); // made absolute and clean
    const QString& folder() const { return m_folder; }

    // "C:\CIRCUITS\F1CT01.DAT" for <folder>/circuits/f1ct01.dat, "C:\" for the folder itself.
    // std::nullopt for a path outside the folder, a component that is no valid 8.3 name, or a
    // DOS path longer than DOS takes.
    std::optional<QString> dosPath(const QString& hostPath) const;

private:
    std::optional<QString> dosPathBelow(const QString& root, const QString& path) const;

    QString m_folder;
};

} // namespace velmora::game
