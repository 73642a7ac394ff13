// Run Gp2: the program starts in the directory its path names.
#include "app/run_gp2.h"
#include "namespaces.h"

#include "support/file_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

class RunGp2Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workingDirectory_data();
    void workingDirectory();
    void startsInThatDirectory();
};

void RunGp2Test::workingDirectory_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("directory");
    QTest::newRow("game directory") << "/games/GP2/gp2lap.exe"
                                    << "/games/GP2/";
    QTest::newRow("blanks") << "/home/me/Grand Prix 2/gp2.exe"
                            << "/home/me/Grand Prix 2/";
    QTest::newRow("root") << "/gp2.exe"
                          << "/";
    QTest::newRow("no directory") << "gp2.exe"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void RunGp2Test::workingDirectory()
{
    QFETCH(QString, program);
    QFETCH(QString, directory);
    QCOMPARE(runGp2WorkingDirectory(program), directory);
}

void RunGp2Test::startsInThatDirectory()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("run game.sh"));
    writeFileBytes(script, "#!/bin/sh\npwd > started-in.txt\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RunGp2(script);
    const QString marker = dir.filePath(QStringLiteral("started-in.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile(marker).size() > 0, 10000);
    QCOMPARE(readFileBytes(marker).trimmed(), QFile::encodeName(QDir(dir.path()).canonicalPath()));
}

} // namespace velmora::test

QTEST_MAIN(velmora::test::RunGp2Test)
#include "run_gp2_test.moc"
