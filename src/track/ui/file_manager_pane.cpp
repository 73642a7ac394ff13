/*
 * Runs one pane of the file manager: a drive box and toolbar choose a folder, a list shows its
 * contents, and a lower area shows track details, a picture preview or a "not supported" notice.
 * Navigation sets currentDir in m_shared and then calls ListFiles(), which refills the list. List
 * signals lead to showSelectedItem(), which classifies the selected key, sets m_kind and announces
 * through commandStateChanged which commands apply. Rename and delete relist first and then
 * reselect by row, so the lower area and the commands never describe an entry that has gone.
 * Commands run inside runGuarded() or runBusy(), which take the message sink and a label.
 */
#include "track/ui/file_manager_pane.h"

#include "controls/busy_cursor.h"
#include "controls/theme_icon.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "setup/track_setup_area.h"
#include "track/drive_list.h"
#include "track/file_rename.h"
#include "track/menu_picture.h"
#include "track/ui/file_list_view.h"
#include "track/ui/track_info_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QShortcut>
#include <QStorageInfo>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>
#include <utility>

namespace velmora::track::ui {

namespace {

// The preview is 2040 x 1560 twips.
constexpr QSize kPreviewSize(136, 104);

// A place several frames take turns in, always asking the layout for the room of one of them.
class SharedPlace : public QWidget {
public:
    // The measured widget is only borrowed and must exist whenever a layout asks for a size. In
    // this pane it is also one of the frames placed inside, so both share a lifetime.
    SharedPlace(QWidget* measure, QWidget* parent)
        : QWidget(parent)
        , m_measure(measure)
    {
    }
    // Asks the measured widget directly, so its size counts even while it is hidden; a layout
    // would skip a hidden widget and the place would shrink or grow with each change of frame.
    QSize sizeHint() const override { return m_measure->sizeHint(); }
    QSize minimumSizeHint() const override { return m_measure->minimumSizeHint(); }

private:
    QWidget* m_measure;
};

// Gives a folder path exactly one form for appending names and cutting levels: "/home/a" becomes
// "/home/a/", "/home/a/" stays as it is, and an empty path becomes "/".
QString withSlash(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

// The order matters: buildLayout() creates the widgets that fillDrives() and the connections use.
// No folder is listed during construction, because fillDrives() keeps the drive box quiet; the
// first listing comes from a later call.
FileManagerPane::FileManagerPane(const FileManagerShared& shared, QWidget* parent)
    : QWidget(parent)
    , m_shared(shared)
{
    setObjectName(QStringLiteral("FileManagerPane"));
    buildLayout();
    fillDrives();

    m_list->setDragKind([this] { return FilePanelKind(); });
    // The clicked index is ignored; showSelectedItem() reads the row from the list, so mouse,
    // keyboard and drag all go through the same path.
    connect(m_list, &QAbstractItemView::clicked, this, [this] { showSelectedItem(); });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { openSelectedFile(); });
    connect(m_list, &FileListView::keySelected, this, [this] {
        if (isVisible())
            showSelectedItem();
    });
    connect(m_list, &FileListView::openRequested, this, [this] {
        // Enter opens whichever mouse button was pressed last.
        if (isVisible())
            Open();
    });
    connect(m_list, &FileListView::upRequested, this, [this] {
        if (isVisible())
            UpOneLevel();
    });
    connect(m_list, &FileListView::rightReleased, this, &FileManagerPane::showPopup);
    connect(m_list, &FileListView::popupRequested, this, &FileManagerPane::showPopupAtSelection);
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_list);
    // Limits the shortcut to times when the list or a child of it, such as a label editor, has the
    // focus, so the keys do nothing here while another control is in use.
    shiftF10->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shiftF10, &QShortcut::activated, this, &FileManagerPane::showPopupAtSelection);
    connect(m_list, &FileListView::renameRequested, this, &FileManagerPane::renameItem);
    // A drag can begin before a click has been reported, so the selection may still describe
    // another entry. It is read again only if the key or the row differs, which avoids parsing the
    // same track twice.
    connect(m_list, &FileListView::aboutToDrag, this, [this](int row) {
        if (m_list->key(row) != m_selectedKey || m_list->selectedRow() != row)
            showSelectedItem();
    });
    connect(m_drive, &QComboBox::currentIndexChanged, this, [this] { changeDrive(); });
}

