#include "game/folded_name_index.h"

#include <algorithm>

namespace velmora::game {

namespace {

bool isAscii(QStringView name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// One key for all the names QString::compare takes for equal with Qt::CaseInsensitive: it folds
// each character on its own, and so does this. For plain ASCII names hashLowered folds as it goes.
QString caseFoldedName(const QString& name)
{
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            const char32_t point = QChar::surrogateToUcs4(c, name.at(i + 1));
            const char32_t fold = QChar::toCaseFolded(point);
            folded += QString::fromUcs4(&fold, 1);
            ++i;
        } else {
            folded += c.toCaseFolded();
        }
    }
    return folded;
}

// FNV-1a of the name's UTF-16 units, A-Z taken as a-z.
std::size_t hashLowered(QStringView name)
{
    std::size_t hash = 1469598103934665603ULL;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        hash ^= unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The hash of caseFoldedName(name), without making the folded string for a plain ASCII name.
// Both ways hash the folded units alike: the Kelvin sign folds to the "k" of an ASCII name.
std::size_t foldedNameHash(const QString& name)
{
    return isAscii(name) ? hashLowered(name) : hashLowered(caseFoldedName(name));
}

} // namespace

FoldedNameIndex::FoldedNameIndex(QStringList names)
    : m_names(std::move(names))
{
    m_byHash.reserve(static_cast<std::size_t>(m_names.size()));
    for (qsizetype i = 0; i < m_names.size(); ++i)
        m_byHash.emplace_back(foldedNameHash(m_names.at(i)), i);
    std::sort(m_byHash.begin(), m_byHash.end());
}

QStringList FoldedNameIndex::matching(const QString& name) const
{
    const std::size_t hash = foldedNameHash(name);
    auto it = std::lower_bound(m_byHash.cbegin(), m_byHash.cend(), std::pair<std::size_t, qsizetype> { hash, 0 });
    QStringList found;
    for (; it != m_byHash.cend() && it->first == hash; ++it) {
        const QString& entry = m_names.at(it->second);
        // Two names may share a hash; the comparison decides.
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << entry;
    }
    return found;
}

} // namespace velmora::game
