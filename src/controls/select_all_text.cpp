#include "select_all_text.h"

#include <QApplication>
#include <QLineEdit>

void SelectAllText()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        edit->setSelection(0, static_cast<int>(edit->text().size()));
}
