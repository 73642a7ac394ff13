#include "harnix/registry.h"

#include "harnix/registry_store.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <utility>

namespace velmora::harnix {

namespace {

// What the enumeration's fixed buffers take: names up to 254 characters, data up to 4000 bytes.
constexpr qsizetype kMaxEnumNameLength = 254;
constexpr qsizetype kMaxEnumDataSize = 4000;

QString rootName(SELECT_HKEY hKey)
{
    switch (hKey) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    }
    throw RuntimeError(ErrorCode::InvalidArgument,
        QStringLiteral("Unknown registry root 0x%1").arg(static_cast<quint32>(hKey), 8, 16, QLatin1Char('0')));
}

TaggedValue valueResult(const RegistryStore::Value& value)
{
    if (value.type == RegistryStore::kTypeDword) {
        quint32 n = 0;
        for (qsizetype b = qMin<qsizetype>(value.data.size(), 4) - 1; b >= 0; --b)
            n = (n << 8) | static_cast<unsigned char>(value.data.at(b));
        return static_cast<qint32>(n);
    }
    if (value.type == RegistryStore::kTypeText) {
        // A text stored with its terminating zero reads the same as one stored without.
        const qsizetype zero = value.data.indexOf('\0');
        return QString::fromUtf8(zero < 0 ? value.data : value.data.left(zero));
    }
    return {};
}

QByteArray dwordBytes(qint32 value)
{
    const auto v = static_cast<quint32>(value);
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

Registry::Registry()
    : m_storePath(
        qEnvironmentVariableIsEmpty("VELMORA_REGISTRY") ? defaultStorePath() : qEnvironmentVariable("VELMORA_REGISTRY"))
{
}

Registry::Registry(QString storePath)
    : m_storePath(std::move(storePath))
{
}

QString Registry::defaultStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillon/velmora-registry.reg");
}

void Registry::SaveValue(SELECT_HKEY hKey, qint32 lType, const QString& Path, const QString& ValueName,
    const QString& strData, qint32 lData) const
{
    const QString path = RegistryStore::keyPath(rootName(hKey), Path);
    const auto change = [&](RegistryStore& store) {
        const bool existed = store.findKey(path) != nullptr;
        RegistryStore::Key& key = store.createKey(path);
        bool changed = !existed;
        // Texts are kept without a terminating zero, so "" is a value of zero bytes.
        if (lType == REG_SZ)
            changed |= RegistryStore::setValue(key, ValueName, RegistryStore::kTypeText, strData.toUtf8());
        else if (lType == REG_DWORD)
            changed |= RegistryStore::setValue(key, ValueName, RegistryStore::kTypeDword, dwordBytes(lData));
        return changed;
    };
    // A value that already stands needs no write, nor the lock, which the system flushes to disk.
    if (RegistryStore as = *RegistryStore::loadShared(m_storePath); !change(as))
        return;
    // Two running copies share the store: the read, the change and the write happen under one
    // lock, so what the other copy wrote in between is kept, not overwritten.
    QDir().mkpath(QFileInfo(m_storePath).absolutePath());
    QLockFile lock(m_storePath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        if (lock.error() == QLockFile::LockFailedError)
            throw RuntimeError(ErrorCode::PathFileAccess,
                QStringLiteral("The registry store \"%1\" is locked by another running copy of the program")
                    .arg(QDir::toNativeSeparators(m_storePath)));
        // The lock file itself could not be written: say why, not that someone holds it.
        const QStorageInfo volume(QFileInfo(m_storePath).absolutePath());
        const bool full = volume.isValid() && volume.bytesAvailable() <= 0;
        const ErrorCode code = full                      ? ErrorCode::DiskFull
            : lock.error() == QLockFile::PermissionError ? ErrorCode::PermissionDenied
                                                         : ErrorCode::PathFileAccess;
        throw RuntimeError(code,
            QStringLiteral("The registry store \"%1\" cannot be written: its lock file \"%2\" cannot be made (%3)")
                .arg(QDir::toNativeSeparators(m_storePath),
                    QDir::toNativeSeparators(m_storePath + QStringLiteral(".lock")),
                    full ? QStringLiteral("the disk is full") : standardErrorDescription(static_cast<int>(code))))
            .about(m_storePath);
    }
    RegistryStore store = RegistryStore::load(m_storePath);
    if (change(store))
        store.save(m_storePath);
}

TaggedValue Registry::GetValue(SELECT_HKEY hKey, const QString& strPath, const QString& strValue) const
{
    const QString path = RegistryStore::keyPath(rootName(hKey), strPath);
    const std::shared_ptr<const RegistryStore> store = RegistryStore::loadShared(m_storePath);
    const RegistryStore::Key* key = store->findKey(path);
    const RegistryStore::Value* value = key == nullptr ? nullptr : key->findValue(strValue);
    return value == nullptr ? TaggedValue() : valueResult(*value);
}

TaggedValue Registry::GetAllValues(SELECT_HKEY hKey, const QString& strPath) const
{
    const QString path = RegistryStore::keyPath(rootName(hKey), strPath);
    const std::shared_ptr<const RegistryStore> store = RegistryStore::loadShared(m_storePath);
    const RegistryStore::Key* key = store->findKey(path);
    std::vector<const RegistryStore::Value*> rows;
    if (key != nullptr) {
        for (const RegistryStore::Value& v : key->values) {
            // The enumeration ends at the first value that does not fit its buffers.
            if (v.name.size() > kMaxEnumNameLength || v.data.size() > kMaxEnumDataSize)
                break;
            rows.push_back(&v);
        }
    }
    if (rows.empty())
        return 1;
    TaggedValue result = TaggedValue::table(static_cast<int>(rows.size()), 2);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        result.asTable().at(i, 0) = rows[static_cast<size_t>(i)]->name;
        result.asTable().at(i, 1) = valueResult(*rows[static_cast<size_t>(i)]);
    }
    return result;
}

} // namespace velmora::harnix
