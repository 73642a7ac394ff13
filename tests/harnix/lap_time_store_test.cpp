/*
 * Exercises the lap time store, a text file with one record per line in Windows-1252, through
 * LapTimeStore. The tests write a store with SaveNew or as raw bytes, run one operation and
 * compare both the records read back and the bytes on disk. Record numbers start at 0 and close up
 * after a deletion. Much of the weight lies on failure: an add or deletion that cannot be
 * completed has to report an error number and leave the bytes as they were, also on a full disk.
 */
#include "harnix/lap_time_store.h"

#include "harnix/atomic_file.h"
#include "harnix/runtime_error.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"
#include "support/qt_gtest_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace velmora::test {

namespace {

// Holds a temporary folder, the store path and the path of the temporary file that the deleting
// calls take. No store exists at the start, so a test can begin with a missing one.
class ClsLapTime : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Writes records 0, 1 and 2, told apart by their times 1:24.145, 1:25.000 and 1:26.500. The
    // empty fields show that separators survive with nothing between them.
    void threeRecords() const
    {
        for (const char* line : { "1:24.145;1999-06-19;Qual;A;T;Monza", "1:25.000;;Race;B;;Imola", "1:26.500;;;;;" })
            m_laps.SaveNew(m_file, QString::fromLatin1(line));
    }
    // Must stay ahead of the two paths: members are initialised in the order of their declaration,
    // and both paths are built from this folder.
    QTemporaryDir m_dir;
    QString m_file = m_dir.filePath(QStringLiteral("Time.lda"));
    QString m_temp = m_dir.filePath(QStringLiteral("tmpTime.lda"));
    harnix::LapTimeStore m_laps;
};

TEST_F(ClsLapTime, CountOfAMissingStoreIsZeroAndCreatesIt)
{
    // Counting creates the empty file, unlike GetRecord and DeleteRecord, which answer a missing
    // store with error 53 and create nothing.
    EXPECT_EQ(m_laps.RecCount(m_file), 0);
    ASSERT_TRUE(QFile::exists(m_file));
    EXPECT_EQ(readFileBytes(m_file), QByteArray());
}

TEST_F(ClsLapTime, AllRecordsOfAMissingStoreAreNoneAndCreateIt)
{
    EXPECT_EQ(m_laps.getAllRecords(m_file), QStringList());
    ASSERT_TRUE(QFile::exists(m_file));
    EXPECT_EQ(readFileBytes(m_file), QByteArray());
}

TEST_F(ClsLapTime, AllRecordsMatchTheRecordsReadOneByOne)
{
    threeRecords();
    m_laps.SaveNew(m_file, QString::fromUtf8("1:20.000;;Race;Zoë;€uro;Spa"));
    const QStringList all = m_laps.getAllRecords(m_file);
    // Fatal on a mismatch, because the loop below uses the size of one reading as the range for
    // the other.
    ASSERT_EQ(all.size(), m_laps.RecCount(m_file));
    for (int i = 0; i < all.size(); ++i)
        EXPECT_EQ(all.at(i), m_laps.GetRecord(m_file, i));
}

TEST_F(ClsLapTime, RecordsAreCrLfLinesInWindows1252)
{
    threeRecords();
    EXPECT_EQ(m_laps.RecCount(m_file), 3);
    EXPECT_EQ(m_laps.GetRecord(m_file, 0), "1:24.145;1999-06-19;Qual;A;T;Monza");
    EXPECT_EQ(m_laps.GetRecord(m_file, 2), "1:26.500;;;;;");
    // Comparing the raw bytes shows that the last record has its CR LF too, which reading it back
    // would not reveal.
    EXPECT_EQ(readFileBytes(m_file),
        QByteArray("1:24.145;1999-06-19;Qual;A;T;Monza\r\n1:25.000;;Race;B;;Imola\r\n1:26.500;;;;;\r\n"));

    m_laps.SaveNew(m_file, QString::fromUtf8("1:20.000;;Race;Zoë;€uro;Spa"));
    // In Windows-1252 ë is the byte EB and € is 80, one byte each, where UTF-8 would take two and
    // three.
    EXPECT_TRUE(readFileBytes(m_file).endsWith("1:20.000;;Race;Zo\xEB;\x80uro;Spa\r\n"));
    EXPECT_EQ(m_laps.GetRecord(m_file, 3), QString::fromUtf8("1:20.000;;Race;Zoë;€uro;Spa"));
}

