/*
 * Builds a fixed-size dialog with two tabs and moves values between its controls and two records
 * inside one track file. The constructor just builds the widgets; load() has to follow, and it
 * fills the pit-stop tab first, then the setup tab. Each loader keeps the file position of its
 * record, and a save method does nothing while its position is empty. save() writes the setup,
 * then the pit stops, then the checksum. A loading error or a failed record save ends in reject(),
 * which leads to done(), where the work files are removed and m_closed is set for load() to read.
 */
#include "track/ui/cc_settings_dialog.h"

#include "controls/help_topic.h"

#include "controls/busy_cursor.h"
#include "controls/fixed_dialog.h"
#include "controls/up_down.h"
#include "game/write_checksum.h"
#include "harnix/messages.h"
#include "track/track_record_file.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora::track::ui {

namespace {

// Each name is handed to showError or runGuarded together with the step it belongs to, so it
// should change along with the method it names.
const QString kLoadPitStop = QStringLiteral("LoadPitStop()");
const QString kLoadCCSetup = QStringLiteral("LoadCCSetup()");
const QString kSaveCCSetup = QStringLiteral("SaveCCSetup()");
const QString kSavePitStop = QStringLiteral("SavePitStop()");

// Indexed from 0 like m_gears and CCSetup::gears, so entry 0 is first gear.
const char* const kGearCaptions[6] = { "1st Gear:", "2nd Gear:", "3rd Gear:", "4th Gear:", "5th Gear:", "6th Gear:" };

// Start values for lap controls on the pit-stop tab; they last until LoadPitStop puts in the
// record's values or blankTab clears the boxes.
constexpr int kInitialLaps = 3;
constexpr int kInitialStart = 3;

// addUpDown casts a box's layout to QGridLayout without a check, so a box passed to it has to be
// made here, where that layout is installed.
QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    new QGridLayout(box);
    return box;
}

} // namespace

CCSettingsDialog::CCSettingsDialog(
    harnix::Messages& messages, const QString& workDir, const QString& trackPath, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_messages(messages)
    , m_workDir(workDir)
    , m_track(trackPath)
{
    setObjectName(QStringLiteral("frmCCSettings"));
    controls::setHelpTopic(*this, controls::HelpTopic::CCSettings);
    setWindowTitle(QStringLiteral("CC Car Settings"));
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabCCSettings"));
    // The tabs are built before m_save exists, so nothing that runs during their building may
    // touch the Save button. Both start without a parent; addTab hands them to m_tabs. The setup
    // tab goes in first, which makes it the index 0 that load() selects.
    m_setupTab = buildSetupTab();
    m_pitStopTab = buildPitStopTab();
    m_tabs->addTab(m_setupTab, QStringLiteral("CC Car Setup"));
    m_tabs->addTab(m_pitStopTab, QStringLiteral("CC Car Pitstop Strategy"));

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    // Without this, Close would take over the default role when it gets the focus, and Enter would
    // close the dialog instead of saving.
    m_close->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // Escape and the window's close box end the same way, through done().
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The roles just arrange the buttons. The box's own accepted signal is not connected, so
    // clicking Save runs save() and does not close the dialog by itself.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CCSettingsDialog::~CCSettingsDialog() = default;

// Puts the label in column 0 and the control in column 1 of the row. Columns 2 and 3 stay free,
// and buildPitStopTab uses them for its "Pit within" pair. The box owns both widgets, so the
// returned pointer must not be deleted by the caller.
controls::UpDown* CCSettingsDialog::addUpDown(
    QGroupBox* box, int row, const QString& caption, const QString& name, int min, int max, int value)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* label = new QLabel(caption, box);
    auto* control = new controls::UpDown(box);
    control->setObjectName(name);
    control->setMinimum(min);
    control->setMaximum(max);
    control->setValue(value);
    control->setFixedWidth(controls::UpDown::defaultWidth + 12);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    return control;
}

QWidget* CCSettingsDialog::buildSetupTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("fraSetupTab"));

    QGroupBox* wings = frame(QStringLiteral("Wings"), QStringLiteral("fraWings"), tab);
    m_front = addUpDown(wings, 0, QStringLiteral("Front Wing:"), QStringLiteral("updFront"), 0, kWingMax, 0);
    m_rear = addUpDown(wings, 1, QStringLiteral("Rear Wing:"), QStringLiteral("updRear"), 0, kWingMax, 0);

    QGroupBox* gears = frame(QStringLiteral("Gears"), QStringLiteral("fraGears"), tab);
    // Each gear's range lies one step above that of the gear below: first gear runs from kGearMin
    // to kGearMax, sixth from kGearMin + 5 to kGearMax + 5. Each starts at its own minimum.
    for (int g = 0; g < 6; ++g)
        m_gears[g] = addUpDown(gears, g, QString::fromLatin1(kGearCaptions[g]), QStringLiteral("updGear_%1").arg(g),
            kGearMin + g, kGearMax + g, kGearMin + g);

    QGroupBox* physics = frame(QStringLiteral("Psysics"), QStringLiteral("fraPhysics"), tab);
    m_acceleration = addUpDown(physics, 0, QStringLiteral("Acceleration:"), QStringLiteral("updAcc"), 0, kLevelMax, 0);
    m_grip = addUpDown(physics, 1, QStringLiteral("Track Grip:"), QStringLiteral("updGrip"), 0, kLevelMax, 0);
    m_air = addUpDown(physics, 2, QStringLiteral("Air Resistance:"), QStringLiteral("updAir"), 0, kLevelMax, 0);
    m_brake = addUpDown(physics, 3, QStringLiteral("Brakebalance:"), QStringLiteral("updBrack"), 0, kLevelMax, 0);

    QGroupBox* tyre = frame(QStringLiteral("Tyre Compound"), QStringLiteral("fraTyre"), tab);
    m_tyre = new QComboBox(tyre);
    m_tyre->setObjectName(QStringLiteral("cboTire"));
    // The list position is itself the value exchanged with the record: LoadCCSetup sets the index
    // from CCSetup::tyre and ccSetup() reads it back. Reordering the names would therefore change
    // what a saved number means.
    m_tyre->addItems(tyreCompoundNames());
    auto* tyreLabel = new QLabel(QStringLiteral("Tyre Compound:"), tyre);
    tyreLabel->setBuddy(m_tyre);
    auto* tyreGrid = static_cast<QGridLayout*>(tyre->layout());
    tyreGrid->addWidget(tyreLabel, 0, 0);
    tyreGrid->addWidget(m_tyre, 0, 1);

    QGroupBox* fuel = frame(QStringLiteral("Fuel Load"), QStringLiteral("fraFuel"), tab);
    m_fuel = addUpDown(fuel, 0, QStringLiteral("Fuel Load:"), QStringLiteral("updFuel"), 0, kFuelMax, 0);

    auto* left = new QVBoxLayout;
    left->addWidget(wings);
    left->addWidget(physics);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(gears);
    right->addWidget(tyre);
    right->addWidget(fuel);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(left);
    layout->addLayout(right);
    return tab;
}

