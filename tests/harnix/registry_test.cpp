/*
 * Tests Registry, which keeps values under two root keys in one REGEDIT4 text file. SaveValue
 * reads the store, changes one value and writes it back, while GetValue and GetAllValues answer
 * from the parsed file. Most tests use a store in a temporary folder and look both at the values
 * returned and at the text on disk. Others cover what the file is exposed to: a second process,
 * edits from outside, damage, a full disk and an environment variable that moves it.
 */
#include "harnix/registry.h"

#include "harnix/runtime_error.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/full_file_system.h"
#include "support/qt_gtest_printers.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

namespace {

const QString kSettings = QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Settings");

// The store lies two folders deep in a new temporary folder. Neither those folders nor the file
// exist at first, so the first SaveValue has to create them.
class ClsReg : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString storeText() const { return QString::fromUtf8(readFileBytes(m_store)); }
    void writeStore(const QByteArray& text) const { writeFileBytes(m_store, text); }

    // The declaration order matters: the store path is built from the folder, and the registry
    // from the store path.
    QTemporaryDir m_dir;
    QString m_store = m_dir.filePath(QStringLiteral("config/Quillon/velmora-registry.reg"));
    harnix::Registry m_reg { m_store };
};

// Two running copies share the store; without a lock the last writer dropped what the other wrote.
TEST_F(ClsReg, WritesOfTwoProcessesAtOnceAreAllKept)
{
    // Creates the store before the fork, so both processes begin with the same existing file.
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Start", "x", 0);
    constexpr int kValues = 60;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // From here both processes run the same loop. The prefix keeps their names apart, so no write
    // may replace another and 120 values must stand at the end.
    const char* side = child == 0 ? "child" : "parent";
    int failures = 0;
    for (int i = 0; i < kValues; ++i) {
        try {
            // A new Registry per write means that nothing is carried over from an earlier read by
            // the same object.
            harnix::Registry(m_store).SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_DWORD, kSettings,
                QStringLiteral("%1%2").arg(QLatin1String(side)).arg(i), QString(), i);
        } catch (const harnix::RuntimeError&) {
            // Only counted here, because a test failure recorded in the child would be lost with
            // it; the child passes its result on as its exit status.
            ++failures;
        }
    }
    // The child leaves without running destructors. A normal return would let its copy of the
    // fixture delete the temporary folder while the parent still writes there, and would go on
    // with the remaining tests.
    if (child == 0)
        ::_exit(failures == 0 ? 0 : 1);
    int status = 0;
    // Waiting for the child first makes sure that its last write is done before the values are
    // read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failures, 0);
    for (const char* who : { "child", "parent" }) {
        for (int i = 0; i < kValues; ++i) {
            SCOPED_TRACE(testing::Message() << who << i);
            EXPECT_EQ(m_reg.GetValue(
                          harnix::HKEY_CURRENT_USER, kSettings, QStringLiteral("%1%2").arg(QLatin1String(who)).arg(i)),
                harnix::TaggedValue(i));
        }
    }
}

// A value that already stands is not written again: no write, and no wait for the lock that
// another running copy holds (each start sets values that rarely change).
TEST_F(ClsReg, AValueThatAlreadyStandsNeedsNoLock)
{
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Path", "/opt/velmora", 0);
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_DWORD, kSettings, "Count", QString(), 7);
    const QByteArray before = readFileBytes(m_store);
    // Stands in for a second running copy by holding the store's lock file until the test ends. A
    // save that did want the lock could not get it.
    QLockFile other(m_store + QStringLiteral(".lock"));
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    // Both kinds of value are tried, as a text and a number are compared with what stands in
    // different ways.
    EXPECT_NO_THROW(m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Path", "/opt/velmora", 0));
    EXPECT_NO_THROW(m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_DWORD, kSettings, "Count", QString(), 7));
    EXPECT_EQ(readFileBytes(m_store), before);
}

