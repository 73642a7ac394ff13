/*
 * Builds GP2Edit patch files for tests, as bytes in memory or as a file on disk. Both ways look up
 * each section code in the same offset table and place the signature and one byte per section on a
 * background of zeros. What does not fit in the requested size is left out, so a test can make a
 * truncated file.
 */
#include "support/gp2edit_patch_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace velmora::test {

namespace {

// The patch file layout written out here rather than taken from the program's tables, so that a
// wrong offset there reads the wrong byte and fails a test.
constexpr qint64 kSignatureOffset = 45444;

struct SectionOffset {
    const char* code;
    qint64 offset;
};

// The codes include a trailing blank and are compared whole, so "CJ" without it is unknown and
// throws.
constexpr SectionOffset kSectionOffsets[] = {
    { "TD ", 49192 },
    { "CC ", 49193 },
    { "PC ", 49194 },
    { "CS ", 49195 },
    { "DD ", 49196 },
    { "CD ", 49197 },
    { "GS ", 49198 },
    { "PD ", 49199 },
    { "LD ", 49200 },
    { "CJ ", 49152 },
    { "HJ ", 49157 },
    { "MH ", 49182 },
    { "CP ", 49172 },
    { "WJ ", 49162 },
    { "SE ", 49177 },
    { "JF ", 49167 },
};

qint64 offsetOf(const QString& code)
{
    for (const SectionOffset& section : kSectionOffsets) {
        if (code == QLatin1String(section.code))
            return section.offset;
    }
    throw std::invalid_argument("unknown GP2Edit section code");
}

} // namespace

QByteArray gp2EditPatchImage(const QByteArray& signature, const Gp2EditSectionBytes& sections, qint64 size)
{
    QByteArray image(size, '\0');
    if (kSignatureOffset + signature.size() <= size)
        image.replace(kSignatureOffset, signature.size(), signature);
    for (const auto& [code, value] : sections) {
        const qint64 at = offsetOf(code);
        // With a size of 49160, CJ at 49152 and HJ at 49157 are stored, while WJ at 49162 is
        // dropped.
        if (at < size)
            image[at] = static_cast<char>(value);
    }
    return image;
}

void writeGp2EditPatch(
    const QString& path, const QByteArray& signature, const Gp2EditSectionBytes& sections, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
        throw std::runtime_error("cannot write the GP2Edit patch fixture");
    auto put = [&file, size](qint64 at, const QByteArray& bytes) {
        // Writing past the end would grow the file beyond the size the test asked for.
        if (at + bytes.size() > size)
            return;
        if (!file.seek(at) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the GP2Edit patch fixture");
    };
    put(kSignatureOffset, signature);
    // Only the low byte of a value is kept: 257 is stored as 1.
    for (const auto& [code, value] : sections)
        put(offsetOf(code), QByteArray(1, static_cast<char>(value)));
}

} // namespace velmora::test
