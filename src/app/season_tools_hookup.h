#pragma once

#include "workflow/random_season.h"

#include <QObject>

#include <functional>

class QDialog;

namespace velmora::app {

class MainWindow;

// Shows one of the modal dialogs of the Tools menu; the program runs it with exec().
using ShowToolDialog = std::function<void(QDialog&)>;

// The season commands of the Tools menu: "&Random Season", "&Point Editor..." and
// "R&eset all records...". One object per main window, its child; it holds the program's one
// random generator for the season.
class SeasonTools : public QObject {
    Q_OBJECT
public:
    explicit SeasonTools(MainWindow& window);

    // Tests draw from their own generator and drive the dialogs themselves.
    void setRandomPick(workflow::RandomPick pick) { m_pick = std::move(pick); }
    void setShowDialog(ShowToolDialog show) { m_showDialog = std::move(show); }

    // 16 of the tracks in the file manager's folder as a new untitled season. A season with
    // unsaved changes is asked about first (Save, Discard, Cancel).
    void makeRandomSeason();
    void editPoints();
    // The slot on screen goes into the working copy before and is shown again after.
    void resetRecords();

private:
    void show(QDialog& dialog);

    MainWindow& m_window;
    workflow::RandomPick m_pick;
    ShowToolDialog m_showDialog;
};

// Connects the three entries, and opening a foreign season file through the converters.
void hookUpSeasonTools(MainWindow& window);

} // namespace velmora::app
