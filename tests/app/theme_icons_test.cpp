// The toolbar and the menu entries take the desktop's icon theme where it has the icon, and keep
// the style's own icons where it has not.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "track/ui/file_manager_pane.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace velmora::test {

namespace {

// A small icon theme with a few of the freedesktop names, each a 16 x 16 picture.
void writeTheme(const QString& root, const QStringList& names)
{
    const QString dir = root + QStringLiteral("/velmtest");
    QDir().mkpath(dir + QStringLiteral("/16x16/actions"));
    QFile index(dir + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=velmtest\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    for (const QString& name : names)
        QVERIFY(picture.save(dir + QStringLiteral("/16x16/actions/") + name + QStringLiteral(".png")));
}

} // namespace

class ThemeIconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void toolbarTakesTheTheme();
    void menuTwinsShowTheButtonsIcon();
    void missingThemeIconsFallBack();

private:
    QTemporaryDir m_themes;
};

void ThemeIconsTest::initTestCase()
{
    writeTheme(m_themes.path(),
        { "document-new", "document-open", "document-save", "go-previous", "go-up", "go-down", "help-contents",
            "edit-delete", "application-exit" });
    QIcon::setThemeSearchPaths({ m_themes.path() });
    QIcon::setThemeName(QStringLiteral("velmtest"));
    QVERIFY(QIcon::hasThemeIcon(QStringLiteral("document-new")));
}

void ThemeIconsTest::toolbarTakesTheTheme()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const std::pair<app::ToolbarButton, const char*> themed[] = {
        { app::ToolbarButton::New, "document-new" },
        { app::ToolbarButton::Open, "document-open" },
        { app::ToolbarButton::Save, "document-save" },
        // No "document-import" in the theme: the next name of the row.
        { app::ToolbarButton::Import, "go-previous" },
        { app::ToolbarButton::Down, "go-down" },
        { app::ToolbarButton::Up, "go-up" },
        { app::ToolbarButton::Help, "help-contents" },
        { app::ToolbarButton::Exit, "application-exit" },
    };
    for (const auto& [button, name] : themed)
        QCOMPARE(window.toolbarButton(button)->icon().name(), QString::fromLatin1(name));
    // The file manager's own Up One Level: no "go-parent-folder" in the theme, so its "go-up".
    QCOMPARE(window.fileManagerPane()->toolbarButton(QStringLiteral("Up"))->icon().name(), QStringLiteral("go-up"));
    // The theme changes the pictures only.
    QCOMPARE(window.toolbar()->actions().size(), 23);
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Up)->toolTip(), QStringLiteral("Move track up one level"));
}

void ThemeIconsTest::menuTwinsShowTheButtonsIcon()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const std::pair<app::MenuEntry, const char*> themed[] = {
        { app::MenuEntry::New, "document-new" }, { app::MenuEntry::Open, "document-open" },
        { app::MenuEntry::Save, "document-save" }, { app::MenuEntry::ImportData, "go-previous" },
        { app::MenuEntry::Help, "help-contents" }, { app::MenuEntry::Exit, "application-exit" },
        { app::MenuEntry::DeleteFile, "edit-delete" }, // the file list's pop-up entry, no button of its own
    };
    for (const auto& [entry, name] : themed)
        QVERIFY2(window.menuEntry(entry)->icon().name() == QLatin1String(name),
            qPrintable(window.menuEntry(entry)->objectName()));
    QCOMPARE(window.menuEntry(app::MenuEntry::Help)->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(window.menuEntry(app::MenuEntry::Open)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

void ThemeIconsTest::missingThemeIconsFallBack()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    // Jam Check ("edit-find"), Run Gp2 and Backup are not in the theme.
    for (app::ToolbarButton button :
        { app::ToolbarButton::JamCheck, app::ToolbarButton::Gp2, app::ToolbarButton::Backup }) {
        const QIcon icon = window.toolbarButton(button)->icon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.name().isEmpty());
    }
    // The fallback is the style's own picture, made when it is first drawn.
    const QImage drawn = window.toolbarButton(app::ToolbarButton::Gp2)->icon().pixmap(16, 16).toImage();
    const QImage style = window.style()->standardIcon(QStyle::SP_MediaPlay).pixmap(16, 16).toImage();
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn, style);
    // Their menu twins show the same fallback.
    QCOMPARE(window.menuEntry(app::MenuEntry::JamCheck)->icon().cacheKey(),
        window.toolbarButton(app::ToolbarButton::JamCheck)->icon().cacheKey());
    QCOMPARE(window.menuEntry(app::MenuEntry::PopupBackup)->icon().cacheKey(),
        window.toolbarButton(app::ToolbarButton::Backup)->icon().cacheKey());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::ThemeIconsTest)
#include "theme_icons_test.moc"
