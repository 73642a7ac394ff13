/*
 * Carries out what the user does on the season tree: clicks load a slot into the Track Data page,
 * Delete empties a slot or removes a picture, and drops bring tracks, pictures or lap times. The
 * tree, the page's fields and the working copy are kept in step through document.currentSlot, the
 * slot the page belongs to (0 for none). SaveTrackData writes whatever the page holds into the
 * slot it is given, so the order of loading, saving and setting currentSlot matters. Filling or
 * moving a slot goes through LoadSeason, which rebuilds the tree from the file.
 */
#include "season/ui/season_tree_commands.h"

#include "controls/select_all_text.h"
#include "harnix/messages.h"
#include "laptime/lap_record_line.h"
#include "laptime/lap_time_mime.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"
#include "season/season_value.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"
#include "track/file_item_mime.h"
#include "track/track_info.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>
#include <QTabWidget>
#include <QUrl>

#include <optional>
#include <utility>

namespace velmora::season::ui {

namespace {

// Captions of the page tabs, which pageIndex() compares as whole texts: a tab renamed elsewhere
// must be renamed here too, or its page is no longer found.
const QString kFileManager = QStringLiteral("File Manager");
const QString kTrackData = QStringLiteral("Track Data");
const QString kMenuPics = QStringLiteral("Menu Pics");
const QString kLapTimes = QStringLiteral("Lap Time Database");

// The numbers are those a file item drag carries as its kind, compared as plain ints: changing one
// here makes the file list's drops mean something else.
enum DropKind { TrackKind = 0, SmallPictureKind = 1, LargePictureKind = 2 };

TrackDataPage::Picture pictureOf(bool big)
{
    return big ? TrackDataPage::Picture::Large : TrackDataPage::Picture::Small;
}

// What a track brings into its slot, checked before the slot changes: a path or a field the season
// cannot hold is refused rather than stored as "?" or cut.
void requireTrackValues(const QString& path, const track::TrackInfo& info)
{
    requireSeasonValue(path, path);
    // Laps is not listed: lapsFromTrack() turns it into a number from 3 to 126, which a season can
    // hold.
    const std::pair<const char*, const QString*> fields[] = {
        { "Name", &info.Name },
        { "Country", &info.Country },
        { "Ware", &info.Tyre },
        { "Length", &info.LengthMeters },
        { "RTime", &info.LapRecord },
        { "QTime", &info.LapRecordQualify },
    };
    // The error's subject is the key and the file, as in "Name of " and the path. The first value
    // that fails throws, so later ones are not looked at.
    for (const auto& [key, value] : fields)
        requireSeasonValue(*value, QLatin1String(key) + QStringLiteral(" of ") + path);
}

} // namespace

SeasonTreeCommands::SeasonTreeCommands(SeasonTree& tree, SeasonTreeHost host, QObject* parent)
    : QObject(parent)
    , m_tree(tree)
    , m_host(std::move(host))
{
    // showNode() catches nothing itself, so a click runs it guarded. The two handlers below deal
    // with their errors inside.
    connect(&m_tree, &SeasonTree::nodeClicked, this, [this](QTreeWidgetItem* item) {
        runGuarded(m_host.messages, QStringLiteral("TreeView1_NodeClick()"), [this, item] { showNode(item); });
    });
    connect(&m_tree, &SeasonTree::deletePressed, this, [this](QTreeWidgetItem* item) { deleteNode(item); });
    connect(&m_tree, &SeasonTree::dropped, this, [this](const QMimeData* data) { Drop(data); });
}

// Sends the name box's focus changes to eventFilter(). That filter does not ask which object an
// event came from, so install it on no other widget.
void SeasonTreeCommands::watchNameBox(TrackDataPage& page)
{
    page.nameBox()->installEventFilter(this);
}

QString SeasonTreeCommands::workingCopy() const
{
    return m_host.document.workingCopy();
}

// Pages are looked up by caption rather than by a fixed number, so the order of the tabs does not
// matter. Callers must expect -1 for a caption no tab has.
int SeasonTreeCommands::pageIndex(const QString& caption) const
{
    for (int i = 0; i < m_host.pageTabs.count(); ++i) {
        if (m_host.pageTabs.tabText(i) == caption)
            return i;
    }
    return -1;
}

bool SeasonTreeCommands::pageShown(const QString& caption) const
{
    return m_host.pageTabs.currentIndex() == pageIndex(caption);
}

void SeasonTreeCommands::selectPage(const QString& caption)
{
    const int index = pageIndex(caption);
    // A caption without a page leaves the tab in front as it is.
    if (index >= 0)
        m_host.pageTabs.setCurrentIndex(index);
}

// ---------------------------------------------------------------------------------------------
// Slots and the working copy

void SeasonTreeCommands::LoadTrackData(int slot)
{
    // Only the page changes here, not document.currentSlot: the caller keeps the two in step, or a
    // later save puts these fields into another slot.
    const SlotData data = season::LoadTrackData(slot, workingCopy());
    m_host.trackData().setSlotData(data);
    // The large picture is loaded first and the small one after it in the same box, so the box
    // ends up with the small picture, or empty when the slot has none.
    if (m_host.showMenuPicture)
        m_host.showMenuPicture(data.sPic);
}

void SeasonTreeCommands::SaveTrackData(int slot)
{
    // The slot written need not be the one the page was loaded from, which MoveTrack() uses to
    // swap two slots. Slot 0 and other numbers outside 1-16 write nothing. The season:: prefix is
    // needed: the plain name would mean this method.
    if (slot >= 1 && slot <= 16)
        season::SaveTrackData(slot, m_host.trackData().slotData(), workingCopy());
}

// Rebuilds the tree and the occupied flags from the working copy. Edits on the page must be saved
// before the call: with a current slot, its fields are read from the file over them.
void SeasonTreeCommands::LoadSeason()
{
    // Which slots the user had opened survives the rebuild.
    QSet<QString> expanded;
    for (int slot = 1; slot <= 16; ++slot) {
        if (QTreeWidgetItem* item = m_tree.slotNode(slot); item != nullptr && item->isExpanded())
            expanded.insert(SeasonTree::slotKey(slot));
    }

    // Every item pointer taken before this line is dead afterwards; callers have to fetch their
    // nodes again through slotNode().
    m_tree.clearToRoot();
    const QString file = workingCopy();
    for (int slot = 1; slot <= 16; ++slot) {
        const QString section = slotSection(slot);
        const QString path = GetIniValue(section, QStringLiteral("TPath"), file);
        const QString name = GetIniValue(section, QStringLiteral("Name"), file);
        const QString bigPic = GetIniValue(section, QStringLiteral("BPic"), file);
        const QString smallPic = GetIniValue(section, QStringLiteral("SPic"), file);
        QTreeWidgetItem* item = m_tree.addSlot(slot, path, name, bigPic, smallPic);
        item->setExpanded(expanded.contains(SeasonTree::slotKey(slot)));
        // A slot counts as occupied by its TPath alone, with or without a name. openTrack() picks
        // the first slot whose flag is false.
        m_host.document.slotOccupied[static_cast<std::size_t>(slot - 1)] = !path.isEmpty();
    }
    m_tree.scrollToItem(m_tree.slotNode(1));

    const int current = m_host.document.currentSlot;
    if (current != 0) {
        // showNode() below saves the page into the current slot before it loads it. Without this
        // load first, the old fields on the page would overwrite what the file now holds.
        LoadTrackData(current);
        QTreeWidgetItem* item = m_tree.slotNode(current);
        m_tree.selectNode(item);
        showNode(item);
    }
    // Misc data is reloaded whether or not a slot is current.
    if (m_host.loadMiscData)
        m_host.loadMiscData();
}

// ---------------------------------------------------------------------------------------------
// Node click

void SeasonTreeCommands::showNode(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    SeasonDocument& document = m_host.document;
    if (item == m_tree.root()) {
        rootClicked();
        return;
    }

    const QString nodeKey = SeasonTree::key(item);
    // A child node stands for its slot: "t17", "t17-Track" and "t17-SPic" all give 7. A key that
    // belongs to no slot gives 0 and changes nothing.
    const int slot = SeasonTree::slotOfKey(nodeKey);
    if (slot == 0)
        return;
    // Needed even when the node belongs to the slot already shown: LoadTrackData() below refills
    // the page from the file, and edits not yet written would be gone.
    if (document.currentSlot != 0)
        SaveTrackData(document.currentSlot);
    TrackDataPage& trackData = m_host.trackData();
    trackData.setEnabled(true);
    m_host.menuPics.setEnabled(true);
    // Set only after the save above, which still needs the number of the slot being left.
    document.currentSlot = slot;
    LoadTrackData(slot);

    if (nodeKey.contains(QLatin1String("BPic")) || nodeKey.contains(QLatin1String("SPic"))) {
        selectPage(kMenuPics);
        // The picture tab is loaded even when it was already the selected one, so the box always
        // shows the picture the node names.
        if (m_host.showPictureTab)
            m_host.showPictureTab(nodeKey.contains(QLatin1String("BPic")) ? 0 : 1);
    } else {
        selectPage(kTrackData);
    }
    // Empty slots cannot be edited.
    if (nodeKey.size() == 3 && item->childCount() == 0)
        trackData.setEnabled(false);
    // Slot 1 cannot move up and slot 16 cannot move down; the slots between can do both.
    if (m_host.enableUpDown)
        m_host.enableUpDown(slot != 1, slot != 16);
}

void SeasonTreeCommands::rootClicked()
{
    SeasonDocument& document = m_host.document;
    // The save has to come before ClearText() below, or the slot would be written back without its
    // texts.
    if (document.currentSlot != 0)
        SaveTrackData(document.currentSlot);
    // The page may not have been made yet; then there is nothing to disable or to empty.
    TrackDataPage* trackData = m_host.trackDataIfMade();
    if (trackData != nullptr)
        trackData->setEnabled(false);
    m_host.menuPics.setEnabled(false);
    selectPage(kFileManager);
    // From here the page belongs to no slot, so the next node click does not save the emptied
    // fields.
    document.currentSlot = 0;
    if (m_host.enableUpDown)
        m_host.enableUpDown(false, false);
    if (trackData != nullptr)
        trackData->ClearText();
}

void SeasonTreeCommands::selectRoot()
{
    // selectNode() does not report a click, so the work of a click on the root is started by hand.
    m_tree.selectNode(m_tree.root());
    rootClicked();
}

// ---------------------------------------------------------------------------------------------
// Delete

void SeasonTreeCommands::deleteNode(QTreeWidgetItem* item)
{
    // Errors of the Delete key are ignored: the tree shows what could be done.
    try {
        // The root and nodes without a slot key are left alone. A picture node loses only its
        // picture; a slot node or its track node empties the whole slot.
        if (item == nullptr || item == m_tree.root())
            return;
        const QString nodeKey = SeasonTree::key(item);
        const int slot = SeasonTree::slotOfKey(nodeKey);
        if (slot == 0)
            return;
        SeasonDocument& document = m_host.document;
        // What is written goes into the slot shown; make that the slot of the node.
        if (document.currentSlot != slot)
            showNode(item);
        // The part after the dash tells what is deleted: "t17-BPic" gives "bpic", while the slot's
        // own key "t17" has no dash and gives "".
        const qsizetype dash = nodeKey.indexOf(QLatin1Char('-'));
        const QString part = dash < 0 ? QString() : nodeKey.mid(dash + 1).toLower();
        // Read only now, since showNode() above may have changed the current slot.
        const QString section = slotSection(document.currentSlot);
        TrackDataPage& trackData = m_host.trackData();

        if (part == QLatin1String("bpic") || part == QLatin1String("spic")) {
            const bool big = part == QLatin1String("bpic");
            m_tree.removeNode(nodeKey);
            SaveIniValue(section, big ? QStringLiteral("BPic") : QStringLiteral("SPic"), QString(), workingCopy());
            // The page is cleared as well as the file: the next SaveTrackData() writes the picture
            // keys again from the page's fields.
            trackData.clearPicture(pictureOf(big));
            if (m_host.showMenuPicture)
                m_host.showMenuPicture(QString());
            return;
        }
        if (!part.isEmpty() && part != QLatin1String("track"))
            return;

        // The slot node is kept and only its children go, so the tree still has 16 slots under the
        // root.
        QTreeWidgetItem* slotItem = part.isEmpty() ? item : item->parent();
        if (slotItem == nullptr)
            return;
        m_tree.selectNode(slotItem);
        qDeleteAll(slotItem->takeChildren());
        slotItem->setText(0, SeasonTree::emptySlotText(slot));
        // The flag is indexed from 0: slot 7 is element 6. Clearing it lets openTrack() use the
        // slot again.
        document.slotOccupied[static_cast<std::size_t>(document.currentSlot - 1)] = false;
        trackData.ClearText();
        SaveIniValue(section, QStringLiteral("BPic"), QString(), workingCopy());
        SaveIniValue(section, QStringLiteral("SPic"), QString(), workingCopy());
        if (m_host.showMenuPicture)
            m_host.showMenuPicture(QString());
        trackData.clearPicture(TrackDataPage::Picture::Large);
        trackData.clearPicture(TrackDataPage::Picture::Small);
        // Every key of the slot is now empty and "Laps" is 3.
        SaveTrackData(document.currentSlot);
        m_tree.selectNode(slotItem);
        // Run on the slot node, now without children, so that the page is loaded from the emptied
        // slot and then disabled.
        showNode(slotItem);
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------------
// Drops

void SeasonTreeCommands::Drop(const QMimeData* data)
{
    // The page in front decides what a drop means: a track or picture on the File Manager page, a
    // lap time on the Lap Time Database page. On other pages the drop is ignored and only its
    // highlight is removed.
    if (pageShown(kFileManager)) {
        DropTrack(data);
        return;
    }
    if (pageShown(kLapTimes)) {
        DropTime(data);
        return;
    }
    m_tree.clearDropHighlight();
}

void SeasonTreeCommands::DropTime(const QMimeData* data)
{
    const std::optional<qint32> position = laptime::readLapTimeMime(data);
    if (!position) {
        // Only rows of the lap time list are lap times.
        m_tree.clearDropHighlight();
        return;
    }
    SeasonDocument& document = m_host.document;
    TrackDataPage& trackData = m_host.trackData();
    // The page is borrowed for the target slot. With slot 3 shown and a drop on slot 7, shown
    // becomes 7 and restore() loads 3 again. A drop on slot 3 itself leaves both at 3, so the page
    // simply stays with its new time.
    const int before = document.currentSlot;
    int shown = before; // the slot the page holds while the drop works

    // The slot shown before the drop comes back on screen, whether the drop went through, was
    // refused or failed; with none shown before, the page is emptied again.
    const auto restore = [&] {
        if (shown != before) {
            if (before != 0) {
                LoadTrackData(before);
            } else {
                trackData.ClearText();
                if (m_host.showMenuPicture)
                    m_host.showMenuPicture(QString());
            }
        }
        document.currentSlot = before;
    };

    try {
        // Edits of the slot shown are written first, because loading the target slot replaces them
        // on the page.
        if (before != 0)
            SaveTrackData(before);
        // Take the target before the highlight is cleared: the highlight is the only record of the
        // node that was hit.
        QTreeWidgetItem* target = m_tree.dropHighlight();
        m_tree.clearDropHighlight();
        // The root names no slot, so it takes no time either.
        const int slot = target == nullptr ? 0 : SeasonTree::slotOfKey(SeasonTree::key(target));
        if (slot == 0) {
            m_host.messages.show(QStringLiteral("You can't drop this here"), harnix::programTitle(),
                harnix::Messages::Icon::None, harnix::Messages::Buttons::Ok);
            // No restore() is needed here, as neither the page nor currentSlot has changed yet.
            return;
        }
        document.currentSlot = slot;
        shown = slot;
        // SaveTrackData() below writes all 17 keys, so the page must first hold the target's own
        // values; otherwise the new time would be stored among another slot's fields.
        LoadTrackData(slot);
        if (trackData.slotData().path.isEmpty()) {
            m_host.messages.information(
                QStringLiteral("You have to add a track to this node before you can add a time."));
            restore();
            return;
        }
        if (!m_lapTimeRecord)
            throw harnix::RuntimeError(harnix::ErrorCode::ObjectNotSet);
        // Positions in the drag count from 1 and the records from 0: position 1 asks for record 0.
        const QString line = m_lapTimeRecord(*position - 1);
        const laptime::LapRecordFields fields = laptime::splitLapRecordLine(line);
        // The line itself tells which of the slot's two records it replaces; the other one stays
        // as loaded.
        const bool qual = laptime::isQualifyingLine(line);
        if (qual)
            trackData.setQualRecord(fields);
        else
            trackData.setRaceRecord(fields);
        SaveTrackData(slot);
        restore();
    } catch (const harnix::RuntimeError& error) {
        m_tree.clearDropHighlight();
        // restore() reads the working copy again and can fail in turn. That second error is
        // swallowed so that the first one still reaches the user.
        try {
            restore();
        } catch (const harnix::RuntimeError&) {
            // The error box below tells what went wrong first.
        }
        showError(m_host.messages, QStringLiteral("DropTime()"), error);
    }
}

// What is to go into a slot, worked out before the slot changes. kind is compared with the
// DropKind values, and info is filled for a track only.
struct SeasonTreeCommands::DropSource {
    QString path;
    int kind = -1;
    track::TrackInfo info;
};

// Gives nullopt for a track whose data ReadTrackInfo() does not take. Other kinds pass through
// unread, with an empty info.
std::optional<SeasonTreeCommands::DropSource> SeasonTreeCommands::fileItemSource(const QString& path, int kind)
{
    DropSource source { path, kind, {} };
    if (kind == TrackKind && !ReadTrackInfo(path, source.info, m_host.programDir))
        return std::nullopt;
    return source;
}

std::optional<SeasonTreeCommands::DropSource> SeasonTreeCommands::dropSource(const QMimeData* data)
{
    if (data == nullptr)
        return std::nullopt;
    // The program's own format is tried first because it says what kind of file it carries. A
    // desktop drop does not tell a large picture from a small one, so below it can only bring a
    // track.
    if (const std::optional<track::FileItemDrag> item = track::readFileItemMime(data))
        return fileItemSource(item->path, item->kind);
    if (!data->hasUrls() || data->urls().isEmpty())
        return std::nullopt;
    // Only the first of several files is used. A URL that is no local file gives an empty path,
    // which fails the ending test and so gets the same warning.
    const QString path = data->urls().constFirst().toLocalFile();
    if (path.right(4).toLower() != QLatin1String(".dat")) {
        m_host.messages.warning(
            QStringLiteral("You can only add track files this way, if you want to add a menu pic you ")
            + QLatin1Char('\n') + QStringLiteral("have to use the included file manager."));
        return std::nullopt;
    }
    return fileItemSource(path, TrackKind);
}

void SeasonTreeCommands::DropTrack(const QMimeData* data)
{
    // Any node of a slot aims at that slot; the root and the empty space below the nodes at none.
    QTreeWidgetItem* target = m_tree.dropHighlight();
    // The slot number is taken now because dropInto() clears the highlight and rebuilds the tree.
    // A drop on "t17-SPic" aims at slot 7.
    const int slot = target == nullptr || target == m_tree.root() ? 0 : SeasonTree::slotOfKey(SeasonTree::key(target));
    dropInto([this, data] { return dropSource(data); }, slot);
}

void SeasonTreeCommands::putIntoSlot(const QString& path, int kind, int slot)
{
    // A slot outside 1-16 becomes 0, which dropInto() turns down after reading the file. Holding
    // path by reference is fine, as the function is called before dropInto() returns.
    dropInto([this, &path, kind] { return fileItemSource(path, kind); }, slot >= 1 && slot <= 16 ? slot : 0);
}

// The source comes as a function so that reading the file happens inside the try: its errors get
// the same box as those of filling the slot. The source is asked even for slot 0, so its warnings
// still appear.
void SeasonTreeCommands::dropInto(const std::function<std::optional<DropSource>()>& source, int slot)
{
    try {
        const std::optional<DropSource> dropped = source();
        if (!dropped || slot == 0) {
            m_tree.clearDropHighlight();
            return;
        }
        fillSlot(slot, *dropped);
    } catch (const harnix::RuntimeError& error) {
        m_tree.clearDropHighlight();
        showError(m_host.messages, QStringLiteral("DropTrack()"), error);
    }
}

void SeasonTreeCommands::fillSlot(int slot, const DropSource& source)
{
    const QString& path = source.path;
    const int kind = source.kind;
    const QString section = slotSection(slot);
    // A picture for a slot without a track changes neither file nor slot: it falls through both
    // branches below, and the view still returns to the root without a report.
    const bool picture = kind == LargePictureKind || kind == SmallPictureKind;
    // Pictures belong to a track: an empty slot takes none.
    const bool pictureTaken = picture && !GetIniValue(section, QStringLiteral("TPath"), workingCopy()).isEmpty();
    if (kind == TrackKind)
        requireTrackValues(path, source.info);
    else if (pictureTaken)
        requireSeasonValue(path, path);
    SeasonDocument& document = m_host.document;
    document.currentSlot = slot;
    QTreeWidgetItem* slotItem = m_tree.slotNode(slot);

    if (kind == TrackKind) {
        // The old pictures' nodes go too, since a new track starts its slot afresh.
        RemoveSlotChildren(SeasonTree::slotKey(slot));
        m_tree.selectNode(slotItem);
        m_tree.setSlotChild(slotItem, QStringLiteral("Track"), path);
        SaveDropData(path, slot, source.info);
        document.slotOccupied[static_cast<std::size_t>(slot - 1)] = true;
    } else if (pictureTaken) {
        const bool big = kind == LargePictureKind;
        m_tree.selectNode(slotItem);
        m_tree.setSlotChild(slotItem, big ? QStringLiteral("BPic") : QStringLiteral("SPic"),
            (big ? QStringLiteral("Big Pic: ") : QStringLiteral("Small Pic: ")) + path);
        // A picture writes its one key, where a track rewrites the whole section through
        // SaveDropData().
        SaveIniValue(section, big ? QStringLiteral("BPic") : QStringLiteral("SPic"), path, workingCopy());
        m_host.trackData().setPicture(pictureOf(big), path);
    }

    // selectRoot() saves the page when a slot is current. After a picture drop the page can still
    // hold another slot's fields, so without this 0 they would overwrite the slot just filled.
    document.currentSlot = 0;
    m_tree.clearDropHighlight();
    selectRoot();
    // slotItem is deleted by this rebuild and must not be used after it.
    LoadSeason();
    m_host.trackData().ClearText();
    if (kind == TrackKind || pictureTaken)
        Q_EMIT reported(filledReport(path, kind, slot));
}

QString SeasonTreeCommands::filledReport(const QString& path, int kind, int slot)
{
    // Only the file name is reported, without its folder. A track takes the default case, as in
    // "Put monza.dat into slot 7."
    const QString file = QFileInfo(path).fileName();
    const QString into = QStringLiteral("Put %1 into slot %2").arg(file).arg(slot);
    switch (kind) {
    case LargePictureKind:
        return into + QStringLiteral(" as its large menu picture.");
    case SmallPictureKind:
        return into + QStringLiteral(" as its small menu picture.");
    default:
        return into + QLatin1Char('.');
    }
}

void SeasonTreeCommands::RemoveSlotChildren(const QString& slotKey)
{
    // A slot may have none or only some of these children; removing a key without a node does
    // nothing.
    for (const char* suffix : { "-BPic", "-SPic", "-Track" })
        m_tree.removeNode(slotKey + QLatin1String(suffix));
}

void SeasonTreeCommands::SaveDropData(const QString& path, int slot, const track::TrackInfo& info)
{
    TrackDataPage& trackData = m_host.trackData();
    // Cleared before slotData() is read, so that the fields a track does not bring are taken from
    // an emptied page rather than from the slot shown last.
    trackData.ClearText();
    SlotData data = trackData.slotData();
    data.path = path;
    data.country = info.Country;
    // The text is brought into the laps range first: "200" is stored as 126, "2" as 3.
    data.laps = QString::number(lapsFromTrack(info.Laps));
    data.name = info.Name;
    data.ware = info.Tyre;
    data.length = info.LengthMeters;
    data.adjective = trackData.GetAdjective(info.Country);
    data.rTime = info.LapRecord;
    data.qTime = info.LapRecordQualify;
    // The values take the way over the page because SaveTrackData() writes what the page holds.
    trackData.setSlotData(data);
    SaveTrackData(slot);
}

void SeasonTreeCommands::openTrack(const QString& path)
{
    runGuarded(m_host.messages, QStringLiteral("lstFile_DblClick()"), [this, &path] {
        SeasonDocument& document = m_host.document;
        int slot = 0;
        // Stops at the first free slot: with slots 1 and 2 occupied it gives 3. In a full season
        // slot stays 0 and nothing happens.
        for (int n = 1; n <= 16 && slot == 0; ++n) {
            if (!document.slotOccupied[static_cast<std::size_t>(n - 1)])
                slot = n;
        }
        if (slot == 0)
            return;
        // Only a track goes into a season slot.
        track::TrackInfo info;
        if (!ReadTrackInfo(path, info, m_host.programDir))
            return;
        // Checked before the page and the season are touched, so a refused track leaves both as
        // they were.
        requireTrackValues(path, info);
        // The fields on screen are about to be used for the new track: a slot shown keeps its edits.
        if (document.currentSlot != 0) {
            SaveTrackData(document.currentSlot);
            // With no current slot, LoadSeason() below rebuilds the tree without loading a slot
            // into the page.
            document.currentSlot = 0;
            m_tree.selectNode(m_tree.root());
        }
        SaveDropData(path, slot, info);
        document.slotOccupied[static_cast<std::size_t>(slot - 1)] = true;
        LoadSeason();
        m_host.trackData().ClearText();
        Q_EMIT reported(filledReport(path, TrackKind, slot));
    });
}

// ---------------------------------------------------------------------------------------------
// Moving a track

void SeasonTreeCommands::MoveTrack(bool up)
{
    try {
        const int from = m_host.document.currentSlot;
        // Slot 5 moved up gives 4. The test below stops slot 1 moving up (0), slot 16 moving down
        // (17), and a move with no slot shown (0).
        const int to = up ? from - 1 : from + 1;
        if (from < 1 || from > 16 || to < 1 || to > 16)
            return;
        TrackDataPage& trackData = m_host.trackData();
        // Slot `to` takes what is on screen, edits not yet written included.
        const SlotData shown = trackData.slotData();
        // The swap goes through the page: slot `to` is loaded and written into `from`, then the
        // kept fields are put back and written into `to`. Without the copy in shown, this load
        // would lose them.
        LoadTrackData(to);
        SaveTrackData(from);
        trackData.setSlotData(shown);
        SaveTrackData(to);
        // An opened slot node stays open around its track.
        QTreeWidgetItem* fromItem = m_tree.slotNode(from);
        QTreeWidgetItem* toItem = m_tree.slotNode(to);
        if (fromItem != nullptr && toItem != nullptr) {
            // Swapped before LoadSeason(), which notes the open slots by key and opens the same
            // keys after its rebuild.
            const bool fromOpen = fromItem->isExpanded();
            fromItem->setExpanded(toItem->isExpanded());
            toItem->setExpanded(fromOpen);
        }
        LoadSeason();
        QTreeWidgetItem* item = m_tree.slotNode(to);
        m_tree.selectNode(item);
        // currentSlot is still `from` until here, and the page holds that slot after LoadSeason(),
        // so the save at the start of showNode() writes the right fields.
        showNode(item);
    } catch (const harnix::RuntimeError& error) {
        showError(m_host.messages, QStringLiteral("MoveTrack()"), error);
    }
}

// ---------------------------------------------------------------------------------------------
// The name box

void SeasonTreeCommands::showNameInTree()
{
    try {
        QTreeWidgetItem* item = m_tree.currentItem();
        if (item == nullptr || item == m_tree.root())
            return;
        // A slot key such as "t17" has three characters; a longer one is a child, whose parent is
        // the slot node.
        QTreeWidgetItem* slotItem = SeasonTree::key(item).size() == 3 ? item : item->parent();
        // An empty slot has no name to show.
        if (slotItem == nullptr || slotItem->childCount() == 0)
            return;
        const int slot = SeasonTree::slotOfKey(SeasonTree::key(slotItem));
        if (slot == 0)
            return;
        // Only the node's text changes here; the name reaches the file with the next
        // SaveTrackData().
        slotItem->setText(0, QString::number(slot) + QStringLiteral(". ") + m_host.trackData().nameBox()->text());
        m_host.document.currentSlot = slot;
    } catch (const harnix::RuntimeError& error) {
        showError(m_host.messages, QStringLiteral("txtName_LostFocus()"), error);
    }
}

void SeasonTreeCommands::selectNameText()
{
    if (pageShown(kFileManager)) {
        // The Track Data frame is off screen: the focus goes on to the file manager's drive box.
        if (m_host.focusFileManager)
            m_host.focusFileManager();
    } else if (pageShown(kTrackData)) {
        controls::SelectAllText();
    }
}

bool SeasonTreeCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        selectNameText();
    } else if (event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a menu leaves the box where it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            showNameInTree();
    }
    // The event is passed on in each case, so the name box still handles its own focus change.
    return QObject::eventFilter(watched, event);
}

} // namespace velmora::season::ui
