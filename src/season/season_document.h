#pragma once

#include "season/profile.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace velmora::harnix {
class Registry;
}

namespace velmora::season {

// The open season: its working copy in ProgramDir/File and the document it was opened from.
// The program never edits a document in place; Save copies the working copy over it.
class SeasonDocument {
    // The season when it was last unchanged: the image and the window's values then. What they
    // show is worked out only when a later look finds either changed.
    struct Baseline {
        QByteArray image;
        QList<IniValue> onScreen;
        mutable std::optional<QByteArray> shown;
    };

public:
    // Writes the season file of another format (told apart by its size) to `output`.
    using Converter = std::function<void(const QString& foreignFile, const QString& output)>;

    // The working files live in workDir (this running copy's own folder), else in programDir/File.
    explicit SeasonDocument(QString programDir, QString workDir = {});

    const QString& programDir() const { return m_programDir; }
    const QString& workingCopy() const { return m_workingCopy; }
    const QString& documentPath() const { return m_documentPath; }
    const QString& documentName() const { return m_documentName; }
    bool isUntitled() const { return m_documentName.isEmpty(); }

    int currentSlot = 0; // 0 none, 1-16
    std::array<bool, 16> slotOccupied {}; // slot has a track path

    // Fresh copy of Mall.lda; untitled. Errors are ignored.
    void NewWorkingCopy();
    // New working copy holding a copy of `file`. Errors are ignored.
    void MakeTempFile(const QString& file);

    enum class OpenResult { Season, Converted, NotSupported };
    // The file part of opening: a season document ("[Track 1]" in its first 20 bytes) becomes the
    // working copy and the document; a foreign season of a known size is converted and untitled;
    // anything else is NotSupported and changes nothing.
    OpenResult ShowFiles(const QString& file);
    // The season named on the command line: copied without any test. RuntimeError on failure.
    void OpenCommandFile(const QString& path);

    // Copies the working copy over the document through a temporary file. RuntimeError on failure;
    // the old document stays whole. A working copy that is missing or is no season (it lacks
    // "[Track 1]") is refused: it never replaces the user's season.
    void Save();
    // Takes the new name, then saves. RuntimeError on failure (the name is already taken).
    void saveAs(const QString& path);
    // The import and the random season leave the season without a name, and changed until saved.
    void makeUntitled();
    // Exit: deletes every file in ProgramDir/File, then the working copy. Errors are ignored.
    void cleanUp();

    void setConverter(qint64 size, Converter converter) { m_converters[size] = std::move(converter); }

    // --- Unsaved changes. The baseline is the season as it was opened or last saved, or the fresh
    // copy of the template. A converted foreign season and the import have none: they count as
    // changed until saved.
    // True while the working copy, with `onScreen` written over it (the window's data not yet
    // written back), differs from the baseline. Slots compare as LoadTrackData shows them, so a slot
    // that was only looked at is no change (an empty slot's blank lap count is stored as 3 when left).
    // A working copy that cannot be read holds nothing to save: false.
    bool hasUnsavedChanges(const QList<IniValue>& onScreen = {}) const;
    // The working copy as it stands, with `onScreen` written over it, becomes the baseline: what a
    // window shows of a season it has just loaded is no change of the user's.
    void markUnchanged(const QList<IniValue>& onScreen = {});
    bool hasBaseline() const { return m_baseline.has_value(); }

    // --- Undo. A season's state is its working copy as the window would leave it (`onScreen` written
    // over it, slots as LoadTrackData shows them) and the document it belongs to.
    struct Identity {
        QString path;
        QString name;
        // The season as it was last opened or saved under that name.
        std::shared_ptr<const Baseline> saved;
        // The same document, however often it was saved.
        bool operator==(const Identity& other) const { return path == other.path && name == other.name; }
    };
    Identity identity() const;
    // The working copy's bytes as they are; nullopt when it cannot be read.
    std::optional<QByteArray> workingImage() const;
    // `image` with `onScreen` written over it and its slots as LoadTrackData shows them.
    static QByteArray shownForm(const QByteArray& image, const QList<IniValue>& onScreen);
    // The working copy becomes `image` (written whole or not at all: RuntimeError on failure).
    void writeWorkingCopy(const QByteArray& image);
    // The season belongs to that document again. Compared with the season as it was saved then while
    // the document still holds that; a document changed since or gone: changed until saved.
    void takeIdentity(const Identity& identity);

    // "[Track 1]" lies wholly within the first 20 bytes.
    static bool isSeasonDocument(const QString& file);

private:
    QString newWorkingCopyPath() const;
    QString fileDir() const; // the working files' folder
    QString convertedPath() const; // ProgramDir/File/<minute><second>tmp.vls
    // Copies `file` to a new working copy; the old one is deleted only when that succeeded.
    bool copyIntoNewWorkingCopy(const QString& file);

    QString m_programDir;
    QString m_workDir;
    QString m_workingCopy;
    QString m_documentPath;
    QString m_documentName;
    std::map<qint64, Converter> m_converters;
    std::optional<Baseline> m_baseline;
    mutable QRandomGenerator m_random; // seeded from the clock
};

// The recent-files list under HKEY_CURRENT_USER "Software\Quillon\Gp2 Velmora\Files".
void AddRecentFile(const harnix::Registry& registry, const QString& path);
// The paths of rows 0, 1, 2 that are not "" in order; nullopt when the key has no values.
std::optional<QStringList> LoadRecent(const harnix::Registry& registry);

} // namespace velmora::season
