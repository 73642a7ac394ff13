#include "track/game_jams.h"

#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora::track {

namespace {

// "gamejams\\x.jam", "gamejams/./x.jam" and "gamejams/x.jam" all name the game's x.jam once the
// path is resolved, so they must all be told as the game's: otherwise the uninstall would delete
// a game file named in an unusual way.
QString canonicalJamName(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList parts;
    for (const QString& part : name.split(separators, Qt::SkipEmptyParts)) {
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('\\'));
}

} // namespace

void GameJams::LoadGameJams(const QString& programDir)
{
    m_text.clear();
    m_text = harnix::fromWindows1252(harnix::readWholeFile(programDir + QStringLiteral("/Jams.lda"))).toLower();
}

bool GameJams::coversGameJamsFolder() const
{
    static const QRegularExpression marker(QStringLiteral("^;\\s*complete\\s*$"), QRegularExpression::MultilineOption);
    return marker.match(m_text).hasMatch();
}

bool GameJams::IsGameJam(const QString& name) const
{
    QString rest = canonicalJamName(name).toLower();
    rest.chop(4);
    rest = rest.mid(9);
    return m_text.contains(QLatin1Char('"') + rest + QLatin1Char('"'));
}

} // namespace velmora::track
