/*
 * Runs velmtool with prepared argument lists and compares exit code, stdout and stderr with the
 * tables from tool::allCommands() and tool::subjects(), so a newly added command is tested without
 * editing most of these tests. Help requests must exit with 0 and print to stdout, while usage
 * errors exit with 2 and print to stderr. Further tests compare both ways of giving an option a
 * value, and hold the hand-written manual pages against the same tables. Tests that could write
 * files work in a temporary directory, and some make it the current directory for a while and then
 * put the old one back.
 */
#include "harnix/program_version.h"
#include "support/file_fixtures.h"
#include "support/info_block_fixture.h"
#include "support/velmtool_run.h"
#include "velmtool/command_help.h"
#include "velmtool/terminal_messages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The result is the form typed on the command line: the words "season" and "export" give "season
// export". The list, usage and manual page searches depend on this single blank between words.
QString nameOf(const tool::Command& command)
{
    return command.words.join(QLatin1Char(' '));
}

// The width applies to each line, so the text is split first; a final newline only adds an empty
// line, which passes. EXPECT rather than ASSERT lets one run report every line that is too long.
void expectWithinWidth(const QString& text, const QString& what)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), tool::kHelpWidth) << what.toStdString() << ": " << line.toStdString();
}

// A table over every command: one added without help, or with a usage the help cannot lay out,
// fails here.
TEST(VelmtoolHelp, EveryCommandAnswersHelpWithItsUsage)
{
    for (const tool::Command& command : tool::allCommands()) {
        SCOPED_TRACE(nameOf(command).toStdString());
        EXPECT_FALSE(command.summary.isEmpty());
        const QString usage = QStringLiteral("Usage: velmtool ") + nameOf(command);
        // Four spellings are tried for each command: "--help" and "-h" after its words, "help"
        // before them, and "--help" between an unknown option and a stray argument.
        for (const QStringList& asked : { command.words + QStringList { "--help" },
                 command.words + QStringList { "-h" }, QStringList { "help" } + command.words,
                 // Help wins over every other check: wrong options, missing arguments.
                 command.words + QStringList { "--bogus", "--help", "x" } }) {
            SCOPED_TRACE(asked.join(' ').toStdString());
            const ToolRun run = velmtool(asked);
            EXPECT_EQ(run.code, 0);
            EXPECT_TRUE(run.out.startsWith(usage)) << run.out.toStdString();
            // The first letter is skipped, so the summary may begin with a capital in one place
            // and a small letter in the other.
            EXPECT_TRUE(run.out.contains(command.summary.mid(1))) << run.out.toStdString();
            EXPECT_EQ(run.err, QString());
        }
        // Every word of the usage line shows in the command's help, however it was wrapped.
        const QString help = commandHelpText(command);
        // The usage is the part before the first blank line. simplified() turns line breaks and
        // indentation into single blanks, so "season export\n    --gp2 DIR" compares as "season
        // export --gp2 DIR" wherever it was wrapped.
        const QString usageWords = help.left(help.indexOf(QStringLiteral("\n\n"))).simplified();
        // A command without arguments would leave a trailing blank here, which simplified()
        // removes as well.
        EXPECT_EQ(usageWords, (usage + QLatin1Char(' ') + command.arguments).simplified());
    }
}

TEST(VelmtoolHelp, HelpWinsOverTheCommandsOwnChecksAndWritesNothing)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path()); // "demo --help" would write into ./--help
    const ToolRun exportHelp = velmtool({ "season", "export", "--help" });
    const ToolRun demoHelp = velmtool({ "demo", "--help" });
    const ToolRun iniHelp = velmtool({ "ini", "set", "s.vls", "Misc", "Key", "--help" });
    // The current directory belongs to the whole process, so it is put back before any check and
    // later tests don't start in a directory that is about to be deleted.
    QDir::setCurrent(before);
    EXPECT_EQ(exportHelp.code, 0);
    EXPECT_TRUE(exportHelp.out.contains(QStringLiteral("--gp2 DIR"))) << exportHelp.out.toStdString();
    EXPECT_FALSE(exportHelp.err.contains(QStringLiteral("is needed")));
    EXPECT_EQ(demoHelp.code, 0);
    EXPECT_EQ(iniHelp.code, 0);
    // Hidden files are listed too, so a file whose name begins with a dot would also be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // After "--" it is an argument like any other.
    const ToolRun literal = velmtool({ "season", "export", "--", "--help" });
    EXPECT_EQ(literal.code, 2);
    EXPECT_TRUE(literal.err.contains(QStringLiteral("--gp2 DIR is needed"))) << literal.err.toStdString();
}

