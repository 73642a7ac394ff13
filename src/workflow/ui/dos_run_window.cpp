#include "workflow/ui/dos_run_window.h"

#include "controls/help_topic.h"

#include <QEventLoop>
#include <QProgressDialog>

#include <optional>

namespace velmora::workflow::ui {

game::DosRunResult runWithProgress(
    game::DosRunner& runner, const game::DosJob& job, const QString& waitingFor, QWidget* owner)
{
    QProgressDialog progress(waitingFor, QStringLiteral("Cancel"), 0, 0, owner);
    progress.setObjectName(QStringLiteral("frmDosRun"));
    controls::setHelpTopic(progress, controls::HelpTopic::DosRun);
    progress.setWindowTitle(QStringLiteral("Gp2 Velmora"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    std::optional<game::DosRunResult> ended;
    QEventLoop loop;
    const auto end = [&](const game::DosRunResult& result) {
        ended = result;
        loop.quit();
    };
    const QMetaObject::Connection finished = QObject::connect(&runner, &game::DosRunner::finished, &loop, end);
    const QMetaObject::Connection failed = QObject::connect(&runner, &game::DosRunner::failed, &loop, end);
    QObject::connect(&progress, &QProgressDialog::canceled, &runner, &game::DosRunner::cancel);
    progress.show();
    runner.start(job);
    // start() always reports, also a refusal; the loop ends with it.
    if (!ended)
        loop.exec();
    QObject::disconnect(finished);
    QObject::disconnect(failed);
    return ended ? *ended : runner.endNow();
}

} // namespace velmora::workflow::ui
