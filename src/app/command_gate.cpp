/*
 * Keeps one bit mask per entry in m_closed, a set bit being a rule that forbids the entry, and
 * enables the entry only when set() leaves its mask at zero.
 */
#include "app/command_gate.h"

#include <QAction>
#include <QWidget>

namespace velmora::app {

void CommandGate::set(QObject* entry, Rule rule, bool allowed)
{
    if (entry == nullptr)
        return;
    auto [it, inserted] = m_closed.try_emplace(entry, 0u);
    // Forgets an entry when it is destroyed, so a new object at the same address does not inherit
    // its mask.
    if (inserted)
        connect(entry, &QObject::destroyed, this, [this, entry] { m_closed.erase(entry); });
    // Page and Selection closed give 1 | 4 = 5; allowing Page leaves 4, so the entry stays
    // disabled.
    if (allowed)
        it->second &= ~static_cast<unsigned>(rule);
    else
        it->second |= rule;
    apply(entry);
}

bool CommandGate::allows(const QObject* entry, Rule rule) const
{
    const auto it = m_closed.find(entry);
    return it == m_closed.end() || (it->second & rule) == 0;
}

bool CommandGate::open(const QObject* entry) const
{
    const auto it = m_closed.find(entry);
    return it == m_closed.end() || it->second == 0;
}

void CommandGate::apply(QObject* entry)
{
    const bool enabled = open(entry);
    if (auto* action = qobject_cast<QAction*>(entry))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(entry))
        widget->setEnabled(enabled);
}

} // namespace velmora::app
