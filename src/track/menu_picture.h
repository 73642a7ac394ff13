#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

namespace velmora::track {

// A menu picture is measured from its file header alone: the image is never decoded.

enum class MenuPictureKind { Large, Small, NotSupported };

// Bytes a header needs at most: the BMP file header and the start of its info header.
inline constexpr qsizetype kPictureHeaderBytes = 26;

// The width and height a BMP ("BM") or GIF ("GIF87a", "GIF89a") header gives; std::nullopt for
// anything else or a header cut short. A bottom-up or top-down BMP gives the same height.
std::optional<QSize> readPictureSize(const QByteArray& header);

// The size from the first bytes of the file; std::nullopt when it cannot be read or is no picture.
std::optional<QSize> readPictureFileSize(const QString& path);

// Exactly 640 x 480 is a large menu picture, exactly 440 x 330 a small one.
MenuPictureKind classifyMenuPicture(const std::optional<QSize>& size);

} // namespace velmora::track