TEST(VelmtoolHelp, ListsEveryCommandUnderASubject)
{
    const std::vector<tool::Command> commands = tool::allCommands();
    const ToolRun help = velmtool({ "--help" });
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(velmtool({ "help" }).out, help.out);
    // Without any argument the same text goes to stderr, as a usage error.
    const ToolRun none = velmtool({});
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.err, help.out);

    // Starting at -1 makes one comparison cover two rules: a title that is not found gives -1 and
    // fails, and a title that stands before the previous subject's fails too.
    qsizetype lastSubject = -1;
    for (const tool::Subject& subject : tool::subjects()) {
        // The line break in front and the colon with a line break behind make the title match only
        // as a line of its own, not as a word inside a summary.
        const qsizetype at = help.out.indexOf(QLatin1Char('\n') + subject.title + QStringLiteral(":\n"));
        EXPECT_GT(at, lastSubject) << subject.title.toStdString();
        lastSubject = at;
    }
    for (const tool::Command& command : commands) {
        SCOPED_TRACE(nameOf(command).toStdString());
        const tool::Subject* subject = subjectOf(command);
        // This must be an ASSERT, because the pointer is dereferenced just below.
        ASSERT_NE(subject, nullptr) << "add the command's first word to a subject";
        // Listed under its subject: after the subject's title and before the next one.
        const qsizetype title = help.out.indexOf(QLatin1Char('\n') + subject->title + QStringLiteral(":\n"));
        // The search starts at the subject's title, so an entry listed earlier is not found. The
        // blank after the name keeps it from matching a longer name, as "jam" would match the
        // start of "jams".
        const qsizetype entry = help.out.indexOf(QStringLiteral("\n  ") + nameOf(command) + QLatin1Char(' '), title);
        // A title is recognised as a capital letter after a blank line. Starting one past the
        // title's own line break keeps the search from finding the same title again; the last
        // subject has no successor, so its range runs to the end of the text.
        qsizetype nextTitle = help.out.indexOf(QRegularExpression(QStringLiteral("\n\n[A-Z]")), title + 1);
        if (nextTitle < 0)
            nextTitle = help.out.size();
        EXPECT_GT(entry, title);
        EXPECT_LT(entry, nextTitle);
        // The summary is one line of the list.
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n    ") + command.summary + QLatin1Char('\n')));
        EXPECT_FALSE(command.summary.contains(QLatin1Char('\n')));
    }
}

