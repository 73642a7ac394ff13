/*
 * Registers two commands over the restore points of a game directory: one lists them, the other
 * puts the files of one point back. Both turn the first argument into an absolute folder and open
 * the store on it. The restore then runs in a fixed order: find the point, see which files changed
 * since, ask, write, report. The question has to come after the comparison, because its text
 * depends on the changed files, and before the write, because a refusal must leave the files
 * alone.
 */
#include "velmtool/command.h"

#include "velmtool/terminal_messages.h"

#include "game/restore_game_files.h"
#include "game/restore_point_store.h"
#include "harnix/messages.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::tool {

namespace {

// Expects at least one argument, so callers check the count first. The folder test keeps a
// mistyped path from looking like a game directory without restore points.
QString gameDirOf(CommandContext& c)
{
    QString dir = absolutePath(c.args.first());
    if (!QFileInfo(dir).isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathNotFound, dir + QStringLiteral(": no such folder"));
    return dir;
}

// Turns one point into a JSON object with its files nested as an array. Paths go out as the point
// keeps them, while the terminal texts use native separators.
QJsonObject pointJson(const game::RestorePoint& point)
{
    QJsonArray files;
    for (const game::RestoreFile& file : point.files)
        files.append(QJsonObject { { QStringLiteral("path"), file.relativePath },
            { QStringLiteral("existed"), file.existed }, { QStringLiteral("size"), file.size },
            { QStringLiteral("sha256"), QString::fromLatin1(file.sha256) } });
    return { { QStringLiteral("id"), point.id }, { QStringLiteral("time"), point.time.toString(Qt::ISODate) },
        { QStringLiteral("season"), point.season },
        { QStringLiteral("items"), QJsonArray::fromStringList(point.items) }, { QStringLiteral("files"), files } };
}

int restorePoints(CommandContext& c)
{
    const bool json = c.takeFlag(QStringLiteral("--json"));
    c.expectArguments(1, "one DIR expected");
    const game::RestorePointStore store(gameDirOf(c));
    const std::vector<game::RestorePoint> points = store.list();
    if (json) {
        QJsonArray list;
        for (const game::RestorePoint& point : points)
            list.append(pointJson(point));
        // Indented output already ends in a line break, so none is added. With no points this
        // prints an empty array, since the sentence for that case comes after the JSON branch.
        c.out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return 0;
    }
    if (points.empty()) {
        c.out << "No restore points for " << QDir::toNativeSeparators(store.gp2Dir()) << ".\n";
        return 0;
    }
    // The time is shown in local time here, but the JSON form writes it as the point holds it. The
    // ID comes first because it is what the restore command takes.
    for (const game::RestorePoint& point : points)
        c.out << point.id << "  " << point.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  "
              << (point.season.isEmpty() ? QStringLiteral("(untitled)") : point.season) << "  " << point.fileNames(true)
              << '\n';
    return 0;
}

// Puts the files of one point back after a confirmation. Exit code 1 means the question was not
// answered with Yes; a missing point is thrown as an error instead.
int restore(CommandContext& c)
{
    c.expectAtLeastArguments(1, "DIR [ID] expected");
    // The helper above sets just the lower bound, so a third argument has to be refused here.
    if (c.args.size() > 2)
        throw UsageError("DIR [ID] expected");
    // Without a second argument the ID is empty, which asks the store for the newest point.
    const QString id = c.args.size() == 2 ? c.args.at(1) : QString();
    const game::RestorePointStore store(gameDirOf(c));
    const std::optional<game::RestorePoint> point = store.find(id);
    if (!point)
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound,
            (id.isEmpty() ? QStringLiteral("No restore point") : QStringLiteral("No restore point ") + id)
                + QStringLiteral(" for ") + QDir::toNativeSeparators(store.gp2Dir()));
    // Changed files don't stop the restore. They are named in the question, so the user knows
    // whose contents would be replaced.
    const QStringList changed = filesChangedSince(*point, store.gp2Dir());
    QStringList names;
    for (const QString& file : changed)
        names << QDir::toNativeSeparators(file);
    const QString question = changed.isEmpty()
        ? QStringLiteral("Put back %1 from restore point %2?").arg(point->fileNames(true), point->id)
        : QStringLiteral("%1 changed since the export by something else. Put back %2 from restore point %3 all the "
                         "same?")
              .arg(names.join(QStringLiteral(", ")), point->fileNames(true), point->id);
    // Any answer but Yes counts as a refusal, so a dismissed question writes nothing either.
    if (c.messages.question(question, harnix::Messages::Buttons::YesNo, harnix::Messages::Icon::Warning)
        != harnix::Messages::Answer::Yes) {
        c.err << "velmtool: nothing was written; add --yes to put the files back\n";
        return 1;
    }
    const game::RestoreOutcome outcome = restoreGameFiles(*point, store.gp2Dir());
    // The outcome lists the files put back, which can be fewer than the point holds: 0 gives the
    // sentence that nothing differed, 1 the singular and 3 "3 files put back".
    c.out << "Restore point " << point->id << ": "
          << (outcome.restored.isEmpty()            ? QStringLiteral("every file was already as it kept it")
                     : outcome.restored.size() == 1 ? QStringLiteral("1 file put back")
                                                    : QStringLiteral("%1 files put back").arg(outcome.restored.size()));
    // Each name brings its own leading line break, so the single break after the loop closes the
    // output with or without names.
    for (const QString& file : outcome.restored)
        c.out << "\n  " << QDir::toNativeSeparators(file);
    c.out << '\n';
    return 0;
}

} // namespace

void addRestoreCommands(std::vector<Command>& commands)
{
    commands.push_back({ { QStringLiteral("game"), QStringLiteral("restore-points") }, QStringLiteral("DIR [--json]"),
        QStringLiteral("list the restore points the exports made of a GP2 directory, newest first"), restorePoints });
    commands.push_back({ { QStringLiteral("game"), QStringLiteral("restore") }, QStringLiteral("DIR [ID] --yes"),
        QStringLiteral("put a restore point's game files back (the newest without ID)"), restore,
        QStringLiteral("ID is one that velmtool game restore-points lists. Files changed since the export by "
                       "something else are named in the question.\n"
                       "--yes  put the files back; without it nothing is written.") });
}

} // namespace velmora::tool