// Qt deletes child widgets in the QWidget destructor, after members such as m_trackInfo and
// m_selectedKey are gone. The search covers nested children, and the lambda slots are cut too
// because they were connected with this pane as their context.
FileManagerPane::~FileManagerPane()
{
    // The children outlive this object's own members for a moment: nothing they signal may reach it.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Creates every child widget and wires the toolbar; the list's and the drive box's own signals are
// connected later, in the constructor. The three lower frames start with only the info panel
// visible.
void FileManagerPane::buildLayout()
{
    m_drive = new QComboBox(this);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_drive->setMinimumContentsLength(12);

    m_toolbar = new QToolBar(QStringLiteral("Toolbar2"), this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar2"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    // The desktop theme's icon where the button names one and the theme has it, else the style's.
    const auto addButton = [this](const char* key, const QString& tip, QStyle::StandardPixmap icon,
                               std::initializer_list<const char*> theme = {}) {
        QAction* action = m_toolbar->addAction(controls::themeIcon(theme, icon, style()), QString::fromLatin1(key));
        action->setObjectName(QString::fromLatin1(key));
        // toolbarButton() finds an action by this data, so the key must be unique and must match
        // the strings used in setView() and setUpEnabled().
        action->setData(QString::fromLatin1(key));
        action->setToolTip(tip);
        return action;
    };
    QAction* up = addButton(
        "Up", QStringLiteral("Up One Level"), QStyle::SP_FileDialogToParent, { "go-parent-folder", "go-up" });
    m_toolbar->addSeparator();
    auto* views = new QActionGroup(this);
    views->setExclusive(true);
    const struct {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
        FileView view;
    } viewButtons[] = {
        { "List", "List", QStyle::SP_FileDialogListView, FileView::List },
        { "Details", "Details", QStyle::SP_FileDialogDetailedView, FileView::Details },
        { "Large", "Large Icons", QStyle::SP_FileDialogContentsView, FileView::LargeIcons },
    };
    for (const auto& button : viewButtons) {
        QAction* action = addButton(button.key, QString::fromLatin1(button.tip), button.icon);
        action->setCheckable(true);
        action->setChecked(button.view == FileView::List);
        views->addAction(action);
        // The button only asks for a view; the list changes when setView() is called. The view is
        // captured by value because the button table is local to this function.
        connect(action, &QAction::triggered, this, [this, view = button.view] { Q_EMIT viewRequested(view); });
    }
    connect(up, &QAction::triggered, this, [this] { UpOneLevel(); });

    m_list = new FileListView(this);
    m_list->setObjectName(QStringLiteral("lstFile"));

    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("lblMyPath"));
    m_path->setTextFormat(Qt::PlainText);
    m_path->setMinimumWidth(1); // a long path is cut, not widening the page
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_info = new TrackInfoPanel(m_shared.messages, this);

    m_pictureFrame = new QGroupBox(QStringLiteral("Menu Picture"), this);
    m_pictureFrame->setObjectName(QStringLiteral("fraPicture"));
    m_preview = new QLabel(m_pictureFrame);
    m_preview->setObjectName(QStringLiteral("imgPreview"));
    // At 96 dpi a pixel is 15 twips, so 2040 / 15 = 136 and 1560 / 15 = 104. With scaled contents,
    // either menu picture size is stretched or shrunk to fill this area.
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setScaledContents(true);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_picInfo = new QLabel(m_pictureFrame);
    m_picInfo->setObjectName(QStringLiteral("lblPicInfo"));
    auto* pictureLayout = new QHBoxLayout(m_pictureFrame);
    pictureLayout->addWidget(m_preview, 0, Qt::AlignTop);
    pictureLayout->addWidget(m_picInfo, 1, Qt::AlignTop);
    m_pictureFrame->hide();

    m_notSupported = new QGroupBox(this);
    m_notSupported->setObjectName(QStringLiteral("fraNotSupported"));
    auto* notSupportedText = new QLabel(QStringLiteral("File Not Supported!"), m_notSupported);
    notSupportedText->setObjectName(QStringLiteral("lblNotSupported"));
    QFont big = notSupportedText->font();
    big.setPointSize(24);
    big.setBold(true);
    notSupportedText->setFont(big);
    notSupportedText->setAlignment(Qt::AlignCenter);
    auto* notSupportedLayout = new QVBoxLayout(m_notSupported);
    notSupportedLayout->addWidget(notSupportedText);
    m_notSupported->hide();

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(m_drive, 1);
    top->addWidget(m_toolbar);

    // The three lower frames share one place, sized for the info panel whichever frame is shown, so
    // the list above does not jump.
    auto* lower = new SharedPlace(m_info, this);
    lower->setObjectName(QStringLiteral("fraLower"));
    auto* lowerLayout = new QGridLayout(lower);
    // The place reports the info panel's own size, so any margin here would be taken out of the
    // frame's room.
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(m_info, 0, 0);
    lowerLayout->addWidget(m_pictureFrame, 0, 0);
    lowerLayout->addWidget(m_notSupported, 0, 0);

    // At the window's smallest size the list keeps room for a few rows and the panel below gives up
    // its spare space; a larger window gives the list two thirds of the extra height and the panel
    // (its Misc box) the rest.
    m_list->setMinimumHeight(110);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(m_list, 2);
    layout->addWidget(m_path);
    layout->addWidget(lower, 1);
}

// Separators carry no key and are skipped. An unknown key gives null, which callers must handle
// unless buildLayout() is certain to have added the button, as with "Up".
QAction* FileManagerPane::toolbarButton(const QString& key) const
{
    for (QAction* action : m_toolbar->actions()) {
        if (!action->isSeparator() && action->data().toString() == key)
            return action;
    }
    return nullptr;
}

// An empty string means that no row is selected, so callers can test the key alone.
QString FileManagerPane::selectedKey() const
{
    const int row = m_list->selectedRow();
    return row < 0 ? QString() : m_list->key(row);
}

QString FileManagerPane::selectedText() const
{
    const int row = m_list->selectedRow();
    return row < 0 ? QString() : m_list->text(row);
}

// ---------------------------------------------------------------------------------------------
// Listing

void FileManagerPane::ListFiles(ListingMode mode)
{
    runGuarded(m_shared.messages, QStringLiteral("ListFiles()"), [this, mode] {
        // The slash is added before listing, and the folder is then taken back from the listing,
        // so the path label and later commands use the folder that was really listed.
        m_shared.currentDir = withSlash(m_shared.currentDir);
        m_list->clearItems();
        m_trackCount = 0;
        const FileListing listing = track::ListFiles(m_shared.currentDir, mode);
        m_shared.currentDir = listing.dir;
        // Folders come first, in the list's sort order; then the files by name.
        m_list->addEntries(listing.directories);
        // Sorting happens while only folders are in the list. Files are appended after sorting is
        // switched off, so they stay below the folders in the order the listing gave them, while
        // the chosen column and order survive for the next folder.
        m_list->sortBy(m_list->sortColumn(), m_list->sortOrder());
        m_list->stopSorting();
        m_trackCount = listing.trackCount;
        Q_EMIT trackCountChanged(m_trackCount);
        m_list->addEntries(listing.files);
        m_path->setText(m_shared.currentDir);
    });
}

void FileManagerPane::UpOneLevel()
{
    runGuarded(m_shared.messages, QStringLiteral("UpOneLevel()"), [this] {
        // The panel is emptied, so nothing of the last file may still be saved or used.
        showNothingSelected();

        const QString dir = withSlash(m_shared.currentDir);
        if (dir != QLatin1String("/")) {
            // The search starts before the trailing slash. For "/a/b/" (size 5) it starts at index
            // 3 and finds the slash at 2, and left(3) gives "/a/"; for "/a/" it finds index 0 and
            // gives "/".
            const qsizetype cut = dir.lastIndexOf(QLatin1Char('/'), dir.size() - 2);
            m_shared.currentDir = cut >= 0 ? dir.left(cut + 1) : QStringLiteral("/");
            ListFiles(ListingMode::Everything);
            return;
        }
        // At the root the only thing above is the list of drives, so Up is switched off there;
        // Open() switches it on again when a drive is entered.
        setUpEnabled(false);
        showDrives();
    });
}

void FileManagerPane::showDrives()
{
    m_list->clearItems();
    // The box is refilled together with the list, so that a drive opened from the list can also be
    // found in the box.
    fillDrives();
    m_list->addEntries(listDrives());
}

void FileManagerPane::fillDrives()
{
    // The chosen drive is remembered by its root path, not its index, since drives may have come
    // or gone. If it is no longer there, the first entry is taken.
    const QString shown = m_drive->currentData().toString();
    // Clearing the box and adding its first item both change the current index; without the
    // blocker each would run changeDrive() and list a folder in the middle of the refill.
    const QSignalBlocker quiet(m_drive);
    m_drive->clear();
    for (const FileListEntry& drive : listDrives())
        m_drive->addItem(FileListView::icon(drive.icon), drive.text, driveRoot(drive.key));
    const int index = m_drive->findData(shown.isEmpty() ? QStringLiteral("/") : shown);
    m_drive->setCurrentIndex(index >= 0 ? index : 0);
}

// Selects the drive that holds a path, not the path's folder. If the box changes, changeDrive()
// runs before this returns and sets currentDir to the drive's root, so a caller that wants a
// folder further down sets it afterwards.
void FileManagerPane::setDrive(const QString& path)
{
    QList<FileListEntry> drives;
    // Builds drive entries from the box by putting the "drive" prefix back before each root, the
    // key form that Open() also recognises, so no new scan of the drives is needed for the usual
    // case.
    for (int i = 0; i < m_drive->count(); ++i)
        drives.append({ QStringLiteral("drive") + m_drive->itemData(i).toString(), {}, IconFixed, {}, {} });
    const QString root = driveOf(path, drives);
    int index = m_drive->findData(root);
    if (index < 0) {
        fillDrives(); // a volume mounted since the list was made
        index = m_drive->findData(root);
    }
    if (index >= 0)
        m_drive->setCurrentIndex(index);
}

void FileManagerPane::changeDrive()
{
    const QString root = m_drive->currentData().toString();
    // An empty root means the box has no current item, so there is nothing to change to.
    if (root.isEmpty())
        return;
    try {
        const QStorageInfo volume(root);
        // All three checks come before currentDir is assigned, so a drive that fails them leaves
        // the current folder untouched.
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isReadable())
            throw harnix::RuntimeError(harnix::ErrorCode::DeviceUnavailable);
        m_shared.currentDir = root;
    } catch (const harnix::RuntimeError& error) {
        if (error.number() == static_cast<int>(harnix::ErrorCode::DeviceUnavailable)) {
            m_shared.messages.warning(QStringLiteral("Device unavailable."));
            // Back to the system's root, which is always there.
            if (!m_restoringDrive && root != QLatin1String("/")) {
                // Choosing "/" calls changeDrive() again from inside this call, and that inner
                // call does the listing. The flag keeps the inner call from trying another restore
                // if the root fails as well.
                m_restoringDrive = true;
                const int rootIndex = m_drive->findData(QStringLiteral("/"));
                if (rootIndex >= 0)
                    m_drive->setCurrentIndex(rootIndex);
                m_restoringDrive = false;
            }
            return;
        }
        // Any other failure is reported and the change goes on.
        showError(m_shared.messages, QStringLiteral("Drive1_Change()"), error);
    }
    // With suppressDriveListing set, the drive change still moves currentDir, but listing is left
    // to whoever set the flag.
    if (!m_shared.suppressDriveListing)
        ListFiles(ListingMode::Everything);
}

