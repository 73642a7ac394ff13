/*
 * Prints Qt strings, string lists and byte arrays in readable form when a GoogleTest assertion
 * fails.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt values in GoogleTest assertions.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(list.at(i), os);
    }
    *os << '}';
}

// The percent sign, the quote and the backslash are not in the list of kept characters, so a zero
// byte shows as %00 and cannot be confused with literal text.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << "bytes \"" << bytes.toPercentEncoding(" !#$&'()*+,/:;=?@[]{}<>~^|`-_.").toStdString() << '"';
}
