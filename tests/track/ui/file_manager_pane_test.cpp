// The file manager pane built on its own: listing, selection and its command states, opening,
// keys, the pop-up menu, sorting, rename, delete, the drive box and the drag data.
#include "track/ui/file_manager_pane.h"

#include "harnix/file_tools.h"
#include "support/file_fixtures.h"
#include "support/menu_picture_fixture.h"
#include "support/no_dialogs.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"
#include "support/track_file_fixture.h"
#include "track/file_item_mime.h"
#include "track/ui/file_list_view.h"
#include "track/ui/track_info_panel.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace velmora::test {

namespace {

// A track with a #GP2INFO block naming it; with setups the setup area is marked as holding them.
QByteArray infoTrack(const QByteArray& name, bool setups = false)
{
    // The setup area is filled from two patterns when setups are wanted and otherwise left without
    // them, which is what the selection test reads as Yes or No.
    QByteArray bytes = trackFileBytes(kTrackFixtureSize,
        setups ? std::optional<TrackSetups>(TrackSetups { patternSetup(1), patternSetup(2) }) : std::nullopt);
    const QByteArray block = "#GP2INFO|Name|" + name + "|Country|Testland|";
    // Overwrites as many bytes as the block is long, so the file keeps its size and the setup area
    // its place.
    bytes.replace(0, block.size(), block);
    return bytes;
}

// A track without a block whose last jam name ends in "jam" at L - 8.
QByteArray jamTrack()
{
    // In 9000 bytes the letters stand at offsets 8992 to 8994. The rest is filler without an info
    // block, so no track name can be found.
    QByteArray bytes(9000, 'x');
    bytes.replace(bytes.size() - 8, 3, "jam");
    return bytes;
}

// The block's first value has no closing bar in the first 4000 bytes.
QByteArray damagedTrack()
{
    // The replaced 15 bytes are exactly the length of the text, so the size stays at 6000. The
    // filler holds no bar, which leaves the value after Name open.
    QByteArray bytes(6000, 'x');
    bytes.replace(0, 15, "#GP2INFO|Name|X");
    return bytes;
}

// A shown pane over an empty temporary folder, with helpers that work on it through its list. The
// pane shares currentDir and suppressDriveListing with the test: a test sets them to steer the
// pane and reads currentDir to see where it went. Members are destroyed in reverse order, so the
// pane goes before the objects it was given.
class Pane {
public:
    // currentDir is filled from dir, which is declared earlier and therefore already exists. The
    // pane starts without a listing; each test calls ListFiles or moves to a folder once its files
    // are written.
    Pane()
        : currentDir(dir.path())
    {
        pane = std::make_unique<track::ui::FileManagerPane>(
            track::ui::FileManagerShared { messages, file, currentDir, suppressDriveListing, dir.path() });
        pane->setPopupMenu(&popup);
        popup.addAction(QStringLiteral("&Rename File"));
        pane->resize(380, 520);
        pane->show();
        // The tests send mouse and key events and check visibility, so the window has to be on
        // screen before they begin.
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    }
    // A pop-up menu left open would go on taking mouse and key input, so it is closed before the
    // members are destroyed.
    ~Pane() { popup.hide(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // The name may contain folders, as in "sub/inner/t.dat"; it is taken relative to the temporary
    // folder.
    void write(const QString& name, const QByteArray& bytes) const { writeFileBytes(path(name), bytes); }
    void mkdir(const QString& name) const { QDir(dir.path()).mkpath(name); }

    track::ui::FileListView* list() const { return pane->fileList(); }
    // The texts in the order shown, so one comparison checks the content and the sorting together.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->text(i);
        return out;
    }
    // Gives -1 for a text that is not listed, which click() checks before it uses the row.
    int row(const QString& text) const { return static_cast<int>(rows().indexOf(text)); }
    QPoint centre(int row) const
    {
        list()->doItemsLayout(); // the list lays its items out late
        return list()->visualRect(list()->items()->index(row, 0)).center();
    }
    // Clicks the middle of the row with this text, as a user would, so selection and its signals
    // take their normal path. A failed check here marks the test as failed but returns from this
    // helper alone; the calling test runs on.
    void click(const QString& text, Qt::MouseButton button = Qt::LeftButton) const
    {
        const int r = row(text);
        QVERIFY2(r >= 0, qPrintable(text));
        QTest::mouseClick(list()->viewport(), button, {}, centre(r));
    }
    QString selected() const { return pane->selectedText(); }

    QTemporaryDir dir;
    RecordingMessages messages;
    // Declared before file, which is constructed from it.
    NoDialogs dialogs;
    harnix::FileTools file { dialogs };
    QString currentDir;
    bool suppressDriveListing = false;
    QMenu popup;
    // Declared last, so the pane is gone before the menu, the message recorder and the shared
    // variables.
    std::unique_ptr<track::ui::FileManagerPane> pane;
};

} // namespace

class FileManagerPaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void listing();
    void trackCount_data();
    void trackCount();
    void missingFolder();
    void selection_data();
    void selection();
    void dragPermission();
    void damagedTrack();
    void upOneLevel();
    void drivesAtTheRoot();
    void open();
    void keys();
    void popupOnlyForTracks();
    void sorting();
    void sortByEachColumn_data();
    void sortByEachColumn();
    void listViewItemsFitTheWidestName();
    void renameByEditing();
    void noRenameByClicking();
    void renameSelectsTheBaseName_data();
    void renameSelectsTheBaseName();
    void extensionChangeIsAsked_data();
    void extensionChangeIsAsked();
    void renameRules();
    void deleteFile();
    void driveUnavailable();
    void suppressedDriveListing();
    void dragData();
    void editTrack();
};

