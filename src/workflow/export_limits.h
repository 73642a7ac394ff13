#pragma once

#include <QString>
#include <QStringList>

namespace velmora::workflow {

// A season number an export writes, with the values the game takes as they stand. The codecs
// would cut laps and the quick race to the game's limits, or fail on a figure too large for its
// bytes; an export writes what the season says or nothing.
struct NumberLimits {
    const char* section; // nullptr for a slot's own
    const char* key;
    const char* what;
    const char* unit; // after the value, " m"
    double low;
    double high;
};

// "3–126", "-32768 to 32767 lb": a dash between a negative bound and the next would read as a minus.
QString rangeText(const QString& low, const QString& high, const QString& unit);
QString rangeText(const NumberLimits& limits);
// A number the game cannot take as it stands; a text that is no number is the codec's to refuse.
bool outOfRange(const QString& text, const NumberLimits& limits);

// "Grip in [Player] of s.vls": where a season value comes from.
QString seasonKeySubject(const QString& section, const QString& key, const QString& seasonName);
// "Slot 1, Ironwood: the track length 99999 m is out of range; the export takes 0–19967 m
// (Length in [Track 1] of s.vls)." `whose` is "" or ends in ": ".
QString outOfRangeSentence(
    const QString& whose, const QString& what, const QString& shown, const QString& range, const QString& subject);

// What an export refuses before it writes anything, told together.
struct Refusals {
    QStringList sentences;
    QString firstSubject; // the key the error is about

    void add(const QString& sentence, const QString& subject);
    // RuntimeError 6 naming them all, then "Nothing was exported.", when there is one.
    void throwIfAny() const;
};

// Refuses the season-wide settings of `season` that an export would write but the game cannot
// take: those in gp2.exe (withExe) and the quick race length in f1gstate.sav (withState).
void refuseSettingsOutOfRange(
    Refusals& refusals, const QString& season, const QString& seasonName, bool withExe, bool withState);

} // namespace velmora::workflow
