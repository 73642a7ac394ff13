#include "app/jam_check_hookup.h"

#include "app/main_window.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "season/ui/track_data_page.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/jam_check_dialog.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace velmora::app {

namespace {

struct JamCheckTrack {
    QString path;
    QString caption; // what the dialog's caption names
};

std::optional<JamCheckTrack> trackToCheck(MainWindow& window)
{
    const int page = window.pageTabs()->currentIndex();
    if (page == MainWindow::TrackDataTab) {
        const QString path = window.trackDataPage()->slotData().path;
        if (path.isEmpty())
            return std::nullopt;
        return JamCheckTrack { path, path };
    }
    if (page == MainWindow::FileManagerTab) {
        const track::ui::FileManagerPane* pane = window.fileManagerPane();
        const QString key = pane->selectedKey();
        // A folder called "x.dat" is no track.
        if (key.startsWith(QLatin1String("dir"), Qt::CaseInsensitive)
            || key.startsWith(QLatin1String("drive"), Qt::CaseInsensitive))
            return std::nullopt;
        if (harnix::FileTools::GetFilePart(key, harnix::GetExt) != QLatin1String(".dat"))
            return std::nullopt;
        return JamCheckTrack { key, pane->selectedText() };
    }
    return std::nullopt;
}

} // namespace

track::ui::JamCheckDialog* openJamCheck(MainWindow& window)
{
    const std::optional<JamCheckTrack> track = trackToCheck(window);
    if (!track)
        return nullptr;
    AppState& state = window.state();
    auto* dialog = new track::ui::JamCheckDialog(&window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTrackName(track->caption);
    // A track whose jam list cannot be read is reported rather than passed over in silence.
    if (!runGuarded(
            state.messages, QStringLiteral("CheckJam()"), [&] { dialog->CheckJam(track->path, state.gp2Dir); })) {
        delete dialog;
        return nullptr;
    }
    dialog->open();
    return dialog;
}

void hookUpJamCheck(MainWindow& window)
{
    for (QAction* entry : { window.menuEntry(MenuEntry::PopupJamCheck), window.menuEntry(MenuEntry::JamCheck),
             window.toolbarButton(ToolbarButton::JamCheck) }) {
        QObject::connect(entry, &QAction::triggered, &window, [&window] { openJamCheck(window); });
    }
    // Like the other Jam Check entries, the page's button needs a game directory to look in: the
    // window gates it as it makes the page.
    window.whenTrackDataPageMade([&window](season::ui::TrackDataPage& page) {
        QObject::connect(page.jamCheckButton(), &QPushButton::clicked, &window, [&window] { openJamCheck(window); });
    });
}

} // namespace velmora::app