TEST(VelmtoolHelp, GroupWordsListTheirCommands)
{
    const std::vector<tool::Command> commands = tool::allCommands();
    // firstWords works in both directions: commands beginning with one of these words must be
    // listed, and all others must be absent.
    struct Case {
        QStringList asked;
        QStringList firstWords; // the commands it must list
        int code;
    };
    // The word asked for need not be the first word of the commands shown: "tools" lists the
    // checksum and ini commands. "laps" brings up rec as well, while "rec" brings up only its own
    // commands.
    const std::vector<Case> cases = {
        { { "season", "--help" }, { "season", "settings" }, 0 },
        { { "help", "season" }, { "season", "settings" }, 0 },
        { { "help", "track" }, { "track", "jams", "jam" }, 0 },
        { { "help", "tools" }, { "checksum", "ini" }, 0 },
        { { "rec", "-h" }, { "rec" }, 0 },
        // A group word alone is a usage error that shows what it could be.
        { { "setup" }, { "setup" }, 2 },
        { { "laps", "--json" }, { "laps", "rec" }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.join(' ').toStdString());
        const ToolRun run = velmtool(c.asked);
        EXPECT_EQ(run.code, c.code);
        const QString& shown = c.code == 0 ? run.out : run.err;
        for (const tool::Command& command : commands) {
            // An entry is normally found by the line break before it. The group list may open
            // directly with an entry, which has no line break in front, so the start of the text
            // is tried as well.
            const bool listed = shown.contains(QStringLiteral("\n  ") + nameOf(command) + QLatin1Char(' '))
                || shown.startsWith(QStringLiteral("  ") + nameOf(command) + QLatin1Char(' '));
            // Comparing the two booleans catches a missing command as well as one that doesn't
            // belong in the group.
            EXPECT_EQ(listed, c.firstWords.contains(command.words.first())) << nameOf(command).toStdString();
        }
    }
    const ToolRun unknown = velmtool({ "help", "nonsense" });
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("no command \"nonsense\"")));
}

TEST(VelmtoolHelp, EveryHelpTextFitsEightyColumns)
{
    const std::vector<tool::Command> commands = tool::allCommands();
    expectWithinWidth(velmtool({ "--help" }).out, QStringLiteral("velmtool --help"));
    for (const tool::Subject& subject : tool::subjects())
        expectWithinWidth(velmtool({ "help", subject.key }).out, subject.key);
    for (const tool::Command& command : commands) {
        // The text is taken straight from the function here; the line after it goes through
        // velmtool, because the help for a first word is put together there.
        expectWithinWidth(commandHelpText(command), nameOf(command));
        expectWithinWidth(velmtool({ command.words.first(), "--help" }).out, command.words.first());
        // A wrong argument shows the usage too.
        const ToolRun wrong = velmtool(command.words + QStringList { "--bogus" });
        // "--bogus" must be refused by each command, whatever other arguments it lacks, and the
        // refusal must carry that command's usage unchanged.
        EXPECT_EQ(wrong.code, 2) << nameOf(command).toStdString();
        EXPECT_TRUE(wrong.err.contains(usageText(command))) << wrong.err.toStdString();
        expectWithinWidth(usageText(command), nameOf(command));
    }
}

TEST(VelmtoolHelp, VersionIsTheProgramsVersion)
{
    for (const char* option : { "--version", "-v" }) {
        const ToolRun run = velmtool({ option });
        EXPECT_EQ(run.code, 0);
        // The whole output is compared, so any additional line before or after the licence notice
        // fails.
        EXPECT_EQ(run.out,
            QStringLiteral("velmtool (Gp2 Velmora) ") + harnix::programVersion() + QLatin1Char('\n')
                + harnix::programLicenceNotice());
    }
    // The build's project version is the same one.
    EXPECT_EQ(harnix::programVersion(), QStringLiteral(VELMORA_PROJECT_VERSION));
}

// The usage line is what completion and the manual page read: an option a command asks for
// must be named in it.
TEST(VelmtoolHelp, UsageNamesEveryOptionTheCommandAsksFor)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The commands really run below, so a file that one of them writes to a relative path ends up
    // in the temporary directory.
    QDir::setCurrent(dir.path());
    for (const tool::Command& command : tool::allCommands()) {
        SCOPED_TRACE(nameOf(command).toStdString());
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        tool::TerminalMessages messages(err);
        // The command is called directly instead of through velmtool(), because context.asked has
        // to be read afterwards. The context is declared outside the try block, so what was
        // recorded survives an exception.
        tool::CommandContext context { {}, out, err, messages, {} };
        try {
            command.run(context);
        } catch (const std::exception&) {
            // Without arguments every command stops; what it asked for until then counts.
        }
        QStringList named;
        for (const tool::UsageOption& option : usageOptions(command))
            named << option.name;
        // The check goes one way only. An option in the usage that was not asked for before the
        // command stopped is no failure, so this loop doesn't prove that such an option is ever
        // read.
        for (const QString& option : context.asked)
            EXPECT_TRUE(named.contains(option)) << option.toStdString() << " is missing from the usage line";
    }
    QDir::setCurrent(before);
}

