/*
 * Checks how a GP2Edit patch program is recognised by its signature and which data sections it is
 * found to carry. The images are built in memory or written to temporary files, with a count byte
 * set for chosen sections; a section whose byte is zero gives no entry. The signature check and
 * the section reading are separate, so a file can pass the first and still be too short for the
 * second. Further tests cover the text of section codes and the signature kept as a registry
 * setting.
 */
#include "game/gp2edit_codes.h"
#include "game/gp2edit_patch.h"

#include "game/game_install.h"
#include "harnix/registry.h"
#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/gp2edit_patch_fixture.h"
#include "support/qt_gtest_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures for the entries; beside the type, where GoogleTest looks for it.
namespace velmora::game {
// An entry prints as {Car JAMs (7), "CJ ", 7}; the quotes make the trailing space of the code
// visible.
inline void PrintTo(const Gp2EditEntry& entry, std::ostream* os)
{
    *os << '{' << entry.caption.toStdString() << ", \"" << entry.code.toStdString() << "\", " << entry.count << '}';
}
} // namespace velmora::game

namespace velmora::test {

namespace {

// The trailing space is part of the mark and brings it to twelve bytes.
const QByteArray kMark = "GP2Edit-Dos ";

QStringList captionsOf(const std::vector<game::Gp2EditEntry>& entries)
{
    QStringList captions;
    for (const game::Gp2EditEntry& entry : entries)
        captions << entry.caption;
    return captions;
}

TEST(Gp2EditCodes, ExeCodesAreKnownCodesOnly)
{
    struct Case {
        const char* exe;
        bool valid;
    };
    // A code is two capital letters, and one space separates it from the next. Just the space
    // after the last code may be missing. Doubled or leading spaces, lower case, quotes, line
    // breaks and other characters make the whole text invalid, even after a known code.
    const Case cases[] = {
        { "", true },
        { "TD ", true },
        { "TD", true }, // as the profile reader gives it back, trimmed
        { "CC DD ", true },
        { "CC DD", true },
        { "TD CC PC CS DD CD GS PD LD CJ HJ MH CP WJ SE JF ", true },
        { "td ", false },
        { "XX ", false },
        { "TD  ", false },
        { " TD", false },
        { "TDCC", false },
        { "TD &", false },
        { "TD & del *.*", false },
        { "TD\r\nCC ", false },
        { "TD \"", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        EXPECT_EQ(game::isValidExeCodes(QString::fromLatin1(c.exe)), c.valid);
    }
}

TEST(Gp2EditPatch, EachSectionIsReadAtItsOwnOffset)
{
    struct Case {
        const char* code;
        const char* caption; // with a byte of 7
    };
    const Case cases[] = {
        { "TD ", "Tram Data" },
        { "CC ", "Cockpit Colors" },
        { "PC ", "Pit Crew Colours" },
        { "CS ", "Car Settings" },
        { "DD ", "Damage Data" },
        { "CD ", "Camera Data" },
        { "GS ", "Game Settings" },
        { "PD ", "Points Data" },
        { "LD ", "Lap Data" },
        { "CJ ", "Car JAMs (7)" },
        { "HJ ", "Helmets JAMs" },
        { "MH ", "*Menu Helmets (7)" },
        { "CP ", "Cockpits (7)" },
        { "WJ ", "Wheel JAMs (7)" },
        { "SE ", "Sound Effects (7)" },
        { "JF ", "JAM Files (7)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // One section is set per image, so a count read at another section's offset would show as
        // a wrong entry or none. The count is 7 in the entry even where the caption does not show
        // it, as for Lap Data.
        const std::vector<game::Gp2EditEntry> entries
            = game::gp2EditSections(gp2EditPatchImage(kMark, { { QString::fromLatin1(c.code), 7 } }));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0], (game::Gp2EditEntry { QString::fromLatin1(c.caption), QString::fromLatin1(c.code), 7 }));
    }
}

TEST(Gp2EditPatch, SectionsComeInListOrderWithTheirCounts)
{
    // Given out of order on purpose: the result follows the fixed section order, not the order
    // here. The count 255 needs an unsigned byte; read as signed it would be -1.
    const QByteArray image = gp2EditPatchImage(
        kMark, { { "JF ", 255 }, { "CJ ", 12 }, { "LD ", 1 }, { "HJ ", 2 }, { "TD ", 1 }, { "CS ", 9 } });
    EXPECT_EQ(captionsOf(game::gp2EditSections(image)),
        QStringList({ "Tram Data", "Car Settings", "Lap Data", "Car JAMs (12)", "Helmets JAMs", "JAM Files (255)" }));
    EXPECT_TRUE(game::gp2EditSections(gp2EditPatchImage(kMark, {})).empty());
}

TEST(Gp2EditPatch, ImageMustHoldTheSectionTable)
{
    // The Lap Data byte is the last one read.
    EXPECT_EQ(captionsOf(game::gp2EditSections(gp2EditPatchImage(kMark, { { "LD ", 1 } }, game::kGp2EditSectionsEnd))),
        QStringList({ "Lap Data" }));
    // One byte less is an error although no section is set, so a cut image is not mistaken for a
    // patch without sections.
    EXPECT_EQ(errorOf([] { game::gp2EditSections(gp2EditPatchImage(kMark, {}, game::kGp2EditSectionsEnd - 1)); }), 62);
    EXPECT_EQ(errorOf([] { game::gp2EditSections(QByteArray()); }), 62);
}

TEST(Gp2EditPatch, SignatureComparedByteForByte)
{
    const qint64 markEnd = game::kGp2EditSignatureOffset + game::kGp2EditSignatureSize;
    struct Case {
        const char* name;
        QByteArray image;
        bool marked;
    };
    QByteArray shifted = gp2EditPatchImage({}, {});
    // Overwrites as many bytes as it inserts, so the image keeps its length and the mark is merely
    // one byte out of place.
    shifted.replace(game::kGp2EditSignatureOffset + 1, kMark.size(), kMark);
    const Case cases[] = {
        { "the mark", gp2EditPatchImage(kMark, {}), true },
        { "ends with the mark", gp2EditPatchImage(kMark, {}, markEnd), true },
        { "last byte differs", gp2EditPatchImage("GP2Edit-Dos!", {}), false },
        { "case differs", gp2EditPatchImage("GP2EDIT-DOS ", {}), false },
        { "one byte later", shifted, false },
        { "no mark", gp2EditPatchImage({}, {}), false },
        { "cut inside the mark", gp2EditPatchImage(kMark, {}, markEnd - 1), false },
        { "empty", QByteArray(), false },
    };
    // Unlike the section reading, an image too short for the mark is an ordinary no and not an
    // error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game::hasGp2EditSignature(c.image, kMark), c.marked);
    }
}

TEST(Gp2EditPatch, FilesAreReadOrRefusedWithAnError)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString patch = temp.filePath("patch.exe");
    writeGp2EditPatch(patch, kMark, { { "TD ", 1 }, { "CS ", 1 } });
    EXPECT_EQ(QFile(patch).size(), kGp2EditPatchFixtureSize);
    EXPECT_TRUE(game::isGp2EditPatchFile(patch, kMark));
    EXPECT_FALSE(game::isGp2EditPatchFile(patch, "GP2Edit-Win "));
    EXPECT_EQ(captionsOf(game::readGp2EditSections(patch)), QStringList({ "Tram Data", "Car Settings" }));