// A registry write on a full disk once left the store empty.
TEST(ClsRegFullDisk, AFailedWriteKeepsTheStore)
{
    FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString store = disk.path() + QStringLiteral("/velmora-registry.reg");
    const harnix::Registry reg(store);
    // Saved while there is room, so there is something to lose when the next write fails.
    reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Gp2Path", "/games/gp2", 0);
    const QByteArray before = readFileBytes(store);
    disk.fill();
    EXPECT_NE(errorOf([&] {
        reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "TrackPath", "/tracks", 0);
    }),
        0);
    // The old file must be whole, byte for byte, and the same object must still read the value
    // saved before.
    EXPECT_EQ(readFileBytes(store), before);
    EXPECT_EQ(reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, "Gp2Path"),
        harnix::TaggedValue(QStringLiteral("/games/gp2")));
}

TEST_F(ClsReg, MissingValuesKeysAndStoreReadAsEmpty)
{
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, "TrackPath").isEmpty());
    // The number 1 in place of a table is the answer when there is nothing to list. It is the same
    // for a missing store and for a key without values, so callers have to test isTable() first.
    EXPECT_EQ(m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, kSettings), harnix::TaggedValue(1));
    EXPECT_FALSE(QFile::exists(m_store)); // reading never creates the store

    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Gp2Path", "/games/gp2", 0);
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, "TrackPath").isEmpty());
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings + "\\Nope", "Gp2Path").isEmpty());
    // The same path under the other root is a different key.
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CLASSES_ROOT, kSettings, "Gp2Path").isEmpty());
    EXPECT_EQ(m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, "Software\\Quillon"),
        harnix::TaggedValue(1)); // a key without values
    // A text that is no number converts to 0 and raises no error.
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, "Gp2Path").toInt(), 0);
}

TEST_F(ClsReg, TextsAndNumbersComeBack)
{
    struct Case {
        QString name;
        qint32 type;
        QString text;
        qint32 number;
        harnix::TaggedValue expected;
    };
    // REG_SZ takes the text argument and REG_DWORD the number; the row with "ignored" shows that
    // the text plays no part for a number.
    const std::vector<Case> cases = {
        { "Nr", harnix::REG_SZ, "41", 0, QString("41") },
        { "Empty", harnix::REG_SZ, "", 0, QString("") },
        { "Quoted", harnix::REG_SZ, "C:\\Games\\\"GP2\"", 0, QString("C:\\Games\\\"GP2\"") },
        { "Unicode", harnix::REG_SZ, QString::fromUtf8("/home/zoë/トラック; x=1 [a]"), 0,
            QString::fromUtf8("/home/zoë/トラック; x=1 [a]") },
        { "Lines", harnix::REG_SZ, "one\r\ntwo", 0, QString("one\r\ntwo") },
        { "Count", harnix::REG_DWORD, "", 10, 10 },
        { "Negative", harnix::REG_DWORD, "ignored", -5, -5 },
    };
    // All values are saved before the first is read, so each save also has to keep the ones before
    // it.
    for (const Case& c : cases)
        m_reg.SaveValue(harnix::HKEY_CURRENT_USER, c.type, kSettings, c.name, c.text, c.number);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, c.name), c.expected);
    }
    const QString text = storeText();
    EXPECT_TRUE(text.startsWith("REGEDIT4\n"));
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings]\n"));
    EXPECT_TRUE(text.contains("\"Nr\"=\"41\"\n"));
    EXPECT_TRUE(text.contains("\"Empty\"=\"\"\n")); // zero bytes, no terminating zero
    // Backslashes and quotes each get a backslash in front, so one backslash in the value is two
    // in the file.
    EXPECT_TRUE(text.contains("\"Quoted\"=\"C:\\\\Games\\\\\\\"GP2\\\"\"\n"));
    EXPECT_TRUE(text.contains("\"Count\"=dword:0000000a\n"));
    // Negative numbers are written as their 32-bit two's complement: -5 is fffffffb.
    EXPECT_TRUE(text.contains("\"Negative\"=dword:fffffffb\n"));
    // A line break cannot stand inside a quoted value, so the text is written as its bytes, with
    // 0d,0a for CR LF.
    EXPECT_TRUE(text.contains("\"Lines\"=hex(1):6f,6e,65,0d,0a,74,77,6f\n"));
}