TEST(VelmtoolOptions, AValueAfterAnEqualsSignIsTheSameAsAfterABlank)
{
    TestProgramDir programDir;
    QTemporaryDir dir;

    // laps add: every field through an option.
    const QStringList fields { "--time", "1:23.456", "--date", "01.02.1996", "--kind", "Race", "--driver", "D. Hill",
        "--team", "Williams", "--track", "Monza" };
    // The list alternates option and value, hence the step of two: "--time" and "1:23.456" become
    // "--time=1:23.456". A field added above must keep these pairs.
    QStringList joined;
    for (qsizetype i = 0; i < fields.size(); i += 2)
        joined << fields.at(i) + QLatin1Char('=') + fields.at(i + 1);
    const QString blankStore = dir.filePath(QStringLiteral("blank.lda"));
    const QString equalsStore = dir.filePath(QStringLiteral("equals.lda"));
    ASSERT_EQ(velmtool(QStringList { "laps", "add", blankStore } + fields).code, 0);
    const ToolRun equals = velmtool(QStringList { "laps", "add", equalsStore } + joined);
    ASSERT_EQ(equals.code, 0) << equals.err.toStdString();
    // Comparing the stores byte by byte covers every field at once, without reading them back.
    EXPECT_EQ(readFileBytes(equalsStore), readFileBytes(blankStore));

    // season random: the seed decides the draw.
    const QString tracks = dir.filePath(QStringLiteral("tracks"));
    for (int n = 1; n <= 20; ++n)
        writeFileBytes(tracks + QStringLiteral("/t%1.dat").arg(n),
            trackWithHead("#GP2INFO|Name|Track " + QByteArray::number(n) + "|Country|Italy|"));
    const QString a = dir.filePath(QStringLiteral("a.vls"));
    const QString b = dir.filePath(QStringLiteral("b.vls"));
    // The same seed must give the same season. The second call also puts the option before the
    // paths, so its position must not matter either.
    ASSERT_EQ(velmtool({ "season", "random", tracks, a, "--seed", "41" }).code, 0);
    ASSERT_EQ(velmtool({ "season", "random", "--seed=41", tracks, b }).code, 0);
    EXPECT_EQ(readFileBytes(a), readFileBytes(b));

    // demo: an edition other than the default one.
    const QString blankDemo = dir.filePath(QStringLiteral("blank"));
    const QString equalsDemo = dir.filePath(QStringLiteral("equals"));
    const ToolRun blankRun = velmtool({ "demo", blankDemo, "--edition", "7" });
    const ToolRun equalsRun = velmtool({ "demo", "--edition=7", equalsDemo });
    ASSERT_EQ(blankRun.code, 0) << blankRun.err.toStdString();
    EXPECT_EQ(equalsRun.code, 0) << equalsRun.err.toStdString();
    // The output names the target directory, which differs between the two runs, so one path is
    // replaced by the other before comparing.
    EXPECT_EQ(QString(equalsRun.out).replace(equalsDemo, blankDemo), blankRun.out);
    EXPECT_EQ(QFileInfo(equalsDemo + QStringLiteral("/gp2.exe")).size(),
        QFileInfo(blankDemo + QStringLiteral("/gp2.exe")).size());

    // An empty value is given, not absent: the command's own check answers it.
    for (const QStringList& gp2 : { QStringList { "--gp2=" }, QStringList { "--gp2", "" } }) {
        const ToolRun run = velmtool(QStringList { "season", "export", a } + gp2);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("--gp2 DIR is needed"))) << run.err.toStdString();
    }
    const ToolRun emptySlots = velmtool({ "season", "export", a, "--gp2", dir.path(), "--slots=" });
    EXPECT_EQ(emptySlots.code, 2);
    EXPECT_TRUE(emptySlots.err.contains(QStringLiteral("--slots takes slot numbers"))) << emptySlots.err.toStdString();
}

