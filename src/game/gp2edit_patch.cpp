/*
 * Recognises a GP2Edit patch file by the signature at a fixed offset and lists the sections whose
 * bytes are not zero. The functions that take a path read the head of the file and pass it to
 * those that work on bytes. The signature to compare with comes from the registry or, when that
 * text is empty, from the default.
 */
#include "game/gp2edit_patch.h"

#include "game/game_install.h"
#include "game/gp2edit_codes.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velmora::game {

namespace {

constexpr qint64 sectionTableEnd()
{
    // The table is not in offset order, so the end comes from the highest offset, 49200, and not
    // from the last entry, 49167.
    qint64 end = 0;
    for (const Gp2EditSection& section : kGp2EditSections)
        end = std::max(end, section.offset + 1);
    return end;
}
// A section added beyond the constant stops the build here; otherwise gp2EditSections would index
// past the length it checks.
static_assert(sectionTableEnd() == kGp2EditSectionsEnd);
static_assert(kGp2EditSignatureOffset + kGp2EditSignatureSize <= kGp2EditSectionsEnd);

// Only the head of the file matters; a patch program may be larger.
QByteArray readHead(const QString& path)
{
    // QFile opens a directory without complaint and then reads nothing.
    if (QFileInfo(path).isDir())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    // A shorter file gives fewer bytes without an error: hasGp2EditSignature or gp2EditSections
    // then judges the length.
    QByteArray head = file.read(kGp2EditSectionsEnd);
    if (file.error() != QFileDevice::NoError)
        throw harnix::fileError(file);
    return head;
}

} // namespace

QString gp2EditSignatureValueName()
{
    return QStringLiteral("Gp2EditSignature");
}

QString defaultGp2EditSignature()
{
    // The blank at the end is part of the signature and counts towards the required length.
    return QStringLiteral("GP2Edit-Dos ");
}

QByteArray gp2EditSignatureBytes(const QString& text)
{
    if (text.size() != kGp2EditSignatureSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidPropertyValue,
            QStringLiteral("The registry value %1 must be %2 characters long; it holds %3.")
                .arg(gp2EditSignatureValueName())
                .arg(kGp2EditSignatureSize)
                .arg(text.size()));
    return harnix::toWindows1252(text);
}

QByteArray gp2EditSignature(const harnix::Registry& registry)
{
    const QString configured
        = registry.GetValue(harnix::HKEY_CURRENT_USER, gameSettingsKey(), gp2EditSignatureValueName()).toText();
    // The default passes the same length check as a configured text.
    return gp2EditSignatureBytes(configured.isEmpty() ? defaultGp2EditSignature() : configured);
}

bool hasGp2EditSignature(const QByteArray& image, const QByteArray& signature)
{
    // A file too short to hold the signature is simply no patch file, not an error.
    if (image.size() < kGp2EditSignatureOffset + kGp2EditSignatureSize)
        return false;
    return image.mid(kGp2EditSignatureOffset, kGp2EditSignatureSize) == signature;
}

std::vector<Gp2EditEntry> gp2EditSections(const QByteArray& image)
{
    if (image.size() < kGp2EditSectionsEnd)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            QStringLiteral("The Gp2Edit patch file is too short: it ends at byte %1, its section table at byte %2.")
                .arg(image.size())
                .arg(kGp2EditSectionsEnd));
    std::vector<Gp2EditEntry> entries;
    for (const Gp2EditSection& section : kGp2EditSections) {
        // Going through quint8 keeps counts above 127 positive where char is signed: byte 200
        // stays 200 instead of turning into -56.
        const int count = static_cast<quint8>(image.at(section.offset));
        if (count != 0)
            entries.push_back({ gp2EditCaption(section, count), QString::fromLatin1(section.code), count });
    }
    return entries;
}

bool isGp2EditPatchFile(const QString& path, const QByteArray& signature)
{
    return hasGp2EditSignature(readHead(path), signature);
}

std::vector<Gp2EditEntry> readGp2EditSections(const QString& path)
{
    return gp2EditSections(readHead(path));
}

} // namespace velmora::game