QWidget* CCSettingsDialog::buildPitStopTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("fraPitStopTab"));
    const auto& fields = pitStopFields();

    // "Laps:" stands alone above the three frames.
    auto* lapsRow = new QHBoxLayout;
    auto* lapsLabel = new QLabel(QStringLiteral("Laps:"), tab);
    // Field 0 of the table. Its maximum comes from the table, while the minimum stays as UpDown
    // creates it.
    m_pitStop[0] = new controls::UpDown(tab);
    m_pitStop[0]->setObjectName(QString::fromLatin1(fields[0].control));
    m_pitStop[0]->setMaximum(fields[0].max);
    m_pitStop[0]->setValue(kInitialLaps);
    m_pitStop[0]->setFixedWidth(controls::UpDown::defaultWidth + 12);
    lapsLabel->setBuddy(m_pitStop[0]);
    lapsRow->addWidget(lapsLabel);
    lapsRow->addWidget(m_pitStop[0]);
    lapsRow->addStretch(1);

    const QString frameCaptions[3]
        = { QStringLiteral("One Stop"), QStringLiteral("Two Stops"), QStringLiteral("Three Stops") };
    const QString frameNames[3]
        = { QStringLiteral("fraOneStop"), QStringLiteral("fraTwoStops"), QStringLiteral("fraThreeStops") };
    const QString percentCaptions[3]
        = { QStringLiteral("% doing 1 stop"), QStringLiteral("% doing 2 stops"), QStringLiteral("% doing 3 stops") };

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(lapsRow);
    // Walks the field table in record order: a percentage, then a start lap and a "within" value
    // for each stop. One stop takes fields 1 to 3, two stops 4 to 8, three stops 9 to 15.
    // LoadPitStop and pitStop() use the same numbers, and an entry of m_pitStop not filled here
    // would stay null and be dereferenced there.
    int field = 1;
    for (int stops = 1; stops <= 3; ++stops) {
        QGroupBox* box = frame(frameCaptions[stops - 1], frameNames[stops - 1], tab);
        auto* grid = static_cast<QGridLayout*>(box->layout());
        m_percentages[stops - 1] = addUpDown(
            box, 0, percentCaptions[stops - 1], QString::fromLatin1(fields[field].control), 0, fields[field].max, 0);
        // The same control is reached two ways: through m_pitStop for loading and saving, and
        // through m_percentages for the check that enables Save.
        m_pitStop[field] = m_percentages[stops - 1];
        ++field;
        for (int stop = 0; stop < stops; ++stop) {
            m_pitStop[field] = addUpDown(box, stop + 1, QStringLiteral("Start pitting at lap"),
                QString::fromLatin1(fields[field].control), 0, fields[field].max, kInitialStart);
            ++field;
            // Built by hand because addUpDown would place the pair in columns 0 and 1, which the
            // start lap of this stop already occupies.
            auto* withinLabel = new QLabel(QStringLiteral("Pit within"), box);
            auto* within = new controls::UpDown(box);
            within->setObjectName(QString::fromLatin1(fields[field].control));
            within->setMaximum(fields[field].max);
            within->setFixedWidth(controls::UpDown::defaultWidth + 12);
            withinLabel->setBuddy(within);
            grid->addWidget(withinLabel, stop + 1, 2);
            grid->addWidget(within, stop + 1, 3);
            m_pitStop[field] = within;
            ++field;
        }
        layout->addWidget(box);
    }
    layout->addStretch(1);

    // Connected last because percentageChanged reads all three percentages and m_save, which the
    // constructor creates after this tab. The start values set above thus trigger nothing. The
    // captured pointer tells the slot which of the three was edited.
    for (controls::UpDown* percentage : m_percentages)
        connect(percentage, &controls::UpDown::changed, this, [this, percentage] { percentageChanged(percentage); });
    return tab;
}

