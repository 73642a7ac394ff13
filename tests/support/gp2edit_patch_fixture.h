#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace velmora::test {

// GP2Edit DOS patch files for tests: the author mark and the section bytes at their offsets, the
// rest zero. Sections are named by their codes ("CJ ").
using Gp2EditSectionBytes = std::vector<std::pair<QString, int>>;

inline constexpr qint64 kGp2EditPatchFixtureSize = 49300;

QByteArray gp2EditPatchImage(
    const QByteArray& signature, const Gp2EditSectionBytes& sections, qint64 size = kGp2EditPatchFixtureSize);
// The same as a sparse file: only the mark and the section bytes are written.
void writeGp2EditPatch(const QString& path, const QByteArray& signature, const Gp2EditSectionBytes& sections,
    qint64 size = kGp2EditPatchFixtureSize);

} // namespace velmora::test
