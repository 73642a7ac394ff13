// The standard icons made one size at a time draw exactly what the style's own icons draw.
#include "controls/program_style.h"
#include "controls/standard_icon.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

namespace {

// The scale is a device pixel ratio: 16x16 at 2.0 asks for up to 32x32 pixels. Both sides are
// brought to one format because QImage treats pictures of different formats as unequal even where
// they look the same.
QImage picture(const QIcon& icon, QSize size, qreal scale, QIcon::Mode mode, QIcon::State state)
{
    return icon.pixmap(size, scale, mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every size, mode, state and scale a window may ask for, against the style's icon.
void compareIcons(const QIcon& ours, const QIcon& theirs, QStyle::StandardPixmap pixmap)
{
    const QString which = QString::number(static_cast<int>(pixmap));
    // Two empty pictures would compare equal below, so an icon that draws nothing has to be caught
    // first.
    QVERIFY2(!ours.isNull(), qPrintable(which));
    QVERIFY2(ours.availableSizes() == theirs.availableSizes(), qPrintable(which + QStringLiteral(" sizes")));
    // Nine sizes, two scales, three modes and two states make 108 pictures per icon. The last
    // three sizes are not square, so they also show how an icon is fitted into a flat area.
    for (const QSize size : { QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48),
             QSize(128, 128), QSize(16, 10), QSize(17, 4), QSize(20, 14) }) {
        for (const qreal scale : { 1.0, 2.0 }) {
            for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Selected }) {
                for (const QIcon::State state : { QIcon::Off, QIcon::On }) {
                    // Each arg() fills the lowest marker left, so the height, passed last, lands
                    // in %5 beside the width. A message ending in "at 16x10 x2 mode 1 state 0"
                    // means Disabled and On.
                    const QString at = which
                        + QStringLiteral(" at %1x%5 x%2 mode %3 state %4")
                              .arg(size.width())
                              .arg(scale)
                              .arg(static_cast<int>(mode))
                              .arg(static_cast<int>(state))
                              .arg(size.height());
                    QVERIFY2(picture(ours, size, scale, mode, state) == picture(theirs, size, scale, mode, state),
                        qPrintable(at));
                    // Widgets lay out by this size, which can differ even where the pictures
                    // agree.
                    QVERIFY2(
                        ours.actualSize(size, mode, state) == theirs.actualSize(size, mode, state), qPrintable(at));
                }
            }
        }
    }
}

// A failed check returns only from compareIcons, and this function returns normally as well.
// Callers therefore ask QTest::currentTestFailed() after each call, or they would go on with the
// next icon.
void compareWithStyle(QStyle::StandardPixmap pixmap, const QStyle& style)
{
    compareIcons(controls::standardIcon(pixmap, &style), style.standardIcon(pixmap), pixmap);
}

// The standard icons the program's windows show.
constexpr QStyle::StandardPixmap kShown[] = {
    QStyle::SP_FileIcon,
    QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogSaveButton,
    QStyle::SP_DialogCloseButton,
    QStyle::SP_ArrowLeft,
    QStyle::SP_ArrowRight,
    QStyle::SP_ArrowBack,
    QStyle::SP_ArrowForward,
    QStyle::SP_ArrowUp,
    QStyle::SP_ArrowDown,
    QStyle::SP_FileDialogContentsView,
    QStyle::SP_FileDialogInfoView,
    QStyle::SP_FileDialogDetailedView,
    QStyle::SP_DirHomeIcon,
    QStyle::SP_DirIcon,
    QStyle::SP_DirClosedIcon,
    QStyle::SP_DirOpenIcon,
    QStyle::SP_DriveHDIcon,
    QStyle::SP_DriveFDIcon,
    QStyle::SP_DriveNetIcon,
    QStyle::SP_DriveCDIcon,
    QStyle::SP_MediaPlay,
    QStyle::SP_TrashIcon,
    QStyle::SP_FileDialogToParent,
    QStyle::SP_FileDialogListView,
    QStyle::SP_ToolBarHorizontalExtensionButton,
    QStyle::SP_ToolBarVerticalExtensionButton,
    // Drawn by the style, after the theme's names for them.
    QStyle::SP_MessageBoxInformation,
    QStyle::SP_MessageBoxWarning,
    QStyle::SP_MessageBoxCritical,
    QStyle::SP_MessageBoxQuestion,
    // Drawn from pictures of its own: the style's icon as it stands.
    QStyle::SP_TitleBarCloseButton,
};

} // namespace

// The slots share the application's icon theme name and search paths. They run in the order
// declared, so the slot that sets a theme clears its name again at its end.
class StandardIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsWhatTheStyleDraws();
    void anotherStyleKeepsItsOwnIcons();
    void anIconThemeKeepsTheStylesIcons();
    void theProgramStyleDrawsWhatItsBaseDraws();
};

void StandardIconTest::drawsWhatTheStyleDraws()
{
    // The factory hands the style over to the caller, and the unique_ptr deletes it when the slot
    // ends.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    // The comparison here is meant for the built-in pictures, so a theme name set by the desktop
    // would make it test something else.
    QVERIFY(QIcon::themeName().isEmpty());
    for (const QStyle::StandardPixmap pixmap : kShown) {
        compareWithStyle(pixmap, *fusion);
        if (QTest::currentTestFailed())
            return;
    }
}

