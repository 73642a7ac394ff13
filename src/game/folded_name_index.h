#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <utility>
#include <vector>

namespace velmora::game {

// The names of one folder listing, found by name without regard to letter case: a look-up costs
// the same in a folder of thousands. Each name is indexed by a hash of its case-folded form, so
// that building and dropping the index of thousands of names makes no second string of each.
class FoldedNameIndex {
public:
    explicit FoldedNameIndex(QStringList names);

    const QStringList& names() const { return m_names; }
    // The names that equal `name` but for letter case, `name` itself included, in listing order.
    QStringList matching(const QString& name) const;

private:
    QStringList m_names;
    std::vector<std::pair<std::size_t, qsizetype>> m_byHash; // (hash, index into m_names), sorted
};

} // namespace velmora::game
