/*
 * Lets the user tick which of the 16 slots and which kinds of data to read from the game, then
 * runs the import. The ticks live in the check boxes alone: options() turns them into an
 * ImportOptions when the import starts, and importSeason works with that on the document's working
 * copy. importFromGame then updates the document, calls the host back and closes the dialog. A
 * showing passes through showEvent, which brings the lap-times box and the select-all turn up to
 * date but leaves the ticks as they were.
 */
#include "workflow/ui/import_dialog.h"

#include "controls/help_topic.h"

#include "harnix/collected_messages.h"

#include "controls/busy_cursor.h"
#include "controls/fixed_dialog.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "harnix/messages.h"
#include "season/season_document.h"
#include "workflow/ui/select_all_boxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

#include <utility>

namespace velmora::workflow::ui {

// The host holds references to the messages, the game and the document, so all three must outlive
// the dialog.
ImportDialog::ImportDialog(ImportDialogHost host, QWidget* owner)
    : QDialog(owner, controls::fixedDialogFlags())
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmImport"));
    controls::setHelpTopic(*this, controls::HelpTopic::Import);
    setWindowTitle(QStringLiteral("Import From Gp2"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Select Data to Import"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 16; ++i) {
        QCheckBox* box = addBox(
            QStringLiteral("chkTrack_") + QString::number(i), QStringLiteral("Track ") + QString::number(i + 1), true);
        // Two columns of eight, filled downwards: i = 10, "Track 11", lands in row 2 of column 1.
        grid->addWidget(box, i % 8, i / 8);
        m_tracks << box;
    }
    m_trackName = addBox(QStringLiteral("chkTrackName"), QStringLiteral("Track Names"), true);
    m_lap = addBox(QStringLiteral("chkLap"), QStringLiteral("Lap Data"), true);
    m_trackLength = addBox(QStringLiteral("chkTrackLength"), QStringLiteral("Track Length"), true);
    m_ware = addBox(QStringLiteral("chkWare"), QStringLiteral("Tyre Ware"), true);
    m_point = addBox(QStringLiteral("chkPoint"), QStringLiteral("Point Data"), true);
    m_time = addBox(QStringLiteral("chkTime"), QStringLiteral("Lap Times"), false);
    m_settings = addBox(QStringLiteral("chkSettings"), QStringLiteral("GP2 Settings"), false);
    // The order here gives the rows in the third column. Seven boxes take rows 0 to 6, which keeps
    // row 8 free for chkAll across all three columns.
    const QList<QCheckBox*> dataBoxes { m_trackName, m_lap, m_trackLength, m_ware, m_point, m_time, m_settings };
    for (qsizetype i = 0; i < dataBoxes.size(); ++i)
        grid->addWidget(dataBoxes[i], static_cast<int>(i), 2);
    m_all = addBox(QStringLiteral("chkAll"), QStringLiteral("Select/Deselect All"), false);
    grid->addWidget(m_all, 8, 0, 1, 3);

    auto* import = new QPushButton(QStringLiteral("Import"), this);
    import->setObjectName(QStringLiteral("cmdImport"));
    import->setDefault(true);
    import->setAutoDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    // The button box's accepted() is not connected, so the Accept role does not close the dialog;
    // that happens through accept() once the import is through.
    connect(import, &QPushButton::clicked, this, [this] { importFromGame(); });
    // Escape and the close button reject too; a QDialog only hides then.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(import, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A copy, so that m_tracks keeps just the 16 slot boxes that options() reads by index. chkAll
    // stays out of the list because SelectAllBoxes drives it separately.
    QList<QCheckBox*> others = m_tracks;
    others << dataBoxes;
    m_selectAll = new SelectAllBoxes(m_all, others, this);
}

QCheckBox* ImportDialog::addBox(const QString& name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

void ImportDialog::showEvent(QShowEvent* event)
{
    // The state file may have come or gone since the last showing.
    m_time->setEnabled(QFileInfo(game::resolveGamePath(m_host.game.gp2Dir, QStringLiteral("f1gstate.sav"))).isFile());
    // Puts back only whose turn it is; chkAll and the other boxes keep their ticks.
    m_selectAll->reset();
    QDialog::showEvent(event);
}

ImportOptions ImportDialog::options() const
{
    ImportOptions o;
    for (int i = 0; i < 16; ++i)
        o.slots[static_cast<std::size_t>(i)] = m_tracks.at(i)->isChecked();
    o.trackNames = m_trackName->isChecked();
    o.laps = m_lap->isChecked();
    o.trackLength = m_trackLength->isChecked();
    o.wear = m_ware->isChecked();
    o.points = m_point->isChecked();
    // A box ticked earlier stays ticked when showEvent disables it, so the tick alone would ask
    // for lap times with no state file there.
    o.lapTimes = m_time->isEnabled() && m_time->isChecked();
    o.settings = m_settings->isChecked();
    return o;
}

void ImportDialog::importFromGame()
{
    controls::runBusy(*this, m_host.messages, QStringLiteral("cmdImport_Click()"), [this] {
        // An exception here skips the rest of the lambda, so the document keeps its name and slot
        // flags and the dialog stays open.
        const ImportResult result
            = importSeason(m_host.game, m_host.document.workingCopy(), options(), m_host.messages);
        // Flags are only ever set: a slot that the import did not report as occupied keeps the
        // flag it had.
        for (std::size_t i = 0; i < result.occupied.size(); ++i) {
            if (result.occupied[i])
                m_host.document.slotOccupied[i] = true;
        }
        // The next Save asks for a name: the imported season is not the document it came into.
        m_host.document.makeUntitled();
        // The callback is optional, and calling an empty std::function would throw. It runs after
        // makeUntitled, so it sees the document already without its name.
        if (m_host.imported)
            m_host.imported(result);
        // Closes before the notes are told, so they do not appear over a dialog that has finished
        // its work.
        accept();
        tellNotes(m_host.messages, result.notes, false);
    });
}

} // namespace velmora::workflow::ui