// Windows-1252 has no Ł. The record is turned down as a whole, with the character named in the
// message, instead of being stored with a substitute.
TEST_F(ClsLapTime, ARecordWithCharactersTheStoreCannotHoldIsRefused)
{
    threeRecords();
    const QByteArray before = readFileBytes(m_file);
    try {
        m_laps.SaveNew(m_file, QString::fromUtf8("1:20.000;;Race;Łukasz;T;Spa"));
        FAIL() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_TRUE(e.description().contains(QString::fromUtf8("Ł")));
    }
    EXPECT_EQ(readFileBytes(m_file), before);
}

TEST_F(ClsLapTime, LinesEndAtCrLfLfOrCr)
{
    struct Case {
        QByteArray content;
        QStringList lines;
    };
    // CR LF counts as one line end, so "a\r\r\nb" splits into "a", an empty line ended by the CR
    // LF, and "b". A line end closes a line and does not open another: "\n" is one empty record,
    // while an empty file has none.
    const std::vector<Case> cases = {
        { "", {} },
        { "a\r\nb\nc\rd", { "a", "b", "c", "d" } },
        { "a\r\n\r\n", { "a", "" } },
        { "\n", { "" } },
        { "a\r\r\nb", { "a", "", "b" } },
        { "last without end", { "last without end" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        writeFileBytes(m_file, c.content);
        ASSERT_EQ(m_laps.RecCount(m_file), c.lines.size());
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(m_laps.GetRecord(m_file, i), c.lines.at(i));
        EXPECT_EQ(m_laps.getAllRecords(m_file), c.lines);
    }
}

// The count an add returns and the record a deletion takes are what reading the store gives.
TEST_F(ClsLapTime, CountedAddsAndTakenRecordsMatchTheStore)
{
    const QString added = QStringLiteral("1:20.000;;Race;Zo\u00EB;;Spa");
    for (const QByteArray& content : { QByteArray(""), QByteArray("a\r\nb\nc\rd"), QByteArray("a\r\n\r\n"),
             QByteArray("a\r\r\nb"), QByteArray("last without end"), QByteArray("Zo\xEB;\x80\r\n") }) {
        SCOPED_TRACE(content.toStdString());
        writeFileBytes(m_file, content);
        const QStringList records = m_laps.getAllRecords(m_file);
        // The new record must come out as one of its own even after "last without end", where the
        // add has to supply the missing line end first.
        const qint32 count = m_laps.SaveNewCounted(m_file, added);
        EXPECT_EQ(count, m_laps.RecCount(m_file));
        EXPECT_EQ(m_laps.getAllRecords(m_file), records + QStringList { added });

        // First, last and one past the end. For the empty store these become 0, -1 and 0, so a
        // negative number is covered as well.
        for (const qint32 recNr : { 0, static_cast<qint32>(records.size()) - 1, static_cast<qint32>(records.size()) }) {
            SCOPED_TRACE(recNr);
            // The add above and the previous round changed the file, so every round starts from
            // the same content again.
            writeFileBytes(m_file, content);
            // A count can't be -1, so a call that leaves the variable alone is noticed. The count
            // is that from before the deletion and is also set when no record is taken.
            qint32 before = -1;
            const std::optional<QString> taken = m_laps.TakeRecord(m_file, m_temp, recNr, before);
            EXPECT_EQ(before, records.size());
            QStringList left = records;
            if (recNr >= 0 && recNr < records.size()) {
                ASSERT_TRUE(taken.has_value());
                EXPECT_EQ(*taken, records.at(recNr));
                left.removeAt(recNr);
                EXPECT_EQ(m_laps.getAllRecords(m_file), left);
            } else {
                EXPECT_FALSE(taken.has_value());
                // With no record to take, the bytes stay as they are, line ends included.
                // DeleteRecord differs here: a number past the end still rewrites the store with
                // CR LF.
                EXPECT_EQ(readFileBytes(m_file), content);
            }
        }
    }
}

TEST_F(ClsLapTime, DeleteRecordRenumbersTheRest)
{
    struct Case {
        qint32 recNr;
        QByteArray expected;
    };
    const std::vector<Case> cases = {
        { 1, "a\r\nc\r\n" }, { 0, "b\r\nc\r\n" }, { 2, "a\r\nb\r\n" },
        { 5, "a\r\nb\r\nc\r\n" }, // beyond the end: rewritten unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recNr);
        writeFileBytes(m_file, "a\r\nb\nc"); // the rewrite gives every line its CR LF
        m_laps.DeleteRecord(m_file, m_temp, c.recNr);
        EXPECT_EQ(readFileBytes(m_file), c.expected);
        EXPECT_FALSE(QFile::exists(m_temp));
    }
}

// Guards against new content being added behind an old temporary file. Were that so, "left over"
// would be record 0 and the count would be 3.
TEST_F(ClsLapTime, LeftoverTempFileDoesNotComeAheadOfTheRecords)
{
    threeRecords();
    writeFileBytes(m_temp, "left over\r\n");
    m_laps.DeleteRecord(m_file, m_temp, 0);
    EXPECT_EQ(m_laps.RecCount(m_file), 2);
    EXPECT_EQ(m_laps.GetRecord(m_file, 0), "1:25.000;;Race;B;;Imola");
}

TEST_F(ClsLapTime, ErrorsForMissingStoresAndRecordsPastTheEnd)
{
    const QString missing = m_dir.filePath(QStringLiteral("none.lda"));
    // Both calls need an existing store. The checks below make sure that neither the store nor the
    // temporary file appears as a side effect.
    EXPECT_EQ(errorOf([&] { m_laps.GetRecord(missing, 0); }), 53);
    EXPECT_EQ(errorOf([&] { m_laps.DeleteRecord(missing, m_temp, 0); }), 53);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QFile::exists(m_temp));

    threeRecords();
    // Three records have numbers 0 to 2, so 3 is past the end and gives 62. A negative number is
    // an invalid argument with its own number, 5, and in an empty store even 0 is past the end.
    EXPECT_EQ(errorOf([&] { m_laps.GetRecord(m_file, 3); }), 62);
    EXPECT_EQ(errorOf([&] { m_laps.GetRecord(m_file, -1); }), 5);
    writeFileBytes(m_file, "");
    EXPECT_EQ(errorOf([&] { m_laps.GetRecord(m_file, 0); }), 62);
}

// The deletion once replaced a 0600 store by a 0644 one, a link by a plain file (the real store
// kept the record) and rewrote a read-only store.
TEST_F(ClsLapTime, DeletionKeepsModeFollowsLinksAndRefusesReadOnly)
{
    threeRecords();
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_laps.DeleteRecord(m_file, m_temp, 0);
    // Qt reports the rights of the owner and those of the current user separately, so a 0600 file
    // of one's own shows four flags.
    EXPECT_EQ(QFile::permissions(m_file),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(m_laps.RecCount(m_file), 2);

    const QString link = m_dir.filePath(QStringLiteral("link.lda"));
    ASSERT_TRUE(QFile::link(m_file, link));
    // Deleting through the link must shrink the file it points to, from two records to one, while
    // the link itself stays a link.
    m_laps.DeleteRecord(link, m_temp, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(m_laps.RecCount(m_file), 1);

    const QByteArray before = readFileBytes(m_file);
    QFile::setPermissions(m_file, QFileDevice::ReadOwner);
    // Putting a new file in place of an old one needs write access to the folder, not to the old
    // file. The read-only mode therefore has to be respected by the deletion itself, by direct
    // path and through the link.
    EXPECT_EQ(errorOf([&] { m_laps.DeleteRecord(m_file, m_temp, 0); }), 75);
    EXPECT_EQ(errorOf([&] { m_laps.DeleteRecord(link, m_temp, 0); }), 75);
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFileBytes(m_file), before);
}

TEST_F(ClsLapTime, FailedDeletionLeavesTheStoreAsItWas)
{
    threeRecords();
    const QByteArray before = readFileBytes(m_file);
    // The store is named as its own temporary file. A deletion that cleared away leftovers at that
    // path would remove the records themselves, so the call has to fail with the store untouched.
    EXPECT_NE(errorOf([&] { m_laps.DeleteRecord(m_file, m_file, 1); }), 0);
    EXPECT_EQ(readFileBytes(m_file), before);

    FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString store = disk.path() + QStringLiteral("/Time.lda");
    writeFileBytes(store, before);
    disk.fill();
    // The shorter store still needs room for a second copy next to the old one, and the full disk
    // has none. The error must name the store, the file the caller knows.
    const harnix::RuntimeError error
        = caughtError([&] { m_laps.DeleteRecord(store, disk.path() + QStringLiteral("/tmpTime.lda"), 1); });
    EXPECT_EQ(error.number(), 61);
    EXPECT_TRUE(error.description().contains(store)) << error.description().toStdString();
    EXPECT_EQ(readFileBytes(store), before);
    // A half-written replacement may not stay behind in the folder either.
    EXPECT_EQ(tempFilesIn(disk.path()), QStringList());
}

// The deletion replaces the store in one step; the temporary file the caller names is not needed
// for that, so one that cannot be written does not stop it, and one left over goes.
TEST_F(ClsLapTime, DeletionNeverWritesTheTemporaryFile)
{
    threeRecords();
    // The folders of this path do not exist, so any attempt to open the temporary file would fail.
    m_laps.DeleteRecord(m_file, m_dir.filePath(QStringLiteral("no/such/dir/tmpTime.lda")), 0);
    EXPECT_EQ(m_laps.getAllRecords(m_file), QStringList({ "1:25.000;;Race;B;;Imola", "1:26.500;;;;;" }));

    writeFileBytes(m_temp, "left over\r\n");
    m_laps.DeleteRecord(m_file, m_temp, 0);
    EXPECT_EQ(m_laps.getAllRecords(m_file), QStringList({ "1:26.500;;;;;" }));
    EXPECT_FALSE(QFile::exists(m_temp));
}

// A full disk once left half a record without its line end in the store, and the next record
// was glued onto it. tmpfs gives room a page at a time, so a store a few bytes short of a page
// takes the first bytes of a record and then runs out: a short write.
TEST_F(ClsLapTime, AnAddOnAFullDiskLeavesTheStoreAsItWas)
{
    FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString store = disk.path() + QStringLiteral("/Time.lda");
    const QString record = QStringLiteral("1:11.111;2000-01-01;Qual;Ann;Works;Monza");
    struct Case {
        const char* name;
        std::optional<QByteArray> before; // nullopt: no store yet
        QByteArray joint; // what the next add puts before its record
    };
    // With pages of 4096 bytes, the third store has 4082 bytes and leaves 14 for a record that
    // needs 42 with its CR LF. The fourth fills its page exactly, so not one byte fits. The last
    // has 4089 bytes and leaves 7, enough for the joining CR LF and 5 bytes of the record; those
    // have to be taken back too.
    const Case cases[] = {
        { "no store", std::nullopt, "" },
        { "empty", QByteArray(""), "" },
        { "a page but a few bytes", QByteArray(4080, 'x') + "\r\n", "" },
        { "a whole page", QByteArray(4094, 'x') + "\r\n", "" },
        { "a last line without its end", QByteArray(4070, 'x') + "\r\n1:00.000;;Race;;;", "\r\n" },
    };
    // The add that counts the records reads the store first through the same handle.
    for (const bool counted : { false, true })
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(counted ? "counted" : "plain");
            // Clears the result of the round before, so that the case without a store really
            // starts without one.
            QFile::remove(store);
            if (c.before)
                writeFileBytes(store, *c.before);
            // Has to come after the store is written, which needs the room itself.
            disk.fill();
            const harnix::RuntimeError error = caughtError([&] {
                if (counted)
                    m_laps.SaveNewCounted(store, record);
                else
                    m_laps.SaveNew(store, record);
            });
            EXPECT_EQ(error.number(), 61);
            EXPECT_TRUE(error.description().contains(store)) << error.description().toStdString();
            if (c.before)
                EXPECT_EQ(readFileBytes(store), *c.before);
            else
                EXPECT_FALSE(QFileInfo::exists(store));

            // With room again, the same add must succeed, which shows that the failed one left
            // nothing for the new record to be glued onto.
            disk.drain();
            m_laps.SaveNew(store, record);
            EXPECT_EQ(readFileBytes(store), c.before.value_or(QByteArray()) + c.joint + record.toLatin1() + "\r\n");
            EXPECT_EQ(m_laps.getAllRecords(store).constLast(), record);
        }
}

TEST_F(ClsLapTime, AReadOnlyStoreTakesNoRecord)
{
    threeRecords();
    const QByteArray before = readFileBytes(m_file);
    QFile::setPermissions(m_file, QFileDevice::ReadOwner);
    const harnix::RuntimeError error
        = caughtError([&] { m_laps.SaveNew(m_file, QStringLiteral("1:20.000;;Race;;;")); });
    // Write access comes back before the checks, so the file is an ordinary one again whatever
    // they find.
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Adding to a read-only store gives 70, while deleting from one gives 75.
    EXPECT_EQ(error.number(), 70);
    EXPECT_TRUE(error.description().contains(m_file)) << error.description().toStdString();
    EXPECT_EQ(readFileBytes(m_file), before);
}

} // namespace

} // namespace velmora::test
