#include "controls/theme_icon.h"
#include "namespaces.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace velmora::controls {

namespace {

// A style's standard icon made when it is first drawn. The style decodes every size of its
// picture as the icon is made, and a window builds dozens of icons that are not on screen yet
// (menus, pages behind their tabs): made at once they cost more than the rest of the start-up.
class LazyStandardIcon final : public QIconEngine {
public:
    LazyStandardIcon(QStyle::StandardPixmap pixmap, const QStyle* style)
        : m_pixmap(pixmap)
        , m_style(const_cast<QStyle*>(style))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("velmora-lazy-standard"); }
    QIconEngine* clone() const override { return new LazyStandardIcon(m_pixmap, m_style); }

private:
    const QIcon& icon()
    {
        if (!m_icon) {
            const QStyle* style = m_style != nullptr ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_pixmap);
        }
        return *m_icon;
    }

    QStyle::StandardPixmap m_pixmap;
    QPointer<QStyle> m_style; // the application's style when this one is gone
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback, const QStyle* style)
{
    for (const char* name : names) {
        if (name == nullptr)
            continue;
        const QString themeName = QString::fromLatin1(name);
        if (QIcon::hasThemeIcon(themeName))
            return QIcon::fromTheme(themeName);
    }
    return QIcon(new LazyStandardIcon(fallback, style));
}

} // namespace velmora::controls
