/*
 * Lets a test answer dialogs in code. Open and save requests go into one shared list in call
 * order, while folder requests fill two parallel lists. Each call then takes the next answer from
 * the front of its own queue. Fill the queues before the code under test runs: an empty queue
 * answers like a cancelled dialog.
 */
#pragma once

#include "harnix/dialogs.h"

#include <QList>

namespace velmora::test {

// Answers file and folder dialogs from queues ("" = cancel) and keeps the requests.
class ScriptedDialogs final : public harnix::Dialogs {
public:
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList folderAnswers;
    QList<harnix::FileDialogRequest> requests;
    QStringList folderTitles;
    QStringList folderStartDirs; // where each folder picker started

    QString openFile(const harnix::FileDialogRequest& request) override
    {
        requests.append(request);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFile(const harnix::FileDialogRequest& request) override
    {
        requests.append(request);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString browseFolder(const QString& title, QWidget* /*owner*/, const QString& startDir) override
    {
        folderTitles.append(title);
        folderStartDirs.append(startDir);
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    }
};

} // namespace velmora::test
