#include "controls/standard_icon.h"

#include "controls/program_style.h"
#include "controls/theme_icon.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::controls {

namespace {

// The built-in pictures of the standard icons the program shows: the file stem, the "on" state's
// stem (an open folder) and the sizes the style takes of them; and the icon theme's names that the
// style takes instead, the first the theme has. The icon test holds these against the style's own.
struct Pictures {
    QStyle::StandardPixmap pixmap;
    const char* off; // nullptr: the style draws the icon itself
    const char* on;
    std::array<QSize, 3> sizes; // smallest first; a picture's file is named by its width
    std::array<const char*, 2> themes;
};

constexpr std::array<QSize, 3> kAllSizes { QSize(16, 16), QSize(32, 32), QSize(128, 128) };
constexpr std::array<QSize, 3> kSmallOnly { QSize(16, 16) };

constexpr Pictures kPictures[] = {
    { QStyle::SP_FileIcon, "file", nullptr, kAllSizes, { "text-x-generic", nullptr } },
    { QStyle::SP_DialogOpenButton, "standardbutton-open", nullptr, kAllSizes, { "folder-open", "folder" } },
    { QStyle::SP_DialogSaveButton, "standardbutton-save", nullptr, kAllSizes, { "document-save", nullptr } },
    { QStyle::SP_DialogCloseButton, "standardbutton-close", nullptr, kAllSizes, { "window-close", nullptr } },
    { QStyle::SP_ArrowLeft, "left", nullptr, kAllSizes, { "go-previous", nullptr } },
    { QStyle::SP_ArrowRight, "right", nullptr, kAllSizes, { "go-next", nullptr } },
    { QStyle::SP_ArrowBack, "left", nullptr, kAllSizes, { "go-previous", nullptr } },
    { QStyle::SP_ArrowForward, "right", nullptr, kAllSizes, { "go-next", nullptr } },
    { QStyle::SP_ArrowUp, "up", nullptr, kAllSizes, { "go-up", nullptr } },
    { QStyle::SP_ArrowDown, "down", nullptr, kAllSizes, { "go-down", nullptr } },
    { QStyle::SP_FileDialogContentsView, "filecontents", nullptr, kAllSizes, {} },
    { QStyle::SP_FileDialogInfoView, "fileinfo", nullptr, kAllSizes, {} },
    { QStyle::SP_FileDialogDetailedView, "viewdetailed", nullptr, kAllSizes, { "view-list-details", "view-list" } },
    { QStyle::SP_DirHomeIcon, "dirclosed", "diropen", kAllSizes, { "user-home", nullptr } },
    { QStyle::SP_DirIcon, "dirclosed", "diropen", kAllSizes, { "folder", nullptr } },
    { QStyle::SP_DirClosedIcon, "dirclosed", nullptr, kSmallOnly, { "folder", nullptr } },
    { QStyle::SP_DirOpenIcon, "diropen", nullptr, kSmallOnly, { "folder-open", "folder" } },
    { QStyle::SP_DriveHDIcon, "harddrive", nullptr, kSmallOnly, { "drive-harddisk", nullptr } },
    { QStyle::SP_DriveFDIcon, "floppy", nullptr, kSmallOnly, { "floppy_unmount", "media-floppy" } },
    { QStyle::SP_DriveNetIcon, "networkdrive", nullptr, kSmallOnly, {} },
    { QStyle::SP_DriveCDIcon, "cdr", nullptr, kAllSizes, { "media-optical", nullptr } },
    { QStyle::SP_MediaPlay, "media-play", nullptr, { QSize(16, 16), QSize(32, 32) },
        { "media-playback-start", nullptr } },
    { QStyle::SP_TrashIcon, "trash", nullptr, kAllSizes, { "user-trash", nullptr } },
    { QStyle::SP_FileDialogToParent, "up", nullptr, kAllSizes, { "go-up", nullptr } },
    { QStyle::SP_FileDialogListView, "viewlist", nullptr, kAllSizes, { "view-list-icons", "view-list" } },
    // Every tool bar and menu bar makes its overflow button, which is seldom shown.
    { QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", nullptr,
        { QSize(8, 5), QSize(16, 10), QSize(32, 20) }, {} },
    { QStyle::SP_ToolBarVerticalExtensionButton, "toolbar-ext-v", nullptr,
        { QSize(5, 8), QSize(10, 16), QSize(20, 32) }, {} },
    // Drawn by the style, which first asks the theme for these names, each with its dash-shortened
    // forms ("dialog"): asked here only for the names the theme holds.
    { QStyle::SP_MessageBoxInformation, nullptr, nullptr, {}, { "dialog-information", "messagebox_info" } },
    { QStyle::SP_MessageBoxWarning, nullptr, nullptr, {}, { "dialog-warning", "messagebox_warning" } },
    { QStyle::SP_MessageBoxCritical, nullptr, nullptr, {}, { "dialog-error", "messagebox_critical" } },
    { QStyle::SP_MessageBoxQuestion, nullptr, nullptr, {}, { "dialog-question", "help" } },
};

const QString& pictureFolder()
{
    static const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    return folder;
}

QString pictureFile(const char* stem, QSize size)
{
    return pictureFolder() + QLatin1String(stem) + QLatin1Char('-') + QString::number(size.width())
        + QStringLiteral(".png");
}

// One picture size of an icon, with its "on" picture when it has one.
struct Picture {
    QSize size;
    QString off;
    QString on;
};

// Named as a PNG: a reader left to find the format loads every image plug-in to ask it.
QPixmap decodePng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

const Pictures* picturesOf(QStyle::StandardPixmap pixmap)
{
    const auto found = std::find_if(
        std::begin(kPictures), std::end(kPictures), [&](const Pictures& p) { return p.pixmap == pixmap; });
    return found != std::end(kPictures) ? found : nullptr;
}

std::vector<Picture> builtInPictures(const Pictures& entry)
{
    std::vector<Picture> pictures;
    for (const QSize size : entry.sizes) {
        if (size.isEmpty())
            continue;
        Picture picture { size, pictureFile(entry.off, size),
            entry.on != nullptr ? pictureFile(entry.on, size) : QString() };
        // A Qt without these pictures: the style's icon as it stands.
        if (!QFile::exists(picture.off) || (!picture.on.isEmpty() && !QFile::exists(picture.on)))
            return {};
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

class StandardIconEngine final : public QIconEngine {
public:
    StandardIconEngine(QStyle::StandardPixmap pixmap, const QStyle* style)
        : m_pixmap(pixmap)
        , m_style(const_cast<QStyle*>(style))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        iconFor(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // Also what a high-resolution screen asks for: QIcon hands the engine the size in device
    // pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (pictures().empty())
            return styleIcon().availableSizes(mode, state);
        QList<QSize> sizes;
        for (const Picture& picture : pictures())
            sizes << picture.size;
        return sizes;
    }
    // Widgets ask as they are laid out (a combo box as an item is added, a tool button for its
    // size): an icon of the table is never null, told without looking anything up.
    bool isNull() override
    {
        if (!m_resolved && picturesOf(m_pixmap) != nullptr)
            return false;
        return pictures().empty() && styleIcon().isNull();
    }
    QString key() const override { return QStringLiteral("velmora-standard"); }
    QIconEngine* clone() const override { return new StandardIconEngine(m_pixmap, m_style); }

private:
    const std::vector<Picture>& pictures()
    {
        resolve();
        return m_pictures;
    }

    // The program's style hands these icons to its base.
    const QStyle* style() const
    {
        const QStyle* style = m_style != nullptr ? m_style.data() : QApplication::style();
        if (const auto* program = dynamic_cast<const ProgramStyle*>(style))
            return program->baseStyle();
        return style;
    }

    // What the style would draw, found without decoding anything: under Fusion, the icon theme's
    // icon when the theme has the style's name for it, else the built-in pictures. Under another
    // style, or right to left, the style's own icon. Only a theme the desktop chose is asked: the
    // hicolor fallback holds application icons, and asking it for a name it lacks searches its
    // hundreds of folders for every dash-shortened form of the name.
    void resolve()
    {
        if (m_resolved)
            return;
        m_resolved = true;
        const Pictures* entry = picturesOf(m_pixmap);
        if (entry == nullptr || style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0
            || QGuiApplication::isRightToLeft())
            return;
        const QIcon themed = desktopThemeIcon({ entry->themes[0], entry->themes[1] });
        if (!themed.isNull()) {
            m_styleIcon = themed;
            return;
        }
        if (entry->off == nullptr) {
            m_styleIcon = drawnWithoutTheme();
            return;
        }
        m_pictures = builtInPictures(*entry);
    }

    // The style's own drawing, made while it does not read the desktop's settings: it would search
    // the theme again for the names asked above.
    QIcon drawnWithoutTheme() const
    {
        const bool aware = QGuiApplication::desktopSettingsAware();
        QGuiApplication::setDesktopSettingsAware(false);
        QIcon drawn = style()->standardIcon(m_pixmap);
        QGuiApplication::setDesktopSettingsAware(aware);
        return drawn;
    }

    const QIcon& styleIcon()
    {
        resolve();
        if (!m_styleIcon)
            m_styleIcon = style()->standardIcon(m_pixmap);
        return *m_styleIcon;
    }

    // The picture Qt would choose for this many device pixels: the smallest in area that is not
    // smaller, else the largest; only that one is decoded.
    const QIcon& iconFor(const QSize& devicePixels)
    {
        const std::vector<Picture>& all = pictures();
        if (all.empty())
            return styleIcon();
        const auto area = [](QSize size) { return qint64(size.width()) * size.height(); };
        const auto fits = std::find_if(
            all.begin(), all.end(), [&](const Picture& p) { return area(p.size) >= area(devicePixels); });
        const Picture& chosen = fits != all.end() ? *fits : all.back();
        auto [at, made] = m_bySize.try_emplace(chosen.size.width());
        if (made) {
            at->second.addPixmap(decodePng(chosen.off), QIcon::Normal, QIcon::Off);
            if (!chosen.on.isEmpty())
                at->second.addPixmap(decodePng(chosen.on), QIcon::Normal, QIcon::On);
        }
        return at->second;
    }

    QStyle::StandardPixmap m_pixmap;
    QPointer<QStyle> m_style; // the application's style when this one is gone
    bool m_resolved = false;
    std::vector<Picture> m_pictures;
    std::optional<QIcon> m_styleIcon;
    std::map<int, QIcon> m_bySize;
};

} // namespace

bool hasStandardIconPictures(QStyle::StandardPixmap pixmap)
{
    return picturesOf(pixmap) != nullptr;
}

QIcon standardIcon(QStyle::StandardPixmap pixmap, const QStyle* style)
{
    return QIcon(new StandardIconEngine(pixmap, style));
}

} // namespace velmora::controls
