#include "app/command_line.h"

#include "app/app_info.h"
#include "app/startup.h"
#include "harnix/messages.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace velmora::app {

namespace {

QString optionWithDashes(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

StartRequest parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") }, QString());
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("season"), QString(), QStringLiteral("[SEASON.vls]"));
    // The parser goes on after a wrong option, so "--help" still counts beside one.
    const bool parsed = parser.parse(arguments);

    StartRequest request;
    if (parser.isSet(help)) {
        request.action = StartRequest::Action::Help;
    } else if (parser.isSet(version)) {
        request.action = StartRequest::Action::Version;
    } else if (!parsed) {
        request.action = StartRequest::Action::WrongOption;
        const QStringList unknown = parser.unknownOptionNames();
        request.error = unknown.isEmpty() ? parser.errorText()
                                          : QStringLiteral("unknown option ") + optionWithDashes(unknown.first());
    } else {
        request.season = commandLineText(QStringList { arguments.value(0) } + parser.positionalArguments());
    }
    return request;
}

QString velmHelpText()
{
    return QStringLiteral("Usage: velm [OPTION]... [SEASON.vls]\n"
                          "Gp2 Velmora, the season manager for the racing game GP2.\n"
                          "\n"
                          "Opens SEASON.vls when it names a season file (the extension .vls, in any\n"
                          "letter case); otherwise the program starts with a new untitled season. What is\n"
                          "left after the options is joined with blanks into that one path. Put -- before\n"
                          "a path that starts with \"-\".\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     print this help and exit\n"
                          "  -v, --version  print the program's name and version and exit\n"
                          "\n"
                          "Qt's own options, such as -style NAME or -reverse, are taken as well.\n"
                          "The window needs a display (DISPLAY or WAYLAND_DISPLAY); without one velm says\n"
                          "so and exits with 1. A wrong option exits with 2.\n"
                          "velmtool does the program's work without a window: velmtool --help.\n");
}

QString velmVersionText()
{
    return QStringLiteral("velm (") + harnix::programTitle() + QStringLiteral(") ") + appVersion() + QLatin1Char('\n');
}

} // namespace velmora::app
