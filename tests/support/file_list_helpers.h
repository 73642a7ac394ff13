#pragma once

#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"

#include <QString>
#include <QStringList>
#include <QTest>

namespace velmora::test {

// Selects the file list's row with that text the way a click does; fails the test when there is none.
inline void select(track::ui::FileManagerPane* pane, const QString& text)
{
    track::ui::FileListView* list = pane->fileList();
    for (int row = 0; row < list->count(); ++row) {
        if (list->text(row) == text) {
            list->selectRow(row);
            pane->showSelectedItem();
            return;
        }
    }
    QFAIL(qPrintable(text));
}

// The texts of the file list's rows, top to bottom.
inline QStringList rows(const track::ui::FileManagerPane* pane)
{
    QStringList out;
    for (int row = 0; row < pane->fileList()->count(); ++row)
        out << pane->fileList()->text(row);
    return out;
}

} // namespace velmora::test
