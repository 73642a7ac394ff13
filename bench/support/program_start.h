#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace velmora::bench {

// A program built beside the benchmark.
inline QString builtProgram(const char* name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// Milliseconds from starting the program to its "window shown" line on stderr; -1 when it never came.
inline double millisecondsToShown(
    const QString& program, const QStringList& arguments, const QProcessEnvironment& environment, int waitMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Its stderr is read through the channel waitForReadyRead waits on.
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray said;
    while (!said.contains("window shown")) {
        if (!process.waitForReadyRead(waitMs))
            return -1;
        said += process.readAllStandardError();
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(5000))
        process.kill();
    return ms;
}

// A traced velm ends at once, so its working folder stays behind; the next start would pay for
// clearing it away. Folders whose name starts with `keep` (an in-process window's) stay.
inline void removeLeftRunFolders(const QString& fileDir, const QString& keep = {})
{
    const QDir files(fileDir);
    for (const QFileInfo& left :
        files.entryInfoList({ QStringLiteral("run-*") }, QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (!keep.isEmpty() && left.fileName().startsWith(keep))
            continue;
        if (left.isDir())
            QDir(left.filePath()).removeRecursively();
        else
            QFile::remove(left.filePath());
    }
}

} // namespace velmora::bench
