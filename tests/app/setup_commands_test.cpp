// The player car setup commands of the main window on tracks listed in its file manager.
#include "support/app_fixture.h"

#include "setup/setup_file.h"
#include "setup/track_setup_area.h"
#include "setup/ui/setup_editor.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/track_file_fixture.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/track_info_panel.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace velmora::test {

} // namespace velmora::test
Q_DECLARE_METATYPE(velmora::game::RecordKind)
namespace velmora::test {

namespace {

// These six must be disabled until a track with setups is selected. The names ending in 2 are
// separate actions, so both sets are checked.
const char* const kNeedSetup[]
    = { "mnuEditQSetup", "mnuEditRSetup", "mnuRemove", "mnuEditQSetup2", "mnuEditRSetup2", "mnuRemove2" };
const char* const kAlways[] = { "mnuSetupFile", "mnuNewSetup", "mnuSetupFile2", "mnuNewSetup2" };

// A setup the editor shows without adjusting anything.
setup::CarSetup setupWithWing(int wing)
{
    // The same number goes into the wing and one packer, so two setups built from different
    // numbers differ in both fields and a mix-up of records shows in a comparison.
    setup::CarSetup s = setup::editorNewSetup();
    s.setFrontWing(static_cast<quint8>(wing));
    s.setPacker(setup::CarSetup::Wheel::FrontLeft, static_cast<quint8>(wing));
    return s;
}

QByteArray track(const std::optional<TrackSetups>& setups)
{
    QByteArray bytes = trackFileBytes(kTrackFixtureSize, setups);
    const QByteArray block = "#GP2INFO|Name|Ring|";
    // Overwrites as many bytes as the block is long (19), so the file keeps its size and every
    // later offset stays put. The checksum has to be computed after this, since the replaced bytes
    // count towards it.
    bytes.replace(0, block.size(), block);
    return withGp2Checksum(bytes);
}

bool checksumValid(const QByteArray& bytes)
{
    // Recomputing the checksum leaves the bytes unchanged only if the stored one was already
    // right.
    return withGp2Checksum(bytes) == bytes;
}

struct Window {
    Window()
    {
        // Dropping the final x leaves a path that ends in a slash, which path() relies on when it
        // appends a bare file name.
        folder = app.scratch(QStringLiteral("tracks/x")).chopped(1);
        // Qualifying gets 3 and race 18, so a test can tell which of the two records was opened.
        writeFileBytes(folder + QStringLiteral("set.dat"), track(TrackSetups { setupWithWing(3), setupWithWing(18) }));
        writeFileBytes(folder + QStringLiteral("bare.dat"), track(std::nullopt));
        // Setup records are present here, but the flag says they are not in use; the commands must
        // treat this track like one without setups.
        TrackSetups flagOff { setupWithWing(5), setupWithWing(6) };
        flagOff.flag = 0;
        writeFileBytes(folder + QStringLiteral("flagoff.dat"), track(flagOff));
        // The folder must be filled and stored before start(), so that the window comes up with
        // these tracks in its file manager.
        app.storeSetting(QStringLiteral("TrackPath"), folder);
        app.start();
    }
    app::MainWindow& window() { return *app.window; }
    track::ui::FileManagerPane* pane() { return window().fileManagerPane(); }
    QString path(const QString& name) const { return folder + name; }

    // Finds the row by its exact text and then shows it explicitly, which brings the info panel
    // and the entries up to date. An unknown name only logs a warning and leaves the earlier
    // selection in place.
    void select(const QString& name)
    {
        track::ui::FileListView* list = pane()->fileList();
        for (int row = 0; row < list->count(); ++row) {
            if (list->text(row) == name) {
                list->selectRow(row);
                pane()->showSelectedItem();
                return;
            }
        }
        qWarning("no %s", qPrintable(name));
    }
    QString setupLabel() { return pane()->trackInfoPanel()->findChild<QLabel*>(QStringLiteral("lblSetup"))->text(); }
    // Asks the gate about the selection condition alone, apart from whether the action is
    // currently enabled; the tests compare both.
    bool allowed(const char* name)
    {
        return window().gate().allows(entry(QLatin1String(name)), app::CommandGate::Selection);
    }
    QAction* entry(const QString& name) { return namedEntry(window(), name); }

    // Triggers the entry and hands the editor it shows modally to `drive`; the editor is closed
    // with E&xit afterwards, whatever `drive` found. False when no editor was shown.
    bool withEditor(const QString& name, const std::function<void(setup::ui::SetupEditor&)>& drive)
    {
        bool shown = false;
        // Queued before the trigger because trigger() does not return while the modal editor is
        // open; the timer fires inside the editor's own event loop.
        QTimer::singleShot(0, &window(), [&] {
            auto* editor = window().findChild<setup::ui::SetupEditor*>();
            if (editor == nullptr || !editor->isVisible())
                return;
            shown = true;
            // A failing QCOMPARE in `drive` returns early from it. Closing in a destructor covers
            // every way out, as trigger() would otherwise stay blocked in the open editor.
            struct Exit {
                setup::ui::SetupEditor* editor;
                ~Exit() { editor->closeEditor(); }
            } exit { editor };
            drive(*editor);
        });
        entry(name)->trigger();
        // The timer's lambda holds references to `shown` and `drive`, so it has to run before this
        // function returns.
        QCoreApplication::processEvents(); // a command that showed nothing leaves the timer here
        return shown;
    }

