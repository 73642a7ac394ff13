// Ends other than Exit: a signal ends the window as Exit does but asks nothing, and the changes it
// or a killed run left unsaved are offered again at the next start.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/window_title.h"

#include "app/app_info.h"
#include "app/end_on_signal.h"
#include "app/session_recovery.h"
#include "harnix/program_dir.h"
#include "harnix/termination_watch.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <signal.h>

namespace velmora::test {

namespace {

using Answer = harnix::Messages::Answer;

// The two texts differ only in the Track 1 name, Monza as saved and Imola as changed, so that one
// value tells which of them a file or the window holds. Year is 2001 in both, and the tests that
// type a year use others, from 2002 to 2007.
const QByteArray kSaved = "[Track 1]\r\nName=Monza\r\n[Misc]\r\nYear=2001\r\n";
const QByteArray kChanged = "[Track 1]\r\nName=Imola\r\n[Misc]\r\nYear=2001\r\n";
// Stands for the document path in notes built by a _data function, which runs before the row's
// AppFixture exists and cannot know its scratch path. The test body puts the real path in.
const QString kDocumentMark = QStringLiteral("@document@");

// The data folder of the fixture's runs.
QString dataDir()
{
    return harnix::dataDirectory();
}

// Gives bare names, not paths. A missing File folder also gives an empty list, so comparing with
// QStringList() holds whether the folder is empty or gone.
QStringList runFolders(const QString& data)
{
    return QDir(data + QStringLiteral("/File")).entryList({ QStringLiteral("run-*") }, QDir::Dirs);
}

// The working copy is given as a file name relative to the run folder, the document as a full
// path. An empty document means an untitled season.
QByteArray noteFor(const QString& workingCopy, const QString& document)
{
    return QJsonDocument(
        QJsonObject { { QStringLiteral("workingCopy"), workingCopy }, { QStringLiteral("document"), document } })
        .toJson();
}

// A run folder as a killed copy leaves it: nobody holds its lock.
QString leaveRunFolder(const QString& workingName, const QByteArray& working, const QByteArray& note)
{
    // The fixed name still matches the run-* pattern of runFolders(), and gives each fixture one
    // leftover folder at most.
    QString folder = dataDir() + QStringLiteral("/File/run-1-1");
    QDir().mkpath(folder);
    if (!workingName.isEmpty())
        writeFileBytes(folder + QLatin1Char('/') + workingName, working);
    // With an empty note no file is written at all, which keeps the case of a missing note apart
    // from that of a malformed one.
    if (!note.isEmpty())
        writeFileBytes(folder + QStringLiteral("/unsaved.json"), note);
    return folder;
}

// Picks boxes by their set of buttons, so the offers to reopen can be counted apart from whatever
// else the start shows.
QList<RecordingMessages::Shown> shownWith(const RecordingMessages& messages, harnix::Messages::Buttons buttons)
{
    QList<RecordingMessages::Shown> found;
    for (const RecordingMessages::Shown& shown : messages.shown) {
        if (shown.buttons == buttons)
            found << shown;
    }
    return found;
}

QString yearOf(const QString& season)
{
    // The parameter has the same name as the namespace. This compiles because a name in front of
    // :: is looked up among namespaces and types only, so the variable does not hide it.
    return season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), season);
}

} // namespace

// Qt Test calls each _data slot first and then runs the test of the same name once per row. The
// tests come at recovery from three sides: a run folder planted before the start, a live window in
// this process that is sent a signal, and the real program run as a child. Each makes its own
// fixture or temporary folder, so no leftovers pass from one row to the next.
class SessionRecoveryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aKilledRunsChangesAreOfferedAtTheNextStart_data();
    void aKilledRunsChangesAreOfferedAtTheNextStart();
    void aKilledRunWithNothingToKeepLeavesNothing_data();
    void aKilledRunWithNothingToKeepLeavesNothing();
    void theNoteFollowsTheUnsavedMarker();
    void aSignalEndsTheWindowAsExitDoes_data();
    void aSignalEndsTheWindowAsExitDoes();
    void changesThatCannotBeKeptStayForTheNextStart();
    void aSignalToTheProgramEndsItAsExitDoes_data();
    void aSignalToTheProgramEndsItAsExitDoes();
};

