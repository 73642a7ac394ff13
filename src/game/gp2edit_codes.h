#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace velmora::game {

// The sections of a GP2Edit DOS patch file, in the order the GP2Edit dialog lists them. A section
// is present when its byte is not 0; a counted section shows that byte as its count. The code is
// what [Misc] Exe holds for a section that is left out, and what the patch program is given on the
// command line in Export.bat.
struct Gp2EditSection {
    qint64 offset;
    const char* caption; // without the count
    const char* code; // two capital letters and a blank
    bool counted;
};

inline constexpr qsizetype kGp2EditCodeSize = 3;

inline constexpr std::array<Gp2EditSection, 16> kGp2EditSections { {
    { 49192, "Tram Data", "TD ", false },
    { 49193, "Cockpit Colors", "CC ", false },
    { 49194, "Pit Crew Colours", "PC ", false },
    { 49195, "Car Settings", "CS ", false },
    { 49196, "Damage Data", "DD ", false },
    { 49197, "Camera Data", "CD ", false },
    { 49198, "Game Settings", "GS ", false },
    { 49199, "Points Data", "PD ", false },
    { 49200, "Lap Data", "LD ", false },
    { 49152, "Car JAMs", "CJ ", true },
    { 49157, "Helmets JAMs", "HJ ", false },
    { 49182, "*Menu Helmets", "MH ", true },
    { 49172, "Cockpits", "CP ", true },
    { 49162, "Wheel JAMs", "WJ ", true },
    { 49177, "Sound Effects", "SE ", true },
    { 49167, "JAM Files", "JF ", true },
} };

// The list caption of a section whose byte reads `count`: "Car JAMs (12)", "Tram Data".
QString gp2EditCaption(const Gp2EditSection& section, int count);

// True when `codes` is nothing but a run of the section codes, as [Misc] Exe holds it ("" too).
// The profile reader trims values, so the last code may come without its blank. Export.bat puts
// this text on a command line, so nothing else may pass.
bool isGp2EditCodeRun(const QString& codes);

// [Misc] Exe as the GP2Edit dialog and the export check it: the same test under its own name.
inline bool isValidExeCodes(const QString& exe)
{
    return isGp2EditCodeRun(exe);
}

} // namespace velmora::game
