#pragma once

#include "namespaces.h"

#include <QWidget>

class QTextBrowser;

namespace velmora::app {

// The help viewer: a window showing the HTML pages in the program's help directory, starting
// with their contents page index.html.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QString helpDir, QWidget* parent = nullptr);

    // Shows the contents page (or a note naming the missing file) and raises the window.
    void showContents();

    QTextBrowser* browser() const { return m_browser; }
    QString contentsPage() const;

private:
    QString m_helpDir;
    QTextBrowser* m_browser;
};

} // namespace velmora::app
