#pragma once

#include "game/folded_name_index.h"
#include "harnix/folder_snapshots.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace velmora::game {

// The one place that turns a name inside the game directory into a path. Installations copied
// from DOS name their files in any letter case, so every component of `relative` is matched
// without regard to case against what exists; a component that does not exist (yet) keeps the
// case given, and so does everything below it. `relative` may use "/" or "\" and may start with
// a separator ("\gp2.exe"). An empty gp2Dir gives "".
QString resolveGamePath(const QString& gp2Dir, const QString& relative);

// True for a name that stays inside the directory it is joined to: not empty, not absolute, no
// drive letter and no ".." component. Names read from game files (jam names) are checked with it
// before anything is deleted or archived under them.
bool isSafeRelativeGameName(const QString& name);

// While one lives, resolveGamePath on this thread lists each folder at most once and answers the
// names in other cases from that listing: one operation on a game folder of thousands of files
// would otherwise list a folder for every name it resolves. The exact name is still looked up
// first, and every name taken from a listing is confirmed to exist, so what the operation removes
// or renames away is never answered. Names the resolver handed out for files not there yet (in
// folders not there yet too) are looked up again, so the operation's own new files and renames
// into them count as soon as they exist, however early the folder was listed. An operation makes
// one for its length only: other programs' changes to the folder meanwhile are not seen, and the
// installation lock keeps our own other runs out. One made while another lives leaves the outer one
// in charge. Every part of the operation that lists a folder (the resolver, the DOS drive, the DOS
// work folder, the sweep of stale temporary files at its first atomic write there) shares one
// listing of it, and the sweep is made once.
class GameFolderListings {
public:
    GameFolderListings();
    ~GameFolderListings();
    GameFolderListings(const GameFolderListings&) = delete;
    GameFolderListings& operator=(const GameFolderListings&) = delete;

    // The entry of `dir` named `name` in another case than the one asked for, "" for none.
    QString otherCaseEntry(const QString& dir, const QString& name);
    // `name` was given out in `dir` for an entry that did not exist.
    void handedOut(const QString& dir, const QString& name);
    // The listing of dir that this thread's operation shares, made now if need be; null when no
    // GameFolderListings lives on this thread. The DOS drive reads its folders from it.
    static std::shared_ptr<const FoldedNameIndex> sharedIndexOf(const QString& dir);

private:
    struct Folder {
        std::shared_ptr<const FoldedNameIndex> index; // made on the first name asked
        QStringList handedOut;
    };
    Folder& folder(const QString& dir);
    static const FoldedNameIndex& indexOf(Folder& folder, const QString& dir);

    std::map<QString, Folder> m_folders; // by absolute, clean path
    bool m_active = false;
    harnix::FolderSnapshots m_snapshots;
};

} // namespace velmora::game
