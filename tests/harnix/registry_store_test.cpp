/*
 * Tests RegistryStore, the registry held in memory, and its REGEDIT4 text form. Keys are made with
 * createKey and filled with setValue; serialize turns the store into text and parse builds a store
 * from it. Most of the checks concern what must survive that round trip or be refused before it
 * can spoil the line-based text.
 */
#include "harnix/registry_store.h"

#include "harnix/runtime_error.h"
#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Each case goes through a new store, is written, parsed and written again. The second text must
// equal the first, so saving an unchanged store alters nothing.
TEST(RegistryStore, EveryKindOfValueSurvivesTheTextForm)
{
    struct Case {
        const char* what;
        quint32 type;
        QByteArray data;
        const char* line; // how it is written; nullptr when only the round trip matters
    };
    // A value gets the readable form only if that form can give back its exact bytes. The dword
    // bytes 78 56 34 12 are little-endian and read 12345678, but two bytes are no full dword and
    // become hex(4). Text with a zero byte or invalid UTF-8 becomes hex(1).
    const std::vector<Case> cases = {
        { "text", harnix::RegistryStore::kTypeText, "Gp2 Velmora", "\"V\"=\"Gp2 Velmora\"" },
        { "text with tab", harnix::RegistryStore::kTypeText, "a\tb", "\"V\"=\"a\tb\"" },
        { "text with its terminating zero", harnix::RegistryStore::kTypeText, QByteArray("ab\0", 3),
            "\"V\"=hex(1):61,62,00" },
        { "text that is no UTF-8", harnix::RegistryStore::kTypeText, "\xe9t\xe9", "\"V\"=hex(1):e9,74,e9" },
        { "dword", harnix::RegistryStore::kTypeDword, QByteArray("\x78\x56\x34\x12", 4), "\"V\"=dword:12345678" },
        { "dword of two bytes", harnix::RegistryStore::kTypeDword, QByteArray("\x01\x02", 2), "\"V\"=hex(4):01,02" },
        { "binary", harnix::RegistryStore::kTypeBinary, QByteArray("\0\xff", 2), "\"V\"=hex:00,ff" },
        { "empty binary", harnix::RegistryStore::kTypeBinary, QByteArray(), "\"V\"=hex:" },
        { "expandable text", 2, "%x%", "\"V\"=hex(2):25,78,25" },
        { "large type number", 0x1234, "a", "\"V\"=hex(1234):61" },
        { "long binary wraps", harnix::RegistryStore::kTypeBinary, QByteArray(200, '\x5a'), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harnix::RegistryStore store;
        harnix::RegistryStore::setValue(store.createKey("HKEY_CURRENT_USER\\Software\\T"), "V", c.type, c.data);
        const QByteArray text = store.serialize();
        // The added line feed makes the match reach the line's end; otherwise the expected "hex:"
        // of an empty value would also match "hex:00,ff".
        if (c.line != nullptr) {
            EXPECT_TRUE(text.contains(QByteArray(c.line) + '\n')) << text.toStdString();
        }
        const harnix::RegistryStore back = harnix::RegistryStore::parse(text, "t.reg");
        const harnix::RegistryStore::Key* key = back.findKey("HKEY_CURRENT_USER\\Software\\T");
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(key->values.size(), 1u);
        EXPECT_EQ(key->values.front().type, c.type);
        EXPECT_EQ(key->values.front().data, c.data);
        EXPECT_EQ(back.serialize(), text);
    }
}

TEST(RegistryStore, KeysComeInTheOrderTheyWereMadeWithTheirParents)
{
    harnix::RegistryStore store;
    store.createKey("HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings");
    store.createKey("HKEY_CLASSES_ROOT\\.vls");
    // Differs only in case from a path already there, so the three parents are found again and
    // keep their first spelling. Just "Files" is new, and it goes to the end, behind the other
    // root's key.
    store.createKey("hkey_current_user\\software\\quillon\\gp2 velmora\\Files");
    QStringList paths;
    for (const harnix::RegistryStore::Key& k : store.keys())
        paths << k.path;
    EXPECT_EQ(paths,
        QStringList({ "HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\Software\\Quillon",
            "HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora",
            "HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Settings", "HKEY_CLASSES_ROOT\\.vls",
            "HKEY_CURRENT_USER\\Software\\Quillon\\Gp2 Velmora\\Files" }));
}

TEST(RegistryStore, NamesThatWouldBreakTheLinesAreRefused)
{
    harnix::RegistryStore store;
    harnix::RegistryStore::Key& key = store.createKey("HKEY_CURRENT_USER\\Software");
    // Names end up inside single lines of the text, so a line feed or carriage return in one would
    // split its line.
    EXPECT_THROW(harnix::RegistryStore::setValue(key, "two\nlines", harnix::RegistryStore::kTypeText, "x"),
        harnix::RuntimeError);
    EXPECT_THROW(harnix::RegistryStore::keyPath("HKEY_CURRENT_USER", "Soft\rware"), harnix::RuntimeError);
    // This root is refused, though the name is well formed.
    EXPECT_THROW(harnix::RegistryStore::keyPath("HKEY_LOCAL_MACHINE", "Software"), harnix::RuntimeError);
}

TEST(RegistryStore, DamageNamesTheFileAndTheLine)
{
    try {
        harnix::RegistryStore::parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"ok\"=\"1\"\nbroken\n", "/cfg/store.reg");
        ADD_FAILURE() << "no error";
    } catch (const harnix::RuntimeError& e) {
        EXPECT_TRUE(e.description().contains("\"/cfg/store.reg\"")) << e.what();
        EXPECT_TRUE(e.description().contains("line 5")) << e.what();
    }
}

} // namespace

} // namespace velmora::test
