#include "support/gp2edit_patch_fixture.h"
#include "namespaces.h"

#include "game/gp2edit_codes.h"
#include "game/gp2edit_patch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace velmora::test {

namespace {

qint64 offsetOf(const QString& code)
{
    for (const Gp2EditSection& section : kGp2EditSections) {
        if (code == QLatin1String(section.code))
            return section.offset;
    }
    throw std::invalid_argument("unknown GP2Edit section code");
}

} // namespace

QByteArray gp2EditPatchImage(const QByteArray& signature, const Gp2EditSectionBytes& sections, qint64 size)
{
    QByteArray image(size, '\0');
    if (kGp2EditSignatureOffset + signature.size() <= size)
        image.replace(kGp2EditSignatureOffset, signature.size(), signature);
    for (const auto& [code, value] : sections) {
        const qint64 at = offsetOf(code);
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
        if (at + bytes.size() > size)
            return;
        if (!file.seek(at) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the GP2Edit patch fixture");
    };
    put(kGp2EditSignatureOffset, signature);
    for (const auto& [code, value] : sections)
        put(offsetOf(code), QByteArray(1, static_cast<char>(value)));
}

} // namespace velmora::test
