// "File not found", "Permission denied" and "Path not found" name the file in the error box, which
// keeps its three lines.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "game/ui/misc_settings_page.h"
#include "season/ui/season_tree_commands.h"

#include <QTest>

#include <functional>

namespace velmora::test {

// Runs four failing file commands and compares the whole text of the error box, including the path
// at the end of its description. Each case is a row with the expected number, text and source, and
// a function that sets the scene, triggers the failure and returns the path the box must name. The
// loop builds the expected text from the row and that path.
class FileErrorMessagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theBoxNamesTheFile();
};

namespace {

struct Case {
    // Only labels the failure output; it plays no part in the comparison.
    const char* name;
    int number;
    const char* text; // the standard text the description starts with
    const char* source;
    // Sets the scene, runs the command and returns the path the box must name.
    std::function<QString(AppFixture&)> run;
};

} // namespace

void FileErrorMessagesTest::theBoxNamesTheFile()
{
    const Case cases[] = {
        { "a season on the command line that is gone", 53, "File not found", "OpenCommandFile()",
            [](AppFixture& app) {
                QString season = app.scratch(QStringLiteral("gone.vls"));
                app.start(season);
                return season;
            } },
        { "a track opened from the file list that is gone", 53, "File not found", "lstFile_DblClick()",
            [](AppFixture& app) {
                QString track = app.scratch(QStringLiteral("tracks/gone.dat"));
                // Called directly in place of a double click in the list; the box must still give
                // the list's handler as its source.
                app.start().treeCommands()->openTrack(track);
                return track;
            } },
        { "Save onto a read-only season", 70, "Permission denied", "mnuSave_Click()",
            [](AppFixture& app) {
                QString season = app.scratch(QStringLiteral("locked.vls"));
                writeFileBytes(season, kOneSlotSeason);
                app::MainWindow& window = app.start(season);
                QFile::setPermissions(season, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
                setYear(window, 2010);
                window.menuEntry(app::MenuEntry::Save)->trigger();
                return season;
            } },
        { "Save As into a folder that is gone", 76, "Path not found", "SaveFileAs()",
            [](AppFixture& app) {
                QString season = app.scratch(QStringLiteral("gone/new.vls"));
                // Takes away the parent folder if it is there, so that the save meets a missing
                // folder and not merely a missing file.
                QDir(QFileInfo(season).absolutePath()).removeRecursively();
                app::MainWindow& window = app.start();
                app.dialogs.saveAnswers << season;
                window.menuEntry(app::MenuEntry::SaveAs)->trigger();
                return season;
            } },
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so boxes from one case cannot be counted in the next.
        AppFixture app;
        const QString path = c.run(app);
        // The box is compared letter by letter, the spelling of "Desctiption" included. The three
        // texts go into one arg() call, so a percent sign in the path cannot be taken for a
        // placeholder.
        const QString expected = QStringLiteral("Error Nr: %1\nError Desctiption: %2: %3\nError Source: %4")
                                     .arg(c.number)
                                     .arg(QLatin1String(c.text), path, QLatin1String(c.source));
        // Comparing with a list of one entry also fails when no box or a second one was shown.
        QVERIFY2(errorBoxes(app.messages) == QStringList { expected },
            qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + errorBoxes(app.messages).join(" | ")));
    }
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::FileErrorMessagesTest)
#include "file_error_messages_test.moc"
