#pragma once

#include <QProxyStyle>

namespace velmora::controls {

// The application's style: its base style in every respect, except that the standard icons that
// standardIcon() makes one size at a time come from there. Qt's own widgets ask the style for
// icons they seldom show, such as the overflow button every tool bar and menu bar makes.
class ProgramStyle final : public QProxyStyle {
public:
    // Takes `base` over; nullptr is the application's default style.
    explicit ProgramStyle(QStyle* base = nullptr);

    QIcon standardIcon(
        StandardPixmap pixmap, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
};

// Puts a ProgramStyle over the application's style (the one chosen by -style or the platform).
void useProgramStyle();

} // namespace velmora::controls
