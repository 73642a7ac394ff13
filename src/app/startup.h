#pragma once

#include "harnix/tagged_value.h"

#include <QString>
#include <QStringList>

namespace velmora::app {

class MainWindow;

// The load sequence of the main window, run once after the window is built: shows it, reads the
// settings, and opens the season named on the command line or starts a new one. Every step runs
// even when an earlier one failed; only GetRegValue reports its own errors.
void runLoadSequence(MainWindow& window, const QString& commandLine);

// Reads the settings from the registry store and applies them, in their fixed order. The first
// error ends it with the standard error box, source "GetRegValue()". Returns the season the
// welcome's sample installation brought ("" for none).
QString GetRegValue(MainWindow& window);

// The command line as one path: every argument after the program's name, joined by blanks, with
// no quote handling.
QString commandLineText(const QStringList& arguments);

// The program "Run Gp2" starts when none is set: the game directory's Gp2.exe, in the letter case
// the directory holds it, else as "Gp2.exe".
QString defaultRunGp2Path(const QString& gp2Dir);

// A stored number: empty is 0; a text must be a decimal number as a whole (blanks around it
// allowed), rounded halves to even. RuntimeError 13 for any other text, 6 beyond 32 bits.
qint32 settingNumber(const harnix::TaggedValue& value);
// A stored truth value: empty, "False" and 0 are false; "True" and other numbers are true; any
// other text is RuntimeError 13.
bool settingIsTrue(const harnix::TaggedValue& value);

// Copies a Time.lda of the program folder into an empty data folder (the old one stays).
void adoptProgramFolderLapStore(const QString& programDir, const QString& dataDir);

} // namespace velmora::app
