#pragma once

#include <QObject>

#include <map>

namespace velmora::app {

// The enabled state of a command that several rules decide at once: the page shown, whether a
// game directory is known, the current selection, a setting. An entry (a QAction or a widget) is
// enabled only while every rule allows it, so one rule opening a command cannot undo another rule
// closing it.
class CommandGate : public QObject {
    Q_OBJECT
public:
    enum Rule : unsigned {
        Page = 1u << 0, // the page of tabMain allows it
        Game = 1u << 1, // a game directory is known
        Selection = 1u << 2, // the tree or file list selection allows it
        Setting = 1u << 3, // a setting allows it (the track editor path)
    };

    explicit CommandGate(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Every rule starts open for an entry the gate has not seen.
    void set(QObject* entry, Rule rule, bool allowed);
    bool allows(const QObject* entry, Rule rule) const;
    // True when no rule holds the entry closed.
    bool open(const QObject* entry) const;

private:
    void apply(QObject* entry);

    std::map<const QObject*, unsigned> m_closed;
};

} // namespace velmora::app
