/*
 * Checks the recent-files list that AddRecentFile and LoadRecent keep as rows of one registry key.
 * Each test gets its own store file in a temporary folder, so it starts without the key. It then
 * fills rows through open or straight through setRow, and judges the result by the list read back,
 * by the stored values or by the bytes of the store file.
 */
#include "season/season_document.h"

#include "harnix/registry.h"
#include "support/file_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

const QString kFiles = QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Files");

class RecentFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from a path in dir, so dir must stay declared above it: members are initialized in
    // declaration order.
    harnix::Registry registry { dir.filePath(QStringLiteral("store.reg")) };

    void setRow(const QString& name, const QString& value) const
    {
        registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kFiles, name, value, 0);
    }
    void open(const QString& path) const { season::AddRecentFile(registry, path); }
    QStringList recent() const
    {
        return season::LoadRecent(registry).value_or(QStringList { QStringLiteral("<none>") });
    }
};

TEST_F(RecentFiles, TheMostRecentComesFirstAndTheOldestDropsOut)
{
    const QString a = QStringLiteral("/s/A.vls"), b = QStringLiteral("/s/B.vls"), c = QStringLiteral("/s/C.vls"),
                  d = QStringLiteral("/s/D.vls");
    open(a);
    open(b);
    open(c);
    // A sits in the last row of C, B, A. It moves to the front and the others slide down, so
    // nothing is lost.
    open(a);
    EXPECT_EQ(recent(), (QStringList { a, c, b }));
    // D is new, so all rows shift and B falls off the end.
    open(d);
    EXPECT_EQ(recent(), (QStringList { d, a, c }));
    open(c); // found in the last row
    EXPECT_EQ(recent(), (QStringList { c, d, a }));
    open(QStringLiteral("/s/c.vls")); // texts compare with their letter case
    EXPECT_EQ(recent(), (QStringList { QStringLiteral("/s/c.vls"), c, d }));
}

TEST_F(RecentFiles, TheFirstOpenOnAnEmptyKeyWritesAllThreeRows)
{
    // Without the key the answer is nullopt, not an empty list.
    EXPECT_EQ(season::LoadRecent(registry), std::nullopt);
    open(QStringLiteral("/s/A.vls"));
    harnix::TaggedValue expected = harnix::TaggedValue::table(3, 2);
    const QString rows[3][2] = { { QStringLiteral("0"), QStringLiteral("/s/A.vls") },
        { QStringLiteral("1"), QString() }, { QStringLiteral("2"), QString() } };
    for (int r = 0; r < 3; ++r) {
        expected.asTable().at(r, 0) = rows[r][0];
        expected.asTable().at(r, 1) = rows[r][1];
    }
    EXPECT_EQ(registry.GetAllValues(harnix::HKEY_CURRENT_USER, kFiles), expected);
    EXPECT_EQ(recent(), QStringList { QStringLiteral("/s/A.vls") });
}

TEST_F(RecentFiles, ReopeningTheMostRecentWritesNothing)
{
    // Rows under other names show any write: it would add the values "0", "1" and "2".
    for (const bool ownNames : { true, false }) {
        SCOPED_TRACE(ownNames ? "rows 0, 1, 2" : "rows under other names");
        // Both passes share one fixture, so the rows of the first must go before the second writes
        // its own.
        QFile::remove(registry.storePath());
        setRow(ownNames ? QStringLiteral("0") : QStringLiteral("first"), QStringLiteral("/s/A.vls"));
        setRow(ownNames ? QStringLiteral("1") : QStringLiteral("second"), QStringLiteral("/s/B.vls"));
        const QByteArray before = readFileBytes(registry.storePath());
        open(QStringLiteral("/s/A.vls"));
        EXPECT_EQ(readFileBytes(registry.storePath()), before);
    }
}

TEST_F(RecentFiles, AKeyWithMoreRowsMovesNothingForALaterRowAndShowsThreeAtMost)
{
    for (const char* name : { "0", "1", "2", "3" })
        setRow(QLatin1String(name), QStringLiteral("/s/") + QLatin1String(name));
    // This path is in the fourth row, beyond the three that are shown, so the order must stay 0,
    // 1, 2.
    open(QStringLiteral("/s/3"));
    EXPECT_EQ(recent(), (QStringList { QStringLiteral("/s/0"), QStringLiteral("/s/1"), QStringLiteral("/s/2") }));
    EXPECT_EQ(
        registry.GetValue(harnix::HKEY_CURRENT_USER, kFiles, QStringLiteral("3")).toText(), QStringLiteral("/s/3"));
}

TEST_F(RecentFiles, AShortKeyIsFilledToThreeRows)
{
    setRow(QStringLiteral("0"), QStringLiteral("/s/A.vls"));
    open(QStringLiteral("/s/B.vls"));
    EXPECT_EQ(recent(), (QStringList { QStringLiteral("/s/B.vls"), QStringLiteral("/s/A.vls") }));
    // Row 2 must exist with an empty text, which is not the same as a missing value.
    EXPECT_EQ(
        registry.GetValue(harnix::HKEY_CURRENT_USER, kFiles, QStringLiteral("2")), harnix::TaggedValue(QString()));
}

TEST_F(RecentFiles, EmptyRowsAreNotShown)
{
    setRow(QStringLiteral("0"), QStringLiteral("/s/A.vls"));
    // The gap is in the middle to show that an empty row is skipped and does not end the list.
    setRow(QStringLiteral("1"), QString());
    setRow(QStringLiteral("2"), QStringLiteral("/s/C.vls"));
    EXPECT_EQ(recent(), (QStringList { QStringLiteral("/s/A.vls"), QStringLiteral("/s/C.vls") }));
}

} // namespace

} // namespace velmora::test