// An empty value name means the key's default value, written as "@" in the file. Both roots lie in
// one file, yet ".vls" under one is not ".vls" under the other.
TEST_F(ClsReg, DefaultValueAndClassesRootShareTheStore)
{
    m_reg.SaveValue(harnix::HKEY_CLASSES_ROOT, harnix::REG_SZ, ".vls", "", "Velmora", 0);
    m_reg.SaveValue(
        harnix::HKEY_CLASSES_ROOT, harnix::REG_SZ, "Velmora\\Shell\\Open\\Command", "", "\"/opt/velm\" \"%1\"", 0);
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, ".vls", "", "not the same key", 0);
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CLASSES_ROOT, ".vls", ""), harnix::TaggedValue(QString("Velmora")));
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CLASSES_ROOT, "Velmora\\Shell\\Open\\Command", "").toText(),
        "\"/opt/velm\" \"%1\"");
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, ".vls", "").toText(), "not the same key");
    const QString text = storeText();
    EXPECT_TRUE(text.contains("[HKEY_CLASSES_ROOT\\.vls]\n@=\"Velmora\"\n"));
    EXPECT_TRUE(text.contains("[HKEY_CLASSES_ROOT\\Velmora]\n")); // keys along the path are created
}

// Type 3 is neither of the two types that SaveValue stores. The call raises no error, but it
// leaves only the key behind, which then lists like any key without values.
TEST_F(ClsReg, OtherTypesCreateTheKeyOnly)
{
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, 3, kSettings, "Blob", "abc", 7);
    EXPECT_TRUE(storeText().contains("[HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings]\n"));
    EXPECT_FALSE(storeText().contains("Blob"));
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, "Blob").isEmpty());
    EXPECT_EQ(m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, kSettings), harnix::TaggedValue(1));
}

TEST_F(ClsReg, NamesAndPathsIgnoreCaseAndKeepTheirPlace)
{
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "TrackPath", "/a", 0);
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Gp2Path", "/b", 0);
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_DWORD, kSettings, "Nr", "", 3);
    // Path and name differ from the first save in case, and the path ends in a backslash. It is
    // still the same value, so "/a" becomes "/c" and no second key appears.
    m_reg.SaveValue(
        harnix::HKEY_CURRENT_USER, harnix::REG_SZ, "SOFTWARE\\quillon\\GP2 VELMORA\\settings\\", "TRACKPATH", "/c", 0);

    EXPECT_EQ(
        m_reg.GetValue(harnix::HKEY_CURRENT_USER, "software\\Quillon\\gp2 velmora\\SETTINGS", "trackpath").toText(),
        "/c");
    // Column 0 holds the names and column 1 the data, in the order in which the values were first
    // saved. The overwritten value stays in row 0 under its first spelling.
    const harnix::TaggedValue all = m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, kSettings);
    ASSERT_TRUE(all.isTable());
    const harnix::TaggedValue::Table& t = all.asTable();
    ASSERT_EQ(t.rows, 3);
    ASSERT_EQ(t.columns, 2);
    const std::vector<std::pair<QString, harnix::TaggedValue>> expected
        = { { "TrackPath", QString("/c") }, { "Gp2Path", QString("/b") }, { "Nr", 3 } };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(t.at(r, 0), harnix::TaggedValue(expected[static_cast<size_t>(r)].first));
        EXPECT_EQ(t.at(r, 1), expected[static_cast<size_t>(r)].second);
    }
    // A second heading for the same key would mean that the differently written path had made a
    // key of its own.
    EXPECT_EQ(storeText().count("[HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings]"), 1);
}

