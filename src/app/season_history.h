#pragma once

#include "harnix/runtime_error.h"
#include "season/season_document.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <optional>

namespace velmora::app {

// Undo and redo of every change of the season: slot edits, drops, moves, deletes, page values,
// Random Season, an import. A step is the season's state before and after, as the window would save
// it, so every command is covered without each one knowing about undo.
class SeasonHistory : public QObject {
    Q_OBJECT
public:
    struct State {
        QByteArray image; // the working copy as shown (SeasonDocument::shownForm)
        season::SeasonDocument::Identity identity;
        bool operator==(const State&) const = default;
    };
    // The season as it stands, before the work of telling what it shows: the working copy's bytes,
    // what the pages hold that is not written back yet, and its document.
    struct Look {
        QByteArray image;
        QList<season::IniValue> onScreen;
        season::SeasonDocument::Identity identity;
        bool operator==(const Look&) const = default;
    };
    // `look` reads the season now (nullopt: nothing readable); `show` puts a state into the
    // working copy and the window, throwing a harnix::RuntimeError when it cannot.
    SeasonHistory(
        std::function<std::optional<Look>()> look, std::function<void(const State&)> show, QObject* parent = nullptr);
    // The stack clears itself when it goes: nobody may hear of that any more.
    ~SeasonHistory() override { m_stack.disconnect(); }

    QUndoStack& stack() { return m_stack; }
    const QUndoStack& stack() const { return m_stack; }

    // Another season is on screen: no steps, and it is the clean state.
    void reset();
    // After a command or an input: a state that differs from the last one becomes a step named
    // `what` ("" names it by what changed). Steps typed into the same field (`typingIn`, "" for none)
    // one after another are one step.
    void record(const QString& what = {}, const QString& typingIn = {});
    // The season was saved: the state now is the clean one.
    void markClean();

    // Undo and redo of the stack, with the failure to show a state reported by the throw of `show`.
    // After a failure the history is dropped (the steps no longer describe the working copy) and the
    // error is thrown on.
    void undo();
    void redo();

    // "Change to Slot 3", "... to Slots 3, 4", "... to Misc Settings" or "... to Season": what differs
    // between two images.
    static QString describeChange(const QByteArray& before, const QByteArray& after);

private:
    friend class SeasonStep;
    void apply(const State& state);
    template <typename Move> void move(Move step);

    // The state of the last look, worked out when first needed: a season just opened is only read.
    const State& lastState();
    // The season as it is now becomes the last look; its state is worked out when needed.
    void lookAgain();
    static State stateOf(const Look& look);

    std::function<std::optional<Look>()> m_look;
    std::function<void(const State&)> m_show;
    QUndoStack m_stack;
    std::optional<Look> m_lastLook; // the season as the top step leaves it
    std::optional<State> m_lastState; // its state, once worked out
    std::optional<harnix::RuntimeError> m_error; // of showing a step, thrown once the stack is done
    bool m_applying = false; // a step is being shown
};

} // namespace velmora::app
