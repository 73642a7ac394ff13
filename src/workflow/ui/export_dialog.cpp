/*
 * Lets the user choose what goes into the game and carries the export through. showForExport fits
 * the boxes to the season and the game folder at every opening, options turns them into
 * ExportOptions, and exportToGame writes the game, runs Export.bat through m_runBatch and reports
 * by signal and message. If the batch fails, offerRestore can put the game files back. The
 * ExportResult stays alive in exportToGame until the end, because it shares ownership of the
 * installation lock and of the work folder the batch reads from.
 */
#include "workflow/ui/export_dialog.h"

#include "controls/help_topic.h"

#include "harnix/collected_messages.h"
#include "workflow/ui/dos_run_window.h"

#include "controls/busy_cursor.h"
#include "controls/fixed_dialog.h"
#include "game/game_install.h"
#include "game/game_paths.h"
#include "game/restore_game_files.h"
#include "game/restore_point_store.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "workflow/ui/select_all_boxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::workflow::ui {

namespace {

// One row for each data box. The row number is the ExportData value: m_data and the checked and
// enabled arrays are indexed the same way, so a row moved here without the enum would tick one
// kind and export another.
struct DataBox {
    const char* name;
    const char* caption;
    // Applied once, in the constructor.
    bool initially;
    bool marked; // red and bold: what the export is mostly for
};

// In ExportData order.
constexpr DataBox kDataBoxes[kExportDataCount] = {
    { "chkTheTrack", "Track", true, true },
    { "chkTrackName", "Track Name/Country", true, true },
    { "chkLap", "Lap Data", true, false },
    { "chkTrackLength", "Track Length", true, false },
    { "chkWare", "Tyre Ware", false, false },
    { "chkPicture", "Menu Pictures", false, false },
    { "chkPoint", "Points", false, false },
    { "chkTimes", "Lap Times", false, false },
    { "chkSettings", "GP2 Settings", false, false },
    { "chkQSetup", "Qual Setup", false, false },
    { "chkRSetup", "Race Setup", false, false },
    { "chkDosPath", "GP2Edit File", false, false },
};

// The boxes that need f1gstate.sav.
constexpr ExportData kStateFileData[]
    = { ExportData::Times, ExportData::Settings, ExportData::QualSetup, ExportData::RaceSetup };

constexpr int kSlotColumns = 4;

QString noteText()
{
    return QStringLiteral("Note! You don't have your f1gstate.sav file in your Gp2 directory. You will not be able to "
                          "export track records, Gp2 settings, race setup and qual setup.");
}

} // namespace

