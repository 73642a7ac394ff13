
/*
 * These tests drive the export dialog as a user does, with clicks on its boxes and buttons, over a
 * generated game folder and a season in a working copy. Setting builds all of that for one test
 * and, to begin with, replaces the run of Export.bat by a recorder. A test fills slots, calls
 * showForExport(), clicks, and then looks at the recorded message boxes, the dialog's signals and
 * the game files. Tests that need the real DOSBox path put a new dialog in place of the first one,
 * which also drops the recorder.
 */
#include "game/restore_point_store.h"
#include "workflow/ui/export_dialog.h"

#include "game/game_install.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"

#include "support/dos_fixture.h"
#include "support/file_fixtures.h"
#include "support/no_dialogs.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace velmora::test {

namespace {

// What one data box must look like before the first showing. marked stands for a caption that is
// both bold and red.
struct BoxRow {
    const char* name;
    const char* caption;
    bool initially;
    bool marked;
};

const BoxRow kDataRows[] = {
    { "chkTheTrack", "Track", true, true },
    { "chkTrackName", "Track Name/Country", true, true },
    { "chkLap", "Lap Data", true, false },
    { "chkTrackLength", "Track Length", true, false },
    { "chkWare", "Tyre Ware", false, false },
    { "chkPicture", "Menu Pictures", false, false },
    { "chkPoint", "Points", false, false },
    { "chkTimes", "Lap Times", false, false },
    { "chkSettings", "GP2 Settings", false, false },
    { "chkQSetup", "Qual Setup", false, false },
    { "chkRSetup", "Race Setup", false, false },
    { "chkDosPath", "GP2Edit File", false, false },
};

// The boxes that are enabled only while the game folder has a state file.
const char* const kStateFileBoxes[] = { "chkTimes", "chkSettings", "chkQSetup", "chkRSetup" };

// A generated installation, a season in a working copy and the dialog over them.
class Setting {
public:
    // The initialisers use dir and program, so those two members must stay declared before gp2 and
    // document. The edition is not set in game, which leaves it for the export to detect.
    explicit Setting(bool withStateFile = true)
        : gp2(dir.filePath(QStringLiteral("gp2")))
        , document(program.path())
    {
        sample::SampleInstallationOptions options;
        options.withStateFile = withStateFile;
        options.sampleTracks = 16;
        options.picturesPerSize = 1;
        sample = writeSampleInstallation(gp2, options);
        // occupy() and set() write into the working copy, so it has to exist before a test calls
        // either.
        document.NewWorkingCopy();
        game.gp2Dir = gp2;
        dialog = std::make_unique<workflow::ui::ExportDialog>(document, game, program.path(), messages, files);
        // Stands in for DOSBox. The batch file is read here, during the call, because the dialog
        // deletes it once the run is over and a test could no longer look inside.
        dialog->setBatchRunner([this](workflow::ExportResult& result) {
            opened << result.batchFile;
            openedBytes << readFileBytes(result.batchFile);
            return workflow::BatchRunOutcome { true, QStringLiteral("(batch handed over)"), {}, {}, 0 };
        });
    }

    // Slots count from 1, while the track list and the flags count from 0: slot 16 takes
    // tracks.at(15). Both the path in the file and the flag are needed, as the flag is no part of
    // what SaveIniValue writes. Slots 1 to 16 are valid, since 16 sample tracks are made.
    void occupy(int slot)
    {
        season::SaveIniValue(
            season::slotSection(slot), QStringLiteral("TPath"), sample.tracks.at(slot - 1), document.workingCopy());
        document.slotOccupied[static_cast<size_t>(slot - 1)] = true;
    }
    // Writes straight into the working copy without any check, so a test can also store a value
    // that the export must refuse.
    void set(int slot, const char* key, const QString& value) const
    {
        season::SaveIniValue(season::slotSection(slot), QLatin1String(key), value, document.workingCopy());
    }
    // Gives null for an unknown name. layout() checks for that, while the other tests use the
    // result at once.
    QCheckBox* box(const QString& name) const { return dialog->findChild<QCheckBox*>(name); }
    QCheckBox* box(const char* name) const { return box(QLatin1String(name)); }
    // Includes chkAll itself along with the slot and data boxes.
    QList<QCheckBox*> boxes() const { return dialog->findChildren<QCheckBox*>(); }
    // On the indicator: a wide box takes clicks on its indicator and caption only.
    void click(const char* name) const
    {
        QCheckBox* target = box(name);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
    }
    void clickButton(const char* name) const
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }

    TestProgramDir program;
    QTemporaryDir dir;
    QString gp2;
    sample::SampleInstallation sample;
    season::SeasonDocument document;
    game::GameInstall game;
    // Keeps each message box in shown instead of opening it, and replies from answers, so a test
    // never waits for a user.
    RecordingMessages messages;
    NoDialogs dialogs;
    harnix::FileTools files { dialogs };
    QStringList opened;
    QList<QByteArray> openedBytes; // Export.bat as it was when it was run
    // Declared last and so destroyed first, while the document, messages and files it was built
    // with still exist.
    std::unique_ptr<workflow::ui::ExportDialog> dialog;
};

} // namespace

// Qt Test calls each private slot as a test, and runs a slot once for every row that the slot of
// the same name with _data has added.
class ExportDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void showingRules_data();
    void showingRules();
    void selectAll_data();
    void selectAll();
    void exportEndToEnd();
    void failedExportKeepsTheDialog();
    void outcomeIsReportedAndWhatWasLeftOutToldOnce();
    void exportBatRunsInDosBox_data();
    void exportBatRunsInDosBox();
    void cancelStopsDosBoxAndSaysWhatRan();
    void withoutDosBoxNothingIsWritten();
    void cancelOnlyHides();
};

// Looks at the dialog as it is built, before any showing has ticked slots or enabled and disabled
// boxes.
void ExportDialogTest::layout()
{
    Setting s;
    workflow::ui::ExportDialog& dialog = *s.dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("frmExport"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export To Gp2"));
    QVERIFY(!dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const auto* frame = dialog.findChild<QGroupBox*>();
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->title(), QStringLiteral("Track Data"));

    for (int i = 0; i < 16; ++i) {
        QCheckBox* slot = s.box(QStringLiteral("chkTrack_%1").arg(i));
        QVERIFY(slot != nullptr);
        // Object names count from 0 and captions from 1, so chkTrack_0 reads "Track 1" and
        // chkTrack_15 reads "Track 16".
        QCOMPARE(slot->text(), QStringLiteral("Track %1").arg(i + 1));
        QVERIFY(frame->isAncestorOf(slot));
    }
    for (const BoxRow& row : kDataRows) {
        QCheckBox* box = s.box(row.name);
        QVERIFY2(box != nullptr, row.name);
        QCOMPARE(box->text(), QLatin1String(row.caption));
        QCOMPARE(box->isChecked(), row.initially);
        QCOMPARE(box->font().bold(), row.marked);
        // Both sides are true or false, so the check also fails when a box that should be plain is
        // red.
        QCOMPARE(box->palette().color(QPalette::WindowText) == QColor(Qt::red), row.marked);
        QVERIFY(frame->isAncestorOf(box));
    }
    QCOMPARE(s.box("chkAll")->text(), QStringLiteral("Select/Deselect All"));
    QVERIFY(!s.box("chkAll")->isChecked());
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("cmdExport"));
    QCOMPARE(exportButton->text(), QStringLiteral("&Export"));
    QVERIFY(exportButton->isDefault());
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("&Cancel"));
    // The text is there although this installation has a state file; whether the note is hidden is
    // settled at the showing, which showingRules() covers.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblNote"))->text(),
        QStringLiteral("Note! You don't have your f1gstate.sav file in your Gp2 directory. You will not be able to "
                       "export track records, Gp2 settings, race setup and qual setup."));
}

// The state file and the patch rule different boxes, so all four pairs are tried to show that
// neither affects the other.
void ExportDialogTest::showingRules_data()
{
    QTest::addColumn<bool>("stateFile");
    QTest::addColumn<bool>("patch");
    QTest::newRow("state file, patch") << true << true;
    QTest::newRow("state file, no patch") << true << false;
    QTest::newRow("no state file, patch") << false << true;
    QTest::newRow("no state file, no patch") << false << false;
}