// The documented column decides whether the note names s.vls or carries an empty path. Cancel
// stands for a box closed without a choice.
void SessionRecoveryTest::aKilledRunsChangesAreOfferedAtTheNextStart_data()
{
    QTest::addColumn<bool>("documented");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("of a document, reopened") << true << Answer::Reopen;
    QTest::newRow("of a document, discarded") << true << Answer::Discard;
    QTest::newRow("of a document, not answered") << true << Answer::Cancel;
    QTest::newRow("untitled, reopened") << false << Answer::Reopen;
    QTest::newRow("untitled, discarded") << false << Answer::Discard;
}

// The run folder and the queued answer must both be in place before app.start(), because the offer
// is made and answered during the start.
void SessionRecoveryTest::aKilledRunsChangesAreOfferedAtTheNextStart()
{
    QFETCH(bool, documented);
    QFETCH(Answer, answer);
    AppFixture app;
    const QString document = app.scratch(QStringLiteral("seasons/s.vls"));
    writeFileBytes(document, kSaved);
    const QString belongsTo = documented ? document : QString();
    const QString killed
        = leaveRunFolder(QStringLiteral("velm7.lda"), kChanged, noteFor(QStringLiteral("velm7.lda"), belongsTo));
    app.messages.answers = { answer };
    app::MainWindow& window = app.start();

    // The killed run's folder goes whatever the answer is. Changes still waiting are then found
    // through recoveredSeasons(), not in that folder.
    QVERIFY(!QFileInfo::exists(killed));
    const QList<RecordingMessages::Shown> offers = shownWith(app.messages, harnix::Messages::Buttons::ReopenDiscard);
    QCOMPARE(offers.size(), 1);
    // An empty queue shows that the one offer really took the answer, so the branch checked below
    // is the one the row asked for.
    QVERIFY(app.messages.answers.isEmpty());
    const QString offer = offers.first().text;
    QVERIFY2(
        offer.startsWith(QStringLiteral("Gp2 Velmora ended before these changes were saved: ")), qPrintable(offer));
    QVERIFY2(offer.endsWith(QStringLiteral("Reopen?")), qPrintable(offer));
    // A document is described by its file name and its folder in native form, for example "s.vls
    // (in /tmp/x/seasons)".
    const QString what = documented
        ? QStringLiteral("s.vls (in %1)").arg(QDir::toNativeSeparators(QFileInfo(document).absolutePath()))
        : QStringLiteral("an untitled season");
    QVERIFY2(offer.contains(what), qPrintable(offer));

    const QList<app::RecoveredSeason> left = app::recoveredSeasons(dataDir());
    const season::SeasonDocument& open = window.state().document;
    const QString shownName
        = season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), open.workingCopy());
    switch (answer) {
    // Reopening must bring back the changed text together with its tie to the document, and still
    // count it as unsaved. The document on disk keeps Monza until Save is triggered.
    case Answer::Reopen: {
        QVERIFY(left.isEmpty());
        QCOMPARE(shownName, QStringLiteral("Imola"));
        QCOMPARE(open.documentPath(), belongsTo);
        QVERIFY(window.hasUnsavedChanges());
        const QString title
            = documented ? app::programNameAndVersion() + QStringLiteral(" [s.vls]") : app::programNameAndVersion();
        QCOMPARE(shownTitle(window), QLatin1Char('*') + title);
        QCOMPARE(readFileBytes(document), kSaved);
        // An untitled season has no path to save to, so Save is tried only in the documented row.
        if (documented) {
            // Save goes where the season was being saved.
            window.menuEntry(app::MenuEntry::Save)->trigger();
            QCOMPARE(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), document),
                QStringLiteral("Imola"));
            QVERIFY(!window.hasUnsavedChanges());
        }
        break;
    }
    // The changes are gone from the list and the window does not show them. The name is compared
    // with Imola only, so the test does not depend on which season the start opens instead.
    case Answer::Discard:
        QVERIFY(left.isEmpty());
        QVERIFY(shownName != QStringLiteral("Imola"));
        QVERIFY(!window.hasUnsavedChanges());
        break;
    // Only the Cancel row gets here. The kept file must match byte for byte, so that a later start
    // can offer exactly the same changes.
    default:
        // Kept for the next start, as it was.
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().documentPath, belongsTo);
        QCOMPARE(readFileBytes(left.first().file), kChanged);
        QVERIFY(!window.hasUnsavedChanges());
        break;
    }
}

