#pragma once

#include "game/dos_runner.h"

#include <QString>

class QWidget;

namespace velmora::workflow::ui {

// Runs a DOS job in DOSBox while a progress window with Cancel says what it waits for; the
// program's windows stay responsive meanwhile. Returns how the run ended (Cancelled after Cancel).
game::DosRunResult runWithProgress(
    game::DosRunner& runner, const game::DosJob& job, const QString& waitingFor, QWidget* owner);

} // namespace velmora::workflow::ui
