#pragma once

#include <QString>

namespace velmora::harnix {
class Messages;
}

namespace velmora::app {

// Creates every missing directory of `path`, one level at a time; `path` is changed to end with
// "/". A level that exists already is passed over; any other failure ends it with the standard
// error box (source "CreateDir()") and returns false.
bool CreateDir(QString& path, harnix::Messages& messages);

} // namespace velmora::app