// Each row breaks one condition for keeping changes: a note exists, it can be parsed, it names a
// file inside the run folder, that file holds a season, and the season differs from its document.
void SessionRecoveryTest::aKilledRunWithNothingToKeepLeavesNothing_data()
{
    QTest::addColumn<QString>("workingName");
    QTest::addColumn<QByteArray>("working");
    QTest::addColumn<QByteArray>("note");
    const QByteArray named = noteFor(QStringLiteral("velm7.lda"), kDocumentMark);
    QTest::newRow("no note: the season was unchanged") << "velm7.lda" << kChanged << QByteArray();
    QTest::newRow("the note names no file there") << "velm8.lda" << kChanged << named;
    // This working copy has a Misc section but no track section, although its note is in order.
    QTest::newRow("the working copy holds no season") << "velm7.lda" << QByteArray("[Misc]\r\nYear=1\r\n") << named;
    QTest::newRow("a note that is no note") << "velm7.lda" << kChanged << QByteArray("{velm7.lda");
    // Edits typed into a field that were never written back.
    QTest::newRow("nothing beyond its document") << "velm7.lda" << kSaved << named;
    // The file does exist, one level up at File/velm7.lda, because the run folder's path is put in
    // front of the same name. The row therefore turns on the name leading out of the folder, not
    // on a missing file.
    QTest::newRow("a name that leaves the folder")
        << "../velm7.lda" << kChanged << noteFor(QStringLiteral("../velm7.lda"), kDocumentMark);
}

void SessionRecoveryTest::aKilledRunWithNothingToKeepLeavesNothing()
{
    QFETCH(QString, workingName);
    QFETCH(QByteArray, working);
    QFETCH(QByteArray, note);
    AppFixture app;
    const QString document = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(document, kSaved);
    // The mark is replaced in finished JSON text, so the scratch path must hold nothing that JSON
    // would escape, such as a quote or a backslash. Notes without the mark pass through unchanged.
    const QString killed
        = leaveRunFolder(workingName, working, note.replace(kDocumentMark.toUtf8(), document.toUtf8()));
    app.start();
    QVERIFY(!QFileInfo::exists(killed));
    QVERIFY(app::recoveredSeasons(dataDir()).isEmpty());
    QVERIFY(shownWith(app.messages, harnix::Messages::Buttons::ReopenDiscard).isEmpty());
}

// Follows the note through a live run: absent after opening, present once an edit is written back
// and the marker refreshed, and gone again after Save.
void SessionRecoveryTest::theNoteFollowsTheUnsavedMarker()
{
    AppFixture app;
    const QString document = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(document, kSaved);
    app::MainWindow& window = app.start(document);
    const QString runFolder = window.state().runFolder.path();
    const QString note = runFolder + QStringLiteral("/unsaved.json");
    QVERIFY(!QFileInfo::exists(note));

    // The typed year sits in the page's field until writeBack() carries it into the season.
    // Refreshing the marker before that would miss the edit.
    setYear(window, 2002);
    window.writeBack(); // as leaving the page does
    window.refreshUnsavedMarker();
    QVERIFY(QFileInfo::exists(note));
    // What this run would leave if it were killed now comes back at the next start.
    app::keepAbandonedChanges(runFolder, dataDir());
    // The run is still alive here. Calling the recovery step directly on its folder shows what a
    // kill at this moment would save, without a second process.
    const QList<app::RecoveredSeason> kept = app::recoveredSeasons(dataDir());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().documentPath, document);
    QCOMPARE(yearOf(kept.first().file), QStringLiteral("2002"));

    window.menuEntry(app::MenuEntry::Save)->trigger();
    QVERIFY(!QFileInfo::exists(note));
}