void FileManagerPaneTest::layout()
{
    Pane p;
    QCOMPARE(p.pane->driveBox()->objectName(), QStringLiteral("Drive1"));
    QCOMPARE(p.pane->viewToolbar()->objectName(), QStringLiteral("Toolbar2"));
    QCOMPARE(p.list()->objectName(), QStringLiteral("lstFile"));
    QCOMPARE(p.pane->trackInfoPanel()->objectName(), QStringLiteral("fraFileInfo"));
    QCOMPARE(p.pane->pictureInfoLabel()->objectName(), QStringLiteral("lblPicInfo"));
    QCOMPARE(p.pane->picturePreview()->size(), QSize(136, 104));
    QCOMPARE(p.pane->pictureFrame()->title(), QStringLiteral("Menu Picture"));
    auto* notSupported = p.pane->notSupportedFrame()->findChild<QLabel*>();
    QCOMPARE(notSupported->text(), QStringLiteral("File Not Supported!"));
    QCOMPARE(notSupported->font().pointSize(), 24);
    QVERIFY(notSupported->font().bold());

    // Separators are written as "-", so the comparison also fixes where the toolbar is divided.
    QStringList keys;
    for (QAction* action : p.pane->viewToolbar()->actions())
        keys << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    QCOMPARE(keys, (QStringList { "Up", "-", "List", "Details", "Large" }));
    QCOMPARE(p.pane->toolbarButton(QStringLiteral("Up"))->toolTip(), QStringLiteral("Up One Level"));
    QCOMPARE(p.pane->toolbarButton(QStringLiteral("Large"))->toolTip(), QStringLiteral("Large Icons"));
    QStringList headers;
    for (int c = 0; c < 3; ++c)
        headers << p.list()->items()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList { "Name", "Size", "Modified" }));

    // A view button asks the View handler; applying a view presses its button only.
    QSignalSpy asked(p.pane.get(), &track::ui::FileManagerPane::viewRequested);
    p.pane->toolbarButton(QStringLiteral("Details"))->trigger();
    // The button does no more than ask: the request goes out once with the wanted view, and
    // setView is what applies it.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().first().value<track::FileView>(), track::FileView::Details);
    using track::FileView;
    for (FileView view : { FileView::Details, FileView::LargeIcons, FileView::List }) {
        // Starts with Details and ends with List, so each step changes the view. Three things have
        // to agree after it: the view of the list, the header, which shows in Details alone, and
        // the one pressed button.
        p.pane->setView(view);
        QCOMPARE(p.list()->view(), view);
        QCOMPARE(p.list()->header()->isVisible(), view == FileView::Details);
        QVERIFY(p.pane->toolbarButton(QStringLiteral("List"))->isChecked() == (view == FileView::List));
        QVERIFY(p.pane->toolbarButton(QStringLiteral("Details"))->isChecked() == (view == FileView::Details));
        QVERIFY(p.pane->toolbarButton(QStringLiteral("Large"))->isChecked() == (view == FileView::LargeIcons));
    }
}

void FileManagerPaneTest::listing()
{
    Pane p;
    p.write(QStringLiteral("b.dat"), QByteArray(2500, 'x'));
    p.write(QStringLiteral("x.DAT"), QByteArray(3500, 'x'));
    p.write(QStringLiteral("Menu.gif"), "GIF89a");
    p.write(QStringLiteral("pagefile.sys"), "x");
    p.write(QStringLiteral("PAGEFILE.SYS"), "x");
    p.write(QStringLiteral("notes.txt"), "x");
    p.mkdir(QStringLiteral("tracks"));
    p.pane->ListFiles(track::ListingMode::Everything);
    QCOMPARE(p.rows(), (QStringList { "tracks", "b.dat", "Menu.gif", "x.DAT" }));
    // Listing adds the closing slash to the shared folder path, and both the label and the keys
    // are built on that form.
    const QString shown = p.dir.path() + QLatin1Char('/');
    QCOMPARE(p.currentDir, shown);
    QCOMPARE(p.pane->pathLabel()->text(), shown);
    // A folder's key is its path with "dir" in front, while a file's key is the bare path. This is
    // how a row tells what it stands for.
    QCOMPARE(p.list()->key(0), "dir" + shown + "tracks");
    QCOMPARE(p.list()->key(1), shown + "b.dat");
    const QAbstractItemModel* model = p.list()->items();
    // Sizes are counted in thousands and a half goes to the even number: 2500 bytes are 2.5 and
    // show as 2 kb, while 3500 bytes are 3.5 and show as 4 kb. Rounding halves up would give 3 kb
    // for the first.
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("2 kb"));
    QCOMPARE(model->index(3, 1).data().toString(), QStringLiteral("4 kb"));
    // Ten characters are a date such as 2020-03-01 without a time. The size cell of a folder stays
    // empty.
    QCOMPARE(model->index(1, 2).data().toString().size(), 10);
    QCOMPARE(model->index(0, 1).data().toString(), QString());

    // The tracks-only mode drops the folder as well as the picture.
    p.pane->ListFiles(track::ListingMode::TracksOnly);
    QCOMPARE(p.rows(), (QStringList { "b.dat", "x.DAT" }));
}

void FileManagerPaneTest::trackCount_data()
{
    QTest::addColumn<int>("tracks");
    QTest::newRow("16 tracks") << 16;
    QTest::newRow("15 tracks") << 15;
}

// The number of tracks goes out once per listing and stays available from trackCount() afterwards.
void FileManagerPaneTest::trackCount()
{
    QFETCH(int, tracks);
    Pane p;
    for (int i = 0; i < tracks; ++i)
        p.write(QStringLiteral("t%1.dat").arg(i), "x");
    QSignalSpy counted(p.pane.get(), &track::ui::FileManagerPane::trackCountChanged);
    p.pane->ListFiles(track::ListingMode::Everything);
    QCOMPARE(counted.size(), 1);
    QCOMPARE(counted.first().first().toInt(), tracks);
    QCOMPARE(p.pane->trackCount(), tracks);
}

// The first listing fills the list, so the empty list at the end shows that a failed listing
// clears the old rows instead of leaving them to be opened.
void FileManagerPaneTest::missingFolder()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), "x");
    p.pane->ListFiles(track::ListingMode::Everything);
    p.currentDir = p.path(QStringLiteral("gone"));
    p.pane->ListFiles(track::ListingMode::Everything);
    QCOMPARE(errorSources(p.messages), QStringList { "ListFiles()" });
    QVERIFY(p.messages.shown.first().text.startsWith(QStringLiteral("Error Nr: 76")));
    QCOMPARE(p.list()->count(), 0);
    // The closing slash is added even though the folder does not exist, so currentDir names the
    // missing folder in the usual form.
    QCOMPARE(p.currentDir, p.path(QStringLiteral("gone/")));
}

