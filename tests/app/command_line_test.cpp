/*
 * Checks how the velm program reads its command line, at two levels. Table-driven tests call the
 * two parsers directly and compare the action, season and error they return, while other tests
 * start the built executable through runVelm and judge its exit code and output. The second parser
 * gets the arguments with Qt's own options still among them, so its table centres on telling those
 * apart from velm's. The process tests then show that help, version and wrong options are settled
 * before a display is needed.
 */
#include "app/app_info.h"
#include "app/command_line.h"
#include "harnix/program_version.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

namespace {

using Action = app::StartRequest::Action;

// What one run left behind. Look at `finished` first: after a killed run the exit code says
// nothing about what the program decided.
struct VelmRun {
    bool finished;
    int code;
    QString out;
    QString err;
};

// The built program beside this test, on its own settings and desktop folders so that a run
// that wrongly gets as far as the window changes nothing of the user's. `exitAtWindow` ends a run
// that shows the window there.
VelmRun runVelm(const QStringList& arguments, bool withDisplay, bool exitAtWindow = false)
{
    // Declared before the process, so it is destroyed after it: the folders are removed once the
    // program has stopped using them.
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test's own session must not leak in. With DISPLAY=:0 inherited from a desktop, a run
    // meant to have no display would find one and show its window.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    // Qt's offscreen platform draws into memory, so a run "with a display" works on a machine that
    // has no display server.
    if (withDisplay)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (exitAtWindow)
        environment.insert(QStringLiteral("VELMORA_TRACE_STARTUP"), QStringLiteral("exit"));
    // The registry file and both XDG folders lie below the temporary home, so each run starts from
    // fresh settings and no run sees what an earlier one stored.
    environment.insert(QStringLiteral("VELMORA_REGISTRY"), home.filePath(QStringLiteral("registry.reg")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/velm"), arguments);
    // A run that shows the window never ends by itself: the wait ends it instead.
    const bool finished = process.waitForFinished(60000);
    // `finished` stays false after the kill, so the callers fail on it. The second wait lets the
    // killed process really end before its exit code and output are read.
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // Both streams are read after the end of the run, so they hold all that it wrote. They stay
    // apart because the tests check which of the two a text went to.
    return { finished, process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void parseBeforeQt_data();
    void parseBeforeQt();
    void helpFitsEightyColumnsAndNamesTheOptions();
    void versionIsTheProgramVersion();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void wrongOptionExitsWithTwoBeforeTheWindow_data();
    void wrongOptionExitsWithTwoBeforeTheWindow();
};

// Each list starts with the program's name, as argv does, so the parser has to skip the first
// entry. The rows give the whole expected result: a row that ends in help, version or an error
// also expects an empty season.
void CommandLineTest::parse_data()
{
    // QFETCH finds a column by its name and type, so names and types here must match those in
    // parse().
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("season");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList { "velm" } << Action::Start << ""
                             << "";
    QTest::newRow("season") << QStringList { "velm", "/s/My Season.vls" } << Action::Start << "/s/My Season.vls"
                            << "";
    // An open command that leaves the path unquoted hands it over in pieces.
    QTest::newRow("unquoted path in pieces")
        << QStringList { "velm", "/s/My", "Season.vls" } << Action::Start << "/s/My Season.vls"
        << "";
    // A shell has already removed its own quotes by the time the arguments arrive. Quotes that are
    // still there belong to the file name and must not be stripped.
    QTest::newRow("quotes stay part of the path")
        << QStringList { "velm", "\"/s/a.vls\"" } << Action::Start << "\"/s/a.vls\""
        << "";
    // After "--" a leading dash no longer marks an option, which is how a season whose name starts
    // with a dash can be opened.
    QTest::newRow("path after --") << QStringList { "velm", "--", "-odd.vls" } << Action::Start << "-odd.vls"
                                   << "";
    QTest::newRow("--help after -- is a path") << QStringList { "velm", "--", "--help" } << Action::Start << "--help"
                                               << "";
    QTest::newRow("--help") << QStringList { "velm", "--help" } << Action::Help << ""
                            << "";
    // Help may stand behind a season, so the parser cannot stop at the first path. The season read
    // by then is dropped from the result.
    QTest::newRow("-h after a season") << QStringList { "velm", "a.vls", "-h" } << Action::Help << ""
                                       << "";
    // The wrong option comes first here, yet the expected error is empty: a parser that returned
    // at the first unknown option would fail this row.
    QTest::newRow("help wins over a wrong option") << QStringList { "velm", "--bogus", "--help" } << Action::Help << ""
                                                   << "";
    QTest::newRow("--version") << QStringList { "velm", "--version" } << Action::Version << ""
                               << "";
    QTest::newRow("-v") << QStringList { "velm", "-v" } << Action::Version << ""
                        << "";
    // The error text carries the option as typed, dashes included. The path behind it is not
    // reported as a season.
    QTest::newRow("unknown long option") << QStringList { "velm", "--bogus", "a.vls" } << Action::WrongOption << ""
                                         << "unknown option --bogus";
    QTest::newRow("unknown short option") << QStringList { "velm", "-x", "a.vls" } << Action::WrongOption << ""
                                          << "unknown option -x";
}

// Compares all three fields for every row, so a result with the right action but a leftover season
// or error text fails too.
void CommandLineTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, season);
    QFETCH(QString, error);
    const app::StartRequest request = app::parseCommandLine(arguments);
    QCOMPARE(request.action, action);
    QCOMPARE(request.season, season);
    QCOMPARE(request.error, error);
}

// Same columns as parse_data(), but the lists still hold options meant for Qt. The parser must
// know which of these take a value: passing over "-style" alone would leave "Fusion" to be read as
// part of the season path.
void CommandLineTest::parseBeforeQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("season");
    QTest::addColumn<QString>("error");
    QTest::newRow("no Qt option") << QStringList { "velm", "/s/a.vls" } << Action::Start << "/s/a.vls"
                                  << "";
    // A value of Qt's is no part of the season.
    QTest::newRow("options with a value")
        << QStringList { "velm", "-style", "Fusion", "/s/a.vls", "-platform", "xcb", "-qwindowtitle", "T" }
        << Action::Start << "/s/a.vls"
        << "";
    QTest::newRow("two dashes, as Qt takes them too")
        << QStringList { "velm", "--style", "Fusion", "--reverse", "/s/a.vls" } << Action::Start << "/s/a.vls"
        << "";
    // An option written as name=value carries its value with it, so the next argument is not
    // swallowed. Were "-style=Fusion" to take one more, "-qmljsdebugger=port:1" would vanish
    // unread; were that one to do so, the season would be lost.
    QTest::newRow("flags and name=value")
        << QStringList { "velm", "-reverse", "-widgetcount", "-style=Fusion", "-qmljsdebugger=port:1", "/s/a.vls" }
        << Action::Start << "/s/a.vls"
        << "";
    // "--help" is the value of -stylesheet here and is passed over with it, so the action is Start
    // and not Help.
    QTest::newRow("a value that looks like an option")
        << QStringList { "velm", "-stylesheet", "--help", "/s/a.vls" } << Action::Start << "/s/a.vls"
        << "";
    QTest::newRow("help beside Qt options") << QStringList { "velm", "-reverse", "-h" } << Action::Help << ""
                                            << "";
    // ":1" goes with -display. Reading continues behind the pair and finds velm's own option.
    QTest::newRow("ours after Qt's") << QStringList { "velm", "-display", ":1", "--version" } << Action::Version << ""
                                     << "";
    QTest::newRow("wrong long option") << QStringList { "velm", "-reverse", "--no-such-option" } << Action::WrongOption
                                       << ""
                                       << "unknown option --no-such-option";
    // Only Qt's own names are passed over, not what merely starts like one.
    QTest::newRow("near a Qt option") << QStringList { "velm", "--styles", "Fusion" } << Action::WrongOption << ""
                                      << "unknown option --styles";
    QTest::newRow("wrong short option") << QStringList { "velm", "-x" } << Action::WrongOption << ""
                                        << "unknown option -x";
}

void CommandLineTest::parseBeforeQt()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, season);
    QFETCH(QString, error);
    const app::StartRequest request = app::parseCommandLineBeforeQt(arguments);
    QCOMPARE(request.action, action);
    QCOMPARE(request.season, season);
    QCOMPARE(request.error, error);
}