// Checks what a showing sets afresh: which boxes are enabled, whether the note is hidden, and
// which slots are ticked.
void ExportDialogTest::showingRules()
{
    QFETCH(bool, stateFile);
    QFETCH(bool, patch);
    Setting s(stateFile);
    s.occupy(2);
    s.occupy(11);
    // The test never creates p.exe, so the entry in the season alone must be enough to enable
    // chkDosPath.
    if (patch)
        season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), s.dir.filePath(QStringLiteral("p.exe")),
            s.document.workingCopy());
    // This is Track 6, whose slot is empty, so the showing has to clear it again.
    s.box("chkTrack_5")->setChecked(true); // from an earlier showing

    s.dialog->showForExport();
    QVERIFY(s.dialog->isVisible());
    for (const char* name : kStateFileBoxes)
        QCOMPARE(s.box(name)->isEnabled(), stateFile);
    // isHidden() tells whether the label itself was hidden, without regard to its parents.
    QCOMPARE(s.dialog->findChild<QLabel*>(QStringLiteral("lblNote"))->isHidden(), stateFile);
    QCOMPARE(s.box("chkDosPath")->isEnabled(), patch);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(s.box(QStringLiteral("chkTrack_%1").arg(i))->isChecked(), i == 1 || i == 10);
    // State 1 means that the next click on chkAll selects, and state 2 that it clears.
    QCOMPARE(s.dialog->selectAllState(), 1);
}

void ExportDialogTest::selectAll_data()
{
    QTest::addColumn<bool>("stateFile");
    QTest::newRow("state file") << true;
    QTest::newRow("no state file") << false;
}

// Follows chkAll through a select, a change by another box, a clear and a new showing. The state
// tells what its next click does, which its tick alone does not show.
void ExportDialogTest::selectAll()
{
    QFETCH(bool, stateFile);
    Setting s(stateFile);
    s.box("chkTimes")->setChecked(true); // from a showing when the state file was there
    s.dialog->showForExport();

    // A select ticks the enabled boxes only. chkDosPath stays clear in both rows, because no patch
    // is set in the season.
    s.click("chkAll");
    for (QCheckBox* box : s.boxes()) {
        // Without a state file chkTimes is disabled but was ticked earlier; the select must leave
        // that tick as it is.
        const bool disabledButChecked = !stateFile && box->objectName() == QLatin1String("chkTimes");
        QCOMPARE(box->isChecked(), box->isEnabled() || disabledButChecked);
    }
    QCOMPARE(s.dialog->selectAllState(), 2);

    // Another box follows: one left unchecked clears chkAll, all checked again sets it.
    s.click("chkLap");
    // Unticking chkLap clears chkAll, and ticking it again makes every enabled box ticked, which
    // brings chkAll back without a click on it.
    QVERIFY(!s.box("chkAll")->isChecked());
    s.click("chkLap");
    QVERIFY(s.box("chkAll")->isChecked());
    QCOMPARE(s.dialog->selectAllState(), 2);

    // Unlike the select, the clear reaches disabled boxes too, so chkTimes loses its old tick
    // here.
    s.click("chkAll");
    for (QCheckBox* box : s.boxes())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(s.dialog->selectAllState(), 1);

    // Every showing starts over with a select.
    s.click("chkAll");
    s.dialog->showForExport();
    QCOMPARE(s.dialog->selectAllState(), 1);
    s.click("chkAll");
    // Had the showing kept state 2 from the click before it, this click would have cleared the
    // boxes, chkTheTrack among them.
    QVERIFY(s.box("chkTheTrack")->isChecked());
}

// Exports one slot with a track and a menu picture, then exports again without the picture. The
// first run must hand over a batch file and clean up after itself; the second must not hand over
// any.
void ExportDialogTest::exportEndToEnd()
{
    Setting s;
    s.occupy(16);
    s.set(16, "Name", QStringLiteral("Ring"));
    s.set(16, "BPic", s.sample.largePictures.first());
    // The tool has to be found for the picture to be exported, but its contents do not matter, as
    // the recorder never starts it.
    writeFileBytes(s.gp2 + QStringLiteral("/gp2hipic.exe"), "tool");
    // Connected before the click, since a spy records only what is emitted after it was made.
    QSignalSpy edition(s.dialog.get(), &workflow::ui::ExportDialog::editionDetected);

    s.dialog->showForExport();
    s.click("chkPicture");
    s.clickButton("cmdExport");

    QVERIFY2(s.messages.shown.isEmpty(), qPrintable(s.messages.texts().join(QLatin1Char('|'))));
    QVERIFY(!s.dialog->isVisible());
    // Slot 16 is the last circuit file, and after the export it must hold exactly the bytes of the
    // track given to that slot.
    QCOMPARE(readFileBytes(s.sample.circuits.at(15)), readFileBytes(s.sample.tracks.at(15)));
    const QString batch = s.program.dataFile(QStringLiteral("Bat/Export.bat"));
    QCOMPARE(s.opened, QStringList { batch });
    // Read from the recorder's copy, because the file itself is gone by now.
    QVERIFY(s.openedBytes.first().contains(" -d "));
    // It named copies of the picture that went with the run, so it goes too.
    QVERIFY(!QFileInfo::exists(batch));
    // The pictures were copied into a folder in the game directory whose name begins with VELM;
    // none may be left behind.
    QVERIFY(QDir(s.gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).isEmpty());
    // One export reports the detected edition once, and the sample is edition 2.
    QCOMPARE(edition.size(), 1);
    QCOMPARE(edition.first().first().toInt(), 2);

    // The boxes stay as they were; without a batch box nothing is opened.
    s.dialog->showForExport();
    QVERIFY(s.box("chkPicture")->isChecked());
    s.click("chkPicture");
    s.clickButton("cmdExport");
    QVERIFY(!s.dialog->isVisible());
    // Still the one batch from the first run, so the second export made no call to the runner.
    QCOMPARE(s.opened.size(), 1);
}

