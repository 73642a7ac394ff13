/*
 * Checks the About dialog's fixed texts, its usage count, the rotating credits and the ways to
 * close it. Each test that opens the dialog gives it a registry store in its own temporary
 * directory, so no count carries over from one test to another. Labels are found by object name
 * and number, and the credits are stepped by calling tick() directly instead of waiting for the
 * timer.
 */
#include "app/about_dialog.h"
#include "harnix/program_version.h"
#include "harnix/registry.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace velmora::test {

namespace {

// The usage rows write below this key; the count is expected from its value "Nr".
const QString settingsKey = QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Settings");

// Returns null when no label has that number, which the layout test checks before using the
// result.
QLabel* label(const app::AboutDialog& about, int index)
{
    return about.findChild<QLabel*>(QStringLiteral("lblAbout_%1").arg(index));
}

} // namespace

using StoreSetup = std::function<void(const harnix::Registry&, const QString& storePath)>;
} // namespace velmora::test
// Lets a QTest data column hold a StoreSetup. The macro must stand at global scope, which is why
// the namespace is closed before it and opened again after.
Q_DECLARE_METATYPE(velmora::test::StoreSetup)
namespace velmora::test {

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the one it is named after. Q_OBJECT in a .cpp file also needs the .moc include at
// the end.
class AboutDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void usageLine_data();
    void usageLine();
    void credits();
    void ticksRotateTheCredits();
    void licenceVersionsAndCloseButton();
    void clickCloses_data();
    void clickCloses();
};

void AboutDialogTest::licenceVersionsAndCloseButton()
{
    QTemporaryDir dir;
    const harnix::Registry registry(dir.filePath(QStringLiteral("store.reg")));
    app::AboutDialog about(registry);
    // Shown first, so that the isVisible() check after the click proves that the button closed it.
    about.show();
    const QString licence = about.findChild<QLabel*>(QStringLiteral("lblLicence"))->text();
    QVERIFY2(licence.contains(harnix::programLicence()), qPrintable(licence));
    QVERIFY2(licence.contains(QStringLiteral("GNU General Public License, version 3 or later")), qPrintable(licence));
    // qVersion() gives the version of the Qt library loaded at run time, so the expected text
    // follows the installed Qt.
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("lblVersions"))
                ->text()
                .startsWith(QStringLiteral("Qt ") + QLatin1String(qVersion())));
    auto* close = about.findChild<QDialogButtonBox*>(QStringLiteral("cmdClose"))->button(QDialogButtonBox::Close);
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    close->click();
    QVERIFY(!about.isVisible());
}

void AboutDialogTest::layout()
{
    QTemporaryDir dir;
    const harnix::Registry registry(dir.filePath(QStringLiteral("store.reg")));
    app::AboutDialog about(registry);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Gp2 Velmora"));
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // One row per label, by its number. Label 3, the usage line, is left out because its text
    // depends on the store; only its alignment is checked below.
    const struct {
        int index;
        QString text;
        bool bold;
        bool centred;
    } rows[] = {
        { 2, QStringLiteral("Gp2 Velmora"), true, false },
        { 0, QStringLiteral("Version 1.6.0"), false, false },
        { 1,
            QStringLiteral(
                "Disclaimer: This Tool is provided \"as is\" without warranty of any kind, either expressed or "
                "implied. The author will not be held responsible for any losses incurred, either directly or "
                "indirectly by the use of this Tool."),
            false, false },
        { 5, QStringLiteral("Written by"), true, true },
        { 6, QStringLiteral("The Gp2 Velmora developers"), true, true },
        { 7, QStringLiteral("With help from"), false, true },
        { 4, app::AboutDialog::credits().at(0), false, true },
    };
    for (const auto& row : rows) {
        QLabel* l = label(about, row.index);
        QVERIFY(l);
        QCOMPARE(l->text(), row.text);
        QCOMPARE(l->font().bold(), row.bold);
        QCOMPARE(bool(l->alignment() & Qt::AlignHCenter), row.centred);
    }
    QCOMPARE(label(about, 2)->font().pointSizeF(), 13.5);
    QVERIFY(label(about, 3)->alignment() & Qt::AlignHCenter);
    // The dialog is never shown in this test, so the timer must already be running after
    // construction. Its interval is in milliseconds: 1000 is one timeout a second.
    auto* timer = about.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
}

