// A season file dropped from the desktop on the main window or on its season tree: it opens as
// File > Open opens one, after the unsaved-changes question; a file that is no season is refused.
#include "support/app_fixture.h"
#include "support/window_title.h"

#include "season/ui/season_tree.h"
#include "support/desktop_drop.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>

namespace velmora::test {

namespace {

const QByteArray kFirst = "[Track 1]\r\nTPath=/t/monza.dat\r\nName=Monza\r\n[Misc]\r\nYear=2001\r\n";
const QByteArray kSecond = "[Track 1]\r\nTPath=/t/imola.dat\r\nName=Imola\r\n[Misc]\r\nYear=1990\r\n";

const QString kTreeDropWarning
    = QStringLiteral("You can only add track files this way, if you want to add a menu pic you \n"
                     "have to use the included file manager.");

// Drag enter, move and drop as the window system sends them; true when the enter was accepted.
// The drop's work runs once the drop has returned, so the events queued by it are let through.
bool dropOn(QWidget* target, const QPoint& at, const QMimeData* data)
{
    const bool accepted = dropAt(target, at, data);
    QCoreApplication::processEvents();
    return accepted;
}

// On the tree: over slot 1's node, inside the tree's viewport.
bool dropOnTree(app::MainWindow& window, const QMimeData* data)
{
    season::ui::SeasonTree* tree = window.seasonTree();
    tree->expandAll();
    const QRect node = tree->visualItemRect(tree->slotNode(1));
    return dropOn(tree->viewport(), QPoint(qMax(node.left(), 0) + 8, node.center().y()), data);
}

// On the window itself, where no child takes drops (the status bar).
bool dropOnWindow(app::MainWindow& window, const QMimeData* data)
{
    return dropOn(&window, QPoint(window.width() / 2, window.height() - 5), data);
}

bool dropOn(const QString& target, app::MainWindow& window, const QMimeData* data)
{
    return target == QLatin1String("tree") ? dropOnTree(window, data) : dropOnWindow(window, data);
}

QString notSupported(const QString& path)
{
    return QStringLiteral("This file is not supported by Gp2 Velmora.\n") + QDir::toNativeSeparators(path);
}

} // namespace

class SeasonDropTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dropOpensTheSeason_data();
    void dropOpensTheSeason();
    void notASeason_data();
    void notASeason();
    void windowTakesOneSeasonFileOnly_data();
    void windowTakesOneSeasonFileOnly();
};

void SeasonDropTest::dropOpensTheSeason_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    const int none = -1;
    const int discard = static_cast<int>(harnix::Messages::Answer::Discard);
    const int cancel = static_cast<int>(harnix::Messages::Answer::Cancel);
    for (const char* target : { "window", "tree" }) {
        const QString on = QString::fromLatin1(target);
        QTest::addRow("%s, unchanged", target) << on << QStringLiteral("second.vls") << false << none;
        QTest::addRow("%s, upper-case extension", target) << on << QStringLiteral("SECOND.VLS") << false << none;
        QTest::addRow("%s, changed, discarded", target) << on << QStringLiteral("second.vls") << true << discard;
        QTest::addRow("%s, changed, cancelled", target) << on << QStringLiteral("second.vls") << true << cancel;
    }
}

void SeasonDropTest::dropOpensTheSeason()
{
    QFETCH(QString, target);
    QFETCH(QString, fileName);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    AppFixture app;
    const QString first = app.scratch(QStringLiteral("first.vls"));
    writeFileBytes(first, kFirst);
    const QString second = app.scratch(fileName);
    writeFileBytes(second, kSecond);
    app::MainWindow& window = app.start(first);
    if (changed)
        setYear(window, 2005);
    if (answer >= 0)
        app.messages.answers << static_cast<harnix::Messages::Answer>(answer);
    // What the question saw: the season on screen is still the first one while it is asked.
    QString titleWhileAsked;
    app.messages.onShow = [&](const RecordingMessages::Shown&) { titleWhileAsked = shownTitle(window); };

    QVERIFY(dropOn(target, window, desktopFiles({ second }).get()));

    if (changed) {
        QCOMPARE(app.messages.texts(), QStringList { QStringLiteral("Save changes to first.vls?") });
        QCOMPARE(titleWhileAsked, QStringLiteral("*Gp2 Velmora v1.6 [first.vls]"));
    } else {
        QVERIFY(app.messages.shown.isEmpty());
    }
    if (answer == static_cast<int>(harnix::Messages::Answer::Cancel)) {
        QCOMPARE(window.state().document.documentPath(), first);
        QCOMPARE(window.seasonTree()->slotNode(1)->text(0), QStringLiteral("1. Monza"));
        QVERIFY(window.isWindowModified());
        return;
    }
    QCOMPARE(window.state().document.documentPath(), second);
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6 [%1]").arg(fileName));
    QCOMPARE(window.seasonTree()->slotNode(1)->text(0), QStringLiteral("1. Imola"));
    QCOMPARE(readFileBytes(first), kFirst); // discarded, not saved
}

void SeasonDropTest::notASeason_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // "%1" stands for the dropped file
    // The tree keeps its meaning for a .vls that is no season: it is no track either.
    QTest::newRow("window, text") << QStringLiteral("window") << QByteArray("hello\r\n") << notSupported("%1");
    QTest::newRow("window, empty") << QStringLiteral("window") << QByteArray() << notSupported("%1");
    QTest::newRow("tree, text") << QStringLiteral("tree") << QByteArray("hello\r\n") << kTreeDropWarning;
}

void SeasonDropTest::notASeason()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    AppFixture app;
    const QString first = app.scratch(QStringLiteral("first.vls"));
    writeFileBytes(first, kFirst);
    const QString other = app.scratch(QStringLiteral("other.vls"));
    writeFileBytes(other, content);
    app::MainWindow& window = app.start(first);
    setYear(window, 2005); // changed: a refused file asks nothing

    dropOn(target, window, desktopFiles({ other }).get());

    const QString expected
        = message.contains(QLatin1String("%1")) ? message.arg(QDir::toNativeSeparators(other)) : message;
    QCOMPARE(app.messages.texts(), QStringList { expected });
    QCOMPARE(window.state().document.documentPath(), first);
    QCOMPARE(window.seasonTree()->slotNode(1)->text(0), QStringLiteral("1. Monza"));
    QCOMPARE(readFileBytes(other), content);
}

void SeasonDropTest::windowTakesOneSeasonFileOnly_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("taken");
    QTest::newRow("one season") << QStringList { "second.vls" } << true;
    QTest::newRow("a track") << QStringList { "monza.dat" } << false;
    QTest::newRow("two seasons") << QStringList { "second.vls", "third.vls" } << false;
    QTest::newRow("vls inside the name") << QStringList { "second.vls.bak" } << false;
}

void SeasonDropTest::windowTakesOneSeasonFileOnly()
{
    QFETCH(QStringList, names);
    QFETCH(bool, taken);
    AppFixture app;
    const QString first = app.scratch(QStringLiteral("first.vls"));
    writeFileBytes(first, kFirst);
    QStringList paths;
    for (const QString& name : names) {
        paths << app.scratch(name);
        writeFileBytes(paths.constLast(), kSecond);
    }
    app::MainWindow& window = app.start(first);

    QCOMPARE(dropOnWindow(window, desktopFiles(paths).get()), taken);
    QCOMPARE(window.state().document.documentPath(), taken ? paths.constFirst() : first);
    QVERIFY(app.messages.shown.isEmpty());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::SeasonDropTest)
#include "season_drop_test.moc"
