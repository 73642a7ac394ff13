/*
 * Changes an environment variable for one scope and puts the earlier state back on destruction.
 * The old value is read in the initializer list, before the constructor body overwrites it.
 */
#pragma once

#include "namespaces.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace velmora::test {

// Sets an environment variable for the guard's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        // An unset variable and an empty one both read back as an empty array, so the flag decides
        // between restoring and removing.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Holds the pointer, not a copy, so the name must outlive the guard.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace velmora::test
