#include "app/season_history.h"

#include "harnix/runtime_error.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QUndoCommand>

#include <algorithm>

#include <utility>

namespace velmora::app {

// One change of the season. Pushed after the change has happened, so its first redo does nothing.
class SeasonStep : public QUndoCommand {
public:
    SeasonStep(SeasonHistory& history, SeasonHistory::State before, SeasonHistory::State after, const QString& text,
        QString typingIn)
        : QUndoCommand(text)
        , m_history(history)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_typingIn(std::move(typingIn))
    {
    }

    void undo() override { m_history.apply(m_before); }
    void redo() override
    {
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        m_history.apply(m_after);
    }
    int id() const override { return m_typingIn.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const SeasonStep*>(other);
        if (next->m_typingIn != m_typingIn || next->m_before != m_after)
            return false;
        m_after = next->m_after;
        // Typed and taken back: no step is left.
        setObsolete(m_after == m_before);
        return true;
    }

private:
    SeasonHistory& m_history;
    SeasonHistory::State m_before;
    SeasonHistory::State m_after;
    QString m_typingIn;
    bool m_pushed = true;
};

SeasonHistory::SeasonHistory(
    std::function<std::optional<Look>()> look, std::function<void(const State&)> show, QObject* parent)
    : QObject(parent)
    , m_look(std::move(look))
    , m_show(std::move(show))
{
}

void SeasonHistory::lookAgain()
{
    m_lastLook = m_look();
    m_lastState.reset();
}

SeasonHistory::State SeasonHistory::stateOf(const Look& look)
{
    return { season::SeasonDocument::shownForm(look.image, look.onScreen), look.identity };
}

const SeasonHistory::State& SeasonHistory::lastState()
{
    if (!m_lastState)
        m_lastState = stateOf(*m_lastLook);
    return *m_lastState;
}

void SeasonHistory::reset()
{
    m_stack.clear();
    lookAgain();
    m_stack.setClean();
}

void SeasonHistory::record(const QString& what, const QString& typingIn)
{
    // Showing a state reads the season, and reading lets queued events run: a look from one of
    // them would take the half-shown state for a change.
    if (m_applying)
        return;
    std::optional<Look> look = m_look();
    if (!look || look == m_lastLook)
        return;
    State now = stateOf(*look);
    if (!m_lastLook) {
        // Nothing was readable before: there is no state to go back to.
        m_lastLook = std::move(look);
        m_lastState = std::move(now);
        return;
    }
    State before = lastState();
    m_lastLook = std::move(look);
    m_lastState = now;
    // Written back or shown another way, but the same season.
    if (now == before)
        return;
    const QString text = !what.isEmpty()  ? what
        : now.identity != before.identity ? QStringLiteral("Change to Season")
                                          : describeChange(before.image, now.image);
    m_stack.push(new SeasonStep(*this, std::move(before), std::move(now), text, typingIn));
}

void SeasonHistory::markClean()
{
    record();
    // The same season, now with its saved state.
    lookAgain();
    m_stack.setClean();
}

void SeasonHistory::apply(const State& state)
{
    // Called from inside QUndoStack: no exception may cross it, so a failure waits in m_error.
    if (m_error)
        return;
    m_applying = true;
    try {
        m_show(state);
    } catch (const harnix::RuntimeError& error) {
        m_error = error;
    }
    m_applying = false;
    lookAgain();
}

template <typename Move> void SeasonHistory::move(Move step)
{
    // What was typed since the last look is a step of its own before it can be undone.
    record();
    m_error.reset();
    step();
    if (!m_error)
        return;
    // QUndoStack moved its index already; the steps no longer match the working copy.
    const harnix::RuntimeError error = *std::exchange(m_error, std::nullopt);
    m_stack.clear();
    lookAgain();
    throw error;
}

void SeasonHistory::undo()
{
    move([this] { m_stack.undo(); });
}

void SeasonHistory::redo()
{
    move([this] { m_stack.redo(); });
}

namespace {

// Section name -> its lines, in an ini image.
QMap<QString, QByteArray> sectionsOf(const QByteArray& image)
{
    QMap<QString, QByteArray> sections;
    QString current;
    for (const QByteArray& line : image.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            current = QString::fromLatin1(trimmed.mid(1, trimmed.size() - 2));
            continue;
        }
        sections[current] += trimmed + '\n';
    }
    return sections;
}

// The TPath value of a section's lines, "" when it has none.
QByteArray trackPathOf(const QByteArray& lines)
{
    for (const QByteArray& line : lines.split('\n')) {
        if (line.startsWith("TPath="))
            return line.mid(6).trimmed();
    }
    return {};
}

} // namespace

QString SeasonHistory::describeChange(const QByteArray& before, const QByteArray& after)
{
    const QMap<QString, QByteArray> was = sectionsOf(before);
    const QMap<QString, QByteArray> is = sectionsOf(after);
    QStringList names = was.keys() + is.keys();
    names.removeDuplicates();
    static const QRegularExpression slotSection(QStringLiteral("^Track (\\d+)$"));
    QList<int> slots;
    QStringList slotNames;
    bool other = false;
    bool misc = false;
    for (const QString& name : std::as_const(names)) {
        if (was.value(name) == is.value(name))
            continue;
        if (const QRegularExpressionMatch match = slotSection.match(name); match.hasMatch()) {
            slots += match.captured(1).toInt();
            slotNames += name;
        } else if (name == QLatin1String("Misc") || name == QLatin1String("Player")) {
            misc = true;
        } else {
            other = true;
        }
    }
    if (other || (misc && !slots.isEmpty()) || (slots.isEmpty() && !misc))
        return QStringLiteral("Change to Season");
    if (misc)
        return QStringLiteral("Change to Misc Settings");
    if (slots.size() == 2 && was.value(slotNames[0]) == is.value(slotNames[1])
        && was.value(slotNames[1]) == is.value(slotNames[0])) {
        return QStringLiteral("Swap Slots %1, %2").arg(std::min(slots[0], slots[1])).arg(std::max(slots[0], slots[1]));
    }
    if (slots.size() == 1) {
        const bool hadTrack = !trackPathOf(was.value(slotNames[0])).isEmpty();
        const bool hasTrack = !trackPathOf(is.value(slotNames[0])).isEmpty();
        const QString text = hadTrack && !hasTrack ? QStringLiteral("Remove Track from Slot %1")
            : !hadTrack && hasTrack                ? QStringLiteral("Put Track into Slot %1")
            : trackPathOf(was.value(slotNames[0])) != trackPathOf(is.value(slotNames[0]))
            ? QStringLiteral("Replace Track in Slot %1")
            : QStringLiteral("Change to Slot %1");
        return text.arg(slots[0]);
    }
    std::sort(slots.begin(), slots.end());
    QStringList numbers;
    for (int slot : std::as_const(slots))
        numbers += QString::number(slot);
    return QStringLiteral("Change to Slots ") + numbers.join(QStringLiteral(", "));
}

} // namespace velmora::app
