#include "season/season_document.h"

#include "harnix/atomic_file.h"

#include "harnix/file_access.h"
#include "harnix/file_tools.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"
#include "season/season_file.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <array>
#include <optional>
#include <utility>

namespace velmora::season {

namespace {

const QByteArray kSeasonMark = QByteArrayLiteral("[Track 1]");
constexpr qint64 kMarkWindow = 20;
constexpr int kWorkingCopyNumbers = 500;

const QString kRecentKey = QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Files");
constexpr int kRecentRows = 3;

QString fileNamePart(const QString& path)
{
    return harnix::FileTools::GetFilePart(path, harnix::GetFileName);
}

// QFile::copy refuses an existing target; a stale file of an earlier run must not survive as the season.
// The working copy is scratch, removed with its run: written plainly, without waiting for the
// disk to confirm it (QFile::copy does), but with the source's permissions as a copy keeps them.
bool copyFresh(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        QFile::remove(target);
        return false;
    }
    return out.setPermissions(in.permissions());
}

// Why a copy out of `source` failed: the source itself, or else the place it was copied to.
harnix::RuntimeError copyError(const QString& source)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return harnix::fileError(in);
    return harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
}

// Replaces `target` with the bytes of `source` through a temporary file renamed over it, so a
// failure leaves the old target whole. Returns the bytes written.
QByteArray replaceFile(const QString& source, const QString& target)
{
    QByteArray content = harnix::readWholeFile(source);

    const QFileInfo info(target);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw fileError(harnix::ErrorCode::PathNotFound, target);
    if (info.isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    // The rename would replace a read-only file; the document's read-only mark must hold.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        throw fileError(harnix::ErrorCode::PermissionDenied, target);

    harnix::writeFileAtomically(target, content);
    return content;
}

// The season image as the window stores it: `onScreen` written, then every slot that is there
// rewritten with what LoadTrackData reads of it, as leaving the slot would write it.
QByteArray asShown(const QByteArray& image, const QList<IniValue>& onScreen)
{
    // The window asks after every command and key press, mostly of an image it asked about just
    // before: the last answer is kept.
    struct Answer {
        QByteArray image;
        QList<IniValue> onScreen;
        QByteArray shown;
    };
    static thread_local std::optional<Answer> last;
    if (last && last->image == image && last->onScreen == onScreen)
        return last->shown;

    const QByteArray written = profileWriteAll(image, onScreen);
    QList<IniValue> slots;
    const std::array<std::optional<SlotData>, 16> all = allTrackDataOf(written);
    for (int slot = 1; slot <= 16; ++slot) {
        if (const std::optional<SlotData>& data = all[static_cast<std::size_t>(slot - 1)])
            slots += trackDataValues(slot, *data);
    }
    QByteArray shown = profileWriteAll(written, slots);
    last = Answer { image, onScreen, shown };
    return shown;
}

} // namespace

SeasonDocument::SeasonDocument(QString programDir, QString workDir)
    : m_programDir(std::move(programDir))
    , m_workDir(std::move(workDir))
    , m_random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()))
{
}

QString SeasonDocument::fileDir() const
{
    return m_workDir.isEmpty() ? m_programDir + QStringLiteral("/File") : m_workDir;
}

QString SeasonDocument::newWorkingCopyPath() const
{
    QDir().mkpath(fileDir());
    QString path;
    // Two working copies never exist at once: the new one may not take the old one's name.
    do {
        const int n = static_cast<int>(m_random.bounded(kWorkingCopyNumbers));
        path = fileDir() + QStringLiteral("/velm") + QString::number(n) + QStringLiteral(".lda");
    } while (!m_workingCopy.isEmpty() && path == m_workingCopy);
    return path;
}

QString SeasonDocument::convertedPath() const
{
    const QTime now = QTime::currentTime();
    return fileDir() + QLatin1Char('/') + QString::number(now.minute()) + QString::number(now.second())
        + QStringLiteral("tmp.vls");
}

