#include "app/session_recovery.h"

#include "harnix/file_access.h"

#include "app/main_window.h"
#include "app/season_history.h"
#include "harnix/atomic_file.h"
#include "harnix/messages.h"
#include "harnix/runtime_error.h"
#include "season/season_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace velmora::app {

namespace {

const QString kNoteName = QStringLiteral("unsaved.json");
const QString kWorkingCopyKey = QStringLiteral("workingCopy");
const QString kDocumentKey = QStringLiteral("document");
const QString kChangedKey = QStringLiteral("changed");
const QString kSeasonSuffix = QStringLiteral(".vls");
const QString kNoteSuffix = QStringLiteral(".json");

QJsonObject readJson(const QString& path)
{
    return QJsonDocument::fromJson(harnix::readFileIfThere(path)).object();
}

QString noteOf(const QString& keptSeason)
{
    return keptSeason.chopped(kSeasonSuffix.size()) + kNoteSuffix;
}

// The note is scratch, as the working copy is: no wait for the disk, but renamed into place, so
// that a run killed while writing it leaves the old note whole.
bool writeNote(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QString changedText(const QDateTime& when)
{
    return QLocale().toString(when, QLocale::ShortFormat);
}

QString offerText(const RecoveredSeason& season)
{
    const QString what = season.documentPath.isEmpty()
        ? QStringLiteral("an untitled season")
        : QStringLiteral("%1 (in %2)")
              .arg(QFileInfo(season.documentPath).fileName(),
                  QDir::toNativeSeparators(QFileInfo(season.documentPath).absolutePath()));
    return QStringLiteral("Gp2 Velmora ended before these changes were saved: %1, last changed %2.\n\nReopen?")
        .arg(what, changedText(season.changedAt));
}

// As the season was left: a changed season of its document, so that Save writes where the user
// was saving, or an untitled one that Save asks a name for.
bool reopen(MainWindow& window, const RecoveredSeason& season)
{
    if (!window.askToSaveChanges())
        return false;
    AppState& state = window.state();
    const bool opened = runGuarded(state.messages, QStringLiteral("ReopenRecovered()"), [&] {
        state.document.OpenCommandFile(season.file);
        // No path makes it untitled.
        state.document.takeIdentity({ season.documentPath, QFileInfo(season.documentPath).fileName(), nullptr });
        window.LoadSeason();
        window.showDocumentTitle();
    });
    if (opened)
        window.history().reset();
    window.refreshUnsavedMarker();
    return opened;
}

} // namespace

QString recoveredFolder(const QString& dataDir)
{
    return dataDir + QStringLiteral("/Recovered");
}

QString keepSeason(
    const QString& dataDir, const QByteArray& image, const QString& documentPath, const QDateTime& changedAt)
{
    const QDir folder(recoveredFolder(dataDir));
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    QString name = QFileInfo(documentPath).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    const QString stem
        = folder.filePath(name + QLatin1Char(' ') + changedAt.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
    QString path = stem + kSeasonSuffix;
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(noteOf(path)); ++n)
        path = stem + QStringLiteral(" (%1)").arg(n) + kSeasonSuffix;
    try {
        // The season first: should the note be missing, it comes back as an untitled one.
        harnix::writeFileAtomically(path, image);
        const QJsonObject note { { kDocumentKey, documentPath }, { kChangedKey, changedAt.toString(Qt::ISODate) } };
        harnix::writeFileAtomically(noteOf(path), QJsonDocument(note).toJson());
    } catch (const harnix::RuntimeError&) {
        if (!QFileInfo::exists(path))
            return {};
    }
    return path;
}

QList<RecoveredSeason> recoveredSeasons(const QString& dataDir)
{
    QList<RecoveredSeason> seasons;
    const QDir folder(recoveredFolder(dataDir));
    const QFileInfoList files = folder.entryInfoList({ QLatin1Char('*') + kSeasonSuffix }, QDir::Files);
    for (const QFileInfo& file : files) {
        if (!season::SeasonDocument::isSeasonDocument(file.filePath()))
            continue;
        const QJsonObject note = readJson(noteOf(file.filePath()));
        QDateTime changed = QDateTime::fromString(note.value(kChangedKey).toString(), Qt::ISODate);
        if (!changed.isValid())
            changed = file.lastModified();
        seasons.append({ file.filePath(), note.value(kDocumentKey).toString(), changed });
    }
    std::stable_sort(seasons.begin(), seasons.end(),
        [](const RecoveredSeason& a, const RecoveredSeason& b) { return a.changedAt < b.changedAt; });
    return seasons;
}

void forgetRecoveredSeason(const RecoveredSeason& season)
{
    QFile::remove(season.file);
    QFile::remove(noteOf(season.file));
}

void UnsavedNote::update(const QString& runFolder, const season::SeasonDocument& document, bool changed)
{
    if (runFolder.isEmpty() || m_held)
        return;
    QByteArray wanted;
    if (changed && !document.workingCopy().isEmpty()) {
        const QJsonObject note { { kWorkingCopyKey, QFileInfo(document.workingCopy()).fileName() },
            { kDocumentKey, document.documentPath() } };
        wanted = QJsonDocument(note).toJson(QJsonDocument::Compact);
    }
    if (wanted == m_written)
        return;
    const QString path = runFolder + QLatin1Char('/') + kNoteName;
    if (wanted.isEmpty()) {
        if (QFile::remove(path) || !QFileInfo::exists(path))
            m_written.clear();
    } else if (writeNote(path, wanted)) {
        m_written = wanted;
    }
}

bool keepAbandonedChanges(const QString& runFolder, const QString& dataDir)
{
    const QJsonObject note = readJson(runFolder + QLatin1Char('/') + kNoteName);
    const QString name = note.value(kWorkingCopyKey).toString();
    // Only a file of that folder: the note is read back from the disk.
    if (name.isEmpty() || name != QFileInfo(name).fileName())
        return true;
    const QString workingCopy = runFolder + QLatin1Char('/') + name;
    if (!season::SeasonDocument::isSeasonDocument(workingCopy))
        return true;
    const std::optional<QByteArray> image = harnix::readFileIfReadable(workingCopy);
    const QString documentPath = note.value(kDocumentKey).toString();
    // Changes only typed into a field never reached the working copy: then nothing is left to keep.
    if (!image || (!documentPath.isEmpty() && harnix::readFileIfReadable(documentPath) == image))
        return true;
    const QDateTime changed = std::max(
        QFileInfo(workingCopy).lastModified(), QFileInfo(runFolder + QLatin1Char('/') + kNoteName).lastModified());
    return !keepSeason(dataDir, *image, documentPath, changed).isEmpty();
}

bool keepUnsavedChanges(MainWindow& window)
{
    if (!window.hasUnsavedChanges())
        return false;
    try {
        window.writeBack();
    } catch (const harnix::RuntimeError&) {
        // What the working copy holds is kept all the same.
    }
    const season::SeasonDocument& document = window.state().document;
    const std::optional<QByteArray> image = document.workingImage();
    const QString kept = image
        ? keepSeason(window.state().dataDir, *image, document.documentPath(), QDateTime::currentDateTime())
        : QString();
    if (kept.isEmpty()) {
        // The run folder stays with the working copy and its note, as a killed run's would: the next
        // start keeps them. The note no longer follows the window, which is about to close.
        window.state().unsavedNote.update(window.state().runFolder.path(), document, true);
        window.state().unsavedNote.hold();
        window.state().runFolder.leaveBehind();
        window.leaveWorkingFilesBehind();
        std::fputs("velm: the unsaved changes could not be kept now; the next start offers them\n", stderr);
    }
    // Unchanged now: the end asks nothing.
    window.markSeasonUnchanged();
    return !kept.isEmpty();
}

void offerRecoveredSeasons(MainWindow& window)
{
    AppState& state = window.state();
    for (const RecoveredSeason& season : recoveredSeasons(state.dataDir)) {
        const harnix::Messages::Answer answer = state.messages.question(
            offerText(season), harnix::Messages::Buttons::ReopenDiscard, harnix::Messages::Icon::Warning);
        if (answer == harnix::Messages::Answer::Discard
            || (answer == harnix::Messages::Answer::Reopen && reopen(window, season)))
            forgetRecoveredSeason(season);
    }
}

} // namespace velmora::app