// In the last two rows a nested exec() is running when the signal comes, and the test can go on
// only once the signal has made it return.
void SessionRecoveryTest::aSignalEndsTheWindowAsExitDoes_data()
{
    QTest::addColumn<int>("typedYear"); // 0: nothing typed
    QTest::addColumn<QString>("openLoop"); // what runs an event loop of its own when the signal comes
    QTest::newRow("unchanged") << 0 << "";
    QTest::newRow("typed, not yet written back") << 2003 << "";
    QTest::newRow("while a dialog is open") << 2004 << "dialog";
    QTest::newRow("while a box without an escape button is open") << 2005 << "box";
}

void SessionRecoveryTest::aSignalEndsTheWindowAsExitDoes()
{
    QFETCH(int, typedYear);
    QFETCH(QString, openLoop);
    AppFixture app;
    const QString document = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(document, kSaved);
    app::MainWindow& window = app.start(document);
    if (typedYear != 0)
        setYear(window, typedYear);
    // Read while the window is still open, because the file itself is expected to be gone after
    // the signal.
    const QString workingCopy = window.state().document.workingCopy();

    // These objects must exist before SIGTERM is raised, since the signal's default action would
    // end the test process itself. The spy is attached early too, so that it cannot miss the
    // ending.
    harnix::TerminationWatch watch;
    app::EndOnSignal ending(window, watch);
    QSignalSpy ended(&ending, &app::EndOnSignal::ended);
    // A zero timer fires only when an event loop runs. The signal is thus raised inside
    // dialog.exec(), box.exec() or the loop of QTRY_COMPARE, whichever comes first in the row.
    QTimer::singleShot(0, &window, [] { std::raise(SIGTERM); });
    if (openLoop == QLatin1String("dialog")) {
        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.exec();
    } else if (openLoop == QLatin1String("box")) {
        // Open has the accept role and Discard the destructive one, so QMessageBox finds no escape
        // button and ignores a plain close. The QDialog above would accept it.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Gp2 Velmora"), QStringLiteral("?"),
            QMessageBox::Open | QMessageBox::Discard, &window);
        // Should the signal leave it open, the test ends it rather than wait for ever.
        bool leftOpen = false;
        QTimer::singleShot(30000, &box, [&] {
            leftOpen = true;
            box.done(0);
        });
        box.exec();
        // The fallback timer also makes exec() return, so only the flag tells a box closed by the
        // signal from one closed after 30 seconds.
        QVERIFY(!leftOpen);
    }
    QTRY_COMPARE(ended.count(), 1);

    // Even with changes pending no question is asked and the document is left as it was. The
    // changes go to the recovery list instead of into s.vls.
    QVERIFY(!window.isVisible());
    QVERIFY(app.messages.shown.isEmpty());
    QVERIFY(!QFileInfo::exists(workingCopy));
    QCOMPARE(readFileBytes(document), kSaved);
    const QList<app::RecoveredSeason> kept = app::recoveredSeasons(dataDir());
    if (typedYear == 0) {
        QVERIFY(kept.isEmpty());
    } else {
        // The test never calls writeBack(), so finding the typed year here, 2003 for instance,
        // shows that the ending itself wrote the field back before keeping the season.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().documentPath, document);
        QCOMPARE(yearOf(kept.first().file), QString::number(typedYear));
    }
    const QString data = dataDir();
    // The run folder is checked only once the window has been destroyed. The window reference must
    // not be used after this.
    app.window.reset();
    QCOMPARE(runFolders(data), QStringList());
}

