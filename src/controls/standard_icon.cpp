#include "controls/standard_icon.h"
#include "namespaces.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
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
// stem (an open folder) and the sizes the style takes of them. The icon test holds these against
// the style's own.
struct Pictures {
    QStyle::StandardPixmap pixmap;
    const char* off;
    const char* on;
    std::array<int, 3> sizes;
};

constexpr std::array<int, 3> kAllSizes { 16, 32, 128 };
constexpr std::array<int, 3> kSmallOnly { 16, 0, 0 };

constexpr Pictures kPictures[] = {
    { QStyle::SP_FileIcon, "file", nullptr, kAllSizes },
    { QStyle::SP_DialogOpenButton, "standardbutton-open", nullptr, kAllSizes },
    { QStyle::SP_DialogSaveButton, "standardbutton-save", nullptr, kAllSizes },
    { QStyle::SP_DialogCloseButton, "standardbutton-close", nullptr, kAllSizes },
    { QStyle::SP_ArrowLeft, "left", nullptr, kAllSizes },
    { QStyle::SP_ArrowRight, "right", nullptr, kAllSizes },
    { QStyle::SP_ArrowBack, "left", nullptr, kAllSizes },
    { QStyle::SP_ArrowForward, "right", nullptr, kAllSizes },
    { QStyle::SP_ArrowUp, "up", nullptr, kAllSizes },
    { QStyle::SP_ArrowDown, "down", nullptr, kAllSizes },
    { QStyle::SP_FileDialogContentsView, "filecontents", nullptr, kAllSizes },
    { QStyle::SP_FileDialogInfoView, "fileinfo", nullptr, kAllSizes },
    { QStyle::SP_FileDialogDetailedView, "viewdetailed", nullptr, kAllSizes },
    { QStyle::SP_DirHomeIcon, "dirclosed", "diropen", kAllSizes },
    { QStyle::SP_DirIcon, "dirclosed", "diropen", kAllSizes },
    { QStyle::SP_DirClosedIcon, "dirclosed", nullptr, kSmallOnly },
    { QStyle::SP_DirOpenIcon, "diropen", nullptr, kSmallOnly },
    { QStyle::SP_DriveHDIcon, "harddrive", nullptr, kSmallOnly },
    { QStyle::SP_DriveFDIcon, "floppy", nullptr, kSmallOnly },
    { QStyle::SP_DriveNetIcon, "networkdrive", nullptr, kSmallOnly },
    { QStyle::SP_DriveCDIcon, "cdr", nullptr, kAllSizes },
    { QStyle::SP_MediaPlay, "media-play", nullptr, { 16, 32, 0 } },
};

const QString& pictureFolder()
{
    static const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    return folder;
}

QString pictureFile(const char* stem, int size)
{
    return pictureFolder() + QLatin1String(stem) + QLatin1Char('-') + QString::number(size) + QStringLiteral(".png");
}

// One picture size of an icon, with its "on" picture when it has one.
struct Picture {
    int size;
    QString off;
    QString on;
};

// The built-in pictures stand for the style's icon only where the style draws them: Fusion
// without an icon theme (with one, the style takes the theme's icons).
std::vector<Picture> builtInPictures(QStyle::StandardPixmap pixmap, const QStyle* style)
{
    if (style == nullptr || style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0
        || !QIcon::themeName().isEmpty())
        return {};
    const auto found = std::find_if(
        std::begin(kPictures), std::end(kPictures), [&](const Pictures& p) { return p.pixmap == pixmap; });
    if (found == std::end(kPictures))
        return {};
    std::vector<Picture> pictures;
    for (const int size : found->sizes) {
        if (size == 0)
            continue;
        Picture picture { size, pictureFile(found->off, size),
            found->on != nullptr ? pictureFile(found->on, size) : QString() };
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
            sizes << QSize(picture.size, picture.size);
        return sizes;
    }
    bool isNull() override { return pictures().empty() && styleIcon().isNull(); }
    QString key() const override { return QStringLiteral("velmora-standard"); }
    QIconEngine* clone() const override { return new StandardIconEngine(m_pixmap, m_style); }

private:
    const std::vector<Picture>& pictures()
    {
        if (!m_pictures)
            m_pictures = builtInPictures(m_pixmap, style());
        return *m_pictures;
    }

    const QStyle* style() const { return m_style != nullptr ? m_style.data() : QApplication::style(); }

    const QIcon& styleIcon()
    {
        if (!m_styleIcon)
            m_styleIcon = style()->standardIcon(m_pixmap);
        return *m_styleIcon;
    }

    // The picture Qt would choose for this many device pixels: the smallest that is not smaller,
    // else the largest; only that one is decoded.
    const QIcon& iconFor(const QSize& devicePixels)
    {
        const std::vector<Picture>& all = pictures();
        if (all.empty())
            return styleIcon();
        const int wanted = std::max(devicePixels.width(), devicePixels.height());
        const auto fits = std::find_if(all.begin(), all.end(), [&](const Picture& p) { return p.size >= wanted; });
        const Picture& chosen = fits != all.end() ? *fits : all.back();
        auto [at, made] = m_bySize.try_emplace(chosen.size);
        if (made) {
            at->second.addFile(chosen.off, QSize(), QIcon::Normal, QIcon::Off);
            if (!chosen.on.isEmpty())
                at->second.addFile(chosen.on, QSize(), QIcon::Normal, QIcon::On);
        }
        return at->second;
    }

    QStyle::StandardPixmap m_pixmap;
    QPointer<QStyle> m_style; // the application's style when this one is gone
    std::optional<std::vector<Picture>> m_pictures;
    std::optional<QIcon> m_styleIcon;
    std::map<int, QIcon> m_bySize;
};

} // namespace

QIcon standardIcon(QStyle::StandardPixmap pixmap, const QStyle* style)
{
    return QIcon(new StandardIconEngine(pixmap, style));
}

} // namespace velmora::controls
