/*
 * Shows the sections of a GP2Edit patch file as a list of tick boxes and keeps the user's choice
 * in the season's working copy. What is stored is the reverse of what is ticked: Exe collects the
 * codes of the sections left out. load() has to run before the dialog is used, as the constructor
 * leaves the list empty and saving then would write an empty Exe. After that the list items are
 * the only record of codes and ticks, and saving reads them back from there.
 */
#include "game/ui/gp2edit_dialog.h"

#include "controls/help_topic.h"

#include "controls/fixed_dialog.h"
#include "game/gp2edit_patch.h"
#include "harnix/messages.h"
#include "season/profile.h"
#include "season/season_file.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velmora::game::ui {

namespace {

const QString kExe = QStringLiteral("Exe");
const QString kExePath = QStringLiteral("ExePath");
// The trailing space is part of the code; load() compares it with the whole entry code.
const QString kMenuHelmetsCode = QStringLiteral("MH ");

// Each list item carries its section's code under this role, apart from the caption the user sees.
constexpr int kCodeRole = Qt::UserRole;

} // namespace

Gp2EditDialog::Gp2EditDialog(harnix::Messages& messages, QString workingCopy, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_messages(messages)
    , m_workingCopy(std::move(workingCopy))
    , m_list(new QListWidget(this))
    , m_warning(new QLabel(this))
    , m_save(new QPushButton(QStringLiteral("&Save"), this))
{
    setObjectName(QStringLiteral("frmGP2Edit"));
    controls::setHelpTopic(*this, controls::HelpTopic::Gp2Edit);
    setWindowTitle(QStringLiteral("Gp2Edit"));
    setModal(true);

    m_list->setObjectName(QStringLiteral("lstGp2Edit"));
    m_list->setFixedSize(220, 250);

    m_warning->setObjectName(QStringLiteral("Label1"));
    m_warning->setText(QStringLiteral("* If you export menu pictures with gp2hipic then don't use this function, the "
                                      "pictures in gp2 will be destoyed."));
    m_warning->setWordWrap(true);
    m_warning->setFixedWidth(220);
    // Hidden until load() meets the menu helmets section.
    m_warning->hide();

    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setDefault(true);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("cmdRemove"));
    remove->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(remove, QDialogButtonBox::DestructiveRole);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_warning);
    layout->addWidget(buttons);
    // The dialog follows its layout's size hint, so it grows when the warning appears and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Save has the accept role, but the button box's accepted signal is not connected, so a click
    // stores the choices without closing the dialog.
    connect(m_save, &QPushButton::clicked, this, &Gp2EditDialog::saveChoices);
    connect(remove, &QPushButton::clicked, this, &Gp2EditDialog::removePatchFile);
    // Escape does the same: Close is the cancel button.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void Gp2EditDialog::load()
{
    // The reset precedes the file read because an exception from there skips the rest of the
    // method. It also lets load() run again without doubling entries or keeping an old warning.
    m_list->clear();
    m_warning->hide();
    m_save->setEnabled(false);

    const QString path = season::GetIniValue(season::kMiscSection, kExePath, m_workingCopy);
    // The added space lets the last code match if the stored value has lost its trailing one: "MH"
    // becomes "MH ", which contains the code "MH ", and that entry is unticked.
    const QString left = season::GetIniValue(season::kMiscSection, kExe, m_workingCopy) + QLatin1Char(' ');
    const std::vector<Gp2EditEntry> entries = readGp2EditSections(path);
    for (const Gp2EditEntry& entry : entries) {
        // Passing the list as parent appends the item and gives the list ownership, so row order
        // is file order as returned by readGp2EditSections().
        auto* item = new QListWidgetItem(entry.caption, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(kCodeRole, entry.code);
        item->setCheckState(left.contains(entry.code) ? Qt::Unchecked : Qt::Checked);
        if (entry.code == kMenuHelmetsCode)
            m_warning->show();
    }
    // The second entry keeps what Exe says: forcing it on would undo the user's stored choice.
    m_save->setEnabled(true);
}

// Lists ticked and unticked entries alike, unlike the string saveChoices() builds.
QStringList Gp2EditDialog::entryCodes() const
{
    QStringList codes;
    for (int row = 0; row < m_list->count(); ++row)
        codes << m_list->item(row)->data(kCodeRole).toString();
    return codes;
}

void Gp2EditDialog::saveChoices()
{
    runGuarded(m_messages, QStringLiteral("cmdSave_Click()"), [this] {
        QString left;
        for (int row = 0; row < m_list->count(); ++row) {
            const QListWidgetItem* item = m_list->item(row);
            if (item->checkState() != Qt::Checked)
                left += item->data(kCodeRole).toString();
        }
        season::SaveIniValue(season::kMiscSection, kExe, left, m_workingCopy);
    });
}

void Gp2EditDialog::removePatchFile()
{
    const bool removed = runGuarded(m_messages, QStringLiteral("cmdRemove_Click()"), [this] {
        season::SaveIniValue(season::kMiscSection, kExe, QString(), m_workingCopy);
        season::SaveIniValue(season::kMiscSection, kExePath, QString(), m_workingCopy);
    });
    if (removed)
        accept();
}

} // namespace velmora::game::ui