// Lap Data is ticked from the start, so the export has to read Laps as a number and fails on
// "many". The dialog stays open for the user to correct the season and try again.
void ExportDialogTest::failedExportKeepsTheDialog()
{
    Setting s;
    s.occupy(5);
    s.set(5, "Laps", QStringLiteral("many"));
    s.dialog->showForExport();
    s.clickButton("cmdExport");

    QCOMPARE(s.messages.shown.size(), 1);
    QCOMPARE(s.messages.shown.first().title, harnix::errorBoxTitle());
    // The box ends with the name of the handler in which the error was caught.
    QVERIFY(s.messages.shown.first().text.endsWith(QStringLiteral("Error Source: cmdExport_Click()")));
    QVERIFY(s.dialog->isVisible());
    // The export failed before the batch, so the runner was never called.
    QVERIFY(s.opened.isEmpty());
}

// Something missing does not stop the export: the rest is written, and what was left out is told
// in a single box. Slot 3 has lost its track file and slot 4 its picture, so the one track file in
// the report is that of slot 4.
void ExportDialogTest::outcomeIsReportedAndWhatWasLeftOutToldOnce()
{
    Setting s;
    s.occupy(3);
    s.occupy(4);
    const QString moved = s.dir.filePath(QStringLiteral("moved.dat"));
    // Has to come after occupy(3), which sets TPath to a real track. Neither moved.dat nor
    // gone.bmp is ever created.
    s.set(3, "TPath", moved);
    s.set(4, "BPic", s.dir.filePath(QStringLiteral("gone.bmp")));
    writeFileBytes(s.gp2 + QStringLiteral("/gp2hipic.exe"), "tool");
    QSignalSpy reports(s.dialog.get(), &workflow::ui::ExportDialog::exported);

    s.dialog->showForExport();
    s.click("chkPicture");
    s.clickButton("cmdExport");

    QCOMPARE(reports.size(), 1);
    const QString report = reports.first().first().toString();
    QVERIFY2(report.contains(QStringLiteral("1 track file written")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("restore point")), qPrintable(report));
    // The missing track and the missing picture, in one box.
    QCOMPARE(s.messages.shown.size(), 1);
    QCOMPARE(s.messages.shown.first().icon, harnix::Messages::Icon::Critical);
    QVERIFY(s.messages.shown.first().text.contains(QStringLiteral("Track Nr 3, ") + moved));
    QVERIFY(s.messages.shown.first().text.contains(QStringLiteral("gone.bmp")));
}

void ExportDialogTest::exportBatRunsInDosBox_data()
{
    QTest::addColumn<int>("toolExitCode");
    QTest::addColumn<bool>("ok");
    QTest::newRow("the tool succeeds") << 0 << true;
    QTest::newRow("the tool fails") << 3 << false;
}