// Splitting at the newline leaves it out of the count, so a line may hold 80 characters of its
// own. The failure message is the line that is too long.
void CommandLineTest::helpFitsEightyColumnsAndNamesTheOptions()
{
    const QString help = app::velmHelpText();
    QVERIFY(help.startsWith(QStringLiteral("Usage: velm [OPTION]... [SEASON.vls]\n")));
    for (const QString& line : help.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 80, qPrintable(line));
    for (const char* option : { "-h, --help", "-v, --version" })
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

void CommandLineTest::versionIsTheProgramVersion()
{
    // The text is compared whole: name, version, newline, then the licence notice. A change to the
    // wording of the first line has to be made here as well.
    QCOMPARE(app::velmVersionText(),
        QStringLiteral("velm (Gp2 Velmora) ") + harnix::programVersion() + QLatin1Char('\n')
            + harnix::programLicenceNotice());
    QVERIFY(harnix::programLicenceNotice().contains(harnix::programLicence()));
    QCOMPARE(app::appVersion(), harnix::programVersion());
}

// The expected texts come from the same functions the program is built with, so the rows need no
// change when the help or version text does. What is tested is that the process prints them in
// full.
void CommandLineTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--help") << QStringList { "--help" } << app::velmHelpText();
    // No file "a.vls" is made for this run: help has to be answered without opening the season.
    QTest::newRow("-h with a season") << QStringList { "a.vls", "-h" } << app::velmHelpText();
    QTest::newRow("--version") << QStringList { "--version" } << app::velmVersionText();
}

