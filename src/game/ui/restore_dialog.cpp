/*
 * Lists restore points, one row each, and puts the game files of the chosen one back into the GP2
 * folder. The constructor builds the rows from m_points, and restore() uses the current row's
 * number to find its point again. It then looks for files changed since the export, asks if there
 * are some, restores, and reports the result before closing. A failed step or a refused question
 * leaves the dialog open.
 */
#include "game/ui/restore_dialog.h"

#include "controls/help_topic.h"

#include "controls/busy_cursor.h"
#include "controls/fixed_dialog.h"
#include "game/restore_game_files.h"
#include "harnix/messages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora::game::ui {

RestoreDialog::RestoreDialog(
    std::vector<RestorePoint> points, QString gp2Dir, harnix::Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_points(std::move(points))
    , m_gp2Dir(std::move(gp2Dir))
    , m_messages(messages)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmRestore"));
    controls::setHelpTopic(*this, controls::HelpTopic::Restore);
    setWindowTitle(QStringLiteral("Restore Game Files"));
    resize(620, 320);

    auto* text = new QLabel(QStringLiteral("Each export keeps the game files it changes. Choose the export whose "
                                           "files to put back into %1:")
                                .arg(QDir::toNativeSeparators(m_gp2Dir)),
        this);
    text->setWordWrap(true);

    m_list->setObjectName(QStringLiteral("lstRestorePoints"));
    m_list->setHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Season"), QStringLiteral("Files") });
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);
    const QLocale locale;
    // Each item is appended, so row n shows m_points[n]. restore() depends on this: sorting or
    // filtering the list would make it pick a different point from the one shown.
    for (const RestorePoint& point : m_points) {
        auto* row = new QTreeWidgetItem(m_list,
            { locale.toString(point.time.toLocalTime(), QLocale::ShortFormat),
                point.season.isEmpty() ? QStringLiteral("(untitled)") : point.season, point.fileNames() });
        // The full file list stays readable here when the column is too narrow for it.
        row->setToolTip(2, point.fileNames());
        row->setData(0, Qt::UserRole, point.id);
    }
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    // Preselecting the first row lets Enter restore it at once through the default button.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("cmdRestore"));
    m_restore->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_restore, &QPushButton::clicked, this, &RestoreDialog::restore);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The item and column that the signal carries are dropped; restore() goes by the current item,
    // as it does for the button.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &RestoreDialog::restore);
    connect(m_list, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current) { m_restore->setEnabled(current != nullptr); });
    // The first row was selected before currentItemChanged was connected, so the starting state
    // has to be set by hand. With no points the button starts disabled.
    m_restore->setEnabled(m_list->currentItem() != nullptr);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

void RestoreDialog::restore()
{
    // Without a current item the row is -1, and the range check below ends the call before
    // m_points is touched.
    const int row = m_list->currentItem() != nullptr ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    if (row < 0 || row >= static_cast<int>(m_points.size()))
        return;
    const RestorePoint& point = m_points.at(static_cast<size_t>(row));
    const QString source = QStringLiteral("cmdRestore_Click()");
    QStringList changed;
    // This check only gathers names. If it fails, nothing is restored, because the user could not
    // be asked about changed files.
    if (!controls::runBusy(*this, m_messages, source, [&] { changed = filesChangedSince(point, m_gp2Dir); }))
        return;
    if (!changed.isEmpty()) {
        QStringList names;
        for (const QString& file : changed)
            names << QDir::toNativeSeparators(file);
        const QString question = QStringLiteral("These files were changed since the export by something else:\n\n%1\n\n"
                                                "Put them back as they were before the export all the same?")
                                     .arg(names.join(QLatin1Char('\n')));
        // Only an explicit Yes goes on; any other answer returns with the dialog open and m_report
        // unchanged.
        if (m_messages.question(question, harnix::Messages::Buttons::YesNo, harnix::Messages::Icon::Warning)
            != harnix::Messages::Answer::Yes)
            return;
    }
    RestoreOutcome outcome;
    if (!controls::runBusy(*this, m_messages, source, [&] { outcome = restoreGameFiles(point, m_gp2Dir); }))
        return;
    // An empty list still counts as success: nothing had to be put back, and the dialog closes
    // too. The two-argument arg() fills both places in one pass, so a "%2" inside the id would not
    // be replaced.
    m_report = outcome.restored.isEmpty()
        ? QStringLiteral("The game files were already as restore point %1 keeps them.").arg(point.id)
        : QStringLiteral("Restore point %1 put back: %2.").arg(point.id, outcome.restored.join(QStringLiteral(", ")));
    m_messages.information(m_report);
    accept();
}

} // namespace velmora::game::ui
