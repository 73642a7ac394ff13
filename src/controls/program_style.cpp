#include "controls/program_style.h"

#include "controls/standard_icon.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace velmora::controls {

ProgramStyle::ProgramStyle(QStyle* base)
    : QProxyStyle(base)
{
}

QIcon ProgramStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    // An option only turns the icon round for right to left, which the icon itself follows from
    // the application; a widget laid out against the application keeps the base style's.
    const bool sameDirection = option == nullptr || option->direction == QGuiApplication::layoutDirection();
    if (sameDirection && hasStandardIconPictures(pixmap))
        return controls::standardIcon(pixmap, baseStyle());
    return QProxyStyle::standardIcon(pixmap, option, widget);
}

void useProgramStyle()
{
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new ProgramStyle(base));
}

} // namespace velmora::controls
