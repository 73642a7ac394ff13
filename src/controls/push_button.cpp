/*
 * Builds a button from two Latin-1 strings; the parent, when there is one, deletes it.
 */
#include "controls/push_button.h"

#include <QPushButton>

namespace velmora::controls {

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace velmora::controls