bool SeasonDocument::copyIntoNewWorkingCopy(const QString& file)
{
    const QString path = newWorkingCopyPath();
    if (!copyFresh(file, path)) {
        QFile::remove(path);
        return false;
    }
    if (!m_workingCopy.isEmpty())
        QFile::remove(m_workingCopy);
    m_workingCopy = path;
    return true;
}

void SeasonDocument::NewWorkingCopy()
{
    // Errors are ignored: without a template the season is empty until its first write.
    if (!m_workingCopy.isEmpty())
        QFile::remove(m_workingCopy);
    m_workingCopy = newWorkingCopyPath();
    if (!copyFresh(m_programDir + QStringLiteral("/Mall.lda"), m_workingCopy)) {
        // Without a template the first write would decide the first section; a season that does not
        // start with [Track 1] would be refused when opened again.
        QFile start(m_workingCopy);
        if (start.open(QIODevice::WriteOnly))
            start.write(kSeasonMark + "\r\n");
    }
    makeUntitled();
    markUnchanged();
    slotOccupied.fill(false);
}

void SeasonDocument::MakeTempFile(const QString& file)
{
    // Errors are ignored. The old working copy goes only once the new one holds the file.
    if (copyIntoNewWorkingCopy(file))
        markUnchanged();
}

bool SeasonDocument::isSeasonDocument(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(kMarkWindow).contains(kSeasonMark);
}

SeasonDocument::OpenResult SeasonDocument::ShowFiles(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw harnix::fileError(f);
    const QByteArray head = f.read(kMarkWindow);
    const qint64 size = f.size();
    f.close();

    if (head.contains(kSeasonMark)) {
        // A document whose copy failed must not stay named: a later Save would write an empty season over it.
        if (!copyIntoNewWorkingCopy(file))
            throw copyError(file);
        m_documentPath = file;
        m_documentName = fileNamePart(file);
        markUnchanged();
        return OpenResult::Season;
    }

    const auto converter = m_converters.find(size);
    if (converter == m_converters.end() || !converter->second)
        return OpenResult::NotSupported;

    QDir().mkpath(fileDir());
    const QString output = convertedPath();
    // The converter adds to its target, so nothing of the same name may be left there; a working copy
    // converted at the same minute and second of an earlier hour moves aside first.
    if (output == m_workingCopy) {
        const QString moved = newWorkingCopyPath();
        if (QFile::rename(m_workingCopy, moved))
            m_workingCopy = moved;
    }
    QFile::remove(output);
    try {
        converter->second(file, output);
    } catch (...) {
        QFile::remove(output);
        throw;
    }
    if (!QFileInfo::exists(output))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    if (!m_workingCopy.isEmpty() && m_workingCopy != output)
        QFile::remove(m_workingCopy);
    m_workingCopy = output;
    makeUntitled();
    return OpenResult::Converted;
}

void SeasonDocument::OpenCommandFile(const QString& path)
{
    if (!copyIntoNewWorkingCopy(path))
        throw copyError(path);
    m_documentPath = path;
    m_documentName = fileNamePart(path);
    markUnchanged();
}

void SeasonDocument::Save()
{
    if (m_documentPath.isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument, QStringLiteral("The season has no name"));
    // Another running copy once emptied the shared working folder; the next Save then wrote a
    // season of only [Misc] and [Player] over the user's one.
    if (!QFileInfo(m_workingCopy).isFile())
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound,
            QStringLiteral("File not found: the working copy %1 is gone; %2 was not saved")
                .arg(QDir::toNativeSeparators(m_workingCopy), QDir::toNativeSeparators(m_documentPath)));
    if (!isSeasonDocument(m_workingCopy))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: the working copy %1 holds no season; %2 was not saved")
                .arg(QDir::toNativeSeparators(m_workingCopy), QDir::toNativeSeparators(m_documentPath)));
    m_baseline = Baseline { replaceFile(m_workingCopy, m_documentPath), {}, std::nullopt };
}

void SeasonDocument::saveAs(const QString& path)
{
    m_documentPath = path;
    m_documentName = fileNamePart(path);
    Save();
}

