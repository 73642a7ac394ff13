/*
 * Collects a driver, team, lap time and date in a modal dialog and passes them to the season's
 * working copy in one call. The constructor gives the four boxes their starting texts and length
 * limits; resetRecords reads them when OK is clicked, so it takes whatever they hold by then. The
 * dialog closes only if that call succeeds, while the other button and Escape close it without
 * writing.
 */
#include "game/ui/reset_records_dialog.h"

#include "controls/help_topic.h"

#include "controls/entry_masks.h"
#include "controls/fixed_dialog.h"
#include "controls/select_all_text.h"
#include "harnix/messages.h"
#include "season/season_file.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::game::ui {

namespace {

// The limit holds for the starting text too: a text longer than maxLength characters is cut off.
QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setText(text);
    controls::selectAllOnFocus(box);
    return box;
}

} // namespace

ResetRecordsDialog::ResetRecordsDialog(
    harnix::Messages& messages, QString workingCopy, const QDate& today, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_messages(messages)
    , m_workingCopy(std::move(workingCopy))
{
    setObjectName(QStringLiteral("frmReset"));
    controls::setHelpTopic(*this, controls::HelpTopic::ResetRecords);
    setWindowTitle(QStringLiteral("Reset Records"));
    setModal(true);

    m_driver = textBox(this, "txtDriver", QStringLiteral("Tarvoss"), 22);
    m_team = textBox(this, "txtTeam", QStringLiteral("Microprose"), 12);
    // The limits of 8 and 10 are exactly the lengths of the starting time and date, separators
    // included.
    m_time = textBox(this, "txtTime", QStringLiteral("3:00.000"), 8);
    m_date = textBox(this, "txtDate", today.toString(QStringLiteral("yyyy-MM-dd")), 10);
    controls::TimeEntryMask(m_time); // digits only, separators added while typing
    controls::DateEntryMask(m_date);

    auto* grid = new QGridLayout;
    const std::pair<const char*, QLineEdit*> fields[] = {
        { "Driver:", m_driver },
        { "Team:", m_team },
        { "Lap Time:", m_time },
        { "Date:", m_date },
    };
    int row = 0;
    for (const auto& [caption, box] : fields) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 160);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Close"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without auto-default, this button does not take over the default role from cmdOK when it
    // gets the focus.
    cancel->setAutoDefault(false);

    // The roles only decide where the buttons stand. The box's own accepted and rejected signals
    // stay unconnected, so OK closes the dialog through resetRecords alone.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, [this] { resetRecords(); });
    // Escape rejects the dialog as the cancel button does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ResetRecordsDialog::resetRecords()
{
    if (runGuarded(m_messages, QStringLiteral("cmdOK_Click()"), [this] {
            season::WriteAllRecords(m_driver->text(), m_team->text(), m_time->text(), m_date->text(), m_workingCopy);
        }))
        accept();
}

} // namespace velmora::game::ui