void StandardIconTest::anotherStyleKeepsItsOwnIcons()
{
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    // The factory returns null for a style this Qt doesn't offer; that counts as a skip, not as a
    // failure.
    if (!windows)
        QSKIP("no Windows style in this Qt");
    for (const QStyle::StandardPixmap pixmap :
        { QStyle::SP_DirIcon, QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon }) {
        compareWithStyle(pixmap, *windows);
        if (QTest::currentTestFailed())
            return;
    }
}

// A small icon theme whose every icon is one colour of its own.
void writeTheme(const QString& root, const QString& name, const QStringList& icons)
{
    const QString dir = root + QLatin1Char('/') + name;
    // The index below declares this folder as 16x16/x, so the two must stay the same; a theme's
    // pictures are looked for only in folders its index declares.
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/16x16/x")));
    QFile index(dir + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=" + name.toLatin1() + "\nDirectories=16x16/x\n\n[16x16/x]\nSize=16\nType=Fixed\n");
    index.close();
    for (qsizetype i = 0; i < icons.size(); ++i) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        // Only red tells the icons apart. It rises by 7 from 10, so the 25 names of the full theme
        // end at 178, and a list may hold 36 names before red passes 255.
        picture.fill(QColor(static_cast<int>(10 + 7 * i), 200, 3));
        QVERIFY(picture.save(dir + QStringLiteral("/16x16/x/") + icons[i] + QStringLiteral(".png")));
    }
}

void StandardIconTest::anIconThemeKeepsTheStylesIcons()
{
    // Under an icon theme the style draws the theme's icon where the theme has its name for it,
    // and its own pictures elsewhere: ours must do the same, icon by icon.
    QTemporaryDir themes;
    const QStringList names { "text-x-generic", "folder-open", "document-open", "document-save", "window-close",
        "go-previous", "go-next", "go-up", "go-down", "view-list-details", "user-home", "folder", "drive-harddisk",
        "floppy_unmount", "media-floppy", "media-optical", "media-playback-start", "network-workgroup", "folder-remote",
        "dialog-information", "document-properties", "view-list-text", "user-trash", "view-list-icons", "view-list" };
    writeTheme(themes.path(), QStringLiteral("full"), names);
    // Only the second choices of the icons that have two.
    writeTheme(themes.path(), QStringLiteral("sparse"),
        { QStringLiteral("folder"), QStringLiteral("media-floppy"), QStringLiteral("view-list") });
    // The search paths now name only the temporary folder, so the two themes written above are the
    // ones found there.
    QIcon::setThemeSearchPaths({ themes.path() });
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const char* theme : { "full", "sparse" }) {
        // Set before either icon is made, so that ours and the style's are both asked for under
        // the same theme.
        QIcon::setThemeName(QLatin1String(theme));
        for (const QStyle::StandardPixmap pixmap : kShown) {
            compareWithStyle(pixmap, *fusion);
            // With break instead of return, a failure leaves the loops but can still reach the end
            // of the slot, where the theme name is cleared. The outer loop needs a check of its
            // own, as this break leaves only the inner one.
            if (QTest::currentTestFailed())
                break;
        }
        if (QTest::currentTestFailed())
            break;
    }
    // The theme's own picture, not the built-in one.
    QIcon::setThemeName(QStringLiteral("full"));
    // The loops only show that both sides agree, which they would also do if both passed over the
    // theme. Here the colour itself is checked: "folder" is at index 11, so red is 10 + 77 = 87.
    QCOMPARE(controls::standardIcon(QStyle::SP_DirIcon, fusion.get()).pixmap(16, 16).toImage().pixelColor(8, 8),
        QColor(10 + 7 * static_cast<int>(names.indexOf(QStringLiteral("folder"))), 200, 3));
    QIcon::setThemeName(QString());
}

void StandardIconTest::theProgramStyleDrawsWhatItsBaseDraws()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program style gets a Fusion object of its own, so the one it is compared with is a
    // separate object.
    const controls::ProgramStyle program(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOption leftToRight;
    // Some icons depend on the reading direction: SP_ArrowBack points left here and right under
    // the other option.
    leftToRight.direction = Qt::LeftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (const QStyle::StandardPixmap pixmap : kShown) {
        // Asked without an option first, as callers may leave it out; the program style has to
        // pass on both the missing option and the given ones.
        compareIcons(program.standardIcon(pixmap), fusion->standardIcon(pixmap), pixmap);
        if (QTest::currentTestFailed())
            return;
        compareIcons(program.standardIcon(pixmap, &leftToRight), fusion->standardIcon(pixmap, &leftToRight), pixmap);
        if (QTest::currentTestFailed())
            return;
        // Turned round by the option alone: the mirrored pictures of the base style.
        compareIcons(program.standardIcon(pixmap, &rightToLeft), fusion->standardIcon(pixmap, &rightToLeft), pixmap);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace velmora::test

// The macro names the class in full because it stands outside the namespace.
VELMORA_QTEST_MAIN(velmora::test::StandardIconTest)
#include "standard_icon_test.moc"
