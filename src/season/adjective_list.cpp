/*
 * Reads national adjectives from an ini file of country=adjective lines, either as a full list
 * parsed here or for one country through GetIniValue.
 */
#include "season/adjective_list.h"

#include "harnix/program_dir.h"
#include "harnix/text_codec.h"
#include "season/profile.h"

#include <QFile>

namespace velmora::season {

QString adjectivIniPath()
{
    return harnix::programDirectory() + QStringLiteral("/Adjectiv.ini");
}

QStringList readAdjectiveList(const QString& iniPath)
{
    QStringList adjectives;
    QFile file(iniPath);
    // A file that can't be opened gives the same empty list as one without entries.
    if (!file.open(QIODevice::ReadOnly))
        return adjectives;
    const QStringList lines = harnix::fromWindows1252(file.readAll()).split(QLatin1Char('\n'));
    // trimmed() also drops the '\r' that splitting at '\n' leaves from Windows line ends.
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))
            || line.compare(QLatin1String("[Adjectiv]"), Qt::CaseInsensitive) == 0)
            continue;
        // The first '=' splits: "France=French" adds "French", "France=" adds an empty entry, and
        // a line without '=' adds nothing.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            adjectives << line.mid(equals + 1).trimmed();
    }
    return adjectives;
}

QString adjectiveForCountry(const QString& country, const QString& iniPath)
{
    const QString key = country.trimmed();
    if (key.isEmpty())
        return {};
    return GetIniValue(QStringLiteral("Adjectiv"), key, iniPath);
}

} // namespace velmora::season
