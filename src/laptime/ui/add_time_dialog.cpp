/*
 * Builds a modal form with a kind chooser and five text boxes, and appends what was entered to the
 * lap time store as one line. The constructor makes the widgets and wires the buttons. Save runs
 * saveTime(), which has recordLine() join the boxes and passes the line to SaveNew with the store
 * path given at construction. The dialog holds references to the message sink and the store, so
 * both must outlive it.
 */
#include "laptime/ui/add_time_dialog.h"

#include "controls/help_topic.h"

#include "controls/entry_masks.h"
#include "controls/fixed_dialog.h"
#include "controls/select_all_text.h"
#include "harnix/lap_time_store.h"
#include "harnix/messages.h"
#include "laptime/lap_record_line.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::laptime::ui {

namespace {

// The parent owns the box, so it is never deleted here. The length limit bounds typing only in
// characters; a shorter or empty text is accepted.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    controls::selectAllOnFocus(box);
    return box;
}

} // namespace

AddTimeDialog::AddTimeDialog(
    harnix::Messages& messages, const harnix::LapTimeStore& laps, QString storeFile, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_messages(messages)
    , m_laps(laps)
    , m_storeFile(std::move(storeFile))
{
    setObjectName(QStringLiteral("frmAddTime"));
    controls::setHelpTopic(*this, controls::HelpTopic::AddTime);
    setWindowTitle(QStringLiteral("Add New Time"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Lap Time Data"), this);
    frame->setObjectName(QStringLiteral("fraAddTime"));
    m_type = new QComboBox(frame);
    m_type->setObjectName(QStringLiteral("cboType"));
    m_type->addItems({ QStringLiteral("Qual"), QStringLiteral("Race") });
    m_type->setCurrentIndex(0);
    m_track = textBox(frame, "txtTrack", 30);
    m_time = textBox(frame, "txtTime", 8);
    m_driver = textBox(frame, "txtDriver", 23);
    m_team = textBox(frame, "txtTeam", 12);
    m_date = textBox(frame, "txtDate", 10);
    controls::TimeEntryMask(m_time);
    controls::DateEntryMask(m_date);

    auto* grid = new QGridLayout(frame);
    const std::pair<const char*, QWidget*> fields[] = {
        { "Qual/Race Lap", m_type },
        { "Track Name", m_track },
        { "Time", m_time },
        { "Driver", m_driver },
        { "Team", m_team },
        { "Date (e.g 1999-06-19)", m_date },
    };
    // Rows follow the order of the table above, so adding a field means adding one entry there.
    // The buddy link ties each caption to its field for keyboard focus and accessibility.
    int row = 0;
    for (const auto& [caption, field] : fields) {
        auto* label = new QLabel(QString::fromLatin1(caption), frame);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 180);

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    // Enter in a text box presses Save. Close gives up auto-default below, so having the focus
    // does not turn it into the button Enter presses.
    m_save->setDefault(true);
    m_save->setAutoDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setAutoDefault(false);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    // Keeps the window at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_save, &QPushButton::clicked, this, [this] { saveTime(); });
    // Escape rejects the dialog as the cancel button does.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the boxes at the moment of the call. lapRecordLine() sets the field order, so the order of
// the assignments here does not matter.
QString AddTimeDialog::recordLine() const
{
    LapRecordFields f;
    f.time = m_time->text();
    f.date = m_date->text();
    f.kind = m_type->currentText();
    f.driver = m_driver->text();
    f.team = m_team->text();
    f.track = m_track->text();
    return lapRecordLine(f);
}

void AddTimeDialog::saveTime()
{
    // recordLine() is called inside the guarded lambda, so an error while the line is built is
    // handled like one from the store. Only a true result closes the dialog.
    if (runGuarded(
            m_messages, QStringLiteral("cmdSave_Click()"), [this] { m_laps.SaveNew(m_storeFile, recordLine()); }))
        accept();
}

} // namespace velmora::laptime::ui
