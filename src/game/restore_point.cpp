/*
 * Turns a RestorePoint into the text of restore.json and back, and supplies the SHA-256 and path
 * helpers the restore works with. restorePointJson writes the fields without checking them, while
 * readRestorePoint checks the format, the id and time, and then each file entry, and stops with
 * the error from damaged at the first one that does not fit. It returns a point only when all
 * entries have passed, and does not look at the kept copies themselves. Some optional fields carry
 * meaning by being absent, so writer and reader must change together.
 */
#include "game/restore_point.h"

#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>

namespace velmora::game {

namespace {

const QString kManifest = QStringLiteral("restore.json");
constexpr int kFormat = 1;

[[noreturn]] void damaged(const QString& file, const QString& why)
{
    throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
        QDir::toNativeSeparators(file) + QStringLiteral(" is not a usable restore point: ") + why);
}

// Capitals are refused because hashes are compared byte for byte with what sha256Hex gives, which
// is lower case.
bool isHex64(const QByteArray& text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

qint64 RestorePoint::totalSize() const
{
    qint64 total = 0;
    for (const RestoreFile& file : files)
        total += file.size;
    return total;
}

QString RestorePoint::keptFile(const RestoreFile& file) const
{
    // Joins without a check of its own; for points read from disk, readRestorePoint has already
    // refused paths that climb out of `files`.
    return folder + QStringLiteral("/files/") + file.relativePath;
}

QString RestorePoint::fileNames(bool markNew) const
{
    QStringList names;
    for (const RestoreFile& file : files)
        names << QDir::toNativeSeparators(file.relativePath)
                + (markNew && !file.existed ? QStringLiteral(" (new)") : QString());
    return names.join(QStringLiteral(", "));
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; otherwise Qt computes the same digest, so callers get 64
    // hex characters either way.
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex();
}

QByteArray restorePointJson(const RestorePoint& point)
{
    QJsonArray files;
    for (const RestoreFile& file : point.files) {
        QJsonObject entry { { QStringLiteral("path"), file.relativePath }, { QStringLiteral("existed"), file.existed },
            { QStringLiteral("size"), file.size }, { QStringLiteral("sha256"), QString::fromLatin1(file.sha256) },
            { QStringLiteral("permissions"), file.permissions } };
        // Left out when not known, since an empty string already means that the export left no
        // file.
        if (file.sha256After)
            entry.insert(QStringLiteral("sha256After"), QString::fromLatin1(*file.sha256After));
        if (!file.writtenThrough.isEmpty())
            entry.insert(QStringLiteral("writtenThrough"), file.writtenThrough);
        files.append(entry);
    }
    const QJsonObject root { { QStringLiteral("format"), kFormat }, { QStringLiteral("id"), point.id },
        { QStringLiteral("gp2Dir"), point.gp2Dir },
        { QStringLiteral("time"), point.time.toUTC().toString(Qt::ISODateWithMs) },
        { QStringLiteral("season"), point.season },
        { QStringLiteral("items"), QJsonArray::fromStringList(point.items) }, { QStringLiteral("files"), files } };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

RestorePoint readRestorePoint(const QString& folder)
{
    const QString manifest = folder + QLatin1Char('/') + kManifest;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(harnix::readWholeFile(manifest), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        damaged(manifest, error.errorString());
    const QJsonObject root = document.object();
    // toInt gives 0 for a missing or non-numeric format, which is refused too.
    if (root.value(QStringLiteral("format")).toInt() != kFormat)
        damaged(manifest, QStringLiteral("unknown format"));

    RestorePoint point;
    point.folder = folder;
    point.id = root.value(QStringLiteral("id")).toString();
    point.gp2Dir = root.value(QStringLiteral("gp2Dir")).toString();
    point.time = QDateTime::fromString(root.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    point.season = root.value(QStringLiteral("season")).toString();
    for (const QJsonValue item : root.value(QStringLiteral("items")).toArray())
        point.items << item.toString();
    // The id must equal the folder's name, so a folder that was renamed or copied under another
    // name is refused.
    if (point.id != QDir(folder).dirName() || !point.time.isValid())
        damaged(manifest, QStringLiteral("its name or time is wrong"));

    for (const QJsonValue value : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject entry = value.toObject();
        RestoreFile file;
        file.relativePath = entry.value(QStringLiteral("path")).toString();
        // The defaults make gaps visible: an entry without `existed` counts as a kept file, and a
        // missing size becomes -1 and a missing checksum empty, which the check further down
        // refuses for such a file.
        file.existed = entry.value(QStringLiteral("existed")).toBool(true);
        file.size = entry.value(QStringLiteral("size")).toInteger(-1);
        file.sha256 = entry.value(QStringLiteral("sha256")).toString().toLatin1();
        file.permissions = entry.value(QStringLiteral("permissions")).toInt();
        if (entry.contains(QStringLiteral("sha256After")))
            file.sha256After = entry.value(QStringLiteral("sha256After")).toString().toLatin1();
        file.writtenThrough = entry.value(QStringLiteral("writtenThrough")).toString();
        if (!file.writtenThrough.isEmpty() && !QDir::isAbsolutePath(file.writtenThrough))
            damaged(manifest, QStringLiteral("%1 names a link target that is no path").arg(file.relativePath));
        // The path names a file to write in the user's game: it must stay inside it.
        const QString clean = QDir::cleanPath(file.relativePath);
        // cleanPath turns `a/../b` into `b`, so the comparison refuses it, but leaves `../b` as it
        // is, which is why a leading `..` has its own test. Backslashes are refused because the
        // manifest separates folders with `/` alone.
        if (file.relativePath.isEmpty() || clean != file.relativePath || QDir::isAbsolutePath(clean)
            || clean.startsWith(QStringLiteral("..")) || clean.contains(QLatin1Char('\\')))
            damaged(manifest, QStringLiteral("the file name \"%1\" leaves the game folder").arg(file.relativePath));
        if (file.existed && (file.size < 0 || !isHex64(file.sha256)))
            damaged(manifest, QStringLiteral("%1 has no size or checksum").arg(file.relativePath));
        // An empty value passes: it records that the export left no file.
        if (file.sha256After && !file.sha256After->isEmpty() && !isHex64(*file.sha256After))
            damaged(manifest, QStringLiteral("%1 has a damaged checksum").arg(file.relativePath));
        point.files.push_back(file);
    }
    return point;
}

} // namespace velmora::game
