#pragma once

#include "track/file_listing.h"

#include <QListView>

#include <functional>

class QAbstractItemModel;
class QHeaderView;

namespace velmora::track::ui {

class FileListModel;

// lstFile: the file manager's list of folders, tracks, pictures or drives, in list, details or
// large-icon view. Each row is one entry: its key in kKeyRole of the first column, each column's
// case-folded text in kSortRole; the columns are "Name", "Size" and "Modified". Labels of file rows
// can be edited, with F2 or through edit() only: a click never starts a rename. The view reports
// the new text instead of taking it, so a refused rename leaves the row as it was.
class FileListView : public QListView {
    Q_OBJECT
public:
    static constexpr int kKeyRole = Qt::UserRole;
    static constexpr int kSortRole = Qt::UserRole + 1;

    explicit FileListView(QWidget* parent = nullptr);

    QAbstractItemModel* items() const;
    QHeaderView* header() const { return m_header; }

    void setView(FileView view);
    FileView view() const { return m_view; }

    void clearItems();
    void addEntries(const QList<FileListEntry>& entries);
    int count() const;
    QString key(int row) const;
    QString text(int row) const;
    // -1 when no row is selected.
    int selectedRow() const;
    // Selects and shows one row; -1 leaves none selected.
    void selectRow(int row);

    // Sorts every row by one column's text, ignoring case; rows that compare equal keep their order.
    void sortBy(int column, Qt::SortOrder order);
    // A column header click: that column becomes the sort column, the order turns round, and the
    // list's sorting is on.
    void headerClicked(int column);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    bool sorting() const { return m_sorting; }
    // The list's sorting goes off again; the column and order are kept for the next time.
    void stopSorting();

    // Whether the selected row may be dragged out of the list.
    void setDragAllowed(bool allowed);
    bool dragAllowed() const { return m_dragAllowed; }
    // The FilePanelKind a drag carries.
    void setDragKind(std::function<int()> kind);

    // The mouse button last pressed on the list.
    Qt::MouseButton lastButton() const { return m_lastButton; }

    // The picture of an icon number (1-8), the same drawing in the small and the large size.
    static QIcon icon(int number);

    // The length of a file name without its extension (the part from its last dot); a name whose
    // only dot leads it has no extension.
    static qsizetype baseNameLength(const QString& name);

    using QListView::edit;

Q_SIGNALS:
    // Enter on the list.
    void openRequested();
    // Backspace on the list.
    void upRequested();
    // A key moved the selection to another row.
    void keySelected();
    // The right button was released over a row.
    void rightReleased(const QPoint& globalPos);
    // The Menu key, the keyboard's context-menu event or Shift+F10: the pop-up at the selected item.
    void popupRequested();
    // Editing a label ended with `text` (delivered after the editor has closed).
    void renameRequested(int row, const QString& text);
    // A drag is about to start from `row`; the owner brings the selection up to date.
    void aboutToDrag(int row);

protected:
    // An opened editor selects the base name, so typing keeps the extension.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class FileListDelegate;

    FileListModel* m_model;
    QHeaderView* m_header;
    FileView m_view = FileView::List;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorting = false;
    bool m_dragAllowed = false;
    Qt::MouseButton m_lastButton = Qt::NoButton;
};

} // namespace velmora::track::ui
