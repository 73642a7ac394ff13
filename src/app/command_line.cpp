/*
 * Turns the program's arguments into a StartRequest and holds the help and version texts.
 * parseCommandLineBeforeQt() takes the raw arguments: withoutQtOptions() first drops what Qt takes
 * for itself, then parseCommandLine() sorts the rest into help, version, a wrong option or a
 * season path. The order matters, since parseCommandLine() knows only its own two options and
 * would misread Qt's.
 */
#include "app/command_line.h"

#include "app/app_info.h"
#include "app/startup.h"
#include "harnix/messages.h"
#include "harnix/program_version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace velmora::app {

namespace {

QString optionWithDashes(const QString& name)
{
    // The parser reports unknown names without dashes: "x" becomes "-x" and "foo" becomes "--foo".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The options QGuiApplication and QApplication document for this system (-display and -geometry
// are the X11 platform's): those that take the next argument as their value, those that stand
// alone, and those written "-name=value".
const QStringList kQtOptionsWithValue { QStringLiteral("style"), QStringLiteral("stylesheet"),
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"), QStringLiteral("display"), QStringLiteral("geometry") };
const QStringList kQtFlags { QStringLiteral("reverse"), QStringLiteral("widgetcount") };
const QStringList kQtOptionsWithEquals { QStringLiteral("style"), QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger") };

// The arguments as Qt leaves them. Qt reads "--name" as "-name" and knows no "--" that ends the
// options, so neither does this. namesDisplay: whether -display or -platform was among them.
QStringList withoutQtOptions(const QStringList& arguments, bool& namesDisplay)
{
    // Element 0 is the program's name and is kept, as the parser expects it there.
    QStringList left = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // One or two dashes give the same name; an argument without a dash gives an empty one,
        // which matches none of the lists, so the argument is kept.
        const QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
            : argument.startsWith(QLatin1Char('-'))                   ? argument.mid(1)
                                                                      : QString();
        if (kQtOptionsWithValue.contains(name)) {
            // Counts only when a value follows: a final "-display" is dropped without setting the
            // flag.
            if ((name == QLatin1String("display") || name == QLatin1String("platform")) && i + 1 < arguments.size())
                namesDisplay = true;
            // So "velm -platform offscreen a.vls" leaves "velm a.vls".
            ++i; // its value
            continue;
        }
        // "-style=fusion" gives the name "style=fusion" with the sign at 5, and "style" is in the
        // list, so the argument goes. "display" is not in that list, so "-display=x" stays.
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (kQtFlags.contains(name) || (equals > 0 && kQtOptionsWithEquals.contains(name.left(equals))))
            continue;
        left << argument;
    }
    return left;
}

} // namespace

StartRequest parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // The descriptions are empty because the help text is written by hand in velmHelpText(), which
    // must be changed along with the options here.
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") }, QString());
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("season"), QString(), QStringLiteral("[SEASON.vls]"));
    // The parser goes on after a wrong option, so "--help" still counts beside one.
    const bool parsed = parser.parse(arguments);

    StartRequest request;
    // Help wins over version and both win over a wrong option: "--version --help" asks for help,
    // in either order.
    if (parser.isSet(help)) {
        request.action = StartRequest::Action::Help;
    } else if (parser.isSet(version)) {
        request.action = StartRequest::Action::Version;
    } else if (!parsed) {
        request.action = StartRequest::Action::WrongOption;
        const QStringList unknown = parser.unknownOptionNames();
        // A parse can fail without an unknown name; then the parser's own text is used.
        request.error = unknown.isEmpty() ? parser.errorText()
                                          : QStringLiteral("unknown option ") + optionWithDashes(unknown.first());
    } else {
        // The program's name goes back in front, since positionalArguments() leaves it out.
        request.season = commandLineText(QStringList { arguments.value(0) } + parser.positionalArguments());
    }
    return request;
}

StartRequest parseCommandLineBeforeQt(const QStringList& arguments)
{
    bool namesDisplay = false;
    // Left in, "-reverse" would be read as single letters, v among them, and be taken for a
    // version request.
    StartRequest request = parseCommandLine(withoutQtOptions(arguments, namesDisplay));
    request.namesDisplay = namesDisplay;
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
                          "A wrong option exits with 2. The window needs a display (DISPLAY or\n"
                          "WAYLAND_DISPLAY, or -display or -platform); without one velm says so and exits\n"
                          "with 1.\n"
                          "SIGTERM, SIGINT and SIGHUP end velm as File > Exit does, without its questions:\n"
                          "unsaved changes are kept, and the next start offers to reopen them.\n"
                          "velmtool does the program's work without a window: velmtool --help.\n");
}

QString velmVersionText()
{
    // The licence notice starts on a line of its own; no line break is added after it here.
    return QStringLiteral("velm (") + harnix::programTitle() + QStringLiteral(") ") + appVersion() + QLatin1Char('\n')
        + harnix::programLicenceNotice();
}

} // namespace velmora::app