// A signal while Recovered cannot be written (a file stands in its place, as a full disk would
// refuse it): the run folder stays as a killed run's, and the next start keeps and offers it.
void SessionRecoveryTest::changesThatCannotBeKeptStayForTheNextStart()
{
    AppFixture app;
    const QString document = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(document, kSaved);
    app::MainWindow& window = app.start(document);
    setYear(window, 2007);
    // A regular file of this name keeps a folder of the same name from being made, which forces
    // the failure without filling a disk.
    const QString blocker = dataDir() + QStringLiteral("/Recovered");
    writeFileBytes(blocker, "in the way");

    harnix::TerminationWatch watch;
    app::EndOnSignal ending(window, watch);
    QSignalSpy ended(&ending, &app::EndOnSignal::ended);
    QTimer::singleShot(0, &window, [] { std::raise(SIGTERM); });
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(app.messages.shown.isEmpty());
    const QString data = dataDir();
    app.window.reset();
    QCOMPARE(runFolders(data).size(), 1); // left behind with the changed working copy

    // The next start, with room again, keeps the changes before it removes the folder.
    QFile::remove(blocker);
    // Queued before the start that makes the offer. Discard uses up the kept changes, so s.vls
    // must still hold its saved text at the end.
    app.messages.answers << Answer::Discard;
    app.start();
    QCOMPARE(shownWith(app.messages, harnix::Messages::Buttons::ReopenDiscard).size(), 1);
    QCOMPARE(runFolders(data).size(), 1); // only the new run's own
    QCOMPARE(readFileBytes(document), kSaved);
}

void SessionRecoveryTest::aSignalToTheProgramEndsItAsExitDoes_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Runs the velm program as a child process, so its own start, signal handling and exit code are
// tested, not just EndOnSignal within the test.
void SessionRecoveryTest::aSignalToTheProgramEndsItAsExitDoes()
{
    QFETCH(int, signal);
    // The registry, data and XDG paths all lie in this temporary folder, which keeps the child
    // away from the user's own settings and is removed with the object.
    const QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data"));
    const QString document = home.filePath(QStringLiteral("s.vls"));
    writeFileBytes(document, kSaved);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the display variables removed and the offscreen platform chosen, the child needs no
    // display server.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELMORA_TRACE_STARTUP"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VELMORA_REGISTRY"), home.filePath(QStringLiteral("registry.reg")));
    environment.insert(QStringLiteral("VELMORA_DATA_DIR"), data);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("xdg-data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess velm;
    velm.setProcessEnvironment(environment);
    velm.start(QCoreApplication::applicationDirPath() + QStringLiteral("/velm"), { document });
    QVERIFY(velm.waitForStarted());
    QByteArray err;
    QElapsedTimer waited;
    waited.start();
    // The signal must wait until the window is reported. The loop ends on that line, on the
    // child's exit or after about 60 seconds, and only the first passes the check below. Output is
    // gathered in err, so a line split over two reads is still found.
    while (!err.contains("velm: window shown\n") && velm.state() == QProcess::Running && waited.elapsed() < 60000) {
        velm.waitForReadyRead(1000);
        err += velm.readAllStandardError();
    }
    QVERIFY2(err.contains("velm: window shown\n"), err.constData());
    // Shows that the run folder exists while the program runs, which gives the later check for no
    // folders its meaning.
    QCOMPARE(runFolders(data).size(), 1);

    ::kill(static_cast<pid_t>(velm.processId()), signal);
    const bool finished = velm.waitForFinished(60000);
    // A child that ignores the signal is killed and waited for before QVERIFY leaves the function,
    // so it does not live on in the temporary folder.
    if (!finished) {
        velm.kill();
        velm.waitForFinished();
    }
    QVERIFY(finished);
    // QProcess reports a process killed by a signal as CrashExit. NormalExit with code 0 therefore
    // means the program caught the signal and left by its usual way out.
    QCOMPARE(velm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(velm.exitCode(), 0);
    QCOMPARE(runFolders(data), QStringList());
    QVERIFY(app::recoveredSeasons(data).isEmpty());
    QCOMPARE(readFileBytes(document), kSaved);
}

} // namespace velmora::test

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VELMORA_QTEST_MAIN(velmora::test::SessionRecoveryTest)
#include "session_recovery_test.moc"
