#include "app/help_window.h"
#include "namespaces.h"

#include "harnix/messages.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::app {

HelpWindow::HelpWindow(QString helpDir, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_helpDir(std::move(helpDir))
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(programTitle() + QStringLiteral(" Help"));
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({ m_helpDir });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 520);
}

QString HelpWindow::contentsPage() const
{
    return m_helpDir + QStringLiteral("/index.html");
}

void HelpWindow::showContents()
{
    const QString page = contentsPage();
    if (QFileInfo::exists(page)) {
        m_browser->setSource(QUrl::fromLocalFile(page));
    } else {
        m_browser->setPlainText(QStringLiteral("The help file ") + page + QStringLiteral(" was not found."));
    }
    show();
    raise();
    activateWindow();
}

} // namespace velmora::app
