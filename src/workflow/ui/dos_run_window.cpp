/*
 * Shows a window-modal progress dialog for as long as a DOS job runs, passing its Cancel to the
 * runner; the dialog closes when the function returns.
 */
#include "workflow/ui/dos_run_window.h"

#include "controls/help_topic.h"

#include <QProgressDialog>

namespace velmora::workflow::ui {

game::DosRunResult runWithProgress(
    game::DosRunner& runner, const game::DosJob& job, const QString& waitingFor, QWidget* owner)
{
    // Minimum and maximum both 0 make Qt show a busy bar without a percentage.
    QProgressDialog progress(waitingFor, QStringLiteral("Cancel"), 0, 0, owner);
    progress.setObjectName(QStringLiteral("frmDosRun"));
    controls::setHelpTopic(progress, controls::HelpTopic::DosRun);
    progress.setWindowTitle(QStringLiteral("Gp2 Velmora"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QObject::connect(&progress, &QProgressDialog::canceled, &runner, &game::DosRunner::cancel);
    progress.show();
    return runner.startAndWait(job);
}

} // namespace velmora::workflow::ui
