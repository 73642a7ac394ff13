#pragma once

#include <QString>

#include <optional>

class QMimeData;

namespace velmora::track {

// What the file manager's list puts on a drag: the item's full path and its kind
// (0 track, 1 small menu picture, 2 large menu picture, 3 folder, 4 not supported).
struct FileItemDrag {
    QString path;
    int kind = 4;
};

inline constexpr const char* kFileItemMimeType = "application/x-velmora-file-item";

QMimeData* makeFileItemMime(const FileItemDrag& item);
std::optional<FileItemDrag> readFileItemMime(const QMimeData* data);

} // namespace velmora::track
