#pragma once

#include "harnix/tagged_value.h"

#include <QString>

namespace velmora::harnix {

enum SELECT_HKEY : quint32 { HKEY_CLASSES_ROOT = 0x80000000u, HKEY_CURRENT_USER = 0x80000001u };
enum REG_DATA : qint32 { REG_SZ = 1, REG_DWORD = 4 };

// Registry access on the per-user store file (REGEDIT4 text). Holds no state between calls:
// every operation reads the store, and a write replaces it atomically.
// A damaged store file raises RuntimeError instead of being emptied.
class Registry {
public:
    Registry(); // the store named by VELMORA_REGISTRY, else defaultStorePath()
    explicit Registry(QString storePath);

    // lType REG_SZ stores strData, REG_DWORD stores lData, anything else only creates the key.
    // ValueName "" is the key's default value.
    void SaveValue(SELECT_HKEY hKey, qint32 lType, const QString& Path, const QString& ValueName,
        const QString& strData = QString(), qint32 lData = 0) const;
    // An integer, a text, or empty (missing, or a type other than REG_SZ and REG_DWORD).
    TaggedValue GetValue(SELECT_HKEY hKey, const QString& strPath, const QString& strValue) const;
    // An n x 2 table (names, values) in the store's order, or the integer 1 when the key yields no value.
    TaggedValue GetAllValues(SELECT_HKEY hKey, const QString& strPath) const;

    const QString& storePath() const { return m_storePath; }
    static QString defaultStorePath();

private:
    QString m_storePath;
};

} // namespace velmora::harnix