    AppFixture app;
    QString folder;
};

} // namespace

class SetupCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesFollowTheSelection_data();
    void entriesFollowTheSelection();
    void editOpensTheStoredRecord_data();
    void editOpensTheStoredRecord();
    void newSetupSavedTurnsTheRowToYes();
    void addSetupFromFile();
    void removeSetup();
    void removeReportsErrors();
};

void SetupCommandsTest::entriesFollowTheSelection_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hasSetup");
    QTest::newRow("with setups") << "set.dat" << true;
    QTest::newRow("flag 0") << "flagoff.dat" << false;
    QTest::newRow("no setup area") << "bare.dat" << false;
}

void SetupCommandsTest::entriesFollowTheSelection()
{
    QFETCH(QString, file);
    QFETCH(bool, hasSetup);
    Window w;
    for (const char* name : kAlways)
        QVERIFY2(w.window().gate().open(w.entry(QLatin1String(name))), name);
    for (const char* name : kNeedSetup)
        QVERIFY2(!w.entry(QLatin1String(name))->isEnabled(), name); // nothing selected yet

    // The other kind of track first, so the state has to change.
    w.select(hasSetup ? QStringLiteral("bare.dat") : QStringLiteral("set.dat"));
    w.select(file);
    QCOMPARE(w.setupLabel(), hasSetup ? QStringLiteral("Yes") : QStringLiteral("No"));
    // The gate's answer and the visible state of the action must agree, for both menus.
    for (const char* name : kNeedSetup) {
        QVERIFY2(w.allowed(name) == hasSetup, name);
        QCOMPARE(w.entry(QLatin1String(name))->isEnabled(), hasSetup);
    }
    for (const char* name : kAlways)
        QVERIFY2(w.entry(QLatin1String(name))->isEnabled(), name);
}

void SetupCommandsTest::editOpensTheStoredRecord_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<game::RecordKind>("kind");
    QTest::addColumn<QString>("workFile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("wing");
    // The wing values are those Window stores in set.dat: 3 for qualifying, 18 for race.
    QTest::newRow("qual, pop-up menu") << "mnuEditQSetup" << game::RecordKind::Qual << "impQSet.tmp"
                                       << "Gp2 Setup File Editor - Qual Setup" << 3;
    QTest::newRow("race, Tools menu") << "mnuEditRSetup2" << game::RecordKind::Race << "impRSet.tmp"
                                      << "Gp2 Setup File Editor - Race Setup" << 18;
}

void SetupCommandsTest::editOpensTheStoredRecord()
{
    QFETCH(QString, entry);
    QFETCH(game::RecordKind, kind);
    QFETCH(QString, workFile);
    QFETCH(QString, caption);
    QFETCH(int, wing);
    Window w;
    w.select(QStringLiteral("set.dat"));
    const QString work = w.window().state().workDir() + QLatin1Char('/') + workFile;
    const QByteArray trackBytes = readFileBytes(w.path(QStringLiteral("set.dat")));

    bool workFileCopied = false;
    const bool shown = w.withEditor(entry, [&](setup::ui::SetupEditor& editor) {
        QCOMPARE(editor.windowTitle(), caption);
        QCOMPARE(editor.record(), setupWithWing(wing));
        // Compared while the editor is open, because the work file is gone once it closes. The
        // expected content is 80 bytes of the track, starting 32 bytes before the setup's offset.
        // The result is kept in a flag, which stays false if an earlier check in the lambda fails.
        workFileCopied = readFileBytes(work) == trackBytes.mid(setup::trackSetupOffset(kind) - 32, 80);
    });
    QVERIFY(shown);
    QVERIFY(workFileCopied);
    QVERIFY(!QFile::exists(work));
    // Opening and closing without saving must leave the track byte for byte as it was.
    QCOMPARE(readFileBytes(w.path(QStringLiteral("set.dat"))), trackBytes);
    QVERIFY(w.app.messages.shown.isEmpty());
}