TEST_F(ClsReg, ValuesWrittenByOthersReadByTheirType)
{
    // Has what hand-written files may contain: CR LF line ends, a comment line, a value continued
    // on the next line and blanks around the equals sign.
    writeStore("REGEDIT4\r\n\r\n"
               "; written by hand\r\n"
               "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
               "\"WithZero\"=hex(1):41,42,00,43\r\n"
               "\"NoZero\"=hex(1):41,42\r\n"
               "\"Binary\"=hex:01,02\r\n"
               "\"Expand\"=hex(2):25,00\r\n"
               "\"ShortDword\"=hex(4):05\r\n"
               "\"Wrapped\"=hex(1):61,62,\\\r\n"
               "  63,64\r\n"
               "  \"Spaced\" = \"x\"\r\n");
    const QString key = "Software\\Test";
    // Text ends at the first zero byte, so 41,42,00,43 reads as "AB". Without a zero, all bytes
    // count.
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "WithZero").toText(), "AB");
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "NoZero").toText(), "AB");
    // Types that cannot be expressed as text or number read as empty, the same as a missing value.
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "Binary").isEmpty());
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "Expand").isEmpty());
    // A dword with fewer than four bytes is still read, here from the single byte 05.
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "ShortDword"), harnix::TaggedValue(5));
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "Wrapped").toText(), "abcd");
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "Spaced").toText(), "x");

    const harnix::TaggedValue all = m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, key);
    ASSERT_TRUE(all.isTable());
    // Values that read as empty are listed all the same, so the table has all seven rows, and row
    // 2 has a name with empty data.
    ASSERT_EQ(all.asTable().rows, 7);
    EXPECT_EQ(all.asTable().at(2, 0).toText(), "Binary");
    EXPECT_TRUE(all.asTable().at(2, 1).isEmpty());

    // A write elsewhere keeps those values byte for byte.
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, key, "New", "n", 0);
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, "WithZero").toText(), "AB");
    // The bytes after the zero are written back although GetValue does not show them.
    EXPECT_TRUE(storeText().contains("\"WithZero\"=hex(1):41,42,00,43\n"));
    EXPECT_TRUE(storeText().contains("\"Expand\"=hex(2):25,00\n"));
}

// GetAllValues has limits that GetValue lacks: 4000 bytes of data and 254 characters of name. A
// value over either limit ends the list, and those behind it are left out even though they would
// fit.
TEST_F(ClsReg, EnumerationStopsAtTheFirstValueTooLargeForItsBuffers)
{
    struct Case {
        const char* what;
        QString name;
        qsizetype dataSize;
        int rowsBefore; // rows returned when this value stands second of three
    };
    const std::vector<Case> cases = {
        { "4000 bytes fit", "Big", 4000, 3 },
        { "4001 bytes stop", "Big", 4001, 1 },
        { "254-character name fits", QString(254, 'n'), 1, 3 },
        { "255-character name stops", QString(255, 'n'), 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index becomes part of the key, so every case lists only its own three values.
        const QString key = QStringLiteral("Software\\Case%1").arg(&c - cases.data());
        m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, key, "First", "1", 0);
        m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, key, c.name, QString(c.dataSize, 'd'), 0);
        m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, key, "Last", "3", 0);
        const harnix::TaggedValue all = m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, key);
        ASSERT_TRUE(all.isTable());
        // With the large value second, a stop leaves just "First", so 1 row; otherwise all 3 come
        // back.
        EXPECT_EQ(all.asTable().rows, c.rowsBefore);
        EXPECT_EQ(all.asTable().at(0, 1).toText(), "1");
        // The value itself is still there for GetValue.
        EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, key, c.name).toText().size(), c.dataSize);
    }
    // When the very first value is too large, the key yields no value.
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, "Software\\Huge", "Big", QString(4001, 'd'), 0);
    // The list ends before its first row, so the result cannot be told from that of a key without
    // values.
    EXPECT_EQ(m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, "Software\\Huge"), harnix::TaggedValue(1));
}

// Reads are answered from the last parse while the file stays as it is; another copy's write
// replaces the file, and an edit by hand changes its size or time.
TEST_F(ClsReg, AStoreChangedByAnotherWriterIsReadAgain)
{
    const auto store = [](const char* value) {
        return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Test]\r\n\"V\"=\"" + QByteArray(value) + "\"\r\n";
    };
    writeStore(store("a"));
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, "Software\\Test", "V").toText(), "a");

    const QString replacement = m_store + QStringLiteral(".new");
    // A file of equal size shows that comparing sizes is not enough to notice the change.
    writeFileBytes(replacement, store("b")); // the same size
    // QFile::rename does not overwrite an existing file, so the old store has to go first. The new
    // file was made while the old one still existed, so the two are distinct files.
    ASSERT_TRUE(QFile::remove(m_store));
    ASSERT_TRUE(QFile::rename(replacement, m_store));
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, "Software\\Test", "V").toText(), "b");

    // Writes to the path directly, without a rename, and with one byte more than before.
    writeStore(store("cc"));
    EXPECT_EQ(m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, "Software\\Test").asTable().at(0, 1).toText(), "cc");
    ASSERT_TRUE(QFile::remove(m_store));
    // Once the store is gone, values remembered from the last parse may not be returned any more.
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, "Software\\Test", "V").isEmpty());
}

