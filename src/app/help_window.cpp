/*
 * Shows the program's HTML help in a window of its own and finds the page that belongs to a given
 * widget. HelpKey, an event filter, catches F1 and passes the widget to a callback; helpPageFor
 * climbs from a widget to a help topic and looks its page up in kHelpPages; HelpWindow::showPage
 * loads a page and raises the window. Typing, the find keys and a page change with the bar open
 * all meet in find(), which moves the browser's selection and then has highlightMatches renew the
 * marks and the count. m_owner ties the window to the dialog it was opened from until that dialog
 * hides.
 */
#include "app/help_window.h"

#include "controls/help_topic.h"

#include "app/window_geometry.h"
#include "controls/theme_icon.h"
#include "harnix/messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace velmora::app {

namespace {

// The help page of each window, page and dialog, by the topic it names.
struct HelpPage {
    controls::HelpTopic topic;
    // File name below the help directory, with an optional "#part" that setPage splits off as the
    // anchor to scroll to.
    const char* page;
};

// topicPage returns the first row that matches, so a second row for the same topic would never be
// reached. Topics may share a page, as DosRun and DosSettings do. A topic without a row gives an
// empty name, which setPage turns into the contents page.
constexpr HelpPage kHelpPages[] = {
    { controls::HelpTopic::MainWindow, "main_window.html" },
    { controls::HelpTopic::SeasonTree, "season_tree.html" },
    { controls::HelpTopic::FileManager, "page_file_manager.html" },
    { controls::HelpTopic::TrackData, "page_track_data.html" },
    { controls::HelpTopic::MenuPictures, "page_menu_pics.html" },
    { controls::HelpTopic::MiscSettings, "page_misc_settings.html" },
    { controls::HelpTopic::LapTimes, "page_lap_times.html" },
    { controls::HelpTopic::FileListMenu, "menu_file_list.html" },
    { controls::HelpTopic::HelpWindow, "main_window.html#help" },
    { controls::HelpTopic::About, "dlg_about.html" },
    { controls::HelpTopic::AddTime, "dlg_add_time.html" },
    { controls::HelpTopic::CCSettings, "dlg_cc_settings.html" },
    { controls::HelpTopic::DosRun, "dos_programs.html" },
    { controls::HelpTopic::DosSettings, "dos_programs.html" },
    { controls::HelpTopic::Export, "dlg_export.html" },
    { controls::HelpTopic::Gp2Edit, "dlg_gp2edit.html" },
    { controls::HelpTopic::Import, "dlg_import.html" },
    { controls::HelpTopic::JamCheck, "dlg_jam_check.html" },
    { controls::HelpTopic::PointEditor, "dlg_point_editor.html" },
    { controls::HelpTopic::Backup, "dlg_backup.html" },
    { controls::HelpTopic::ResetRecords, "dlg_reset_records.html" },
    { controls::HelpTopic::Restore, "dlg_restore.html" },
    { controls::HelpTopic::SetupEditor, "dlg_setup_editor.html" },
};

QString topicPage(controls::HelpTopic topic)
{
    for (const HelpPage& entry : kHelpPages) {
        if (entry.topic == topic)
            return QString::fromLatin1(entry.page);
    }
    return QString();
}

// A tool button shows just its icon by default, so the text, which names the key as well, is
// repeated as the tooltip.
QToolButton* barButton(QWidget* parent, const char* name, const QString& text, const QIcon& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(icon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Climbs through parentWidget, which also leads from a dialog to the window it was made for, so a
// dialog with no topic of its own gets its parent's page. The first topic found ends the climb,
// even if the table has no page for it.
QString helpPageFor(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const std::optional<controls::HelpTopic> topic = controls::helpTopicOf(*w))
            return topicPage(*topic);
    }
    return QString();
}

QStringList helpTopicPages()
{
    QStringList pages;
    // The anchor is cut off, so "main_window.html#help" is listed as "main_window.html". The list
    // follows the table row by row and keeps duplicates: that page appears twice, as does
    // dos_programs.html.
    for (const HelpPage& entry : kHelpPages)
        pages << QString::fromLatin1(entry.page).section(QLatin1Char('#'), 0, 0);
    return pages;
}

// The registry is not owned and is used again in closeEvent, so it must outlive the last close of
// the window. The browser exists before the build steps because buildToolbar connects to it, and
// both bars exist before the layout takes them in.
HelpWindow::HelpWindow(QString helpDir, const harnix::Registry* registry, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_helpDir(std::move(helpDir))
    , m_registry(registry)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    controls::setHelpTopic(*this, controls::HelpTopic::HelpWindow);
    setWindowTitle(harnix::programTitle() + QStringLiteral(" Help"));
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    // Web links go to the desktop's browser; without this the help view would try to load them
    // itself.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({ m_helpDir });
    buildToolbar();
    buildFindBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_findBar);
    resize(640, 520);
    // Restoring comes after resize, so a remembered geometry replaces 640 by 520. If nothing is
    // restored, m_placed stays false and raiseAbove picks the place at the first showing.
    m_placed = m_registry != nullptr && restoreWindowGeometry(*m_registry, Setting::HelpWindowGeometry, *this);
}

