#pragma once

#include "app/main_window.h"
#include "app/settings_keys.h"
#include "app/startup.h"
#include "app/welcome_dialog.h"
#include "game/ui/misc_settings_page.h"
#include "harnix/registry.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"
#include "support/file_fixtures.h"
#include "support/recording_messages.h"
#include "support/scoped_env.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::test {

// One main window on its own program directory, registry store and desktop data directories,
// with message boxes and file dialogs answered by the test.
class AppFixture {
public:
    AppFixture()
        : m_registryEnv("VELMORA_REGISTRY", m_home.filePath(QStringLiteral("registry.reg")))
        , m_dataEnv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")))
        // No installed package's desktop entry: the association is the one a build tree writes.
        , m_dataDirsEnv("XDG_DATA_DIRS", m_home.filePath(QStringLiteral("system")))
        , m_configEnv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")))
    {
    }

    // The window as built, before the load sequence. A start without a game folder shows the
    // welcome, which `welcome` answers; by default it picks "Choose your GP2 folder…", so that the
    // folder picker comes next, answered by `dialogs`.
    app::MainWindow& build()
    {
        window = std::make_unique<app::MainWindow>(messages, dialogs);
        window->state().showWelcome = [this](app::WelcomeDialog& dialog) {
            ++welcomesShown;
            if (welcome)
                welcome(dialog);
        };
        return *window;
    }
    // The window after the load sequence, as the program starts it.
    app::MainWindow& start(const QString& commandLine = QString())
    {
        build();
        app::runLoadSequence(*window, commandLine);
        return *window;
    }

    harnix::Registry registry() const { return harnix::Registry(m_home.filePath(QStringLiteral("registry.reg"))); }
    QString setting(const QString& name) const
    {
        return registry().GetValue(harnix::HKEY_CURRENT_USER, app::settingsKey(), name).toText();
    }
    void storeSetting(const QString& name, const QString& text) const
    {
        registry().SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, app::settingsKey(), name, text, 0);
    }
    void storeSetting(const QString& name, qint32 number) const
    {
        registry().SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_DWORD, app::settingsKey(), name, QString(), number);
    }
    QString classesRoot(const QString& key) const
    {
        return registry().GetValue(harnix::HKEY_CLASSES_ROOT, key, QString()).toText();
    }
    QString recent(int row) const
    {
        return registry().GetValue(harnix::HKEY_CURRENT_USER, app::recentFilesKey(), QString::number(row)).toText();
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
    std::function<void(app::WelcomeDialog&)> welcome
        = [](app::WelcomeDialog& dialog) { dialog.chooseFolderButton()->click(); };
    int welcomesShown = 0;
    std::unique_ptr<app::MainWindow> window;

    ~AppFixture() { window.reset(); }

private:
    QTemporaryDir m_home;
    ScopedEnv m_registryEnv;
    ScopedEnv m_dataEnv;
    ScopedEnv m_dataDirsEnv;
    ScopedEnv m_configEnv;
    TestProgramDir m_programDir;
};

// A menu entry by its objectName ("mnuSave"), as the help and the tables of tests name them;
// nullptr for none. The program itself reaches its entries through MainWindow::menuEntry.
inline QAction* namedEntry(const app::MainWindow& window, const QString& name)
{
    return window.findChild<QAction*>(name);
}

// The texts of the error boxes shown.
inline QStringList errorBoxes(const RecordingMessages& messages)
{
    QStringList out;
    for (const RecordingMessages::Shown& shown : messages.shown) {
        if (shown.icon == harnix::Messages::Icon::Critical && shown.text.startsWith(QLatin1String("Error Nr: ")))
            out << shown.text;
    }
    return out;
}

// A season of one slot and a year, for a window to open.
inline const QByteArray kOneSlotSeason = "[Track 1]\r\nName=Monza\r\n[Misc]\r\nYear=2001\r\n";

// The year on the Misc Settings page, as typed there.
inline void setYear(app::MainWindow& window, int year)
{
    season::MiscSettings settings = window.miscSettingsPage()->settings();
    settings.year = year;
    window.miscSettingsPage()->setSettings(settings);
}

// A slot on the Track Data page, as the tree's selection shows it.
inline void showSlot(app::MainWindow& window, int slot)
{
    window.pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    QTreeWidgetItem* item = window.seasonTree()->slotNode(slot);
    window.seasonTree()->selectNode(item);
    window.treeCommands()->showNode(item);
}

// A value of the window's working copy.
inline QString workingValue(app::MainWindow& window, const char* section, const char* key)
{
    return season::GetIniValue(QLatin1String(section), QLatin1String(key), window.state().document.workingCopy());
}

// A value of slot n ("Track n") in the window's working copy.
inline QString slotValue(app::MainWindow& window, int slot, const char* key)
{
    return season::GetIniValue(season::slotSection(slot), QLatin1String(key), window.state().document.workingCopy());
}

// A text box of the Track Data page by its objectName ("txtName").
inline QLineEdit* trackDataBox(app::MainWindow& window, const char* name)
{
    return window.trackDataPage()->findChild<QLineEdit*>(QLatin1String(name));
}

} // namespace velmora::test
