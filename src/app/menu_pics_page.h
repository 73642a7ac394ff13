#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QTabBar;

namespace velmora::app {

// The "Menu Pics" page (frame fraTrackPic): the current slot's large or small menu picture,
// chosen with the tab strip pictureTabs and shown at half the game's size in pictureBox.
class MenuPicsPage : public QWidget {
    Q_OBJECT
public:
    // `picturePaths` gives the large and the small picture path of the slot shown, as the Track
    // Data page keeps them.
    using PicturePaths = std::function<std::pair<QString, QString>()>;

    explicit MenuPicsPage(PicturePaths picturePaths, QWidget* parent = nullptr);

    // Page 0 "Lage Menu Picture" loads the large picture at 320 x 240, page 1 "Small Menu Picture"
    // the small one at 220 x 165. An empty path, or a file that cannot be loaded, empties the box.
    void showSelectedPicture();
    // Shows one picture file in the box at its present size; false (and an empty box) when it cannot be loaded.
    bool showPicture(const QString& path);
    void clearPicture();
    // The file the box shows, "" when it is empty.
    const QString& shownPicture() const { return m_shown; }

    QTabBar* pictureTabs() const { return m_tabs; }
    QLabel* pictureBox() const { return m_picture; }

Q_SIGNALS:
    // pictureTabs received the keyboard focus.
    void pictureTabsFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PicturePaths m_paths;
    QTabBar* m_tabs;
    QLabel* m_picture;
    QString m_shown;
};

} // namespace velmora::app
