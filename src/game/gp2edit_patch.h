#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace velmora::harnix {
class Registry;
}

namespace velmora::game {

// What Velmora reads of a GP2Edit DOS patch file: the author mark that tells such a file, and
// the sections it carries.

inline constexpr qint64 kGp2EditSignatureOffset = 45444;
inline constexpr qsizetype kGp2EditSignatureSize = 12;
// The section table ends with the Lap Data byte; a patch file holds at least this much.
inline constexpr qint64 kGp2EditSectionsEnd = 49201;

// A section present in a patch file, as the GP2Edit dialog lists it.
struct Gp2EditEntry {
    QString caption; // "Car JAMs (12)"
    QString code; // "CJ "
    int count = 0; // the section's byte, never 0

    bool operator==(const Gp2EditEntry&) const = default;
};

// The author mark: registry value "Gp2EditSignature" under the Settings key, our default when the
// value is missing or empty.
QString gp2EditSignatureValueName();
QString defaultGp2EditSignature();
// The 12 bytes of a mark given as text (Windows-1252). A text of any other length is refused with
// RuntimeError 380 rather than padded or cut: a guessed mark would let other files through.
QByteArray gp2EditSignatureBytes(const QString& text);
QByteArray gp2EditSignature(const harnix::Registry& registry);

// On a file image (the fuzz target shares these): whether the mark sits at its offset (an image
// too short to hold it does not carry it), and the present sections in list order (RuntimeError
// 62 when the image ends before the section table does).
bool hasGp2EditSignature(const QByteArray& image, const QByteArray& signature);
std::vector<Gp2EditEntry> gp2EditSections(const QByteArray& image);

// The same on a file. A file that cannot be read is the file's RuntimeError (53 when missing).
bool isGp2EditPatchFile(const QString& path, const QByteArray& signature);
std::vector<Gp2EditEntry> readGp2EditSections(const QString& path);

} // namespace velmora::game
