#pragma once

#include <QString>

class Messages;

// Creates every missing directory of `path`, one level at a time; `path` is changed to end with
// "/". A level that exists already is passed over; any other failure ends it with the standard
// error box (source "CreateDir()") and returns false.
bool CreateDir(QString& path, Messages& messages);
