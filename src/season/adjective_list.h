#pragma once

#include <QString>
#include <QStringList>

namespace velmora::season {

// Adjectiv.ini beside the program: section [Adjectiv], keys are country names, values their adjectives.
QString adjectivIniPath();

// The adjectives in file order, for a drop-down list: every line holding "=" gives the text after
// its first "="; the section line, empty lines and lines starting with ";" are skipped.
// A missing or unreadable file gives an empty list.
QStringList readAdjectiveList(const QString& iniPath);

// The adjective listed for a country (blanks around it ignored, letter case too), "" when none.
QString adjectiveForCountry(const QString& country, const QString& iniPath);

} // namespace velmora::season