// The name is fixed, so loading, saving and the removal in done() all meet at the same file.
QString CCSettingsDialog::ccSetupWorkFile() const
{
    return m_workDir + QStringLiteral("/CCSetup.tmp");
}

QString CCSettingsDialog::pitStopWorkFile() const
{
    return m_workDir + QStringLiteral("/PitStop.tmp");
}

bool CCSettingsDialog::load()
{
    m_tabs->setCurrentIndex(0);
    LoadPitStop();
    // After an error, LoadPitStop has already gone through done(), which cleans up once only.
    // Loading the setup now would leave behind a work file that this dialog no longer removes.
    if (!m_closed)
        LoadCCSetup();
    if (!m_closed && !m_ccPosition && !m_pitPosition)
        reject(); // nothing left to edit
    return !m_closed;
}

void CCSettingsDialog::LoadPitStop()
{
    // Keeps percentageChanged quiet while the fields are filled one by one; otherwise it would
    // judge a mix of new and old percentages. It also covers blankTab, whose clearing of the boxes
    // must not disable Save while the setup can still be saved.
    m_loading = true;
    try {
        const PitStopLocation location = locatePitStopInFile(m_track);
        if (!location.found()) {
            showError(m_messages, kLoadPitStop, pitStopNotFound(location.result));
            blankTab(m_pitStopTab);
        } else {
            const PitStopStrategy values = loadPitStopRecord(m_track, location.position, pitStopWorkFile());
            for (int i = 0; i < kPitStopFieldCount; ++i)
                m_pitStop[i]->setValue(values[i]);
            // Set after the last value is in its control, so a load that throws halfway does not
            // leave a position that would let half-filled fields be written.
            m_pitPosition = location.position;
        }
    } catch (const harnix::RuntimeError& error) {
        m_loading = false;
        m_pitPosition.reset();
        showError(m_messages, kLoadPitStop, error);
        reject();
        return;
    }
    m_loading = false;
}

void CCSettingsDialog::LoadCCSetup()
{
    try {
        const std::optional<qint64> position = locateCCSetupInFile(m_track);
        if (!position) {
            showError(m_messages, kLoadCCSetup, ccSetupNotFound());
            blankTab(m_setupTab);
            return;
        }
        const CCSetupReading reading = loadCCSetupRecord(m_track, *position, ccSetupWorkFile());
        const CCSetup& s = reading.setup;
        // These limits replace the kWingMax the tab was built with, and they are in place before
        // the wing values are set below.
        m_front->setMaximum(reading.frontWingMax);
        m_rear->setMaximum(reading.rearWingMax);
        for (const QString& note : reading.notes)
            m_messages.information(note);
        m_front->setValue(s.frontWing);
        m_rear->setValue(s.rearWing);
        for (int g = 0; g < 6; ++g)
            m_gears[g]->setValue(s.gears[g]);
        m_tyre->setCurrentIndex(s.tyre);
        m_grip->setValue(s.grip);
        m_brake->setValue(s.brakeBalance);
        m_acceleration->setValue(s.acceleration);
        m_air->setValue(s.airResistance);
        m_fuel->setValue(s.fuel);
        m_ccPosition = *position;
    } catch (const harnix::RuntimeError& error) {
        // Drops a position kept from an earlier call as well, so SaveCCSetup does nothing after a
        // failed load.
        m_ccPosition.reset();
        showError(m_messages, kLoadCCSetup, error);
        reject();
    }
}

