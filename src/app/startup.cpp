#include "app/startup.h"

#include "app/after_first_paint.h"
#include "app/file_association.h"
#include "app/lap_time_hookup.h"
#include "app/main_window.h"
#include "app/session_recovery.h"
#include "app/settings_keys.h"
#include "app/shell_styles.h"
#include "app/welcome_dialog.h"
#include "controls/busy_cursor.h"
#include "game/game_paths.h"
#include "game/ui/misc_settings_page.h"
#include "harnix/messages.h"
#include "harnix/number_text.h"
#include "harnix/program_dir.h"
#include "laptime/ui/lap_time_page.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/track_info_panel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include <cmath>
#include <limits>
#include <optional>

namespace velmora::app {

void adoptProgramFolderLapStore(const QString& programDir, const QString& dataDir)
{
    // Earlier versions kept the lap time database beside the program: the first start with a
    // data folder takes a copy and leaves the old file where it is.
    const QString old = laptime::ui::LapTimePage::storeFileIn(programDir);
    const QString current = laptime::ui::LapTimePage::storeFileIn(dataDir);
    if (!QFileInfo::exists(current) && QFileInfo(old).isFile())
        QFile::copy(old, current);
}

namespace {

// A failing step of the load sequence is passed over; the next one still runs.
template <typename Step> void loadStep(Step&& step)
{
    try {
        step();
    } catch (...) {
        // Ignored on purpose: the program starts with whatever could be set.
    }
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

QString executableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

QString commandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString defaultRunGp2Path(const QString& gp2Dir)
{
    if (!gp2Dir.isEmpty()) {
        QString found = game::resolveGamePath(gp2Dir, QStringLiteral("gp2.exe"));
        if (QFileInfo(found).isFile())
            return found;
    }
    return gp2Dir + QStringLiteral("/Gp2.exe");
}

qint32 settingNumber(const harnix::TaggedValue& value)
{
    if (value.isEmpty())
        return 0;
    if (value.isInteger())
        return value.toInt();
    const QString text = value.toText().trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || text.isEmpty() || !std::isfinite(number))
        throw harnix::RuntimeError(harnix::ErrorCode::TypeMismatch);
    const std::int64_t whole = harnix::roundHalfEven(number);
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
    return static_cast<qint32>(whole);
}

bool settingIsTrue(const harnix::TaggedValue& value)
{
    if (value.isEmpty())
        return false;
    if (value.isText()) {
        const QString text = value.toText().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return settingNumber(value) != 0;
}

QString GetRegValue(MainWindow& window)
{
    QString season;
    AppState& state = window.state();
    const harnix::Registry& registry = state.registry;
    runGuarded(state.messages, QStringLiteral("GetRegValue()"), [&] {
        // 1. The usage counter.
        const qint32 count = settingNumber(readSetting(registry, Setting::Nr));
        if (count == std::numeric_limits<qint32>::max())
            throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
        // Written once the window is up: a write of the store waits for the disk.
        runAfterFirstPaint(window, [&window, next = QString::number(count + 1)] {
            loadStep([&] { writeSetting(window.state().registry, Setting::Nr, next); });
        });

        // 2. The directory the file manager starts in; a stored one that holds no file is not used.
        // Without one it is the user's home: the program's own folder holds no tracks of his.
        const QString trackPath = readSettingText(registry, Setting::TrackPath);
        const QString startDir
            = !trackPath.isEmpty() && state.file.FileExists(trackPath) ? trackPath : QDir::homePath();
        window.fileManagerPane()->setDrive(startDir);
        state.currentDir = startDir;
        window.fileManagerPane()->ListFiles(track::ListingMode::Everything);

        // 3. The file list's view: only the three view buttons name one.
        const qint32 view = settingNumber(readSetting(registry, Setting::ToolBar));
        if (view != 0) {
            if (view < 3 || view > 5)
                throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
            QCoreApplication::processEvents();
            window.setFileView(static_cast<track::FileView>(view));
        }

        // 4. The track editor, or the system's own program for track files.
        const QString editor = readSettingText(registry, Setting::TrackEdit);
        if (!editor.isEmpty()) {
            window.setTrackEditor(editor);
        } else {
            const QString datType
                = registry.GetValue(harnix::HKEY_CLASSES_ROOT, QStringLiteral(".dat"), QString()).toText();
            if (datType.compare(QLatin1String("trackfiletype"), Qt::CaseInsensitive) == 0)
                window.setTrackEditor(QString());
        }

        // 5. Flat toolbars.
        if (settingIsTrue(readSetting(registry, Setting::FlatToolbar)))
            window.toggleFlatToolbars();

        // 6. The game directory counts only while it holds gp2.exe; otherwise the user is asked
        // for one ("" when he gives up). Before any was set, the welcome says what it is for and
        // offers the sample installation too.
        QString gp2Dir = readSettingText(registry, Setting::Gp2Path);
        if (gp2Dir.isEmpty()) {
            const WelcomeOutcome outcome = welcomeWithoutGame(window);
            gp2Dir = outcome.gameDir;
            season = outcome.season;
        } else if (!QFileInfo(game::resolveGamePath(gp2Dir, QStringLiteral("gp2.exe"))).isFile())
            gp2Dir = window.SelectGameLocation();
        // 7. Without a directory the game commands stay closed; with one its edition is told.
        window.setGp2Directory(gp2Dir);
        if (!gp2Dir.isEmpty())
            window.DetectEdition();

        // 8. The program of the "Gp2" button.
        QString runGp2 = readSettingText(registry, Setting::RunGp2);
        if (runGp2.isEmpty()) {
            runGp2 = defaultRunGp2Path(gp2Dir);
            writeSetting(registry, Setting::RunGp2, runGp2);
        }
        window.setRunGp2Path(runGp2);

        // 9. The season file type opens with this program: the executable itself, which an
        // installed package keeps apart from its shipped files. Nothing on screen needs it, so it
        // waits until the window has been painted.
        runAfterFirstPaint(window, [&window] {
            loadStep([&window] {
                const harnix::Registry& store = window.state().registry;
                RegisterFileType(store, harnix::executableDirectory(), executableName());
                registerDesktopFileType(harnix::executableDirectory(), executableName(), window.state().programDir);
            });
        });
    });
    return season;
}

void runLoadSequence(MainWindow& window, const QString& commandLine)
{
    AppState& state = window.state();
    state.startingUp = true;
    std::optional<controls::BusyCursor> busy(std::in_place);

    loadStep([&] {
        if (window.pageTabs()->currentIndex() != MainWindow::FileManagerTab)
            window.pageTabs()->setCurrentIndex(MainWindow::FileManagerTab);
        else
            window.showCurrentPage();
    });
    loadStep([&] { window.seasonTree()->InitTree(); });
    loadStep([&] {
        window.gate().set(window.toolbarButton(ToolbarButton::Up), CommandGate::Selection, false);
        window.gate().set(window.toolbarButton(ToolbarButton::Down), CommandGate::Selection, false);
    });
    loadStep([&] {
        centreOnScreen(window);
        window.show();
    });
    loadStep([&] { writeSetting(state.registry, Setting::Path, state.programDir); });
    // The lap time list selects whole rows by itself, made or not.
    loadStep([&] { SetFullRowSelect(window.fileManagerPane()->fileList()); });
    loadStep([&] {
        // What the program writes lives in the data folder; the program folder may be read-only.
        QDir().mkpath(state.dataDir + QStringLiteral("/File"));
        QDir().mkpath(state.dataDir + QStringLiteral("/Bat"));
    });
    loadStep([&] {
        state.lapTimeFile = laptime::ui::LapTimePage::storeFileIn(state.dataDir);
        adoptProgramFolderLapStore(state.programDir, state.dataDir);
        state.helpDir = state.programDir + QStringLiteral("/help");
    });
    QString sampleSeason;
    loadStep([&] { sampleSeason = GetRegValue(window); });
    loadStep([&] { window.setWebSite(readSettingText(state.registry, Setting::WebSite)); });
    // The Track Data page applies its text properties as it is made.
    loadStep([&] { window.loadAdjectives(state.programDir + QStringLiteral("/Adjectiv.ini")); });
    loadStep([&] { window.fileManagerPane()->trackInfoPanel()->setEnabled(false); });
    loadStep([&] { loadLapTimeList(window); });

    const bool seasonFile = !commandLine.isEmpty()
        && harnix::FileTools::GetFilePart(commandLine, harnix::GetExt) == QLatin1String(".vls");
    // The season named, else the one of the sample the welcome has just taken, to try the pages on.
    const QString season = seasonFile ? commandLine : sampleSeason;
    bool opened = false;
    if (!season.isEmpty())
        loadStep([&] { opened = window.OpenCommandFile(season); });
    // A season that could not be opened leaves no working copy behind: start a new one instead.
    if (!opened) {
        loadStep([&] { state.document.NewWorkingCopy(); });
        loadStep([&] { window.LoadRecent(); });
        loadStep([&] { window.showDefaultAids(); });
        loadStep([&] { window.markSeasonUnchanged(); });
    }

    busy.reset();
    // Seasons an earlier run ended without saving, once this one's season is on screen.
    loadStep([&] { offerRecoveredSeasons(window); });
    state.startingUp = false;
}

} // namespace velmora::app