// The kinds are 0 for a track, 1 for a small and 2 for a large menu picture, 3 for a folder and 4
// for a file that is not supported. The command state is 0 for tracks, 1 for pictures and 2 for
// the rest.
void FileManagerPaneTest::selection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: a folder
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("frame"); // the lower frame shown
    QTest::addColumn<QString>("trackName");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("picInfo");

    const QString info = QStringLiteral("fraFileInfo");
    const QString picture = QStringLiteral("fraPicture");
    const QString unsupported = QStringLiteral("fraNotSupported");
    QTest::newRow("track with setups") << "ring.dat" << infoTrack("Ring", true) << 0 << 0 << info << "Ring"
                                       << "Yes"
                                       << "";
    QTest::newRow("track without setups") << "plain.dat" << infoTrack("Plain") << 0 << 0 << info << "Plain"
                                          << "No"
                                          << "";
    QTest::newRow("track without block") << "jam.dat" << jamTrack() << 0 << 0 << info << ""
                                         << "No"
                                         << "";
    // With 3999 bytes the file is not taken as a track in spite of its extension, so the lower
    // part shows the "not supported" frame.
    QTest::newRow("no track") << "short.dat" << QByteArray(3999, 'x') << 4 << 2 << unsupported << ""
                              << ""
                              << "";
    QTest::newRow("large gif") << "big.gif" << gifPictureBytes(640, 480) << 2 << 1 << picture << ""
                               << ""
                               << "Large Menu Picture";
    QTest::newRow("small bmp") << "small.bmp" << bmpPictureBytes(440, 330) << 1 << 1 << picture << ""
                               << ""
                               << "Small Menu Picture";
    // One line taller than the large menu picture, which shows that the size has to match exactly.
    QTest::newRow("640 x 481 gif") << "tall.gif" << gifPictureBytes(640, 481) << 4 << 2 << unsupported << ""
                                   << ""
                                   << "";
    // A folder shows the same frame as a track, but the panel is emptied and disabled, and it
    // shares its command state with unsupported files.
    QTest::newRow("folder") << "sub" << QByteArray() << 3 << 2 << info << ""
                            << ""
                            << "";
}

// Clicks one entry and follows it through everything that depends on the selection: the kind, the
// two signals, the frame on show, the panel's fields and the drag path.
void FileManagerPaneTest::selection()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(QString, frame);
    QFETCH(QString, trackName);
    QFETCH(QString, setup);
    QFETCH(QString, picInfo);
    Pane p;
    // An empty byte array stands for a folder, so no row can describe an empty file.
    if (bytes.isEmpty())
        p.mkdir(name);
    else
        p.write(name, bytes);
    p.pane->ListFiles(track::ListingMode::Everything);
    // The spies start after the listing, so the counts below belong to the click alone.
    QSignalSpy states(p.pane.get(), &track::ui::FileManagerPane::commandStateChanged);
    QSignalSpy setups(p.pane.get(), &track::ui::FileManagerPane::setupStateChanged);
    p.click(name);

    QCOMPARE(p.pane->FilePanelKind(), kind);
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.first().first().toInt(), state);
    // The setup signal is sent for tracks only. Rows without an expected Yes or No demand that it
    // stays silent, not that it says false.
    QCOMPARE(setups.size(), setup.isEmpty() ? 0 : 1);
    if (!setup.isEmpty())
        QCOMPARE(setups.first().first().toBool(), setup == QLatin1String("Yes"));
    track::ui::TrackInfoPanel* panel = p.pane->trackInfoPanel();
    QCOMPARE(panel->isVisible(), frame == QLatin1String("fraFileInfo"));
    QCOMPARE(p.pane->pictureFrame()->isVisible(), frame == QLatin1String("fraPicture"));
    QCOMPARE(p.pane->notSupportedFrame()->isVisible(), frame == QLatin1String("fraNotSupported"));
    // Only a track makes the panel editable and offers its Save button.
    QCOMPARE(panel->isEnabled(), kind == 0);
    QCOMPARE(panel->findChild<QPushButton*>(QStringLiteral("cmdSaveGP2Info"))->isEnabled(), kind == 0);
    QCOMPARE(panel->findChild<QLineEdit*>(QStringLiteral("lblTrackName"))->text(), trackName);
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lblSetup"))->text(), setup);
    QCOMPARE(p.pane->currentTrackInfo().Name, trackName);
    // For anything but a track the panel must hold no path, since its Save button writes to the
    // track it points at.
    QCOMPARE(panel->trackPath(), kind == 0 ? p.path(name) : QString());
    if (!picInfo.isEmpty()) {
        QCOMPARE(p.pane->pictureInfoLabel()->text(), picInfo);
        QVERIFY(!p.pane->picturePreview()->pixmap().isNull());
    }
    QCOMPARE(p.pane->selectedText(), name);
}

void FileManagerPaneTest::dragPermission()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), infoTrack("A"));
    p.write(QStringLiteral("b.dat"), QByteArray(100, 'x'));
    p.write(QStringLiteral("c.gif"), gifPictureBytes(640, 480));
    p.write(QStringLiteral("d.gif"), gifPictureBytes(10, 10));
    p.mkdir(QStringLiteral("sub"));
    p.pane->ListFiles(track::ListingMode::Everything);
    // Nothing has been selected yet, so dragging starts out forbidden.
    QVERIFY(!p.list()->dragAllowed());
    // A track allows it, a folder or a menu picture leaves it, a non-track or odd picture forbids it.
    const std::pair<const char*, bool> steps[] = { { "a.dat", true }, { "sub", true }, { "c.gif", true },
        { "b.dat", false }, { "c.gif", false }, { "sub", false }, { "a.dat", true }, { "d.gif", false } };
    // The order of the steps matters, because folders and menu pictures keep the permission they
    // find. c.gif may be dragged after a.dat but not after b.dat, though the file is the same both
    // times. The final d.gif, at 10 x 10, takes the permission away again.
    for (const auto& [name, allowed] : steps) {
        p.click(QString::fromLatin1(name));
        QVERIFY2(p.list()->dragAllowed() == allowed, name);
        // The permission also has to reach the view's own drag switch, which is what decides
        // whether Qt starts a drag.
        QCOMPARE(p.list()->dragEnabled(), allowed);
    }
}

void FileManagerPaneTest::damagedTrack()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), infoTrack("A"));
    // The namespace is needed: inside the class the plain name would mean this test method and not
    // the helper that builds the bytes.
    p.write(QStringLiteral("b.dat"), test::damagedTrack());
    p.pane->ListFiles(track::ListingMode::Everything);
    // A good track is selected first, so that anything kept from it would show up in the checks on
    // the damaged one.
    p.click(QStringLiteral("a.dat"));
    p.click(QStringLiteral("b.dat"));
    QCOMPARE(errorSources(p.messages), QStringList { "lstFile_Click()" });
    // Nothing of the last track stays on offer for the damaged one.
    QCOMPARE(p.pane->FilePanelKind(), 4);
    QCOMPARE(p.pane->commandState(), int(track::ui::FileManagerPane::UnsupportedCommands));
    QVERIFY(!p.list()->dragAllowed());
    QVERIFY(!p.pane->trackInfoPanel()->findChild<QPushButton*>(QStringLiteral("cmdSaveGP2Info"))->isEnabled());
    QCOMPARE(p.pane->trackInfoPanel()->trackPath(), QString());
}

