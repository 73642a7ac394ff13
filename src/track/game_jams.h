#pragma once

#include <QString>

namespace velmora::track {

// The game's own jam files, listed in ProgramDir/Jams.lda. A track's jam name counts as one of
// them when the name in lower case, without its first nine characters (the folder "gamejams\")
// and its last four (".jam"), stands between double quotes in that file.
class GameJams {
public:
    // Reads the whole of Jams.lda in lower case. The text is emptied first, so after a failure
    // (RuntimeError 53 for a missing file) no name counts as the game's.
    void LoadGameJams(const QString& programDir);
    // Against the text last loaded; false while none is.
    bool IsGameJam(const QString& name) const;
    // True when the list says it names every file of the game's own "gamejams" folder (a line
    // "; complete" that a user adds after extending it). Our shipped list names only the jams we
    // know, so until then a file in that folder may be the game's even when the list lacks it.
    bool coversGameJamsFolder() const;
    void clear() { m_text.clear(); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace velmora::track
