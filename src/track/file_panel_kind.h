#pragma once

namespace velmora::track {

// What the item selected in the file manager is; the value travels with items dragged out of the
// list (FileItemDrag::kind).
enum class FilePanel : int {
    Track = 0,
    SmallMenuPicture = 1,
    LargeMenuPicture = 2,
    Folder = 3,
    NotSupported = 4,
};

} // namespace velmora::track
