#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolBar;

namespace velmora::harnix {
class Registry;
}

namespace velmora::app {

// The help page of the window, page or dialog a widget belongs to: the page of the nearest of the
// widget and its parents that names a help topic (controls::setHelpTopic), "page.html" or
// "page.html#part"; "" when none of them does.
QString helpPageFor(const QWidget* widget);
// Every page the help table names, once per topic.
QStringList helpTopicPages();

// The help viewer: a window showing the HTML pages in the program's help directory, with Back,
// Forward, Home (the contents page index.html) and a find bar. It opens at the size it had when it
// was last closed.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Without a registry store the window opens at its default size and remembers nothing.
    explicit HelpWindow(QString helpDir, const harnix::Registry* registry = nullptr, QWidget* parent = nullptr);

    // Shows the contents page (or a note naming the missing file) and raises the window.
    void showContents();
    // Shows `page` ("dlg_export.html", "main_window.html#help"; the contents for "" or a page that
    // is not there) and raises the window. Opened from a modal dialog, `owner`, the window stays
    // usable beside it while the dialog is open.
    void showPage(const QString& page, QWidget* owner = nullptr);

    QTextBrowser* browser() const { return m_browser; }
    QString contentsPage() const;

    QToolBar* toolbar() const { return m_toolbar; }
    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }
    QAction* homeAction() const { return m_home; }
    QAction* findAction() const { return m_find; }

    // --- Find in page: Ctrl+F opens the bar, Enter or F3 finds the next match, Shift+F3 the
    // previous one, Escape closes the bar. Every match on the page is highlighted; the current one
    // is selected.
    QWidget* findBar() const { return m_findBar; }
    QLineEdit* findBox() const { return m_findBox; }
    QLabel* findStatus() const { return m_findStatus; }
    void openFindBar();
    void closeFindBar();
    // From the current match on, wrapping at the end (the start); false when the page has none.
    bool findNext();
    bool findPrevious();
    // How many matches the page shows highlighted.
    int highlightedMatches() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildFindBar();
    void setPage(const QString& page);
    void raiseAbove(QWidget* owner);
    bool find(bool backward, bool fromSelectionStart = false);
    void highlightMatches();

    QString m_helpDir;
    const harnix::Registry* m_registry;
    QToolBar* m_toolbar = nullptr;
    QTextBrowser* m_browser;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_home = nullptr;
    QAction* m_find = nullptr;
    QAction* m_findNextAction = nullptr;
    QAction* m_findPreviousAction = nullptr;
    QAction* m_closeFind = nullptr;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_findBox = nullptr;
    QLabel* m_findStatus = nullptr;
    QPointer<QWidget> m_owner; // the modal window the help was opened from, while it is shown
    bool m_placed = false; // where it shows: remembered, or set at its first showing
};

// F1 anywhere in the program: hands the widget the key was pressed in to `show`. Installed on the
// application; keys of other windows than the program's pass untouched.
class HelpKey : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(QWidget* from)>;
    HelpKey(Show show, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Show m_show;
};

} // namespace velmora::app