void FileManagerPaneTest::upOneLevel()
{
    Pane p;
    p.write(QStringLiteral("sub/inner/t.dat"), infoTrack("T"));
    // Set without a closing slash, as a caller may do; the listing adds it before the path is used
    // to go up.
    p.currentDir = p.path(QStringLiteral("sub/inner"));
    p.pane->ListFiles(track::ListingMode::Everything);
    p.click(QStringLiteral("t.dat"));
    QCOMPARE(p.pane->FilePanelKind(), 0);

    // From sub/inner/ the button leads to sub/, which is listed at once and shows the folder just
    // left.
    p.pane->toolbarButton(QStringLiteral("Up"))->trigger();
    QCOMPARE(p.currentDir, p.path(QStringLiteral("sub/")));
    QCOMPARE(p.rows(), QStringList { "inner" });
    // The panel is emptied, so it offers nothing to save any more.
    QCOMPARE(p.pane->trackInfoPanel()->findChild<QLineEdit*>(QStringLiteral("lblTrackName"))->text(), QString());
    QVERIFY(!p.pane->trackInfoPanel()->findChild<QPushButton*>(QStringLiteral("cmdSaveGP2Info"))->isEnabled());
    // The selected track is no longer in view, so its commands are withdrawn together with the
    // panel's content.
    QCOMPARE(p.pane->commandState(), int(track::ui::FileManagerPane::UnsupportedCommands));

    // The direct call does the same as the button. The temporary folder still has a parent, so
    // "Up" stays enabled.
    p.pane->UpOneLevel();
    QCOMPARE(p.currentDir, p.dir.path() + QLatin1Char('/'));
    QCOMPARE(p.rows(), QStringList { "sub" });
    QVERIFY(p.pane->toolbarButton(QStringLiteral("Up"))->isEnabled());
}

// Going up from the root does not stay there but lists the drives. That is the top, so "Up" is
// disabled until a drive has been opened.
void FileManagerPaneTest::drivesAtTheRoot()
{
    Pane p;
    p.currentDir = QStringLiteral("/");
    p.pane->UpOneLevel();
    QAction* up = p.pane->toolbarButton(QStringLiteral("Up"));
    QVERIFY(!up->isEnabled());
    QVERIFY(p.list()->count() >= 1);
    // Drive keys are "drive" followed by the path, so the root appears as "drive/". The first row
    // has to be the root, because the test opens it further down.
    QCOMPARE(p.list()->key(0), QStringLiteral("drive/"));
    for (int i = 0; i < p.list()->count(); ++i)
        QVERIFY(p.list()->key(i).startsWith(QLatin1String("drive/")));
    // The list and the drive box show the same set of drives.
    QCOMPARE(p.pane->driveBox()->count(), p.list()->count());

    // Opening a drive lists its root and brings "Up" back.
    p.list()->selectRow(0);
    // Open() acts on the selected row; its "drive" key makes it list the drive instead of opening
    // a file.
    p.pane->Open();
    QVERIFY(up->isEnabled());
    QCOMPARE(p.currentDir, QStringLiteral("/"));
    QCOMPARE(p.pane->pathLabel()->text(), QStringLiteral("/"));
    QVERIFY(p.list()->count() > 0);
    // Entries of the root have keys such as "dir/..." or a bare path, so a first key without
    // "drive" shows that the drive list was replaced.
    QVERIFY(!p.list()->key(0).startsWith(QLatin1String("drive")));
}

void FileManagerPaneTest::open()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), infoTrack("A"));
    p.write(QStringLiteral("sub/b.dat"), infoTrack("B"));
    p.write(QStringLiteral("pic.gif"), gifPictureBytes(640, 480));
    p.pane->ListFiles(track::ListingMode::Everything);
    QSignalSpy opened(p.pane.get(), &track::ui::FileManagerPane::trackOpened);
    // A double-click is a click, then the second press of the same button.
    const auto doubleClick = [&](const char* name, Qt::MouseButton button) {
        // The position is looked up for each double-click, since opening a folder changes the
        // rows.
        const QPoint at = p.centre(p.row(QString::fromLatin1(name)));
        QTest::mousePress(p.list()->viewport(), button, {}, at);
        QTest::mouseRelease(p.list()->viewport(), button, {}, at);
        QTest::mouseDClick(p.list()->viewport(), button, {}, at);
        // The right button opens the pop-up menu on a track. Left open, it would catch the mouse
        // events of the following double-clicks.
        p.popup.hide();
    };

    // A double-click made with the right button does nothing.
    doubleClick("a.dat", Qt::RightButton);
    QCOMPARE(opened.size(), 0);
    doubleClick("a.dat", Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toString(), p.path(QStringLiteral("a.dat")));
    doubleClick("pic.gif", Qt::LeftButton);
    // The count stays at one: a menu picture is selected by the double-click but not sent out as a
    // track to open.
    QCOMPARE(opened.size(), 1);

    doubleClick("sub", Qt::LeftButton);
    // A folder is entered by the same gesture, and again without a trackOpened signal.
    QCOMPARE(p.currentDir, p.path(QStringLiteral("sub/")));
    QCOMPARE(p.rows(), QStringList { "b.dat" });
    QVERIFY(p.messages.shown.isEmpty());
}

// Starts one level down, so that Backspace has a parent to go to. The rows are the folder, the
// track and the picture in that order, which is what the steps with Up and Down rely on.
void FileManagerPaneTest::keys()
{
    Pane p;
    p.write(QStringLiteral("sub/a.dat"), infoTrack("A"));
    p.write(QStringLiteral("sub/b.gif"), gifPictureBytes(440, 330));
    p.write(QStringLiteral("sub/deeper/c.dat"), infoTrack("C"));
    p.currentDir = p.path(QStringLiteral("sub"));
    p.pane->ListFiles(track::ListingMode::Everything);
    QCOMPARE(p.rows(), (QStringList { "deeper", "a.dat", "b.gif" }));
    p.click(QStringLiteral("a.dat"));
    QCOMPARE(p.pane->FilePanelKind(), 0);

    // Moving with the arrow keys has to update the kind and the track data just as a click does;
    // going back up to a.dat loads its name again.
    QTest::keyClick(p.list(), Qt::Key_Down);
    QCOMPARE(p.selected(), QStringLiteral("b.gif"));
    QCOMPARE(p.pane->FilePanelKind(), 1);
    QTest::keyClick(p.list(), Qt::Key_Up);
    QCOMPARE(p.pane->FilePanelKind(), 0);
    QCOMPARE(p.pane->currentTrackInfo().Name, QStringLiteral("A"));

    QSignalSpy opened(p.pane.get(), &track::ui::FileManagerPane::trackOpened);
    // Return on a track sends trackOpened once, like a double-click.
    QTest::keyClick(p.list(), Qt::Key_Return);
    QCOMPARE(opened.size(), 1);

    QTest::keyClick(p.list(), Qt::Key_Up);
    QCOMPARE(p.pane->FilePanelKind(), 3);
    // The Enter key of the number pad works like Return, and on a folder it goes inside.
    QTest::keyClick(p.list(), Qt::Key_Enter);
    QCOMPARE(p.currentDir, p.path(QStringLiteral("sub/deeper/")));
    QTest::keyClick(p.list(), Qt::Key_Backspace);
    QCOMPARE(p.currentDir, p.path(QStringLiteral("sub/")));

    // Keys do nothing while the page is not shown.
    p.pane->hide();
    p.list()->selectRow(0);
    QTest::keyClick(p.list(), Qt::Key_Backspace);
    // Still the same folder: Backspace would have led to the parent if the hidden page had
    // reacted.
    QCOMPARE(p.currentDir, p.path(QStringLiteral("sub/")));
}