// The default m_runBatch runs the batch in DOSBox. exportToGame tests it before use, and an empty
// one means that Export.bat is written but not run from here.
ExportDialog::ExportDialog(season::SeasonDocument& document, game::GameInstall& game, const QString& programDir,
    harnix::Messages& messages, harnix::FileTools& files, QWidget* owner)
    : QDialog(owner)
    , m_document(document)
    , m_game(game)
    , m_programDir(programDir)
    , m_messages(messages)
    , m_files(files)
    , m_runBatch([this](ExportResult& result) { return runBatchInDosBox(result); })
{
    setObjectName(QStringLiteral("frmExport"));
    controls::setHelpTopic(*this, controls::HelpTopic::Export);
    setWindowTitle(QStringLiteral("Export To Gp2"));
    setWindowFlags(fixedDialogFlags(controls::FixedWindow::CloseOnly));
    // Not modal: the main window stays usable, so the choices are read when Export is clicked
    // rather than when the dialog opens.
    setModal(false);

    auto* frame = new QGroupBox(QStringLiteral("Track Data"), this);
    frame->setObjectName(QStringLiteral("fraTrackData"));
    auto* slotGrid = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Track ") + QString::number(i + 1), frame);
        box->setObjectName(QStringLiteral("chkTrack_") + QString::number(i));
        // Four boxes to a row, filled row by row: i = 5, "Track 6", lands in row 1, column 1.
        slotGrid->addWidget(box, i / kSlotColumns, i % kSlotColumns);
        m_slots << box;
    }
    auto* dataGrid = new QGridLayout;
    for (int i = 0; i < kExportDataCount; ++i) {
        const DataBox& entry = kDataBoxes[i];
        auto* box = new QCheckBox(QString::fromLatin1(entry.caption), frame);
        box->setObjectName(QString::fromLatin1(entry.name));
        box->setChecked(entry.initially);
        if (entry.marked) {
            // Palette and font are taken from the box and changed in one property, so the rest of
            // the style is kept.
            QPalette palette = box->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            box->setPalette(palette);
            QFont font = box->font();
            font.setBold(true);
            box->setFont(font);
        }
        // Three to a row: i = 7, "Lap Times", lands in row 2, column 1.
        dataGrid->addWidget(box, i / 3, i % 3);
        m_data << box;
    }
    auto* all = new QCheckBox(QStringLiteral("Select/Deselect All"), frame);
    all->setObjectName(QStringLiteral("chkAll"));
    // The 12 boxes fill rows 0 to 3 exactly, and 12 / 3 = 4 puts this box in the row below. With
    // 13 boxes the last would share row 4 with it, so the count should stay a multiple of 3 or
    // this row be rounded up.
    dataGrid->addWidget(all, kExportDataCount / 3, 0, 1, 3);
    // Must come after both loops: the joined list is built here and would not include boxes added
    // later.
    m_selectAll = new SelectAllBoxes(all, m_slots + m_data, this);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(slotGrid);
    frameLayout->addSpacing(8);
    frameLayout->addLayout(dataGrid);

    auto* exportButton = new QPushButton(QStringLiteral("&Export"), this);
    exportButton->setObjectName(QStringLiteral("cmdExport"));
    exportButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(exportButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    m_note = new QLabel(noteText(), this);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(frame, 1);
    top->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_note);
    // The dialog keeps to the size its layout asks for, so it shrinks and grows as the note is
    // hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The note wraps within the width of the rest rather than widening the dialog.
    m_note->setMaximumWidth(top->sizeHint().width());

    // Connected to the click itself rather than to accepting the dialog, so the window stays open
    // until exportToGame hides it.
    connect(exportButton, &QPushButton::clicked, this, [this] { exportToGame(); });
    // Cancel, Escape and the close button only hide the dialog.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

int ExportDialog::selectAllState() const
{
    return m_selectAll->state();
}

void ExportDialog::showForExport()
{
    m_selectAll->reset();
    // Looked up at every opening, since the file may have appeared or gone since the last one.
    const bool stateFile = QFileInfo(game::resolveGamePath(m_game.gp2Dir, QStringLiteral("f1gstate.sav"))).isFile();
    // Disabling a box leaves its tick in place. The tick counts again once the state file is back,
    // and until then the export passes over the kind.
    for (const ExportData kind : kStateFileData)
        m_data.at(static_cast<int>(kind))->setEnabled(stateFile);
    m_note->setVisible(!stateFile);
    // The box depends on whether a patch file is named in the season; whether that file exists is
    // not tested here.
    const QString patch
        = season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), m_document.workingCopy());
    m_data.at(static_cast<int>(ExportData::Gp2Edit))->setEnabled(!patch.isEmpty());
    // The slot ticks are set from the season at each opening, so a choice made in an earlier one
    // is not kept.
    for (int i = 0; i < 16; ++i)
        m_slots.at(i)->setChecked(m_document.slotOccupied[static_cast<size_t>(i)]);
    // Setting the slots counts as clicking them: "Select/Deselect All" follows.
    m_selectAll->recompute();
    // show alone would leave a window that is already open behind the others; raise and
    // activateWindow bring it forward.
    show();
    raise();
    activateWindow();
}

// Copies the boxes and nothing else; exportToGame adds the season name, the limits and the DOS
// settings. A ticked "Lap Times" without a state file comes out as checked[7] true and enabled[7]
// false, and so is not taken.
ExportOptions ExportDialog::options() const
{
    ExportOptions options;
    for (int i = 0; i < 16; ++i)
        options.slots[static_cast<size_t>(i)] = m_slots.at(i)->isChecked();
    for (int i = 0; i < kExportDataCount; ++i) {
        options.checked[static_cast<size_t>(i)] = m_data.at(i)->isChecked();
        options.enabled[static_cast<size_t>(i)] = m_data.at(i)->isEnabled();
    }
    return options;
}

