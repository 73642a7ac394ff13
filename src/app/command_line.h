#pragma once

#include <QString>
#include <QStringList>

namespace velmora::app {

// What velm's command line asks for.
struct StartRequest {
    enum class Action { Start, Help, Version, WrongOption };
    Action action = Action::Start;
    // The season path for the load sequence: what is left after the options, as commandLineText
    // joins it (empty for none).
    QString season;
    // For WrongOption: what was wrong ("unknown option --x").
    QString error;
    // Before Qt: the command line names the display or the platform itself (-display :1,
    // -platform offscreen), so no variable of the environment has to.
    bool namesDisplay = false;
};

// Reads velm's arguments, the program's name first, once Qt has taken out its own options.
StartRequest parseCommandLine(const QStringList& arguments);
// The same before Qt has seen them, so that a wrong option is told without a display: Qt's own
// documented options (-style NAME, -reverse, --platform NAME, ...) are passed over as Qt takes them.
StartRequest parseCommandLineBeforeQt(const QStringList& arguments);

// "velm --help".
QString velmHelpText();
// "velm (Gp2 Velmora) 1.6" and the licence notice.
QString velmVersionText();

} // namespace velmora::app
