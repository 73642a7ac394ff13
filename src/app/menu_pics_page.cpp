/*
 * Shows one of a slot's two menu pictures, picked with a tab strip. Each click or tab change asks
 * the path callback afresh, sizes the box and loads the file, while the remembered path is kept in
 * step with the box. Nothing here watches the paths, so after they change a caller has to run
 * showSelectedPicture again.
 */
#include "app/menu_pics_page.h"

#include "controls/help_topic.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

namespace velmora::app {

namespace {

// Half the game's picture sizes (640 x 480 and 440 x 330).
constexpr QSize kLargeBox(320, 240);
constexpr QSize kSmallBox(220, 165);

} // namespace

MenuPicsPage::MenuPicsPage(PicturePaths picturePaths, QWidget* parent)
    : QWidget(parent)
    , m_paths(std::move(picturePaths))
    , m_tabs(new QTabBar(this))
    , m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("fraTrackPic"));
    controls::setHelpTopic(*this, controls::HelpTopic::MenuPictures);
    m_tabs->setObjectName(QStringLiteral("tabPic"));
    m_tabs->addTab(QStringLiteral("Lage Menu Picture"));
    m_tabs->addTab(QStringLiteral("Small Menu Picture"));
    m_tabs->setFocusPolicy(Qt::TabFocus);
    m_tabs->installEventFilter(this);

    m_picture->setObjectName(QStringLiteral("picMenuPic"));
    // The picture is stretched to the box without regard to its own proportions.
    m_picture->setScaledContents(true);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setFixedSize(kLargeBox);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addStretch(1);

    // With tab 0 current, a click on tab 1 returns early; a click on tab 0 or beside the tabs
    // (index -1) reloads the picture.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index != m_tabs->currentIndex())
            return; // currentChanged follows and loads the picture
        showSelectedPicture();
    });
    // Connected after the tabs are added, because the first addTab makes tab 0 current and would
    // already load a picture.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { showSelectedPicture(); });
}

void MenuPicsPage::showSelectedPicture()
{
    const auto [large, small] = m_paths ? m_paths() : std::pair<QString, QString>();
    const bool smallPage = m_tabs->currentIndex() == 1;
    m_picture->setFixedSize(smallPage ? kSmallBox : kLargeBox);
    showPicture(smallPage ? small : large);
}

bool MenuPicsPage::showPicture(const QString& path)
{
    QPixmap pixmap;
    if (path.isEmpty() || !pixmap.load(path)) {
        clearPicture();
        return false;
    }
    m_picture->setPixmap(pixmap);
    m_shown = path;
    return true;
}

void MenuPicsPage::clearPicture()
{
    m_picture->clear();
    m_shown.clear();
}

bool MenuPicsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only announced, not consumed: the strip still handles its focus event.
    if (watched == m_tabs && event->type() == QEvent::FocusIn)
        Q_EMIT pictureTabsFocused();
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::app