// Runs the batch in a real DOSBox. With code 0 the report says that both lines ran; with code 3
// the user is offered the restore point, and the track already written is taken back.
void ExportDialogTest::exportBatRunsInDosBox()
{
    if (!dosboxInstalled())
        QSKIP("DOSBox is not installed (scripts/setup installs it)");
    QFETCH(int, toolExitCode);
    QFETCH(bool, ok);
    QTemporaryDir home; // DOSBox writes its default configuration there
    EnvOverride environment;
    // Set before the dialog starts anything, because a child process takes over the environment as
    // it is at its start.
    environment.set("HOME", home.path());
    Setting s;
    // The real runner this time: DOSBox with a picture tool of a few bytes standing in.
    s.dialog = std::make_unique<workflow::ui::ExportDialog>(s.document, s.game, s.program.path(), s.messages, s.files);
    // The tool prints a known text and ends with the given code. The text must turn up in the
    // error box, which shows that the program's output was collected.
    writeFileBytes(s.gp2 + QStringLiteral("/gp2hipic.exe"), dosEchoProgram("hipic was here", quint8(toolExitCode)));
    s.occupy(16);
    s.set(16, "BPic", s.sample.largePictures.first());
    // Taken before the export, as the track is written even when the picture tool fails later on.
    const QByteArray circuitBefore = readFileBytes(s.sample.circuits.at(15));
    // Made after the dialog was replaced, since a spy on the first dialog would hear nothing from
    // this one.
    QSignalSpy reports(s.dialog.get(), &workflow::ui::ExportDialog::exported);

    s.dialog->showForExport();
    s.click("chkPicture");
    s.clickButton("cmdExport");

    // A failed run gives a second report after the first; the run's own outcome is in the first,
    // which is read below.
    QCOMPARE(reports.size(), ok ? 1 : 2);
    const QString report = reports.first().first().toString();
    if (ok) {
        QVERIFY2(report.contains(QStringLiteral("Export.bat ran in DOSBox: 2 line(s)")), qPrintable(report));
        QVERIFY2(s.messages.shown.isEmpty(), qPrintable(s.messages.texts().join(QLatin1Char('|'))));
    } else {
        QVERIFY2(report.contains(QStringLiteral("0 of 2 line(s) ran without an error")), qPrintable(report));
        // One box says what failed, in the user's terms, and offers the restore point; the
        // recorded answer is Yes, and a second box tells what was put back.
        QCOMPARE(s.messages.shown.size(), 2);
        const RecordingMessages::Shown& asked = s.messages.shown.first();
        QCOMPARE(asked.buttons, harnix::Messages::Buttons::YesNo);
        QVERIFY2(asked.text.contains(QStringLiteral("slot 16, the large menu picture ")
                     + QDir::toNativeSeparators(s.sample.largePictures.first())),
            qPrintable(asked.text));
        QVERIFY2(asked.text.contains(QStringLiteral("ended with errorlevel 3")), qPrintable(asked.text));
        QVERIFY2(asked.text.contains(QStringLiteral("hipic was here")), qPrintable(asked.text));
        // The copies' folder is a detail of the run; the user is told the slot and the picture's
        // own path instead.
        QVERIFY2(!asked.text.contains(QStringLiteral("VELM0")), qPrintable(asked.text));
        QVERIFY2(
            s.messages.shown.at(1).text.contains(QStringLiteral("put back")), qPrintable(s.messages.shown.at(1).text));
        // The restore point has put slot 16 back, although the export had already replaced its
        // circuit file.
        QCOMPARE(readFileBytes(s.sample.circuits.at(15)), circuitBefore);
    }
    // The copies the batch read are gone with the run.
    QVERIFY(QDir(s.gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).isEmpty());
}

