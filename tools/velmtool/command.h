#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <vector>

namespace velmora::tool {

class TerminalMessages;

// What a command gets: its own arguments (after its name), the streams and the message seam.
struct CommandContext {
    QStringList args;
    QTextStream& out;
    QTextStream& err;
    TerminalMessages& messages;

    // Removes "--name" from args; true when it was there. A flag takes no value: "--name=x" is a
    // usage error.
    bool takeFlag(const QString& name);
    // Removes "--name VALUE" or "--name=VALUE" from args and returns VALUE (a null string when
    // absent, an empty one for "--name=").
    QString takeOption(const QString& name);
    // Call after every option is taken: what is left must be exactly count arguments (UsageError
    // with message otherwise). A leftover that starts with "-" is an unknown option, never a file
    // name: "velmtool demo --help" must not write into a folder named "--help". Arguments after
    // "--", and negative numbers, count as plain arguments.
    void expectArguments(qsizetype count, const char* message);
    // The same for at least count arguments.
    void expectAtLeastArguments(qsizetype count, const char* message);

    // Arguments that followed "--": never options.
    QStringList literal;
    // Every option the command asked for, flag or value: held against its usage line.
    QStringList asked {};
};

// A path argument as the commands use it: absolute and clean, so messages and stored paths do not
// depend on the folder the tool was started in.
QString absolutePath(const QString& path);

// The tool names its files itself, so a mistyped one is an error rather than an empty store or an
// empty season made on the spot: RuntimeError 53 "PATH: File not found" unless path is a file.
void requireFile(const QString& path);

// Wrong arguments: the tool prints the usage and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "--timeout SECONDS": a whole number of seconds from 1 to a day, in milliseconds (UsageError otherwise).
int parseTimeout(const QString& seconds);

struct Command {
    QStringList words; // {"checksum", "write"}
    QString arguments; // "FILE"; options as "--name VALUE", "[--flag]", "--kind qual|race"
    QString summary; // one line of the help, lower case, no full stop
    std::function<int(CommandContext&)> run; // exit code
    // More for "velmtool help COMMAND": paragraphs separated by "\n", wrapped to the help's width;
    // one that starts with "--" is an option's entry.
    QString details {};
};

// Each subsystem adds its commands here.
void addChecksumCommands(std::vector<Command>& commands);
void addIniCommands(std::vector<Command>& commands);
void addJamCommands(std::vector<Command>& commands);
void addJamCheckCommands(std::vector<Command>& commands);
void addTrackCommands(std::vector<Command>& commands);
void addSetupCommands(std::vector<Command>& commands);
void addCcCommands(std::vector<Command>& commands);
void addBackupCommands(std::vector<Command>& commands);
void addGameCommands(std::vector<Command>& commands);
void addRestoreCommands(std::vector<Command>& commands);
void addLapCommands(std::vector<Command>& commands);
void addImportCommands(std::vector<Command>& commands);
void addExportCommands(std::vector<Command>& commands);
void addSeasonToolCommands(std::vector<Command>& commands);

std::vector<Command> allCommands();

// Runs velmtool with the given arguments (without the program name); returns the exit code.
// "--version", "help [COMMAND...]" and "COMMAND --help" answer before any other check.
int runVelmtool(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace velmora::tool