void FileManagerPaneTest::popupOnlyForTracks()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), infoTrack("A"));
    p.write(QStringLiteral("b.dat"), QByteArray(10, 'x'));
    p.mkdir(QStringLiteral("sub"));
    p.pane->ListFiles(track::ListingMode::Everything);

    p.click(QStringLiteral("a.dat"));
    // The right click selects the folder first, so the pop-up is decided by the new row and not by
    // the track selected before it.
    p.click(QStringLiteral("sub"), Qt::RightButton);
    QCOMPARE(p.selected(), QStringLiteral("sub"));
    QVERIFY(!p.popup.isVisible());
    // Ten bytes are too few for a track. The extension alone does not bring up the menu.
    p.click(QStringLiteral("b.dat"), Qt::RightButton);
    QVERIFY(!p.popup.isVisible());
    // On a real track the right click selects it and then shows the menu, so its commands apply to
    // the row under the mouse.
    p.click(QStringLiteral("a.dat"), Qt::RightButton);
    QCOMPARE(p.pane->FilePanelKind(), 0);
    QVERIFY(p.popup.isVisible());
}

// Drives the sorting through real clicks on the header. The order flips with each click, also when
// the column changes, so the expected lists depend on the number of clicks made so far.
void FileManagerPaneTest::sorting()
{
    Pane p;
    p.write(QStringLiteral("b.dat"), QByteArray(10000, 'x'));
    p.write(QStringLiteral("A.dat"), QByteArray(2000, 'x'));
    p.write(QStringLiteral("c.gif"), QByteArray(3000, 'x'));
    p.mkdir(QStringLiteral("Zed"));
    p.mkdir(QStringLiteral("alpha"));
    p.pane->ListFiles(track::ListingMode::Everything);
    QCOMPARE(p.rows(), (QStringList { "alpha", "Zed", "A.dat", "b.dat", "c.gif" }));
    p.pane->setView(track::FileView::Details);
    QHeaderView* header = p.list()->header();
    // Aims five pixels into the section and at half the height, which keeps the click off the
    // section's left edge.
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };

    // Every click turns the order round; the whole list sorts, folders among files.
    clickHeader(0);
    // The first click sorts downwards, because the list starts out ascending. Letter case is
    // ignored, so alpha stands between b.dat and A.dat.
    QVERIFY(p.list()->sorting());
    QCOMPARE(p.rows(), (QStringList { "Zed", "c.gif", "b.dat", "alpha", "A.dat" }));
    clickHeader(0);
    QCOMPARE(p.rows(), (QStringList { "A.dat", "alpha", "b.dat", "c.gif", "Zed" }));
    // Sizes sort as text.
    clickHeader(1);
    // This third click sorts downwards: "3 kb", "2 kb", "10 kb", then the two folders with empty
    // cells. As numbers 10 would come first. The folders are equal and keep the order of the
    // previous sort, alpha before Zed.
    QCOMPARE(p.rows(), (QStringList { "c.gif", "A.dat", "b.dat", "alpha", "Zed" }));

    // A new listing puts the folders first, in the sort column and order, and ends the sorting.
    clickHeader(0);
    clickHeader(0);
    // These are the fourth and fifth clicks: the fourth brings ascending order and the fifth
    // descending again.
    QCOMPARE(p.list()->sortOrder(), Qt::DescendingOrder);
    p.pane->ListFiles(track::ListingMode::Everything);
    QVERIFY(!p.list()->sorting());
    // The folders follow the descending order, Zed before alpha, while the files come out as
    // A.dat, b.dat, c.gif.
    QCOMPARE(p.rows(), (QStringList { "Zed", "alpha", "A.dat", "b.dat", "c.gif" }));
}

void FileManagerPaneTest::sortByEachColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    // Listed as Zed, A.dat, b.dat, c.gif, d.dat; equal keys keep that order either way round.
    QTest::newRow("name up") << 0 << true << QStringList { "A.dat", "b.dat", "c.gif", "d.dat", "Zed" };
    // Descending is not ascending read backwards when keys are equal. By size, A.dat and d.dat
    // both show "2 kb", and A.dat comes first in both directions. By date, b.dat and d.dat share
    // 2020-03-01, and b.dat stays ahead.
    QTest::newRow("name down") << 0 << false << QStringList { "Zed", "d.dat", "c.gif", "b.dat", "A.dat" };
    QTest::newRow("size up") << 1 << true << QStringList { "Zed", "b.dat", "A.dat", "d.dat", "c.gif" };
    QTest::newRow("size down") << 1 << false << QStringList { "c.gif", "A.dat", "d.dat", "b.dat", "Zed" };
    QTest::newRow("modified up") << 2 << true << QStringList { "Zed", "c.gif", "b.dat", "d.dat", "A.dat" };
    QTest::newRow("modified down") << 2 << false << QStringList { "A.dat", "b.dat", "d.dat", "c.gif", "Zed" };
}