TEST(VelmtoolOptions, AFlagTakesNoValue)
{
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("t.dat"));
    writeFileBytes(track, trackWithHead("#GP2INFO|Name|Monza|"));
    struct Case {
        QStringList args;
        const char* message;
    };
    // The first two cases give a value to an option that takes none. The third is the opposite:
    // "--seed" stands last, so nothing is left to be its value.
    const std::vector<Case> cases = {
        { { "track", "info", track, "--json=yes" }, "--json takes no value" },
        { { "track", "uninstall", track, "--gp2", dir.path(), "--yes=1" }, "--yes takes no value" },
        { { "season", "random", dir.path(), "out.vls", "--seed" }, "--seed needs a value" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = velmtool(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo(track).isFile());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.vls"))));
}

// The manual pages are written by hand; these keep them in step with the commands.
QString manPage(const char* name)
{
    // VELMORA_DIST_DIR is a string literal set by the build and joined with "/man/" at compile
    // time. A page that can't be opened comes back empty, which the tests below turn into a
    // failure.
    QFile file(QStringLiteral(VELMORA_DIST_DIR "/man/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The text of roff source lines without their font changes and escapes.
QStringList plainLines(const QString& roff)
{
    // After C++ unescaping the pattern is \\f[BIRP], which matches a literal backslash, an f and
    // one font letter.
    static const QRegularExpression font(QStringLiteral("\\\\f[BIRP]"));
    QStringList lines;
    for (QString line : roff.split(QLatin1Char('\n'))) {
        // The source "\fBseason export\fR \-\-gp2" becomes "season export --gp2". Only these
        // escapes are handled; any other stays in the text and would make a comparison fail.
        line.remove(font).replace(QStringLiteral("\\-"), QStringLiteral("-")).remove(QStringLiteral("\\&"));
        lines << line.trimmed();
    }
    return lines;
}

TEST(VelmtoolManPage, ListsEveryCommandWithItsUsage)
{
    const QString page = manPage("velmtool.1");
    ASSERT_FALSE(page.isEmpty());
    const QStringList lines = plainLines(page);
    for (const tool::Command& command : tool::allCommands()) {
        const QString usage = nameOf(command) + QLatin1Char(' ') + command.arguments;
        // contains() on a list compares whole elements, so the usage has to fill a source line of
        // its own; a usage split over two lines is not found. trimmed() serves commands without
        // arguments.
        EXPECT_TRUE(lines.contains(usage.trimmed())) << usage.toStdString() << " is not in velmtool.1";
    }
    for (const tool::Subject& subject : tool::subjects())
        EXPECT_TRUE(lines.contains(QStringLiteral(".SS ") + subject.title)) << subject.title.toStdString();
}

TEST(VelmtoolManPage, PagesCarryTheProgramVersion)
{
    for (const char* name : { "velm.1", "velmtool.1" }) {
        SCOPED_TRACE(name);
        const QString page = manPage(name);
        // Adding 1 steps over the line break in front of ".TH". If the page opens with ".TH",
        // indexOf() gives -1, the sum is 0, and the first line is still the one taken.
        const QString th = page.mid(page.indexOf(QStringLiteral("\n.TH ")) + 1).section(QLatin1Char('\n'), 0, 0);
        // The quotation marks on both sides make the version match in full: 1.2 would not pass for
        // 1.20.
        EXPECT_TRUE(th.contains(QStringLiteral("\"Gp2 Velmora ") + harnix::programVersion() + QLatin1Char('"')))
            << th.toStdString();
    }
    const QString velm = plainLines(manPage("velm.1")).join(QLatin1Char('\n'));
    for (const char* option : { "-h, --help", "-v, --version" })
        EXPECT_TRUE(velm.contains(QLatin1String(option))) << option;
}

} // namespace

} // namespace velmora::test
