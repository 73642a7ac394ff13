/*
 * Changes an environment variable for one scope and puts back the earlier state, including "not
 * set", when the scope ends.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace velmora::test {

// Sets an environment variable (nullopt: unsets it) for the guard's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        // An unset variable and an empty one both read as an empty m_old, so m_had tells them
        // apart.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is not copied, so the name must outlive the guard; a string literal does.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace velmora::test