TEST_F(ClsReg, DamagedStoreIsReportedAndLeftUnchanged)
{
    // Each entry breaks one rule: wrong or missing header, a line that is no value, a value before
    // any key, a foreign root, an open quote or bracket, nine digits in a dword, a bad hex digit,
    // a continuation with nothing after it, an unknown escape, and bytes that are not UTF-8.
    const std::vector<QByteArray> damaged = {
        "garbage\n[HKEY_CURRENT_USER\\Software]\n",
        "Windows Registry Editor Version 5.00\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\nthis is no value\n",
        "REGEDIT4\n\"Orphan\"=\"value before any key\"\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Open\"=\"no closing quote\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Bad\"=dword:123456789\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Bad\"=hex:4g\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Cut\"=hex:41,\\\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Esc\"=\"\\n\"\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software\n",
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"Bytes\"=\"\xff\xfe\"\n",
    };
    for (const QByteArray& content : damaged) {
        SCOPED_TRACE(content.toStdString());
        writeStore(content);
        // Reading one value, listing and saving must all refuse. For saving this matters most,
        // because writing back a store that was only partly understood would drop the rest of its
        // content.
        for (int op = 0; op < 3; ++op) {
            try {
                if (op == 0)
                    m_reg.GetValue(harnix::HKEY_CURRENT_USER, "Software", "X");
                else if (op == 1)
                    m_reg.GetAllValues(harnix::HKEY_CURRENT_USER, "Software");
                else
                    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, "Software", "X", "y", 0);
                ADD_FAILURE() << "no error from operation " << op;
            } catch (const harnix::RuntimeError& e) {
                // The message has to name the store so that the user can find the file.
                EXPECT_TRUE(e.description().contains("velmora-registry.reg")) << e.what();
                EXPECT_TRUE(e.description().contains("damaged")) << e.what();
            }
        }
        // Compared after all three operations, so a save that rewrote the file before failing
        // would show here.
        EXPECT_EQ(readFileBytes(m_store), content);
    }
}

TEST_F(ClsReg, AnEmptyStoreFileIsAnEmptyStore)
{
    // A file of zero bytes is accepted without the REGEDIT4 header that any other content needs,
    // and a save can build on it.
    writeStore("");
    EXPECT_TRUE(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, "Nr").isEmpty());
    m_reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Nr", "1", 0);
    EXPECT_EQ(m_reg.GetValue(harnix::HKEY_CURRENT_USER, kSettings, "Nr").toText(), "1");
}

TEST_F(ClsReg, AFailedWriteIsReported)
{
    // A plain file in the place of the folder makes creating the store impossible, whatever rights
    // the user running the tests has.
    writeFileBytes(m_dir.filePath("blocker"), "a file where the folder should be");
    const harnix::Registry blocked(m_dir.filePath("blocker/velmora-registry.reg"));
    EXPECT_THROW(
        blocked.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Nr", "1", 0), harnix::RuntimeError);
}

TEST(ClsRegLocation, EnvironmentNamesTheStore)
{
    // Value and presence are kept separately, since a variable that is set but empty gives the
    // same bytes as one that is not set.
    const QByteArray previous = qgetenv("VELMORA_REGISTRY");
    const bool had = qEnvironmentVariableIsSet("VELMORA_REGISTRY");
    QTemporaryDir dir;
    const QString path = dir.filePath("reg.reg");
    qputenv("VELMORA_REGISTRY", QFile::encodeName(path));
    {
        // Made after the variable is set, because a Registry without a path looks up its location
        // itself.
        harnix::Registry reg;
        EXPECT_EQ(reg.storePath(), path);
        reg.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, kSettings, "Nr", "2", 0);
        EXPECT_TRUE(QFile::exists(path));
    }
    qunsetenv("VELMORA_REGISTRY");
    // Only the path is compared here. Nothing is saved through this object, so the user's own
    // store is not written.
    EXPECT_EQ(harnix::Registry().storePath(), harnix::Registry::defaultStorePath());
    EXPECT_TRUE(harnix::Registry::defaultStorePath().endsWith("/Quillon/velmora-registry.reg"));
    // The checks above are not fatal, so a failed one still gets here and later tests find the
    // environment as it was.
    if (had)
        qputenv("VELMORA_REGISTRY", previous);
}

} // namespace

} // namespace velmora::test
