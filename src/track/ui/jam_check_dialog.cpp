/*
 * Builds a fixed-size dialog with a list and an OK button and fills the list with the lines the
 * jam check returns for one track. The caller sets the caption with setTrackName and the rows with
 * CheckJam; the two are independent, and each CheckJam call replaces the rows of the one before.
 */
#include "track/ui/jam_check_dialog.h"

#include "controls/help_topic.h"

#include "controls/fixed_dialog.h"
#include "track/jam_check.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::track::ui {

namespace {

// Room for a dozen lines of jam paths.
constexpr QSize kDialogSize(422, 292);

} // namespace

JamCheckDialog::JamCheckDialog(QWidget* owner)
    : QDialog(owner, controls::fixedDialogFlags())
    , m_list(new QListWidget(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmJamCheck"));
    controls::setHelpTopic(*this, controls::HelpTopic::JamCheck);
    setWindowTitle(QStringLiteral("Jam Check"));
    setFixedSize(kDialogSize);
    m_list->setObjectName(QStringLiteral("lstJams"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    // The button box only places the button. The dialog closes through the clicked connection
    // above, as the box's own accepted signal is not connected.
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    m_ok->setFocus();
}

void JamCheckDialog::setTrackName(const QString& name)
{
    setWindowTitle(QStringLiteral("Jam Check - ") + name);
}

void JamCheckDialog::CheckJam(const QString& track, const QString& gp2Dir)
{
    m_list->clear();
    // The track:: qualifier is needed: inside this class a plain CheckJam names the member and
    // hides the free function. If the call throws, addItems is not reached and the list stays as
    // cleared.
    m_list->addItems(track::CheckJam(track, gp2Dir).lines);
}

} // namespace velmora::track::ui
