/*
 * Handles a start without a game folder. The dialog records one choice; welcomeWithoutGame turns
 * it into the folder picker, the sample installation or nothing, and hands back a folder and a
 * season, either of which may be empty. The sample goes through three guarded stages: write the
 * folder and store its path, adjust the settings that depend on it, then write its season. A
 * failure in the first stage gives up the folder; one in a later stage is reported and the folder
 * is still used.
 */
#include "app/welcome_dialog.h"

#include "app/main_window.h"
#include "app/run_gp2.h"
#include "app/settings_keys.h"
#include "controls/busy_cursor.h"
#include "controls/fixed_dialog.h"
#include "game/game_paths.h"
#include "harnix/messages.h"
#include "harnix/runtime_error.h"
#include "sample/sample_installation.h"
#include "track/ui/file_manager_pane.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace velmora::app {

namespace {

// As many tracks and pictures as `velmtool demo` writes: enough for a random season.
constexpr int kSampleTracks = 24;
constexpr int kSamplePicturesPerSize = 3;

QString welcomeText()
{
    return QStringLiteral(
        "<p><b>Welcome to Gp2 Velmora.</b></p>"
        "<p>Gp2 Velmora builds seasons for Grand Prix 2: sixteen tracks with their names, laps, lap records "
        "and car setups, kept in a season file and exported into the game. It also looks after your track "
        "files, your lap times and the game's settings.</p>"
        "<p>For that it needs your GP2 folder, the one that holds gp2.exe. No GP2 at hand? The sample "
        "installation is a made-up GP2 folder with sample tracks to try everything on; the program writes "
        "it for you.</p>"
        "<p>You can also close this window and choose the folder later with Edit &gt; Gp2 Path...</p>");
}

// Both tests must hold. A sample folder that has lost its gp2.exe counts as not ready and is
// written again, which requireRoomForSample permits because the folder is still recognised as a
// sample.
bool holdsSample(const QString& dir)
{
    return sample::isSampleInstallation(dir)
        && QFileInfo(game::resolveGamePath(dir, QStringLiteral("gp2.exe"))).isFile();
}

// The sample goes only into a new or empty folder, or over an earlier sample: nothing else there
// is ever replaced.
void requireRoomForSample(const QString& dir)
{
    // A path that does not exist passes both checks below.
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: %1 is a file, not a folder").arg(QDir::toNativeSeparators(dir)));
    // Hidden and system entries count as content, so a folder holding just one hidden file is
    // refused. The "." and ".." entries are left out, as with them no folder would ever look
    // empty.
    if (info.isDir() && !QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        && !sample::isSampleInstallation(dir))
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: %1 holds other files; the sample installation is written "
                           "only into a new or empty folder")
                .arg(QDir::toNativeSeparators(dir)));
}

// The file manager shows the sample's tracks, unless the user has a track folder of his own.
void listSampleTracks(MainWindow& window, const QString& dir)
{
    AppState& state = window.state();
    if (!readSettingText(state.registry, Setting::TrackPath).isEmpty())
        return;
    const QString tracks = dir + QStringLiteral("/tracks/");
    if (!QFileInfo(tracks).isDir())
        return;
    // Once stored, this path is the folder GetRegValue starts in next time, and it also makes a
    // later call of this function return early.
    writeSetting(state.registry, Setting::TrackPath, tracks);
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    state.suppressDriveListing = true;
    pane->setDrive(tracks);
    state.suppressDriveListing = false;
    // Set before the listing, in the same order as GetRegValue: drive, current directory, files.
    state.currentDir = tracks;
    pane->ListFiles(track::ListingMode::Everything);
}

} // namespace

