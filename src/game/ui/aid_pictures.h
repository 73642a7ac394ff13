#pragma once

#include <QPixmap>
#include <QSize>

namespace velmora::game::ui {

// The driving-aid icons of the Misc Settings page, 13 x 12 pixels: aid 0..6 in a bright green
// form (on) and a dull olive one (off).
constexpr int aidCount = 7;
constexpr QSize aidPictureSize(13, 12);
QPixmap aidPicture(int aid, bool on);

} // namespace velmora::game::ui