    // A patch program longer than the part we read.
    const QString large = temp.filePath("large.exe");
    writeGp2EditPatch(large, kMark, { { "SE ", 3 } }, 400000);
    EXPECT_EQ(captionsOf(game::readGp2EditSections(large)), QStringList({ "Sound Effects (3)" }));

    const QString shortFile = temp.filePath("short.exe");
    // Long enough for the mark but not for the section table, so recognising the file says nothing
    // about whether its sections can be read.
    writeGp2EditPatch(shortFile, kMark, {}, 46000);
    EXPECT_TRUE(game::isGp2EditPatchFile(shortFile, kMark));
    EXPECT_EQ(errorOf([&] { game::readGp2EditSections(shortFile); }), 62);

    const QString tiny = temp.filePath("tiny.exe");
    writeFileBytes(tiny, "MZ");
    EXPECT_FALSE(game::isGp2EditPatchFile(tiny, kMark));

    // A file that cannot be opened is an error, not a plain no: 53 when it is missing and 75 when
    // the path is a folder.
    EXPECT_EQ(errorOf([&] { game::isGp2EditPatchFile(temp.filePath("missing.exe"), kMark); }), 53);
    EXPECT_EQ(errorOf([&] { game::readGp2EditSections(temp.filePath("missing.exe")); }), 53);
    EXPECT_EQ(errorOf([&] { game::isGp2EditPatchFile(temp.path(), kMark); }), 75);
}

TEST(Gp2EditPatch, SignatureIsASetting)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The registry is backed by a file in the temporary folder, so the test starts without a
    // stored signature.
    const harnix::Registry registry(temp.filePath("registry.reg"));
    auto configure = [&](const QString& text) {
        registry.SaveValue(
            harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(), "Gp2EditSignature", text);
    };

    // The default has to meet the length rule that configured values are held to.
    EXPECT_EQ(game::defaultGp2EditSignature().size(), game::kGp2EditSignatureSize);
    EXPECT_EQ(game::gp2EditSignature(registry), kMark);

    struct Case {
        QString configured;
        QByteArray bytes; // empty: refused
    };
    // A value must have exactly twelve characters, so nine and thirteen are refused with error
    // 380. É must become the single byte C9; as UTF-8 it would take two. The expected literal is
    // split after it because the d that follows is a hex digit and would be read into the escape.
    const Case cases[] = {
        { "PatchMark1.0", "PatchMark1.0" },
        { QString::fromUtf8("Édit-Dos 1.0"),
            "\xC9"
            "dit-Dos 1.0" },
        { "", kMark }, // an empty value is no value
        { "PatchMark", {} },
        { "PatchMark1.0 ", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured.toStdString());
        configure(c.configured);
        if (c.bytes.isEmpty())
            EXPECT_EQ(errorOf([&] { game::gp2EditSignature(registry); }), 380);
        else
            EXPECT_EQ(game::gp2EditSignature(registry), c.bytes);
    }
}

} // namespace

} // namespace velmora::test