// Brings the list and the three view buttons into line. Setting a check mark does not emit
// triggered, so this does not send viewRequested back to the owner.
void FileManagerPane::setView(FileView view)
{
    m_list->setView(view);
    const std::pair<const char*, FileView> buttons[]
        = { { "List", FileView::List }, { "Details", FileView::Details }, { "Large", FileView::LargeIcons } };
    for (const auto& [key, shows] : buttons) {
        if (QAction* button = toolbarButton(QString::fromLatin1(key)))
            button->setChecked(shows == view);
    }
}

void FileManagerPane::setUpEnabled(bool enabled)
{
    // Relies on buildLayout() having added the "Up" button; the lookup result is used without a
    // test.
    toolbarButton(QStringLiteral("Up"))->setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// Selection

void FileManagerPane::showSelectedItem()
{
    try {
        select();
    } catch (const harnix::RuntimeError& error) {
        if (error.number() == static_cast<int>(harnix::ErrorCode::ObjectNotSet))
            return; // no item selected: nothing to show
        // A damaged block or an unreadable file: nothing of it is offered to the other commands.
        clearInfo();
        m_info->setTrackPath(QString());
        m_kind = FilePanel::NotSupported;
        m_list->setDragAllowed(false);
        unsupportedState();
        showError(m_shared.messages, QStringLiteral("lstFile_Click()"), error);
    } catch (const std::exception& error) {
        // showError() is given a RuntimeError, so other standard exceptions are wrapped in one
        // that keeps their text.
        showError(m_shared.messages, QStringLiteral("lstFile_Click()"),
            harnix::RuntimeError(harnix::ErrorCode::InvalidArgument, QString::fromUtf8(error.what())));
    }
}

void FileManagerPane::select()
{
    const int row = m_list->selectedRow();
    if (row < 0)
        throw harnix::RuntimeError(harnix::ErrorCode::ObjectNotSet);
    const QString key = m_list->key(row);
    // Stored before the entry is read, so the drag check can tell which entry was last handled
    // even when reading it fails.
    m_selectedKey = key;

    if (isFolderKey(key)) {
        // Folders use the same command state as unsupported files, but the notice is then swapped
        // for an empty, disabled info panel, since a folder is not an error.
        unsupportedState();
        m_notSupported->hide();
        m_info->show();
        m_info->setEnabled(false);
        m_kind = FilePanel::Folder;
        clearInfo();
        m_info->setTrackPath(QString());
        return;
    }
    const QString ext = harnix::FileTools::GetFilePart(key, harnix::GetExt);
    if (ext == QLatin1String(".dat"))
        selectTrack(key);
    else if (ext == QLatin1String(".bmp") || ext == QLatin1String(".gif"))
        selectPicture(key);
}

void FileManagerPane::selectTrack(const QString& key)
{
    m_kind = FilePanel::Track;
    clearInfo();
    // The panel's path is cleared before reading and set again only after the track and its setup
    // have been read, so a failure part way leaves no path to which old values could be saved.
    m_info->setTrackPath(QString());
    const bool isTrack = ReadTrackInfo(key, m_trackInfo, m_shared.programDir);
    m_list->setDragAllowed(isTrack);
    if (!isTrack) {
        m_kind = FilePanel::NotSupported;
        unsupportedState();
        return;
    }
    m_info->ShowTrackInfo(m_trackInfo);
    const bool hasSetup = setup::HasSetup(key);
    m_info->setSetupText(hasSetup ? QStringLiteral("Yes") : QStringLiteral("No"));
    Q_EMIT setupStateChanged(hasSetup);
    m_info->setTrackPath(key);
    trackState();
}

void FileManagerPane::selectPicture(const QString& key)
{
    m_info->hide();
    m_info->setEnabled(false);
    m_notSupported->hide();
    m_info->setSaveEnabled(false);
    m_info->setTrackPath(QString());

    // Measured from the header; only a picture of a menu size is decoded for the preview.
    const MenuPictureKind kind = classifyMenuPicture(readPictureFileSize(key));
    if (kind == MenuPictureKind::NotSupported) {
        m_list->setDragAllowed(false);
        m_pictureFrame->hide();
        m_notSupported->show();
        m_kind = FilePanel::NotSupported;
        unsupportedState();
        return;
    }
    const bool large = kind == MenuPictureKind::Large;
    m_picInfo->setText(large ? QStringLiteral("Large Menu Picture") : QStringLiteral("Small Menu Picture"));
    // QPixmap decodes the whole file, which is why the size check comes first and returns early
    // for other sizes.
    m_preview->setPixmap(QPixmap(key));
    m_kind = large ? FilePanel::LargeMenuPicture : FilePanel::SmallMenuPicture;
    pictureState();
}

void FileManagerPane::clearInfo()
{
    m_trackInfo = TrackInfo();
    m_info->ClearInfo();
}

void FileManagerPane::unsupportedState()
{
    m_pictureFrame->hide();
    m_info->hide();
    m_notSupported->show();
    m_info->setEnabled(false);
    m_info->setSaveEnabled(false);
    setState(UnsupportedCommands);
}

void FileManagerPane::trackState()
{
    m_pictureFrame->hide();
    m_notSupported->hide();
    m_info->setEnabled(true);
    m_info->show();
    m_info->setSaveEnabled(true);
    setState(TrackCommands);
}

void FileManagerPane::pictureState()
{
    m_info->hide();
    m_info->setEnabled(false);
    m_notSupported->hide();
    m_info->setSaveEnabled(false);
    m_pictureFrame->setEnabled(true);
    m_pictureFrame->show();
    setState(PictureCommands);
}

// The single place where the command state changes. It signals on every call, even when the state
// is the same, so listeners should accept repeats.
void FileManagerPane::setState(CommandState state)
{
    m_state = state;
    Q_EMIT commandStateChanged(state);
}

// Works by position, after the list has been refilled. A row of -1 clears the selection, and the
// pane then goes to its empty state.
void FileManagerPane::reselect(int row)
{
    m_list->selectRow(row);
    if (m_list->selectedRow() >= 0) {
        // The lower frame and the commands follow the item now selected, not the one that went.
        showSelectedItem();
        return;
    }
    showNothingSelected();
}

void FileManagerPane::relistAfterRemoval()
{
    ListFiles(ListingMode::Everything);
    showNothingSelected();
}

// Resets everything that describes an entry: track data, key, panel path and kind. Unlike
// unsupportedState(), it leaves the empty info panel visible instead of the notice.
void FileManagerPane::showNothingSelected()
{
    clearInfo();
    m_selectedKey.clear();
    m_info->setTrackPath(QString());
    m_kind = FilePanel::NotSupported;
    m_pictureFrame->hide();
    m_notSupported->hide();
    m_info->setEnabled(false);
    m_info->setSaveEnabled(false);
    m_info->show();
    setState(UnsupportedCommands);
}

bool FileManagerPane::popupApplies() const
{
    // The menu's commands are for tracks only.
    return m_popup != nullptr && m_kind == FilePanel::Track && m_list->selectedRow() >= 0;
}

void FileManagerPane::showPopup(const QPoint& globalPos)
{
    // The right button selected the item under it; the menu is for that item.
    showSelectedItem();
    if (popupApplies())
        m_popup->popup(globalPos);
}

void FileManagerPane::showPopupAtSelection()
{
    if (!popupApplies())
        return;
    // The item's rectangle is in viewport coordinates, so it is mapped through the viewport, not
    // the list, whose frame would shift the menu.
    const QRect item = m_list->visualRect(m_list->model()->index(m_list->selectedRow(), 0));
    m_popup->popup(m_list->viewport()->mapToGlobal(item.bottomLeft()));
}

// ---------------------------------------------------------------------------------------------
// Open

void FileManagerPane::openSelectedFile()
{
    // A double click with the right button opens nothing. Enter calls Open() directly and so skips
    // this test.
    if (m_list->lastButton() == Qt::RightButton)
        return;
    Open();
}

void FileManagerPane::Open()
{
    controls::runBusy(m_shared.messages, QStringLiteral("lstFile_DblClick()"), [this] {
        const int row = m_list->selectedRow();
        if (row < 0)
            return;
        const QString key = m_list->key(row);
        if (key.startsWith(QLatin1String("drive"), Qt::CaseInsensitive)) {
            setUpEnabled(true);
            const QString root = driveRoot(key);
            const QString before = m_drive->currentData().toString();
            // When the box moves to another drive, its signal lists that drive during this call;
            // comparing the root before and after tells whether that happened.
            setDrive(root);
            // An unchanged drive box lists nothing itself.
            if (m_drive->currentData().toString() == before) {
                m_shared.currentDir = root;
                ListFiles(ListingMode::Everything);
            }
        } else if (key.startsWith(QLatin1String("dir"), Qt::CaseInsensitive)) {
            // Drops the three letters of the prefix: "dir/home/a/" gives "/home/a/".
            m_shared.currentDir = key.mid(3);
            ListFiles(ListingMode::Everything);
        } else if (harnix::FileTools::GetFilePart(key, harnix::GetExt) == QLatin1String(".dat")) {
            Q_EMIT trackOpened(key);
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Rename, delete, edit

void FileManagerPane::startRename()
{
    const int row = m_list->selectedRow();
    if (row < 0 || isFolderKey(m_list->key(row)))
        return;
    m_list->setFocus();
    // Only opens the editor; the new text comes back through renameRequested to renameItem().
    // Folders and drives were turned away above.
    m_list->edit(m_list->items()->index(row, 0));
}

bool FileManagerPane::extensionChangeAccepted(const QString& oldName, const QString& newName)
{
    // For "oval.dat" the base length is 4, leaving ".dat". Changing it to "oval.DAT" passes
    // without a question, "oval.txt" asks about a change, and "oval" asks about a removal.
    const QString oldExt = oldName.mid(FileListView::baseNameLength(oldName));
    const QString newExt = newName.mid(FileListView::baseNameLength(newName));
    // An empty name is refused anyway; asking about its extension first would make no sense.
    if (newName.isEmpty() || oldExt.compare(newExt, Qt::CaseInsensitive) == 0)
        return true;
    // The extension decides how the list shows a file and what opens it, so a changed one is
    // confirmed rather than taken from a label edit that may have been meant as something else.
    const QString consequence = QStringLiteral(" The file may no longer be listed or opened as before.");
    // Listed files always have an extension.
    const QString text = newExt.isEmpty()
        ? QStringLiteral("Remove the extension ") + oldExt + QStringLiteral(" from ") + oldName + QStringLiteral("?")
        : QStringLiteral("Change the extension of ") + oldName + QStringLiteral(" from ") + oldExt
            + QStringLiteral(" to ") + newExt + QStringLiteral("?");
    return m_shared.messages.question(text + consequence) == harnix::Messages::Answer::Yes;
}

void FileManagerPane::renameItem(int row, const QString& newText)
{
    controls::runBusy(m_shared.messages, QStringLiteral("lstFile_AfterLabelEdit()"), [this, row, newText] {
        const QString oldKey = m_list->key(row);
        // The row is looked up again when the edit is delivered; an empty key means that it no
        // longer names an entry.
        if (oldKey.isEmpty() || isFolderKey(oldKey))
            return;
        if (!extensionChangeAccepted(QFileInfo(oldKey).fileName(), newText))
            return;
        const RenameResult result = renameTrackFile(m_shared.currentDir, oldKey, newText);
        switch (result.outcome) {
        // Neither this outcome nor a refusal needs the label put back, because the view reports
        // the typed text without taking it.
        case RenameResult::Outcome::Unchanged:
            return;
        case RenameResult::Outcome::Refused:
            m_shared.messages.warning(result.message);
            return;
        case RenameResult::Outcome::Renamed:
            ListFiles(ListingMode::Everything);
            reselect(row);
            return;
        }
    });
}

void FileManagerPane::deleteSelected()
{
    runGuarded(m_shared.messages, QStringLiteral("mnuDeleteFile_Click()"), [this] {
        const int row = m_list->selectedRow();
        if (row < 0)
            throw harnix::RuntimeError(harnix::ErrorCode::ObjectNotSet);
        const QString key = m_list->key(row);
        if (isFolderKey(key))
            return;
        // The question comes before anything is touched, and any answer but Yes leaves both the
        // file and the selection as they are.
        if (m_shared.messages.show(QStringLiteral("Are you sure you want to delete this file?"),
                QStringLiteral("Confirm File Delete"), harnix::Messages::Icon::Question,
                harnix::Messages::Buttons::YesNo)
            != harnix::Messages::Answer::Yes)
            return;
        deleteTrackFile(key);
        ListFiles(ListingMode::Everything);
        // The item before the deleted one; deleting the first leaves none selected.
        reselect(row - 1);
    });
}

void FileManagerPane::editTrack(const QString& editor)
{
    runGuarded(m_shared.messages, QStringLiteral("mnuOpenFile_Click()"), [this, &editor] {
        const QString key = selectedKey();
        if (key.isEmpty() || isFolderKey(key))
            throw harnix::RuntimeError(harnix::ErrorCode::ObjectNotSet);
        if (editor.isEmpty()) {
            // With no editor set, the desktop opens the file with the program it associates with
            // that type.
            QDesktopServices::openUrl(QUrl::fromLocalFile(key));
            return;
        }
        const qsizetype slash = editor.lastIndexOf(QLatin1Char('/'));
        // "/usr/bin/ed" starts in "/usr/bin" and "/ed" in "/". A bare "ed" has no slash, so the
        // folder stays empty and the editor inherits this program's working directory.
        const QString workingDir = slash > 0 ? editor.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
        // The result of the start is not examined.
        QProcess::startDetached(editor, { m_shared.file.GetShortName(key) }, workingDir);
    });
}

} // namespace velmora::track::ui
