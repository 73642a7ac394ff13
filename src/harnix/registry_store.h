#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velmora::harnix {

// The per-user registry store: keys and typed values kept in a REGEDIT4 text file.
// Key paths and value names compare without regard to case; keys and values keep the order
// in which they were first written, so enumeration is stable.
class RegistryStore {
public:
    static constexpr quint32 kTypeText = 1; // REG_SZ
    static constexpr quint32 kTypeBinary = 3; // REG_BINARY
    static constexpr quint32 kTypeDword = 4; // REG_DWORD

    struct Value {
        QString name; // "" is the key's default value
        quint32 type = kTypeText;
        QByteArray data; // texts as UTF-8 bytes, dwords as 4 bytes little-endian
    };
    struct Key {
        QString path; // "HKEY_CURRENT_USER\Software\Quillon", segments without empty ones
        std::vector<Value> values;

        const Value* findValue(const QString& name) const;
    };

    // Parses the text of a store file; `fileName` names the file in the error.
    // RuntimeError when the text is not a store (no REGEDIT4 header, a line that is neither
    // a section, a value nor a comment).
    static RegistryStore parse(const QByteArray& content, const QString& fileName);
    QByteArray serialize() const;

    // A missing file is an empty store; a damaged or unreadable one raises RuntimeError.
    static RegistryStore load(const QString& path);
    // The same, parsed once while the file stays as it is: the window reads some twenty values
    // as it starts, and each read would otherwise read and parse the whole file again.
    static std::shared_ptr<const RegistryStore> loadShared(const QString& path);
    // Writes through QSaveFile, so a failure leaves the old file whole; creates the folder.
    void save(const QString& path) const;

    // The full path of a key below a root ("HKEY_CURRENT_USER"), with '\' separators,
    // empty segments dropped. RuntimeError 5 for a path the store cannot hold.
    static QString keyPath(const QString& root, const QString& subPath);

    const Key* findKey(const QString& fullPath) const;
    // Creates the key and every missing key above it (below the root); returns it.
    Key& createKey(const QString& fullPath);
    // Sets a value in place (a new one goes last); true when anything changed.
    static bool setValue(Key& key, const QString& name, quint32 type, const QByteArray& data);

    const std::vector<Key>& keys() const { return m_keys; }

private:
    Key* findKeyMutable(const QString& fullPath);

    std::vector<Key> m_keys;
};

} // namespace velmora::harnix