// Calls sortBy directly, so both directions of each column are reached without counting header
// clicks, and then checks that whole rows were moved.
void FileManagerPaneTest::sortByEachColumn()
{
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    Pane p;
    // The sizes and dates are picked so that the three columns give different orders, with one
    // pair of equal sizes and one of equal dates.
    const struct {
        const char* name;
        int bytes;
        QDate modified;
    } files[] = {
        { "b.dat", 10000, QDate(2020, 3, 1) },
        { "A.dat", 2000, QDate(2021, 1, 15) },
        { "c.gif", 3000, QDate(2019, 7, 4) },
        { "d.dat", 2000, QDate(2020, 3, 1) },
    };
    // The cells expected for each name. A folder has neither size nor date, which puts Zed first
    // when these columns ascend.
    QHash<QString, QStringList> cells { { QStringLiteral("Zed"), { "Zed", "", "" } } };
    for (const auto& f : files) {
        const QString name = QString::fromLatin1(f.name);
        p.write(name, QByteArray(f.bytes, 'x'));
        QFile file(p.path(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Setting the time needs the file open. It is done after the bytes are written, as writing
        // would renew the modification time; noon keeps the day well away from midnight.
        QVERIFY(file.setFileTime(QDateTime(f.modified, QTime(12, 0)), QFileDevice::FileModificationTime));
        cells.insert(name, { name, track::fileSizeText(f.bytes), f.modified.toString(Qt::ISODate) });
    }
    p.mkdir(QStringLiteral("Zed"));
    p.pane->ListFiles(track::ListingMode::Everything);
    QCOMPARE(p.rows(), (QStringList { "Zed", "A.dat", "b.dat", "c.gif", "d.dat" }));
    // Selects a row that changes place in most of the orders, to see at the end whether the
    // selection moves with it.
    p.list()->selectRow(p.row(QStringLiteral("d.dat")));

    p.list()->sortBy(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QCOMPARE(p.rows(), expected);
    // Each row still holds its own entry's cells, and its key in the first column only.
    const QAbstractItemModel* model = p.list()->items();
    // Counts first: a sort that lost or doubled a row or a column is noticed before the cells are
    // compared.
    QCOMPARE(model->rowCount(), static_cast<int>(expected.size()));
    QCOMPARE(model->columnCount(), 3);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString& name = expected.at(row);
        QStringList shown;
        for (int c = 0; c < 3; ++c)
            shown << model->index(row, c).data().toString();
        QCOMPARE(shown, cells.value(name));
        QVERIFY(p.list()->key(row).endsWith(QLatin1Char('/') + name));
        // The key belongs to column 0. The other columns must give an invalid value, not an empty
        // key.
        QVERIFY(!model->index(row, 1).data(track::ui::FileListView::kKeyRole).isValid());
    }
    // The selection goes with its row.
    QCOMPARE(p.list()->text(p.list()->selectedRow()), QStringLiteral("d.dat"));
}

void FileManagerPaneTest::listViewItemsFitTheWidestName()
{
    Pane p;
    // The longest name is neither the first nor the last, so a width taken from one end of the
    // list would be too small.
    const QStringList names { "a.dat", "a much longer track name than the others.dat", "mm.dat", "WWW.dat" };
    for (const QString& name : names)
        p.write(name, "x");
    // Folders are added to the list before the files.
    p.mkdir(QStringLiteral("a folder"));
    p.pane->ListFiles(track::ListingMode::Everything);
    QCOMPARE(p.list()->count(), 5);
    p.pane->setView(track::FileView::List);
    track::ui::FileListView* list = p.list();
    // Forces the pending layout after the change of view; without it the rectangles below could
    // still be the old ones.
    list->doItemsLayout();
    const QFontMetrics metrics = list->fontMetrics();
    for (int row = 0; row < list->count(); ++row) {
        const QModelIndex index = list->items()->index(row, 0);
        const QRect cell = list->visualRect(index);
        // The text starts after the icon; every name has the room to be drawn whole.
        const int room = cell.width() - list->iconSize().width();
        // The comparison is strict, so some space is left over besides the icon and the bare text.
        QVERIFY2(metrics.horizontalAdvance(list->text(row)) < room, qPrintable(list->text(row)));
    }
    // Uniform items: every one as wide as the widest.
    QCOMPARE(
        list->visualRect(list->items()->index(0, 0)).width(), list->visualRect(list->items()->index(1, 0)).width());
}

void FileManagerPaneTest::renameByEditing()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), infoTrack("A"));
    p.write(QStringLiteral("m.dat"), infoTrack("M"));
    p.pane->ListFiles(track::ListingMode::Everything);
    p.click(QStringLiteral("a.dat"));

    // Starts the editor as a command would. Qt places an item's editor inside the viewport, which
    // is where the next line looks for it.
    p.pane->startRename();
    auto* editor = p.list()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->selectedText(), QStringLiteral("a"));
    // Replaces the full text including the extension, so no question about a changed extension
    // comes up.
    editor->setText(QStringLiteral("b.dat"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Keeps the event loop running until the new name is listed, since the rename need not be
    // finished when the key press returns.
    QTRY_COMPARE(p.rows(), (QStringList { "b.dat", "m.dat" }));
    QCOMPARE(p.selected(), QStringLiteral("b.dat"));
    // The panel follows the file under its new name.
    QCOMPARE(p.pane->trackInfoPanel()->trackPath(), p.path(QStringLiteral("b.dat")));
    // The bytes are those of the old a.dat: the file was moved and not written anew.
    QCOMPARE(readFileBytes(p.path(QStringLiteral("b.dat"))), infoTrack("A"));
    QVERIFY(p.messages.shown.isEmpty());
}

// A second click on the selected file once opened the editor, and typing to find a file renamed it.
void FileManagerPaneTest::noRenameByClicking()
{
    Pane p;
    p.write(QStringLiteral("menu_large_03.bmp"), "picture");
    p.write(QStringLiteral("track.dat"), infoTrack("T"));
    p.pane->ListFiles(track::ListingMode::Everything);
    // Takes a picture and a track, so that both kinds of file are covered.
    for (const QString& name : { QStringLiteral("menu_large_03.bmp"), QStringLiteral("track.dat") }) {
        p.click(name);
        p.click(name);
        // The view opened such an editor only once the double-click time had passed.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        // No line edit may exist in the viewport now, after the second click and the full waiting
        // time.
        QVERIFY2(p.list()->viewport()->findChild<QLineEdit*>() == nullptr, qPrintable(name));
    }
    // Typed letters go to the list, which may use them to find a row. The names on disk must be
    // unchanged once the waiting time has passed again.
    QTest::keyClicks(p.list(), QStringLiteral("sample01"));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), (QStringList { "menu_large_03.bmp", "track.dat" }));
    QVERIFY(p.messages.shown.isEmpty());
}

// The base name ends at the last dot, so "season.v2.dat" selects "season.v2" and not "season".
void FileManagerPaneTest::renameSelectsTheBaseName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selected");
    QTest::newRow("picture") << "menu_large_03.bmp"
                             << "menu_large_03";
    QTest::newRow("two dots") << "season.v2.dat"
                              << "season.v2";
}

void FileManagerPaneTest::renameSelectsTheBaseName()
{
    QFETCH(QString, name);
    QFETCH(QString, selected);
    Pane p;
    p.write(name, "content");
    p.pane->ListFiles(track::ListingMode::Everything);
    p.click(name);
    // F2 on the list opens the same editor as startRename().
    QTest::keyClick(p.list(), Qt::Key_F2);
    auto* editor = p.list()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), name);
    // Selecting from the start leaves the extension behind the selection, so typing replaces the
    // name and keeps the extension.
    QCOMPARE(editor->selectionStart(), 0);
    QCOMPARE(editor->selectedText(), selected);
}