void SeasonDocument::makeUntitled()
{
    m_documentPath.clear();
    m_documentName.clear();
    m_baseline.reset();
}

bool SeasonDocument::hasUnsavedChanges(const QList<IniValue>& onScreen) const
{
    const std::optional<QByteArray> image = harnix::readFileIfReadable(m_workingCopy);
    if (!image)
        return false;
    if (!m_baseline)
        return true;
    // Nothing written and nothing typed since: no need to work out what either shows.
    if (*image == m_baseline->image && onScreen == m_baseline->onScreen)
        return false;
    if (!m_baseline->shown)
        m_baseline->shown = asShown(m_baseline->image, m_baseline->onScreen);
    return asShown(*image, onScreen) != *m_baseline->shown;
}

void SeasonDocument::markUnchanged(const QList<IniValue>& onScreen)
{
    m_baseline = Baseline { harnix::readFileIfThere(m_workingCopy), onScreen, std::nullopt };
}

std::optional<QByteArray> SeasonDocument::workingImage() const
{
    return harnix::readFileIfReadable(m_workingCopy);
}

QByteArray SeasonDocument::shownForm(const QByteArray& image, const QList<IniValue>& onScreen)
{
    return asShown(image, onScreen);
}

void SeasonDocument::writeWorkingCopy(const QByteArray& image)
{
    harnix::writeFileAtomically(m_workingCopy, image);
}

SeasonDocument::Identity SeasonDocument::identity() const
{
    std::shared_ptr<const Baseline> saved;
    if (m_baseline)
        saved = std::make_shared<const Baseline>(*m_baseline);
    return { m_documentPath, m_documentName, std::move(saved) };
}

void SeasonDocument::takeIdentity(const Identity& identity)
{
    m_documentPath = identity.path;
    m_documentName = identity.name;
    m_baseline.reset();
    if (identity.path.isEmpty() || identity.saved == nullptr)
        return;
    if (harnix::readFileIfReadable(identity.path) == identity.saved->image)
        m_baseline = *identity.saved;
}

void SeasonDocument::cleanUp()
{
    // Errors are ignored: nothing is saved at exit.
    QDirIterator it(fileDir(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext())
        QFile::remove(it.next());
    if (!m_workingCopy.isEmpty())
        QFile::remove(m_workingCopy);
}

void AddRecentFile(const harnix::Registry& registry, const QString& path)
{
    QStringList rows;
    const harnix::TaggedValue all = registry.GetAllValues(harnix::HKEY_CURRENT_USER, kRecentKey);
    if (all.isTable()) {
        const harnix::TaggedValue::Table& table = all.asTable();
        for (int r = 0; r < table.rows; ++r)
            rows << (table.columns > 1 ? table.at(r, 1).toText() : QString());
    }
    // A key with fewer than three values still gets all three rows.
    while (rows.size() < kRecentRows)
        rows << QString();

    const qsizetype found = rows.indexOf(path);
    if (found == 0)
        return;
    if (found == 1) {
        rows[1] = rows[0];
        rows[0] = path;
    } else if (found == 2 || found < 0) {
        rows[2] = rows[1];
        rows[1] = rows[0];
        rows[0] = path;
    } // found further down: nothing moves

    for (int r = 0; r < rows.size(); ++r)
        registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kRecentKey, QString::number(r), rows.at(r), 0);
}

std::optional<QStringList> LoadRecent(const harnix::Registry& registry)
{
    const harnix::TaggedValue all = registry.GetAllValues(harnix::HKEY_CURRENT_USER, kRecentKey);
    if (!all.isTable())
        return std::nullopt;
    const harnix::TaggedValue::Table& table = all.asTable();
    QStringList paths;
    for (int r = 0; r < table.rows && r < kRecentRows; ++r) {
        const QString value = table.columns > 1 ? table.at(r, 1).toText() : QString();
        if (!value.isEmpty())
            paths << value;
    }
    return paths;
}

} // namespace velmora::season
