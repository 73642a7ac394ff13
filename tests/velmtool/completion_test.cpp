#include "support/velmtool_run.h"
#include "velmtool/command_completion.h"
#include "velmtool/command_help.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

QStringList candidates(const QStringList& words)
{
    return completionCandidates(tool::allCommands(), words);
}

TEST(VelmtoolCompletion, OffersWhatTheCommandTableHolds)
{
    struct Case {
        QStringList words;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        { { "se" }, { "season", "settings", "setup" } },
        { { "season", "" }, { "export", "import", "convert", "random" } },
        { { "season", "ex" }, { "export" } },
        { { "help", "track", "" }, { "info", "set-info", "cc", "jamcheck", "backup", "uninstall" } },
        { { "-" }, { "--help", "--version" } },
        { { "season", "export", "--" }, { "--gp2", "--slots", "--data", "--bat", "--run-dos", "--timeout", "--help" } },
        // An option already given is not offered again, in either form.
        { { "season", "export", "s.vls", "--gp2", "g", "--bat=b", "--" },
            { "--slots", "--data", "--run-dos", "--timeout", "--help" } },
        { { "setup", "store", "t.dat", "--kind", "" }, { "qual", "race", "both" } },
        { { "setup", "store", "t.dat", "--kind", "b" }, { "both" } },
        { { "setup", "store", "t.dat", "--kind=" }, { "--kind=qual", "--kind=race", "--kind=both" } },
        { { "laps", "add", "s.lda", "--kind", "" }, { "Qual", "Race" } },
        // Where a file or a free value goes the shell completes file names.
        { { "season", "export", "" }, {} },
        { { "season", "export", "s.vls", "--gp2", "" }, {} },
        { { "track", "info", "--", "-" }, {} },
        { { "nonsense", "" }, {} },
        { { "help", "season", "export", "" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        EXPECT_EQ(candidates(c.words), c.expected);
    }
    // A new word after "velmtool": every command's first word, and help.
    const QStringList first = candidates({ "" });
    EXPECT_TRUE(first.contains(QStringLiteral("help")));
    for (const tool::Command& command : tool::allCommands())
        EXPECT_TRUE(first.contains(command.words.first())) << command.words.first().toStdString();
}

// Every command and every option of its usage line can be completed: a command added to the table
// completes without touching the completion script.
TEST(VelmtoolCompletion, CompletesEveryCommandAndOption)
{
    for (const tool::Command& command : tool::allCommands()) {
        SCOPED_TRACE(command.words.join(' ').toStdString());
        for (qsizetype i = 0; i < command.words.size(); ++i) {
            const QString word = command.words.at(i);
            EXPECT_TRUE(candidates(command.words.mid(0, i) + QStringList { word.first(1) }).contains(word));
        }
        const QStringList options = candidates(command.words + QStringList { "-" });
        for (const tool::UsageOption& option : usageOptions(command)) {
            EXPECT_TRUE(options.contains(option.name)) << option.name.toStdString();
            if (!option.choices.isEmpty()) {
                EXPECT_EQ(candidates(command.words + QStringList { option.name, "" }), option.choices);
            }
        }
        EXPECT_TRUE(options.contains(QStringLiteral("--help")));
    }
}

TEST(VelmtoolCompletion, TheToolPrintsTheCandidatesOnePerLine)
{
    const ToolRun run = velmtool({ "complete", "--", "season", "" });
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, QStringLiteral("export\nimport\nconvert\nrandom\n"));
    // Words that start with "-" come through after the "--".
    EXPECT_EQ(velmtool({ "complete", "--", "setup", "store", "t", "--kind=r" }).out, QStringLiteral("--kind=race\n"));
    EXPECT_EQ(velmtool({ "complete" }).out, velmtool({ "complete", "--", "" }).out);
}

// The script as bash runs it: the words bash split at "=" come back together, and what bash puts
// in place of the word after "=" is the value alone.
TEST(VelmtoolCompletion, BashScriptCompletesThroughTheTool)
{
    struct Case {
        QString words; // COMP_WORDS as bash splits the line
        QString expected; // COMPREPLY, one per line
    };
    const std::vector<Case> cases = {
        { QStringLiteral("velmtool se"), QStringLiteral("season\nsettings\nsetup\n") },
        { QStringLiteral("velmtool season ''"), QStringLiteral("export\nimport\nconvert\nrandom\n") },
        { QStringLiteral("velmtool setup store t.dat --kind = b"), QStringLiteral("both\n") },
        { QStringLiteral("velmtool setup store t.dat --kind ="), QStringLiteral("qual\nrace\nboth\n") },
        { QStringLiteral("velmtool track info --j"), QStringLiteral("--json\n") },
        { QStringLiteral("velmtool season export ''"), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        QProcess bash;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The velmtool beside this test.
        environment.insert(QStringLiteral("PATH"),
            QCoreApplication::applicationDirPath() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        bash.setProcessEnvironment(environment);
        const QString script = QStringLiteral("source \"$0\"\n"
                                              "COMP_WORDS=(")
            + c.words
            + QStringLiteral(")\n"
                             "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                             "_velmtool\n"
                             "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
        bash.start(QStringLiteral("bash"),
            { QStringLiteral("-c"), script, QStringLiteral(VELMORA_DIST_DIR "/completion/velmtool") });
        ASSERT_TRUE(bash.waitForFinished(60000));
        EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        const QString reply = QString::fromUtf8(bash.readAllStandardOutput());
        EXPECT_EQ(reply, c.expected.isEmpty() ? QStringLiteral("\n") : c.expected);
    }
}

} // namespace

} // namespace velmora::test