// Typing over the F2 selection turns menu_large_03.bmp into sample01.bmp, so nothing is asked.
// Replacing the whole text with sample01 drops the extension and brings the question. A change of
// letter case, .dat to .DAT, does not count as a change. After No the old name stays.
void FileManagerPaneTest::extensionChangeIsAsked_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("typed"); // typed over the selection F2 makes, else the whole text replaced
    QTest::addColumn<QString>("question"); // "" when none is asked
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("result"); // the file's name afterwards
    const QString after = QStringLiteral(" The file may no longer be listed or opened as before.");
    const QString change = QStringLiteral("Change the extension of menu.bmp from .bmp to .txt?") + after;
    const QString drop = QStringLiteral("Remove the extension .bmp from menu_large_03.bmp?") + after;
    QTest::newRow("typed keeps it") << "menu_large_03.bmp"
                                    << "sample01" << true << "" << true << "sample01.bmp";
    QTest::newRow("same extension") << "a.dat"
                                    << "b.dat" << false << "" << true << "b.dat";
    QTest::newRow("letter case of it") << "a.dat"
                                       << "b.DAT" << false << "" << true << "b.DAT";
    QTest::newRow("changed, no") << "menu.bmp"
                                 << "menu.txt" << false << change << false << "menu.bmp";
    QTest::newRow("changed, yes") << "menu.bmp"
                                  << "menu.txt" << false << change << true << "menu.txt";
    QTest::newRow("dropped, no") << "menu_large_03.bmp"
                                 << "sample01" << false << drop << false << "menu_large_03.bmp";
    QTest::newRow("dropped, yes") << "menu_large_03.bmp"
                                  << "sample01" << false << drop << true << "sample01";
    QTest::newRow("track to picture") << "a.dat"
                                      << "a.gif" << false << "Change the extension of a.dat from .dat to .gif?" + after
                                      << true << "a.gif";
}

void FileManagerPaneTest::extensionChangeIsAsked()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, typed);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    QFETCH(QString, result);
    Pane p;
    p.write(oldName, "content");
    p.pane->ListFiles(track::ListingMode::Everything);
    p.click(oldName);
    // Watches the list's own request, which marks the point at which the edited name has been
    // handed over.
    QSignalSpy requested(p.list(), &track::ui::FileListView::renameRequested);

    QTest::keyClick(p.list(), Qt::Key_F2);
    auto* editor = p.list()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    if (typed)
        QTest::keyClicks(editor, newName);
    else
        editor->setText(newName);
    // Queued before Return, because the question is answered from this list as soon as it is
    // asked. In the rows without a question the answer is simply not used.
    p.messages.answers << (yes ? harnix::Messages::Answer::Yes : harnix::Messages::Answer::No);
    QTest::keyClick(editor, Qt::Key_Return);
    // The request may arrive after the key press has returned, so the event loop runs until it is
    // there.
    QTRY_COMPARE(requested.size(), 1);

    if (question.isEmpty()) {
        QVERIFY(p.messages.shown.isEmpty());
    } else {
        // The whole list is compared, so the question has to come exactly once and with nothing
        // beside it.
        QCOMPARE(p.messages.texts(), QStringList { question });
        QCOMPARE(p.messages.shown.first().title, harnix::programTitle());
        QCOMPARE(p.messages.shown.first().buttons, harnix::Messages::Buttons::YesNo);
        QCOMPARE(p.messages.shown.first().icon, harnix::Messages::Icon::Question);
    }
    // Exactly one file must be left: a copy under the new name beside the old one would fail as
    // well.
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), QStringList { result });
    QCOMPARE(readFileBytes(p.path(result)), QByteArray("content"));
    // Only tracks and pictures are listed.
    if (result.endsWith(QLatin1String(".dat")) || result.endsWith(QLatin1String(".gif"))
        || result.endsWith(QLatin1String(".bmp")))
        QCOMPARE(p.rows(), QStringList { result });
}

// Calls renameItem directly with a row and a new name, past the editor, to reach the cases it
// turns down.
void FileManagerPaneTest::renameRules()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), "first");
    p.write(QStringLiteral("m.dat"), "second");
    p.write(QStringLiteral("z.dat"), "third");
    p.pane->ListFiles(track::ListingMode::Everything);
    // Used for the folder's content too, which is possible because the three names are listed in
    // the same order as entryList gives them.
    const QStringList before = p.rows();

    // A change of letter case alone is passed over without a message, and the file keeps its old
    // spelling.
    p.pane->renameItem(0, QStringLiteral("A.dat"));
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), before);
    QVERIFY(p.messages.shown.isEmpty());

    // Both are refused with a message. Renaming to m.dat would replace another file, and
    // "../a.dat" would move this one out of the folder.
    p.pane->renameItem(0, QStringLiteral("m.dat"));
    p.pane->renameItem(0, QStringLiteral("../a.dat"));
    QCOMPARE(p.messages.texts(),
        (QStringList { "A file named m.dat already exists.", "\"../a.dat\" is not a valid file name." }));
    // The file whose name was already taken still has its own content.
    QCOMPARE(readFileBytes(p.path(QStringLiteral("m.dat"))), QByteArray("second"));
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), before);

    // The selection stays at the renamed item's place, whichever item now stands there.
    p.pane->renameItem(1, QStringLiteral("zz.dat"));
    // m.dat became zz.dat and moved to the end, so z.dat now stands in row 1, which is where the
    // selection stays.
    QCOMPARE(p.rows(), (QStringList { "a.dat", "z.dat", "zz.dat" }));
    QCOMPARE(p.list()->selectedRow(), 1);
    QCOMPARE(readFileBytes(p.path(QStringLiteral("zz.dat"))), QByteArray("second"));
}

void FileManagerPaneTest::deleteFile()
{
    Pane p;
    // Each file is a real track carrying its own name, so that the panel has a track to show after
    // a deletion.
    for (const char* name : { "a.dat", "b.dat", "c.dat" })
        p.write(QString::fromLatin1(name), infoTrack(name));
    p.pane->ListFiles(track::ListingMode::Everything);

    p.click(QStringLiteral("b.dat"));
    // The answer is queued before the call, since deleteSelected() asks and acts in one go.
    p.messages.answers << harnix::Messages::Answer::No;
    p.pane->deleteSelected();
    QCOMPARE(p.messages.shown.size(), 1);
    QCOMPARE(p.messages.shown.first().text, QStringLiteral("Are you sure you want to delete this file?"));
    QCOMPARE(p.messages.shown.first().title, QStringLiteral("Confirm File Delete"));
    QCOMPARE(p.messages.shown.first().buttons, harnix::Messages::Buttons::YesNo);
    QCOMPARE(p.rows().size(), 3);

    // The item before the deleted one is selected, and shown.
    p.click(QStringLiteral("c.dat"));
    // No answer is queued for this deletion or the next; both go ahead on the reply the recorder
    // gives by itself. c.dat was row 2, so row 1 is selected afterwards.
    p.pane->deleteSelected();
    QCOMPARE(p.rows(), (QStringList { "a.dat", "b.dat" }));
    QCOMPARE(p.selected(), QStringLiteral("b.dat"));
    QCOMPARE(p.pane->trackInfoPanel()->trackPath(), p.path(QStringLiteral("b.dat")));

    // Deleting the first item leaves none selected, and no track on offer.
    p.click(QStringLiteral("a.dat"));
    p.pane->deleteSelected();
    QCOMPARE(p.rows(), QStringList { "b.dat" });
    // a.dat was row 0 and has no item before it. The selection is not passed on to b.dat, so a
    // repeated delete command has no file to act on.
    QCOMPARE(p.list()->selectedRow(), -1);
    QCOMPARE(p.pane->selectedKey(), QString());
    QCOMPARE(p.pane->commandState(), int(track::ui::FileManagerPane::UnsupportedCommands));
    QVERIFY(!QFile::exists(p.path(QStringLiteral("a.dat"))));
    // Only the questions were recorded; neither deletion reported an error.
    QCOMPARE(errorSources(p.messages), QStringList());
}