void ExportDialog::exportToGame()
{
    // Profile reads let events run; a second click meanwhile must not start a second export.
    if (m_running)
        return;
    m_running = true;
    ExportResult result;
    ExportOptions chosen = options();
    chosen.seasonName = m_document.documentName();
    chosen.restoreLimits = m_restoreLimits;
    chosen.dosDriveFolder = dosDriveFolder(m_dosSettings, m_game.gp2Dir);
    // The window runs Export.bat in DOSBox: without a DOSBox to run it nothing is written.
    if (m_runBatch)
        chosen.runBatchWith = m_dosSettings;
    const bool done = controls::runBusy(*this, m_messages, QStringLiteral("cmdExport_Click()"),
        [&] { result = exportSeason(m_document.workingCopy(), chosen, m_game, m_programDir, m_messages, m_files); });
    m_running = false;
    // Sent after a failed export too, because the edition may have been detected before the
    // failure.
    Q_EMIT editionDetected(m_game.exeVersion);
    // A failed export leaves the dialog open, with what was chosen.
    if (!done)
        return;
    // Hidden before the batch starts, so that the progress window does not compete with this one.
    hide();
    QString report = exportReport(result, m_game.gp2Dir);
    QStringList notes = result.notes;
    bool critical = result.missingTrack;
    // Starts as a success without texts, so an export that runs no batch adds nothing to the
    // report and skips the offer to restore.
    BatchRunOutcome ran { true, {}, {}, {}, 0 };
    if (result.openBatch && m_runBatch) {
        controls::runBusy(m_messages, QStringLiteral("cmdExport_Click()"), [&] { ran = m_runBatch(result); });
        if (!ran.report.isEmpty())
            report += QLatin1Char(' ') + ran.report;
    }
    // The copies the batch read go now that it has run. A kept Export.bat in our own folder
    // would name copies that are gone: it goes with them.
    if (result.workFolder && m_runBatch)
        QFile::remove(result.batchFile);
    result.workFolder.reset();
    // The report goes out before any message box is shown, so it is already in place while the
    // user reads the notes.
    Q_EMIT exported(report);
    tellNotes(m_messages, notes, critical);
    if (!ran.ok && !ran.failure.isEmpty())
        offerRestore(result, ran);
}

void ExportDialog::offerRestore(const ExportResult& result, const BatchRunOutcome& ran)
{
    // No id means the export made no restore point, so the failure is told without a question that
    // could not be acted on.
    if (result.restorePointId.isEmpty()) {
        m_messages.critical(ran.failure);
        return;
    }
    // The lock taken for the export is still held: nothing else writes the game meanwhile.
    const harnix::Messages::Answer answer = m_messages.question(
        ran.failure + QStringLiteral("\n\nPut these game files back as they were before the export now?"),
        harnix::Messages::Buttons::YesNo, harnix::Messages::Icon::Warning);
    // Any answer but Yes leaves the game as the export and the batch left it.
    if (answer != harnix::Messages::Answer::Yes)
        return;
    controls::runBusy(m_messages, QStringLiteral("cmdExport_Click()"), [&] {
        // The point is looked up again by its id, and a store that no longer has it gives an error
        // instead of a partial restore.
        const std::optional<game::RestorePoint> point
            = game::RestorePointStore(m_game.gp2Dir, m_restoreLimits).find(result.restorePointId);
        if (!point)
            throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound,
                QStringLiteral("Restore point %1 of %2 is gone.")
                    .arg(result.restorePointId, QDir::toNativeSeparators(m_game.gp2Dir)));
        const game::RestoreOutcome restored = restoreGameFiles(*point, m_game.gp2Dir);
        m_messages.information(QStringLiteral("Restore point %1 put back %2 game file(s) in %3.")
                                   .arg(result.restorePointId)
                                   .arg(restored.restored.size())
                                   .arg(QDir::toNativeSeparators(m_game.gp2Dir)));
        Q_EMIT exported(QStringLiteral("Restore point %1 put back in %2.")
                            .arg(result.restorePointId, QDir::toNativeSeparators(m_game.gp2Dir)));
    });
}

// The runner is made first because the batch needs its drive to build the job. finish then turns
// the way the run ended into the report and failure text that exportToGame uses.
BatchRunOutcome ExportDialog::runBatchInDosBox(ExportResult& result)
{
    game::DosRunner runner(m_dosSettings, m_game.gp2Dir);
    ExportBatchRun batch(result, runner.drive(), m_game.gp2Dir);
    // The progress window gets this dialog's parent as its owner, since exportToGame has already
    // hidden the dialog itself.
    const game::DosRunResult run = runWithProgress(runner, batch.job(),
        QStringLiteral("Export.bat is running in DOSBox: the menu pictures and the GP2Edit patch go into the game..."),
        parentWidget());
    return batch.finish(run);
}

} // namespace velmora::workflow::ui