// The search goes through nested widgets, so it reaches the controls inside the group boxes. The
// text is cleared rather than set to 0, because 0 is a valid entry in many of these fields; index
// -1 likewise means no tyre is chosen.
void CCSettingsDialog::blankTab(QWidget* tab)
{
    for (controls::UpDown* control : tab->findChildren<controls::UpDown*>())
        control->textBox()->clear();
    for (QComboBox* box : tab->findChildren<QComboBox*>())
        box->setCurrentIndex(-1);
    tab->setEnabled(false);
}

// Meaningful only while the setup record was located: on a blanked tab the tyre index, for one, is
// -1. SaveCCSetup checks the position before it calls this.
CCSetup CCSettingsDialog::ccSetup() const
{
    CCSetup s;
    s.frontWing = m_front->value();
    s.rearWing = m_rear->value();
    for (int g = 0; g < 6; ++g)
        s.gears[g] = m_gears[g]->value();
    s.tyre = m_tyre->currentIndex();
    s.grip = m_grip->value();
    s.brakeBalance = m_brake->value();
    s.acceleration = m_acceleration->value();
    s.airResistance = m_air->value();
    s.fuel = m_fuel->value();
    return s;
}

// Relies on m_pitStop being in record order, as buildPitStopTab fills it, so no field needs naming
// here.
PitStopStrategy CCSettingsDialog::pitStop() const
{
    PitStopStrategy values {};
    for (int i = 0; i < kPitStopFieldCount; ++i)
        values[i] = m_pitStop[i]->value();
    return values;
}

// Errors are left to the caller; save() runs this inside runGuarded and takes a false result as a
// failed save.
void CCSettingsDialog::SaveCCSetup()
{
    if (!m_ccPosition)
        return;
    saveCCSetupRecord(m_track, *m_ccPosition, ccSetupWorkFile(), ccSetup());
}

void CCSettingsDialog::SavePitStop()
{
    if (!m_pitPosition)
        return;
    savePitStopRecord(m_track, *m_pitPosition, pitStopWorkFile(), pitStop());
}

void CCSettingsDialog::save()
{
    const controls::BusyCursor busy;
    // Two flags are needed because both can be true: if the setup is written and the pit stops
    // then fail, the checksum is still renewed before the dialog closes. If the setup fails, the
    // pit stops are not tried and the checksum is left alone.
    bool wrote = false;
    bool failed = false;
    if (m_ccPosition) {
        if (runGuarded(m_messages, kSaveCCSetup, [this] { SaveCCSetup(); }))
            wrote = true;
        else
            failed = true;
    }
    if (!failed && m_pitPosition) {
        if (runGuarded(m_messages, kSavePitStop, [this] { SavePitStop(); }))
            wrote = true;
        else
            failed = true;
    }
    // A record already written keeps the file's checksum right even when the other one failed.
    if (wrote)
        runGuarded(m_messages, QStringLiteral("cmdSave_Click()"), [this] { game::WriteChecksum(m_track, m_messages); });
    if (failed)
        reject();
}

// The argument must be one of m_percentages: the loop leaves that one out, and the array below has
// room for just the other two. Editing the two-stop percentage, for example, gives others[0] the
// one-stop value and others[1] the three-stop value.
void CCSettingsDialog::percentageChanged(controls::UpDown* changed)
{
    if (m_loading)
        return;
    int others[2] = {};
    int n = 0;
    for (controls::UpDown* percentage : m_percentages) {
        if (percentage != changed)
            others[n++] = percentage->value();
    }
    // The edited box is passed as text, so percentagesAllowSave judges what is typed there, while
    // the other two go in as numbers.
    m_save->setEnabled(percentagesAllowSave(changed->text(), others[0], others[1]));
}

// Close, Escape and reject() all arrive here. m_closed is not set back to false, so load() on a
// closed dialog returns false and each opening needs a new instance.
void CCSettingsDialog::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        // Leftover work files are overwritten at the next opening, so a failed removal is let be.
        for (const QString& work : { ccSetupWorkFile(), pitStopWorkFile() }) {
            // Each file has its own try block, so a failure on the first does not keep the second
            // from being removed or the dialog from closing.
            try {
                deleteWorkFile(work);
            } catch (const harnix::RuntimeError&) {
            }
        }
    }
    QDialog::done(result);
}

} // namespace velmora::track::ui
