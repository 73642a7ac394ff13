#include "namespaces.h"
#include "season/profile.h"

#include "support/file_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

class ProfileFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("season.vls"));

    void write(const QByteArray& bytes) { writeFileBytes(path, bytes); }
    QByteArray bytes() const { return readFileBytes(path); }
};

TEST_F(ProfileFile, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(GetIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), path), QString());
    write("[Track 1]\r\nName=Monza\r\n");
    EXPECT_EQ(GetIniValue(QStringLiteral("Track 2"), QStringLiteral("Name"), path), QString());
    EXPECT_EQ(GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Country"), path), QString());
}

TEST_F(ProfileFile, NamesMatchWithoutCaseAndValuesAreTrimmedAndCut)
{
    const QByteArray longValue(300, 'x');
    write("[Track 1]\r\n  name  =  Monza Park  \r\n[MISC]\r\nExePath=" + longValue + "\r\n");
    EXPECT_EQ(GetIniValue(QStringLiteral("track 1"), QStringLiteral("NAME"), path), QStringLiteral("Monza Park"));
    EXPECT_EQ(GetIniValue(QStringLiteral("Misc"), QStringLiteral("EXEPath"), path), QString(254, QLatin1Char('x')));
}

TEST_F(ProfileFile, WritesReplaceInPlaceAndAppendAtTheEndOfTheSection)
{
    write("; kept comment\r\n[Track 1]\r\nTPath=a.dat\r\nName=Old\r\n\r\n[Track 2]\r\nTPath=b.dat\r\n");
    SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("NAME"), QStringLiteral("New"), path);
    SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("RDriver"), QStringLiteral("Senna"), path);
    SaveIniValue(QStringLiteral("Track 2"), QStringLiteral("Name"), QString(), path);
    EXPECT_EQ(bytes(),
        QByteArray("; kept comment\r\n[Track 1]\r\nTPath=a.dat\r\nName=New\r\nRDriver=Senna\r\n\r\n"
                   "[Track 2]\r\nTPath=b.dat\r\nName=\r\n"));
}

TEST_F(ProfileFile, MissingSectionAndMissingFileAreCreated)
{
    SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), QStringLiteral("x"), path);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nTPath=x\r\n"));
    write("[Track 1]\r\nTPath=x"); // no final line break
    SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), QStringLiteral("1994"), path);
    SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Laps"), QStringLiteral("3"), path);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nTPath=x\r\nLaps=3\r\n[Misc]\r\nYear=1994\r\n"));
}

TEST_F(ProfileFile, TextsAreWindows1252AndLineBreaksCannotStartAKey)
{
    SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("Nürburgring \u20AC"), path);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nName=N\xFCrburgring \x80\r\n"));
    EXPECT_EQ(
        GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), path), QStringLiteral("Nürburgring \u20AC"));

    SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("a\r\nTPath=evil"), path);
    EXPECT_EQ(GetIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), path), QString());
}

TEST_F(ProfileFile, AFailedWriteLeavesTheFileAsItWas)
{
    write("[Track 1]\r\nName=Old\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    SaveIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), QStringLiteral("New"), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(bytes(), QByteArray("[Track 1]\r\nName=Old\r\n"));
}

} // namespace

} // namespace velmora::test