WelcomeDialog::WelcomeDialog(QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_chooseFolder(new QPushButton(QStringLiteral("&Choose your GP2 folder…"), this))
    , m_sample(new QPushButton(QStringLiteral("&Try the sample installation"), this))
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Welcome to Gp2 Velmora"));

    auto* text = new QLabel(welcomeText(), this);
    text->setObjectName(QStringLiteral("lblWelcome"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    // The fixed width gives the wrapped text a definite height, from which the layout derives the
    // dialog's size.
    text->setFixedWidth(420);

    m_chooseFolder->setObjectName(QStringLiteral("cmdChooseFolder"));
    m_sample->setObjectName(QStringLiteral("cmdSample"));
    m_chooseFolder->setDefault(true);
    connect(m_chooseFolder, &QPushButton::clicked, this, [this] { pick(WelcomeChoice::ChooseFolder); });
    connect(m_sample, &QPushButton::clicked, this, [this] { pick(WelcomeChoice::SampleInstallation); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_chooseFolder);
    buttons->addWidget(m_sample);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void WelcomeDialog::pick(WelcomeChoice choice)
{
    // Stored before accept() ends the dialog, because the caller reads it right afterwards.
    // Closing the window never comes through here and leaves None.
    m_choice = choice;
    accept();
}

QString sampleInstallationFolder(const QString& dataDir)
{
    // The name is fixed, so a later run finds the folder an earlier one wrote: "/data" gives
    // "/data/Sample GP2".
    return dataDir + QStringLiteral("/Sample GP2");
}

WelcomeOutcome welcomeWithoutGame(MainWindow& window)
{
    AppState& state = window.state();
    // The start-up shows the hourglass; the questions get the normal pointer.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // Override cursors form a stack. The guard takes the arrow off on every way out, an exception
    // included, and the start-up's hourglass shows again.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    WelcomeChoice choice = WelcomeChoice::None;
    {
        // The block ends the dialog before the folder picker or the sample's work begins, so the
        // choice is copied out while the dialog still exists.
        WelcomeDialog welcome(&window);
        if (state.showWelcome)
            state.showWelcome(welcome);
        else
            welcome.exec();
        choice = welcome.choice();
    }
    switch (choice) {
    case WelcomeChoice::ChooseFolder:
        // The picker gives "" when the user gives up, which then counts the same as closing the
        // welcome.
        return { window.SelectGameLocation(), QString() };
    case WelcomeChoice::SampleInstallation:
        return useSampleInstallation(window);
    case WelcomeChoice::None:
        break;
    }
    return {};
}

WelcomeOutcome useSampleInstallation(MainWindow& window)
{
    AppState& state = window.state();
    QString dir = sampleInstallationFolder(state.dataDir);
    const bool ready = runGuarded(state.messages, QStringLiteral("cmdSample_Click()"), [&state, &dir] {
        // Lives inside the guarded step, so a failure removes the hourglass before the error box
        // appears.
        const controls::BusyCursor busy;
        // One tried before is used again, with whatever was exported into it since.
        if (!holdsSample(dir)) {
            requireRoomForSample(dir);
            sample::SampleInstallationOptions options;
            options.sampleTracks = kSampleTracks;
            options.picturesPerSize = kSamplePicturesPerSize;
            writeSampleInstallation(dir, options);
        }
        // Reached only when the folder is ready. A failed write leaves the stored path as it was,
        // so a start that had none asks again next time.
        writeSetting(state.registry, Setting::Gp2Path, dir);
    });
    if (!ready)
        return {};

    // From here on as for a folder the user chose.
    window.setGp2Directory(dir);
    // The result is not looked at: the folder is already stored and taken, and an error here does
    // not undo that.
    runGuarded(state.messages, QStringLiteral("cmdSample_Click()"), [&window, &state, &dir] {
        // The game's own gp2.exe follows the game; a program the user chose stays.
        const QString runGp2 = readSettingText(state.registry, Setting::RunGp2);
        const QString moved = followGameFolder(runGp2, QString(), dir);
        // Nothing is written when the path stays the same. During start-up GetRegValue reads this
        // setting after the welcome, so it finds the value stored here.
        if (moved != runGp2) {
            writeSetting(state.registry, Setting::RunGp2, moved);
            window.setRunGp2Path(moved);
        }
        listSampleTracks(window, dir);
    });
    // A sample of an earlier version has no season yet; without one the program starts with a new one.
    QString season;
    // On a failure the assignment never happens and the season stays empty, while the folder is
    // still returned.
    runGuarded(state.messages, QStringLiteral("cmdSample_Click()"),
        [&season, &dir] { season = sample::writeSampleSeason(dir); });
    return { dir, season };
}

} // namespace velmora::app