void SetupCommandsTest::newSetupSavedTurnsTheRowToYes()
{
    Window w;
    w.select(QStringLiteral("bare.dat"));
    QCOMPARE(w.setupLabel(), QStringLiteral("No"));
    QVERIFY(!w.allowed("mnuRemove"));

    const bool shown = w.withEditor(QStringLiteral("mnuNewSetup2"), [](setup::ui::SetupEditor& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("Gp2 Setup File Editor"));
        QCOMPARE(editor.record(), setup::editorNewSetup());
        // One save fills both records, so the qualifying and race setups are both read back below.
        editor.saveQualAndRace();
    });
    QVERIFY(shown);
    QVERIFY2(w.app.messages.shown.isEmpty(), qPrintable(w.app.messages.texts().join(QLatin1Char('\n'))));
    const QString path = w.path(QStringLiteral("bare.dat"));
    QVERIFY(setup::HasSetup(path));
    QCOMPARE(setup::readTrackSetup(path, game::RecordKind::Qual), setup::editorNewSetup());
    QCOMPARE(setup::readTrackSetup(path, game::RecordKind::Race), setup::editorNewSetup());
    QVERIFY(checksumValid(readFileBytes(path)));
    // The track is not selected again here, so the command itself has to refresh the label and the
    // entries.
    QCOMPARE(w.setupLabel(), QStringLiteral("Yes"));
    for (const char* name : kNeedSetup)
        QVERIFY2(w.allowed(name), name);
}

void SetupCommandsTest::addSetupFromFile()
{
    Window w;
    w.select(QStringLiteral("set.dat"));
    const QByteArray before = readFileBytes(w.path(QStringLiteral("set.dat")));

    // An empty answer stands for a cancelled file dialog: the dialog is asked for once, but no
    // editor may follow.
    w.app.dialogs.openAnswers << QString();
    QVERIFY(!w.withEditor(QStringLiteral("mnuSetupFile"), [](setup::ui::SetupEditor&) {}));
    QCOMPARE(w.app.dialogs.requests.size(), 1);
    QCOMPARE(w.app.dialogs.requests.first().title, QStringLiteral("Open CarSetup"));
    QCOMPARE(w.app.dialogs.requests.first().filters,
        harnix::FileTools::filterToQtFilters(QStringLiteral("Gp2 Setup File (*.cs*)|*.cs*|All Files (*.*)|*.*|")));

    const QString setupFile = w.app.scratch(QStringLiteral("mine.cs1"));
    writeSetupWorkFile(setupFile, setupWithWing(11));
    w.app.dialogs.openAnswers << setupFile;
    const bool shown = w.withEditor(QStringLiteral("mnuSetupFile2"), [](setup::ui::SetupEditor& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("Gp2 Setup File Editor"));
        QCOMPARE(editor.record(), setupWithWing(11));
    });
    QVERIFY(shown);
    // Nothing is written until the user saves.
    QCOMPARE(readFileBytes(w.path(QStringLiteral("set.dat"))), before);
    QVERIFY(w.app.messages.shown.isEmpty());
}

void SetupCommandsTest::removeSetup()
{
    Window w;
    const QString path = w.path(QStringLiteral("set.dat"));
    const QByteArray before = readFileBytes(path);
    w.select(QStringLiteral("set.dat"));
    w.entry(QStringLiteral("mnuRemove2"))->trigger();
    QVERIFY(w.app.messages.shown.isEmpty());

    const QByteArray after = readFileBytes(path);
    // Removal blanks bytes 3996 to 4095 and nothing before them.
    QCOMPARE(after.mid(3996, 100), QByteArray(100, '\0'));
    QCOMPARE(after.left(3996), before.left(3996));
    // Starts right after the blanked 100 bytes and stops 4 bytes before the end: 4096 + (size -
    // 4100) = size - 4. Those last four bytes are left out because the checksum changes with the
    // content; checksumValid() covers them.
    QCOMPARE(after.mid(4096, after.size() - 4100), before.mid(4096, before.size() - 4100));
    QVERIFY(checksumValid(after));
    QVERIFY(!setup::HasSetup(path));
    QCOMPARE(w.setupLabel(), QStringLiteral("No"));
    for (const char* name : kNeedSetup)
        QVERIFY2(!w.allowed(name), name);
}

void SetupCommandsTest::removeReportsErrors()
{
    Window w;
    const QString path = w.path(QStringLiteral("set.dat"));
    const QByteArray before = readFileBytes(path);
    w.select(QStringLiteral("set.dat"));
    // Taking away write permission makes the removal fail, provided the test's user is bound by
    // file permissions.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    w.entry(QStringLiteral("mnuRemove"))->trigger();
    // Restored before the first check, since a failing check returns at once and would leave the
    // file read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const QStringList errors = errorBoxes(w.app.messages);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().startsWith(QLatin1String("Error Nr: 70\n")));
    QVERIFY(errors.first().endsWith(QLatin1String("Error Source: mnuRemove_Click()")));
    // A failed removal must change neither the file nor the label, which still says Yes.
    QCOMPARE(readFileBytes(path), before);
    QCOMPARE(w.setupLabel(), QStringLiteral("Yes"));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::SetupCommandsTest)
#include "setup_commands_test.moc"