// Adds a drive whose folder does not exist and chooses it. The pane has to warn once, put the box
// back on a drive that works and not keep the missing path as its folder.
void FileManagerPaneTest::driveUnavailable()
{
    Pane p;
    QComboBox* drives = p.pane->driveBox();
    QCOMPARE(drives->currentData().toString(), QStringLiteral("/"));
    drives->addItem(QStringLiteral("/no/such/volume [Gone]"), p.path(QStringLiteral("no/such/volume")));
    // Changing the index sets off the same handling as a choice made in the box.
    drives->setCurrentIndex(drives->count() - 1);
    QCOMPARE(p.messages.texts(), QStringList { "Device unavailable." });
    QCOMPARE(p.messages.shown.first().icon, harnix::Messages::Icon::Warning);
    QCOMPARE(p.messages.shown.first().title, QStringLiteral("Gp2 Velmora"));
    QCOMPARE(drives->currentData().toString(), QStringLiteral("/"));
    // The folder follows the box to the root; it does not go back to the temporary folder in use
    // before.
    QCOMPARE(p.currentDir, QStringLiteral("/"));
}

void FileManagerPaneTest::suppressedDriveListing()
{
    Pane p;
    // An ordinary folder plays the part of a second drive, so no real volume is needed.
    p.write(QStringLiteral("volume/a.dat"), "x");
    p.write(QStringLiteral("b.dat"), "x");
    p.pane->ListFiles(track::ListingMode::Everything);
    QComboBox* drives = p.pane->driveBox();
    drives->addItem(QStringLiteral("volume"), p.path(QStringLiteral("volume")));

    p.suppressDriveListing = true;
    drives->setCurrentIndex(drives->count() - 1);
    // The folder has changed but nothing was listed: the path lacks the slash a listing would add,
    // and the rows are still those of the old folder.
    QCOMPARE(p.currentDir, p.path(QStringLiteral("volume")));
    QCOMPARE(p.rows(), (QStringList { "volume", "b.dat" }));

    p.suppressDriveListing = false;
    // The volume is already the current entry, and choosing it again would send no change signal.
    // Going to the first entry and back makes the box report it once more, now with listing
    // allowed.
    drives->setCurrentIndex(0);
    drives->setCurrentIndex(drives->count() - 1);
    QCOMPARE(p.rows(), QStringList { "a.dat" });
    QVERIFY(p.messages.shown.isEmpty());
}

void FileManagerPaneTest::dragData()
{
    Pane p;
    p.write(QStringLiteral("a.dat"), infoTrack("A"));
    p.write(QStringLiteral("menu.bmp"), bmpPictureBytes(640, 480));
    p.pane->ListFiles(track::ListingMode::Everything);
    const struct {
        const char* name;
        int kind;
    } cases[] = { { "a.dat", 0 }, { "menu.bmp", 2 } };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // The click loads the file's kind, which the drag data has to carry besides the path.
        p.click(name);
        const QAbstractItemModel* model = p.list()->items();
        // mimeData() hands its result over to the caller, so the test has to delete it.
        std::unique_ptr<QMimeData> data(model->mimeData({ model->index(p.row(name), 0) }));
        QVERIFY(data != nullptr);
        // Reads the data back with the function meant for it, which checks that writer and reader
        // agree on the format. The 640 x 480 picture has kind 2, a large menu picture.
        const std::optional<track::FileItemDrag> item = track::readFileItemMime(data.get());
        QVERIFY(item.has_value());
        QCOMPARE(item->path, p.path(name));
        QCOMPARE(item->kind, c.kind);
        // The same file is also offered as a plain file URL.
        QCOMPARE(data->urls(), QList<QUrl> { QUrl::fromLocalFile(p.path(name)) });
    }
    // A drop target may only copy.
    QCOMPARE(p.list()->items()->supportedDragActions(), Qt::CopyAction);
}

// Runs a small shell script in place of the editor. The script records what it was given, and the
// test reads that record back.
void FileManagerPaneTest::editTrack()
{
    Pane p;
    p.write(QStringLiteral("my track.dat"), infoTrack("A"));
    const QString editor = p.path(QStringLiteral("editor/edit.sh"));
    const QString out = p.path(QStringLiteral("out.txt"));
    // Writes the number of arguments, the first argument and the working folder, one per line. The
    // output goes to a .part file and is renamed at the end, so out.txt appears only once it is
    // complete and the waiting test cannot read half of it.
    p.write(QStringLiteral("editor/edit.sh"),
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \"" + out.toUtf8() + ".part\"\nmv \"" + out.toUtf8()
            + ".part\" \"" + out.toUtf8() + "\"\n");
    // Without the permission to execute, the script could not be started as a program.
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    p.pane->ListFiles(track::ListingMode::Everything);
    p.click(QStringLiteral("my track.dat"));
    p.pane->editTrack(editor);
    // The editor is a separate process that finishes in its own time, so the test waits up to ten
    // seconds for the file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    const QStringList lines = QString::fromUtf8(readFileBytes(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The count is 1 although the track's name contains a space, so the path was passed on whole
    // and not split. The working folder is that of the editor, not that of the track.
    QCOMPARE(lines, (QStringList { "1", p.path(QStringLiteral("my track.dat")), p.path(QStringLiteral("editor")) }));
    QVERIFY(p.messages.shown.isEmpty());
}

} // namespace velmora::test

// As the class with Q_OBJECT is defined in a .cpp file, its moc output is included here, after the
// definition it refers to.
VELMORA_QTEST_MAIN(velmora::test::FileManagerPaneTest)
#include "file_manager_pane_test.moc"
