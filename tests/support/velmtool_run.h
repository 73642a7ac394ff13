#pragma once

#include "velmtool/command.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace velmora::test {

// What one velmtool run printed and returned, without a process.
struct ToolRun {
    int code;
    QString out;
    QString err;
};

inline ToolRun velmtool(const QStringList& args)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = tool::runVelmtool(args, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return { code, out, err };
}

} // namespace velmora::test