// Stops a run that would never end and checks that the user is told which line was running, which
// was not reached, and that the game files were not changed by the run. The click on Export
// returns only after the run, so a timer has to press Cancel meanwhile.
void ExportDialogTest::cancelStopsDosBoxAndSaysWhatRan()
{
    if (!dosboxInstalled())
        QSKIP("DOSBox is not installed (scripts/setup installs it)");
    QTemporaryDir home;
    EnvOverride environment;
    environment.set("HOME", home.path());
    Setting s;
    s.dialog = std::make_unique<workflow::ui::ExportDialog>(s.document, s.game, s.program.path(), s.messages, s.files);
    // A picture tool that never ends: Cancel in the progress window is the only way out.
    writeFileBytes(s.gp2 + QStringLiteral("/gp2hipic.exe"), dosEndlessProgram());
    s.occupy(16);
    s.set(16, "BPic", s.sample.largePictures.first());
    // The bytes of the track, not of the circuit file: they are what slot 16 must hold once the
    // export has written it.
    const QByteArray circuitExported = readFileBytes(s.sample.tracks.at(15));
    // Without an answer of its own the recorder would say Yes, and the export would be undone.
    s.messages.answers = { harnix::Messages::Answer::No }; // keep what the export wrote
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // Once the first line has started its program.
        const QStringList running = QDir(s.gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs);
        for (const QString& folder : running) {
            if (!QDir(s.gp2 + QLatin1Char('/') + folder).entryList({ QStringLiteral("O001.TXT") }).isEmpty()) {
                // The progress window is made inside the dialog's code, so it is looked up among
                // the open windows by its object name.
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (auto* progress = qobject_cast<QProgressDialog*>(window);
                        progress != nullptr && progress->objectName() == QLatin1String("frmDosRun"))
                        progress->findChild<QPushButton*>()->click(); // as the user does
                }
            }
        }
    });
    // Looks every 50 ms, and does nothing until both the output file and the window are there.
    cancel.start(50);

    s.dialog->showForExport();
    s.click("chkPicture");
    s.clickButton("cmdExport");
    // The click has returned, so the run is over and the timer has no more to do.
    cancel.stop();

    QCOMPARE(s.messages.shown.size(), 1);
    const QString text = s.messages.shown.first().text;
    QVERIFY2(text.contains(QStringLiteral("The DOS program was stopped.")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Line 1 (slot 16, the large menu picture ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("was running when DOSBox was stopped")), qPrintable(text));
    // The batch has two lines, as in the runs above, and the second never got its turn.
    QVERIFY2(text.contains(QStringLiteral("Not run: line 2.")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("changed no game file")), qPrintable(text));
    QCOMPARE(s.messages.shown.first().buttons, harnix::Messages::Buttons::YesNo);
    // Answered No: the export's own writes stay, the run's folder is gone.
    QCOMPARE(readFileBytes(s.sample.circuits.at(15)), circuitExported);
    QVERIFY(QDir(s.gp2).entryList({ QStringLiteral("VELM*") }, QDir::Dirs).isEmpty());
}

// A missing DOSBox must be noticed before anything is written: no circuit, no copied tool and no
// restore point.
void ExportDialogTest::withoutDosBoxNothingIsWritten()
{
    Setting s;
    s.dialog = std::make_unique<workflow::ui::ExportDialog>(s.document, s.game, s.program.path(), s.messages, s.files);
    // Set on the new dialog, as the replaced one took its settings with it. No program of this
    // name exists, so the result is the same on a machine that has DOSBox.
    s.dialog->setDosSettings(game::DosSettings { QStringLiteral("velmora-no-such-dosbox"), {}, {} });
    writeFileBytes(s.program.dataFile(QStringLiteral("Gp2Utils/gp2hipic.exe")), "tool"); // found, to be copied in
    s.occupy(16);
    s.set(16, "BPic", s.sample.largePictures.first());
    const QByteArray circuit = readFileBytes(s.sample.circuits.at(15));

    s.dialog->showForExport();
    s.click("chkPicture");
    s.clickButton("cmdExport");

    QCOMPARE(s.messages.shown.size(), 1);
    QVERIFY2(s.messages.shown.first().text.contains(QStringLiteral("velmora-no-such-dosbox")),
        qPrintable(s.messages.shown.first().text));
    // The user can set another DOSBox program and export again, so the dialog stays.
    QVERIFY(s.dialog->isVisible());
    QCOMPARE(readFileBytes(s.sample.circuits.at(15)), circuit);
    QVERIFY(!QFileInfo::exists(s.gp2 + QStringLiteral("/gp2hipic.exe"))); // the tool was not copied in
    QVERIFY(game::RestorePointStore(s.gp2).list().empty());
}

// Cancel and Escape both close the dialog without undoing anything: chkWare starts unticked, and
// the tick set before Cancel is still there at the next showing.
void ExportDialogTest::cancelOnlyHides()
{
    Setting s;
    s.dialog->showForExport();
    s.click("chkWare");
    s.clickButton("cmdCancel");
    QVERIFY(!s.dialog->isVisible());
    s.dialog->showForExport();
    QVERIFY(s.box("chkWare")->isChecked());
    QTest::keyClick(s.dialog.get(), Qt::Key_Escape);
    QVERIFY(!s.dialog->isVisible());
}

} // namespace velmora::test

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included here, after
// the class is known.
VELMORA_QTEST_MAIN(velmora::test::ExportDialogTest)
#include "export_dialog_test.moc"