// The sourceChanged handler connected here uses m_findBar, which buildFindBar makes later, so no
// page may be loaded between the two calls.
void HelpWindow::buildToolbar()
{
    m_toolbar = new QToolBar(QStringLiteral("Help"), this);
    m_toolbar->setObjectName(QStringLiteral("tbrHelp"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [this](const char* name, const QString& text, const QIcon& icon, const QKeySequence& key) {
        QAction* action = m_toolbar->addAction(icon, text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        // Adds the key in the platform's own notation, for example "Contents (Alt+Home)".
        action->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        return action;
    };
    const QStyle* look = style();
    m_back = add("cmdBack", QStringLiteral("Back"), controls::themeIcon({ "go-previous" }, QStyle::SP_ArrowBack, look),
        QKeySequence(QKeySequence::Back));
    m_forward = add("cmdForward", QStringLiteral("Forward"),
        controls::themeIcon({ "go-next" }, QStyle::SP_ArrowForward, look), QKeySequence(QKeySequence::Forward));
    m_home = add("cmdHome", QStringLiteral("Contents"),
        controls::themeIcon({ "go-home" }, QStyle::SP_DirHomeIcon, look), QKeySequence(Qt::ALT | Qt::Key_Home));
    m_toolbar->addSeparator();
    m_find = add("cmdFind", QStringLiteral("Find"),
        controls::themeIcon({ "edit-find" }, QStyle::SP_FileDialogContentsView, look),
        QKeySequence(QKeySequence::Find));
    // There is no history yet; from now on the browser's backwardAvailable and forwardAvailable
    // signals switch these two.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, this, [this] { setPage(QString()); });
    connect(m_find, &QAction::triggered, this, &HelpWindow::openFindBar);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    // A new page shows its own matches.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        if (m_findBar->isVisible())
            find(false);
    });
}

void HelpWindow::buildFindBar()
{
    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("fraFind"));
    m_findBox = new QLineEdit(m_findBar);
    m_findBox->setObjectName(QStringLiteral("txtFind"));
    m_findBox->setPlaceholderText(QStringLiteral("Find in page"));
    m_findBox->setClearButtonEnabled(true);
    // Lets eventFilter see Shift+Enter before the line edit does, since returnPressed does not
    // tell whether Shift was down.
    m_findBox->installEventFilter(this);
    auto* caption = new QLabel(QStringLiteral("F&ind:"), m_findBar);
    // The buddy makes Alt+I, from the "&i" in the caption, move the focus to the box.
    caption->setBuddy(m_findBox);
    const QStyle* look = style();
    QToolButton* previous = barButton(m_findBar, "cmdFindPrevious", QStringLiteral("Previous (Shift+F3)"),
        controls::themeIcon({ "go-up" }, QStyle::SP_ArrowUp, look));
    QToolButton* next = barButton(m_findBar, "cmdFindNext", QStringLiteral("Next (F3)"),
        controls::themeIcon({ "go-down" }, QStyle::SP_ArrowDown, look));
    QToolButton* close = barButton(m_findBar, "cmdFindClose", QStringLiteral("Close (Esc)"),
        controls::themeIcon({ "window-close" }, QStyle::SP_TitleBarCloseButton, look));
    m_findStatus = new QLabel(m_findBar);
    m_findStatus->setObjectName(QStringLiteral("lblFindStatus"));
    auto* row = new QHBoxLayout(m_findBar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(caption);
    row->addWidget(m_findBox, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(m_findStatus);
    row->addStretch(1);
    row->addWidget(close);
    // A child hidden explicitly stays hidden when its window is shown, so the bar waits for
    // openFindBar.
    m_findBar->hide();

    // Window shortcuts: they work wherever the focus is in this window.
    m_findNextAction = new QAction(QStringLiteral("Find Next"), this);
    m_findNextAction->setObjectName(QStringLiteral("actFindNext"));
    m_findNextAction->setShortcut(QKeySequence(Qt::Key_F3));
    m_findPreviousAction = new QAction(QStringLiteral("Find Previous"), this);
    m_findPreviousAction->setObjectName(QStringLiteral("actFindPrevious"));
    m_findPreviousAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    m_closeFind = new QAction(QStringLiteral("Close Find"), this);
    m_closeFind->setObjectName(QStringLiteral("actCloseFind"));
    m_closeFind->setShortcut(QKeySequence(Qt::Key_Escape));
    m_closeFind->setEnabled(false); // Escape means nothing here while the bar is closed
    // Being a child of the window is not enough for a shortcut to fire; the action has to be added
    // to a widget.
    addActions({ m_findNextAction, m_findPreviousAction, m_closeFind });

    connect(m_findNextAction, &QAction::triggered, this, &HelpWindow::findNext);
    connect(m_findPreviousAction, &QAction::triggered, this, &HelpWindow::findPrevious);
    connect(m_closeFind, &QAction::triggered, this, &HelpWindow::closeFindBar);
    connect(next, &QToolButton::clicked, this, &HelpWindow::findNext);
    connect(previous, &QToolButton::clicked, this, &HelpWindow::findPrevious);
    connect(close, &QToolButton::clicked, this, &HelpWindow::closeFindBar);
    connect(m_findBox, &QLineEdit::returnPressed, this, &HelpWindow::findNext);
    // Typing searches on from where the current match begins, so the match grows with the text.
    connect(m_findBox, &QLineEdit::textEdited, this, [this] { find(false, true); });
}

QString HelpWindow::contentsPage() const
{
    return m_helpDir + QStringLiteral("/index.html");
}

void HelpWindow::showContents()
{
    showPage(QString());
}

void HelpWindow::showPage(const QString& page, QWidget* owner)
{
    setPage(page);
    raiseAbove(owner);
}

// Loads a page without raising the window, which is what the Contents button needs. The anchor is
// split off before the file check because it is no part of the file's name:
// "main_window.html#help" tests for main_window.html and then sets the fragment "help".
void HelpWindow::setPage(const QString& page)
{
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString part = page.section(QLatin1Char('#'), 1);
    const QString path = m_helpDir + QLatin1Char('/') + file;
    // An empty name must be ruled out first: the path would then be the help directory itself,
    // which exists but is no page.
    if (!file.isEmpty() && QFileInfo::exists(path)) {
        QUrl url = QUrl::fromLocalFile(path);
        if (!part.isEmpty())
            url.setFragment(part);
        m_browser->setSource(url);
        return;
    }
    const QString contents = contentsPage();
    if (QFileInfo::exists(contents))
        m_browser->setSource(QUrl::fromLocalFile(contents));
    else
        m_browser->setPlainText(QStringLiteral("The help file ") + contents + QStringLiteral(" was not found."));
}

// Ties the window to the one it should stay above, then shows it. The order matters: the old owner
// loses its event filter before m_owner changes, and both native windows must exist before one can
// be made the transient parent of the other.
void HelpWindow::raiseAbove(QWidget* owner)
{
    QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    // F1 in the help itself or in its parent's window needs no special owner: a window cannot be
    // its own transient parent, and the parent's window is the fallback below anyway.
    if (ownerWindow == window() || (parentWidget() != nullptr && ownerWindow == parentWidget()->window()))
        ownerWindow = nullptr;
    if (m_owner != nullptr && m_owner != ownerWindow)
        m_owner->removeEventFilter(this);
    m_owner = ownerWindow;
    // A modal dialog blocks every window but its own: the help becomes one of its windows while
    // it is open, and returns to its parent when the dialog goes.
    winId();
    QWidget* transientFor
        = ownerWindow != nullptr ? ownerWindow : (parentWidget() ? parentWidget()->window() : nullptr);
    if (transientFor != nullptr) {
        // Creates the native window if there is none yet, since windowHandle returns null until
        // then.
        transientFor->winId();
        windowHandle()->setTransientParent(transientFor->windowHandle());
    }
    // Watched for its Hide event, on which eventFilter gives the help back to its parent.
    // Installing the filter again on the same window does not double it.
    if (ownerWindow != nullptr)
        ownerWindow->installEventFilter(this);
    // Opened for the first time with no place remembered: over the middle of the window it helps
    // with, not in the screen's corner.
    if (!m_placed && transientFor != nullptr) {
        // For a window of 640 by 520 over one centred at (500, 400), the corner lands near (180,
        // 140). Setting m_placed keeps later calls from moving the window away from where the user
        // put it.
        QRect frame = geometry();
        frame.moveCenter(transientFor->frameGeometry().center());
        move(frame.topLeft());
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    // Closed by its own button or with the main window; a window being destroyed sends no close,
    // so the store is never reached after its owner has gone.
    if (m_registry != nullptr)
        saveWindowGeometry(*m_registry, Setting::HelpWindowGeometry, *this);
    QWidget::closeEvent(event);
}

// Handles two watched objects: the owner, whose hiding ends the tie made in raiseAbove, and the
// find box. The Hide event itself is passed on, so the dialog closes as usual.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::Hide) {
        m_owner->removeEventFilter(this);
        m_owner = nullptr;
        if (parentWidget() != nullptr && windowHandle() != nullptr)
            windowHandle()->setTransientParent(parentWidget()->window()->windowHandle());
    } else if (watched == m_findBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The main Enter key and the keypad's both count. Returning true swallows the key;
        // otherwise the line edit would emit returnPressed and findNext would follow the step back
        // with a step forward.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
            findPrevious();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Find in page

void HelpWindow::openFindBar()
{
    m_findBar->show();
    m_closeFind->setEnabled(true);
    m_findBox->setFocus(Qt::ShortcutFocusReason);
    m_findBox->selectAll();
    if (!m_findBox->text().isEmpty())
        highlightMatches();
}

// The term stays in the box and the browser's selection is left alone, so a later F3 reopens the
// bar and goes on from the same match.
void HelpWindow::closeFindBar()
{
    m_findBar->hide();
    m_closeFind->setEnabled(false);
    m_browser->setExtraSelections({});
    m_findStatus->clear();
    m_browser->setFocus(Qt::OtherFocusReason);
}

bool HelpWindow::findNext()
{
    return find(false);
}

bool HelpWindow::findPrevious()
{
    return find(true);
}

// Starts from the browser's cursor and, if that fails, tries once more from the opposite end, so a
// term the page lacks costs two tries and no endless loop. A successful try leaves the match
// selected, which is where the next step starts.
bool HelpWindow::find(bool backward, bool fromSelectionStart)
{
    if (!m_findBar->isVisible())
        openFindBar();
    const QString term = m_findBox->text();
    // An emptied box also takes away the marks and the count of the previous term.
    if (term.isEmpty()) {
        m_browser->setExtraSelections({});
        m_findStatus->clear();
        return false;
    }
    QTextCursor cursor = m_browser->textCursor();
    if (fromSelectionStart) {
        // Setting the position drops the selection and leaves the cursor at its start. With "la"
        // selected at 10 to 12, typing "p" searches from 10 and can select "lap" at 10 to 13; from
        // 12 it would miss that word.
        cursor.setPosition(cursor.selectionStart());
        m_browser->setTextCursor(cursor);
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = m_browser->find(term, flags);
    if (!found) {
        // On round from the other end of the page.
        cursor = m_browser->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        found = m_browser->find(term, flags);
    }
    // Runs after a failed search too, so that old marks go and "Not found" appears.
    highlightMatches();
    return found;
}

// Searches the document with cursors of its own, so the browser's current match stays selected
// while the marks and the status text are renewed.
void HelpWindow::highlightMatches()
{
    const QString term = m_findBox->text();
    QList<QTextEdit::ExtraSelection> matches;
    if (!term.isEmpty()) {
        QTextCharFormat marked;
        marked.setBackground(QColor(255, 230, 80));
        marked.setForeground(Qt::black);
        const QTextDocument* document = m_browser->document();
        QTextCursor at = document->find(term, 0);
        while (!at.isNull()) {
            matches.append({ at, marked });
            // A search from a cursor with a selection begins after that selection, so the loop
            // moves forward until it gets a null cursor. Matches do not overlap: "aa" in "aaaa"
            // counts as 2.
            at = document->find(term, at);
        }
    }
    m_browser->setExtraSelections(matches);
    if (term.isEmpty())
        m_findStatus->clear();
    else if (matches.isEmpty())
        m_findStatus->setText(QStringLiteral("Not found"));
    else
        m_findStatus->setText(
            matches.size() == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(matches.size()));
}

// Counts what the browser holds rather than searching again, so it is 0 after closeFindBar.
int HelpWindow::highlightedMatches() const
{
    return static_cast<int>(m_browser->extraSelections().size());
}

// ---------------------------------------------------------------------------------------------
// F1

HelpKey::HelpKey(Show show, QObject* parent)
    : QObject(parent)
    , m_show(std::move(show))
{
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A held key opens the help once, as its repeats are passed on. The keypad flag is ignored,
    // but F1 with Shift, Ctrl or Alt is left to others.
    if (key->key() != Qt::Key_F1 || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // The key can come by way of a window object that is no widget; then the focus widget stands
    // in for it and, failing that, the active window. With neither, the key is passed on.
    auto* from = qobject_cast<QWidget*>(watched);
    if (from == nullptr)
        from = QApplication::focusWidget();
    if (from == nullptr)
        from = QApplication::activeWindow();
    if (from == nullptr)
        return false;
    m_show(from);
    return true;
}

} // namespace velmora::app
