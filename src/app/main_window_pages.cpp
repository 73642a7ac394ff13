// The main window's pages: how they are laid out, switched and filled from the season.
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "controls/help_topic.h"

#include "app/lap_time_hookup.h"
#include "app/menu_pics_page.h"
#include "app/window_geometry.h"
#include "game/ui/misc_settings_page.h"
#include "harnix/runtime_error.h"
#include "laptime/ui/lap_time_page.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"
#include "track/ui/file_manager_pane.h"

#include <QComboBox>
#include <QLineEdit>

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace velmora::app {

void MainWindow::buildPages()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    // The border between the tree and the pages can be moved; the width chosen is kept.
    m_split = new QSplitter(Qt::Horizontal, central);
    m_split->setObjectName(QStringLiteral("splitMain"));
    m_split->setHandleWidth(2);
    m_split->setChildrenCollapsible(false);
    layout->addWidget(m_split);

    m_tree = new season::ui::SeasonTree(m_split);
    m_tree->setMinimumWidth(kTreeMinimumWidth);
    m_split->addWidget(m_tree);

    m_tabs = new QTabWidget(m_split);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_tabs->setUsesScrollButtons(false);
    m_split->addWidget(m_tabs);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    try {
        m_chosenTreeWidth = std::max(0, readSetting(m_state.registry, Setting::TreeWidth).toInt());
    } catch (const harnix::RuntimeError&) {
        m_chosenTreeWidth = 0; // an unreadable store: the tree follows the window
    }
    connect(m_split, &QSplitter::splitterMoved, this, [this] { m_chosenTreeWidth = m_split->sizes().value(0); });

    m_fileManager = new QWidget(m_tabs);
    m_fileManager->setObjectName(QStringLiteral("fraFileManager"));
    controls::setHelpTopic(*m_fileManager, controls::HelpTopic::FileManager);
    buildFileManager();
    // The Track Data and Misc Settings pages are made when first shown or asked for: most starts
    // show neither.
    auto* trackDataFrame = new QWidget(m_tabs);
    trackDataFrame->setObjectName(QStringLiteral("fraData"));
    controls::setHelpTopic(*trackDataFrame, controls::HelpTopic::TrackData);
    m_trackData.emplace(*trackDataFrame, [this](QWidget& frame) {
        auto* page = new season::ui::TrackDataPage(&frame);
        // As the page stands until a slot is shown: empty and disabled.
        page->ClearText();
        page->setEnabled(false);
        if (!m_adjectivIni.isEmpty())
            page->LoadAdjectives(m_adjectivIni);
        return page;
    });
    m_menuPics = new MenuPicsPage(
        [this] {
            // A page not made yet shows no slot, so it has no pictures.
            const season::ui::TrackDataPage* trackData = m_trackData->ifMade();
            if (trackData == nullptr)
                return std::pair { QString(), QString() };
            return std::pair { trackData->picture(season::ui::TrackDataPage::Picture::Large),
                trackData->picture(season::ui::TrackDataPage::Picture::Small) };
        },
        m_tabs);
    auto* miscFrame = new QWidget(m_tabs);
    miscFrame->setObjectName(QStringLiteral("fraMisc"));
    controls::setHelpTopic(*miscFrame, controls::HelpTopic::MiscSettings);
    m_misc.emplace(*miscFrame, [this](QWidget& frame) {
        auto* page = new game::ui::MiscSettingsPage(m_state.messages, &frame);
        page->setSettings(m_miscShown);
        return page;
    });
    // Made with the game directory as it stands then.
    m_trackData->whenMade([this](season::ui::TrackDataPage&) { gatePageGameButtons(); });
    m_misc->whenMade([this](game::ui::MiscSettingsPage&) { gatePageGameButtons(); });
    m_lapTime = new QWidget(m_tabs);
    m_lapTime->setObjectName(QStringLiteral("fraLapTime"));
    controls::setHelpTopic(*m_lapTime, controls::HelpTopic::LapTimes);
    m_lapTimes.emplace(*m_lapTime, [this](QWidget& frame) { return makeLapTimePage(*this, frame); });

    m_tabs->addTab(m_fileManager, QStringLiteral("File Manager"));
    m_tabs->addTab(trackDataFrame, QStringLiteral("Track Data"));
    m_tabs->addTab(m_menuPics, QStringLiteral("Menu Pics"));
    m_tabs->addTab(miscFrame, QStringLiteral("Misc Settings"));
    m_tabs->addTab(m_lapTime, QStringLiteral("Lap Time Database"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { showCurrentPage(); });
    fitPageCaptions();

    // No slot is shown yet: nothing on these two pages could reach the season (the Track Data
    // page is made disabled).
    m_menuPics->setEnabled(false);

    connect(m_menuPics, &MenuPicsPage::pictureTabsFocused, this, [this] {
        // The hidden Menu Pics frame took the focus while Track Data is shown.
        if (m_tabs->currentIndex() == TrackDataTab)
            trackDataPage()->nameBox()->setFocus();
    });

    setCentralWidget(central);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Until the user moves the border, the tree takes its share of the window's width.
    const int extra = std::max(0, event->size().width() - kWindowSize.width());
    const int share = kTreeWidth + extra / kTreeShareOfExtraWidth;
    const int total = std::max(0, event->size().width() - 4 - m_split->handleWidth());
    const int tree = std::clamp(m_chosenTreeWidth > 0 ? m_chosenTreeWidth : share, kTreeMinimumWidth,
        std::max(kTreeMinimumWidth, total - m_tabs->minimumSizeHint().width()));
    m_split->setSizes({ tree, std::max(0, total - tree) });
}

int MainWindow::chosenTreeWidth() const
{
    return m_chosenTreeWidth;
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The start-up centres the window before showing it; a remembered place wins over that.
    if (m_geometryRestored && !event->spontaneous()) {
        m_geometryRestored = false;
        restoreWindowGeometry(m_state.registry, Setting::WindowGeometry, *this);
    }
    QMainWindow::showEvent(event);
}

void MainWindow::fitPageCaptions()
{
    // All five captions stand in one row beside the tree, as the window was laid out; a wide
    // system font gets a smaller one on the tab strip, in half points down to 6 pt. Each size
    // tried loads a font of its own, so the first try is the size that scales the strip into the
    // room, the widths following the size.
    QTabBar* bar = m_tabs->tabBar();
    const int room = kWindowSize.width() - kTreeWidth - 12;
    const int wide = bar->sizeHint().width();
    QFont font = bar->font();
    const qreal largest = font.pointSizeF();
    if (wide <= room || largest <= kSmallestCaptionPoints)
        return;
    const auto fits = [&](qreal points) {
        font.setPointSizeF(points);
        bar->setFont(font);
        return bar->sizeHint().width() <= room;
    };
    const qreal scaled = std::floor(largest * room / wide * 2) / 2;
    qreal points = std::clamp(scaled, kSmallestCaptionPoints, largest - 0.5);
    if (fits(points)) {
        // The largest size that fits, as going down from the largest would find it.
        while (points + 0.5 < largest && fits(points + 0.5))
            points += 0.5;
        fits(points);
        return;
    }
    while (points > kSmallestCaptionPoints && !fits(points - 0.5))
        points -= 0.5;
}

// ---------------------------------------------------------------------------------------------
// Page switch

void MainWindow::showCurrentPage()
{
    const int page = m_tabs->currentIndex();
    applyPageCommands(page);
    if (page == FileManagerTab)
        leaveSlot();
    // The box shows the picture of the picture tab that is selected, not the last one loaded.
    if (page == MenuPicsTab)
        m_menuPics->showSelectedPicture();
    if (!m_state.startingUp)
        refreshMiscPage();
}

void MainWindow::applyPageCommands(int page)
{
    const bool fileManager = page == FileManagerTab;
    const bool trackTools = page == FileManagerTab || page == TrackDataTab;
    m_gate.set(menuEntry(MenuEntry::RandomSeason), CommandGate::Page, fileManager);
    m_gate.set(toolbarButton(ToolbarButton::Home), CommandGate::Page, fileManager);
    for (MenuEntry entry : { MenuEntry::CCSettings, MenuEntry::Backup, MenuEntry::JamCheck })
        m_gate.set(menuEntry(entry), CommandGate::Page, trackTools);
    for (ToolbarButton button : { ToolbarButton::Backup, ToolbarButton::Setup, ToolbarButton::JamCheck })
        m_gate.set(toolbarButton(button), CommandGate::Page, trackTools);
    if (fileManager) {
        m_gate.set(toolbarButton(ToolbarButton::Up), CommandGate::Selection, false);
        m_gate.set(toolbarButton(ToolbarButton::Down), CommandGate::Selection, false);
    }
}

void MainWindow::leaveSlot()
{
    // Before InitTree the tree has no slots to leave.
    if (m_tree->nodeCount() > 10) {
        if (m_state.document.currentSlot != 0)
            SaveTrackData(m_state.document.currentSlot);
        m_tree->setCurrentItem(m_tree->root());
        m_state.document.currentSlot = 0;
    }
    if (season::ui::TrackDataPage* trackData = m_trackData->ifMade())
        trackData->ClearText();
}

void MainWindow::refreshMiscPage()
{
    SaveMiscData();
    LoadMiscData();
}

// ---------------------------------------------------------------------------------------------
// Season data

void MainWindow::SaveTrackData(int slot)
{
    if (slot >= 1 && slot <= 16)
        season::SaveTrackData(slot, trackDataPage()->slotData(), m_state.document.workingCopy());
}

season::ui::TrackDataPage* MainWindow::trackDataPage() const
{
    // Made on first use; until then the page would show nothing, which is no state of its own.
    return &const_cast<MainWindow*>(this)->m_trackData->page();
}

void MainWindow::whenTrackDataPageMade(std::function<void(season::ui::TrackDataPage&)> hookUp)
{
    m_trackData->whenMade(std::move(hookUp));
}

laptime::ui::LapTimePage* MainWindow::lapTimePage() const
{
    // Made on first use; until then the store is listed nowhere.
    return &const_cast<MainWindow*>(this)->m_lapTimes->page();
}

void MainWindow::whenLapTimePageMade(std::function<void(laptime::ui::LapTimePage&)> hookUp)
{
    m_lapTimes->whenMade(std::move(hookUp));
}

void MainWindow::loadAdjectives(const QString& adjectivIni)
{
    m_adjectivIni = adjectivIni;
    if (season::ui::TrackDataPage* trackData = m_trackData->ifMade())
        trackData->LoadAdjectives(adjectivIni);
}

void MainWindow::SaveMiscData()
{
    season::SaveMiscData(miscSettings(), m_state.document.workingCopy());
}

void MainWindow::LoadMiscData()
{
    season::MiscSettings settings = miscSettings();
    season::LoadMiscData(m_state.document.workingCopy(), settings);
    showMiscSettings(settings);
}

game::ui::MiscSettingsPage* MainWindow::miscSettingsPage()
{
    return &m_misc->page();
}

void MainWindow::whenMiscSettingsPageMade(std::function<void(game::ui::MiscSettingsPage&)> hookUp)
{
    m_misc->whenMade(std::move(hookUp));
}

season::MiscSettings MainWindow::miscSettings() const
{
    const game::ui::MiscSettingsPage* page = m_misc->ifMade();
    return page != nullptr ? page->settings() : m_miscShown;
}

void MainWindow::showMiscSettings(const season::MiscSettings& settings)
{
    if (game::ui::MiscSettingsPage* page = m_misc->ifMade())
        page->setSettings(settings);
    else
        m_miscShown = shownAfter(m_miscShown, settings);
}

void MainWindow::showAids(const QString& aids)
{
    if (game::ui::MiscSettingsPage* page = m_misc->ifMade())
        page->ShowAids(aids);
    else
        m_miscShown.aids = season::aidsShownAfter(m_miscShown.aids, aids);
}

void MainWindow::showDefaultAids()
{
    showAids(season::defaultAidsString());
}

void MainWindow::writeBack()
{
    if (m_state.document.currentSlot != 0)
        SaveTrackData(m_state.document.currentSlot);
    SaveMiscData();
}

void MainWindow::LoadSeason()
{
    m_treeCommands->LoadSeason();
}

void MainWindow::selectRoot()
{
    m_treeCommands->selectRoot();
}

void MainWindow::hookUpSeasonTree()
{
    season::ui::SeasonTreeHost host {
        m_state.messages,
        m_state.document,
        [this]() -> season::ui::TrackDataPage& { return m_trackData->page(); },
        [this] { return m_trackData->ifMade(); },
        *m_tabs,
        *m_menuPics,
        m_state.programDir,
        [this](const QString& path) { m_menuPics->showPicture(path); },
        [this](int tab) {
            m_menuPics->pictureTabs()->setCurrentIndex(tab);
            m_menuPics->showSelectedPicture();
        },
        [this](bool up, bool down) {
            m_gate.set(toolbarButton(ToolbarButton::Up), CommandGate::Selection, up);
            m_gate.set(toolbarButton(ToolbarButton::Down), CommandGate::Selection, down);
        },
        [this] { LoadMiscData(); },
        [this] { m_filePane->driveBox()->setFocus(Qt::OtherFocusReason); },
    };
    m_treeCommands = new season::ui::SeasonTreeCommands(*m_tree, std::move(host), this);
    connect(m_tree, &season::ui::SeasonTree::seasonDropped, this, &MainWindow::openDroppedSeason);
    connect(m_treeCommands, &season::ui::SeasonTreeCommands::reported, this, &MainWindow::showReport);
    m_trackData->whenMade([this](season::ui::TrackDataPage& page) { m_treeCommands->watchNameBox(page); });
    for (const bool up : { true, false }) {
        connect(toolbarButton(up ? ToolbarButton::Up : ToolbarButton::Down), &QAction::triggered, this,
            [this, up] { m_treeCommands->MoveTrack(up); });
    }
    // A track opened in the file manager goes into the first free slot.
    connect(m_filePane, &track::ui::FileManagerPane::trackOpened, m_treeCommands,
        &season::ui::SeasonTreeCommands::openTrack);
}

} // namespace velmora::app