// The run gets no display at all, so a program that set up its window system before looking at the
// options would fail here. Standard error must stay empty, which also catches warnings printed
// beside the right text.
void CommandLineTest::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const VelmRun run = runVelm(arguments, false);
    QVERIFY(run.finished);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, expected);
    QCOMPARE(run.err, QString());
}

// The rows tell three outcomes apart by exit code: 2 for a wrong option, 1 when no display is
// found, 0 when the window was reached.
void CommandLineTest::wrongOptionExitsWithTwoBeforeTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withDisplay");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    const QStringList wrong { QStringLiteral("--bogus"), QStringLiteral("a.vls") };
    QTest::newRow("wrong option") << wrong << true << 2 << "velm: unknown option --bogus\n";
    // The same answer as with a display. This fixes the order: options are judged first, since
    // otherwise the missing display would give code 1.
    QTest::newRow("wrong option without a display") << wrong << false << 2 << "velm: unknown option --bogus\n";
    QTest::newRow("wrong short option without a display")
        << QStringList { QStringLiteral("-x") } << false << 2 << "velm: unknown option -x\n";
    // Nothing is wrong with these arguments, so the run passes the option check and ends at the
    // next step, the search for a display.
    QTest::newRow("a season without a display")
        << QStringList { QStringLiteral("a.vls") } << false << 1 << "no display found";
    QTest::newRow("Qt's options without a display")
        << QStringList { QStringLiteral("-reverse"), QStringLiteral("--style"), QStringLiteral("Fusion") } << false << 1
        << "no display found";
    // The command line names the display itself.
    QTest::newRow("-platform without a display")
        << QStringList { QStringLiteral("-platform"), QStringLiteral("offscreen") } << false << 0
        << "velm: window shown\n";
    // Qt takes them out before the second look: the window comes.
    QTest::newRow("Qt's options") << QStringList { QStringLiteral("-reverse"), QStringLiteral("-style"),
        QStringLiteral("Fusion"), QStringLiteral("-qwindowtitle"), QStringLiteral("T"), QStringLiteral("a.vls") }
                                  << true << 0 << "velm: window shown\n";
}

// Runs with `exitAtWindow` set, so a run that reaches the window reports it and ends instead of
// waiting for the time limit. Standard output stays empty in every row, as the messages, "window
// shown" among them, go to standard error.
void CommandLineTest::wrongOptionExitsWithTwoBeforeTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDisplay);
    QFETCH(int, code);
    QFETCH(QString, said);
    const VelmRun run = runVelm(arguments, withDisplay, true);
    QVERIFY(run.finished);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // Just the wrong options are followed by the hint to the help text; `said` covers the first
    // line of that answer.
    if (code == 2)
        QVERIFY2(run.err.contains(QStringLiteral("Try velm --help")), qPrintable(run.err));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::CommandLineTest)
#include "command_line_test.moc"
