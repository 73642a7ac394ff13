#pragma once

#include "app/main_window.h"
#include "app/settings_keys.h"
#include "app/startup.h"
#include "harnix/cls_reg.h"
#include "namespaces.h"
#include "support/file_fixtures.h"
#include "support/recording_messages.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace velmora::test {

// Sets an environment variable for the fixture's lifetime.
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
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// One main window on its own program directory, registry store and desktop data directories,
// with message boxes and file dialogs answered by the test.
class AppFixture {
public:
    AppFixture()
        : m_registryEnv("VELMORA_REGISTRY", m_home.filePath(QStringLiteral("registry.reg")))
        , m_dataEnv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")))
        , m_configEnv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")))
    {
    }

    // The window as built, before the load sequence.
    MainWindow& build()
    {
        window = std::make_unique<MainWindow>(messages, dialogs);
        return *window;
    }
    // The window after the load sequence, as the program starts it.
    MainWindow& start(const QString& commandLine = QString())
    {
        build();
        runLoadSequence(*window, commandLine);
        return *window;
    }

    clsReg registry() const { return clsReg(m_home.filePath(QStringLiteral("registry.reg"))); }
    QString setting(const QString& name) const
    {
        return registry().GetValue(HKEY_CURRENT_USER, settingsKey(), name).toText();
    }
    void storeSetting(const QString& name, const QString& text) const
    {
        registry().SaveValue(HKEY_CURRENT_USER, REG_SZ, settingsKey(), name, text, 0);
    }
    void storeSetting(const QString& name, qint32 number) const
    {
        registry().SaveValue(HKEY_CURRENT_USER, REG_DWORD, settingsKey(), name, QString(), number);
    }
    QString classesRoot(const QString& key) const
    {
        return registry().GetValue(HKEY_CLASSES_ROOT, key, QString()).toText();
    }
    QString recent(int row) const
    {
        return registry().GetValue(HKEY_CURRENT_USER, recentFilesKey(), QString::number(row)).toText();
    }

    // A scratch directory beside the program directory.
    QString scratch(const QString& name) const
    {
        QString path = m_home.filePath(QStringLiteral("scratch/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }
    QString dataHome() const { return m_home.filePath(QStringLiteral("data")); }
    const TestProgramDir& programDir() const { return m_programDir; }

    RecordingMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    ~AppFixture() { window.reset(); }

private:
    QTemporaryDir m_home;
    ScopedEnv m_registryEnv;
    ScopedEnv m_dataEnv;
    ScopedEnv m_configEnv;
    TestProgramDir m_programDir;
};

// A menu entry by its objectName ("mnuSave"), as the help and the tables of tests name them;
// nullptr for none. The program itself reaches its entries through MainWindow::menuEntry.
inline QAction* namedEntry(const MainWindow& window, const QString& name)
{
    return window.findChild<QAction*>(name);
}

// The texts of the error boxes shown.
inline QStringList errorBoxes(const RecordingMessages& messages)
{
    QStringList out;
    for (const RecordingMessages::Shown& shown : messages.shown) {
        if (shown.icon == Messages::Icon::Critical && shown.text.startsWith(QLatin1String("Error Nr: ")))
            out << shown.text;
    }
    return out;
}

} // namespace velmora::test