// clang-format off
void AboutDialogTest::usageLine_data()
{
    // Each row carries a function that prepares the store and the line the dialog must then show.
    QTest::addColumn<StoreSetup>("setup");
    QTest::addColumn<QString>("line");
    QTest::newRow("no store") << StoreSetup([](const harnix::Registry&, const QString&) {}) << "You have used this program 0 times.";
    // The key exists but holds another value, which must count as 0 just like a missing store.
    QTest::newRow("no Nr") << StoreSetup([](const harnix::Registry& r, const QString&) {
        r.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, settingsKey, QStringLiteral("TrackPath"), QStringLiteral("/tracks"));
    }) << "You have used this program 0 times.";
    QTest::newRow("Nr 5") << StoreSetup([](const harnix::Registry& r, const QString&) {
        r.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, settingsKey, QStringLiteral("Nr"), QStringLiteral("5"));
    }) << "You have used this program 5 times.";
    // The same value stored as a number instead of text: the string argument stays empty and 1234
    // goes in the last one.
    QTest::newRow("Nr as a number") << StoreSetup([](const harnix::Registry& r, const QString&) {
        r.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_DWORD, settingsKey, QStringLiteral("Nr"), QString(), 1234);
    }) << "You have used this program 1234 times.";
    // Overwrites the store file itself, past the Registry object, with bytes that do not parse.
    // The dialog must still open and show 0.
    QTest::newRow("damaged store") << StoreSetup([](const harnix::Registry&, const QString& path) {
        writeFileBytes(path, "this is not a registry file\n[\n");
    }) << "You have used this program 0 times.";
}
// clang-format on

void AboutDialogTest::usageLine()
{
    QFETCH(StoreSetup, setup);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.reg"));
    const harnix::Registry registry(path);
    // Must come before the dialog is built, because the label is read straight after construction.
    setup(registry, path);
    app::AboutDialog about(registry);
    QTEST(label(about, 3)->text(), "line");
}

void AboutDialogTest::credits()
{
    const QStringList& credits = app::AboutDialog::credits();
    QCOMPARE(credits.size(), 24);
    QCOMPARE(credits.last(), QStringLiteral("Gp2 Velmora"));
    // A set drops duplicates, so 24 here means that no two entries are alike. The rotation test
    // relies on this to tell positions apart by their text.
    QCOMPARE(QSet<QString>(credits.begin(), credits.end()).size(), 24);
}

// The position starts at 2 and a tick moves it on before showing, so tick n shows entry (n + 2) %
// 24: tick 1 shows 3, tick 21 shows 23, tick 22 shows 0 and tick 25 shows 3 again. The list
// "shown" counts from 0, so tick 21 is shown.at(20).
void AboutDialogTest::ticksRotateTheCredits()
{
    QTemporaryDir dir;
    const harnix::Registry registry(dir.filePath(QStringLiteral("store.reg")));
    app::AboutDialog about(registry);
    QLabel* credit = label(about, 4);
    QCOMPARE(about.creditPosition(), 2);
    QStringList shown;
    // The event loop does not turn in here, so the dialog's own timer cannot slip in an extra
    // step.
    for (int tick = 1; tick <= 25; ++tick) {
        about.tick();
        shown << credit->text();
    }
    QCOMPARE(shown.first(), app::AboutDialog::credits().at(3));
    QCOMPARE(shown.at(20), app::AboutDialog::credits().at(23)); // the last entry is reached ...
    QCOMPARE(shown.at(21), app::AboutDialog::credits().at(0)); // ... and the list starts again
    QCOMPARE(shown.at(23), app::AboutDialog::credits().at(2)); // 24 ticks: back at the opening position
    QCOMPARE(about.creditPosition(), 3);
    QCOMPARE(shown.at(24), shown.first());
    // 24 different texts in 24 ticks: a full round leaves out no entry and repeats none.
    QCOMPARE(QSet<QString>(shown.begin(), shown.begin() + 24).size(), 24);
}

// clang-format off
void AboutDialogTest::clickCloses_data()
{
    QTest::addColumn<int>("target"); // a label index, -1 for the window itself
    QTest::newRow("window") << -1;
    QTest::newRow("title") << 2;
    QTest::newRow("credit") << 4;
    QTest::newRow("usage line") << 3;
}
// clang-format on

void AboutDialogTest::clickCloses()
{
    QFETCH(int, target);
    QTemporaryDir dir;
    const harnix::Registry registry(dir.filePath(QStringLiteral("store.reg")));
    app::AboutDialog about(registry);
    about.show();
    // The click needs a window that is really on the screen, and show() alone does not wait for
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QWidget* widget = target < 0 ? static_cast<QWidget*>(&about) : label(about, target);
    // A null QPoint means the middle of the widget, which suits a label. For the window itself the
    // click goes to (2, 2), near its top left corner.
    QTest::mouseClick(widget, Qt::LeftButton, {}, target < 0 ? QPoint(2, 2) : QPoint());
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Rejected));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::AboutDialogTest)
#include "about_dialog_test.moc"
