#include "game/ui/aid_pictures.h"
#include "game/ui/misc_settings_page.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace velmora::test {

namespace {

QString aidsWithOne(int position) // 1-based
{
    QString aids = season::defaultAidsString();
    aids[position - 1] = QLatin1Char('1');
    return aids;
}

} // namespace

class MiscSettingsPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bars_data();
    void bars();
    void labelsFollowTheBars_data();
    void labelsFollowTheBars();
    void checkBoxesDisableTheirControls_data();
    void checkBoxesDisableTheirControls();
    void checkBoxes_data();
    void checkBoxes();
    void aidGrid();
    void showAids_data();
    void showAids();
    void clickingAnAidTogglesIt();
    void aidPictures();
    void aidsAreNamedAndTellTheirState();
    void settingsRoundTrip();
    void setSettingsLeavesOutOfRangeValuesAlone();
    void yearBox_data();
    void yearBox();
    void transferButtons();
    void barKeys_data();
    void barKeys();
    void tabReachesEveryControl();
    void aidKeys();
};

// clang-format off
void MiscSettingsPageTest::bars_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("largeStep");
    QTest::addColumn<int>("initial");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    QTest::newRow("hscPRPower") << "hscPRPower" << 0 << 1579 << 20 << 780 << "lblPRPower" << "780" << "Power in Race" << "Player Car";
    QTest::newRow("hscPQPower") << "hscPQPower" << 0 << 1579 << 20 << 790 << "lblPQPower" << "790" << "Power in Qual" << "Player Car";
    QTest::newRow("hscWeight") << "hscWeight" << 401 << 4000 << 10 << 1313 << "lblWeight2" << "1313lb (596kg)" << "Car Weight" << "Player Car";
    QTest::newRow("hscPGrip") << "hscPGrip" << 0 << 1000 << 10 << 198 << "lblGrip" << "198" << "Grip" << "Player Car";
    QTest::newRow("hscPitSpeed") << "hscPitSpeed" << 1 << 201 << 10 << 50 << "lblPitSpeed" << "50mph (80km/h)" << "Pit Speed" << "Player Car";
    QTest::newRow("hscCWeight") << "hscCWeight" << 401 << 4000 << 10 << 1313 << "lblCWeight" << "1313lb (596kg)" << "Car Weight" << "Global Settings";
    QTest::newRow("hscQRace") << "hscQRace" << 1 << 100 << 10 << 5 << "lblQuick" << "5%" << "Quick Race Length" << "Global Settings";
    QTest::newRow("Slider1") << "Slider1" << 1900 << 2099 << 10 << 1994 << "lblYear" << "1994" << "Year for this Season" << "Global Settings";
}
// clang-format on

void MiscSettingsPageTest::bars()
{
    QFETCH(QString, bar);
    QFETCH(QString, label);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    QCOMPARE(page.objectName(), QStringLiteral("MiscSettingsPage"));
    auto* scroll = page.findChild<QScrollBar*>(bar);
    QVERIFY(scroll);
    QCOMPARE(scroll->orientation(), Qt::Horizontal);
    QTEST(scroll->minimum(), "min");
    QTEST(scroll->maximum(), "max");
    QTEST(scroll->pageStep(), "largeStep");
    QTEST(scroll->value(), "initial");
    QTEST(page.findChild<QLabel*>(label)->text(), "shown");
    QTEST(page.findChild<QLabel*>(label + QStringLiteral("Caption"))->text(), "caption");
    QTEST(qobject_cast<QGroupBox*>(scroll->parentWidget())->title(), "frame");
}

// clang-format off
void MiscSettingsPageTest::labelsFollowTheBars_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("weight 1313") << "hscWeight" << "lblWeight2" << 1313 << "1313lb (596kg)";
    QTest::newRow("weight 4000") << "hscWeight" << "lblWeight2" << 4000 << "4000lb (1816kg)";
    QTest::newRow("all cars 401") << "hscCWeight" << "lblCWeight" << 401 << "401lb (182kg)";
    QTest::newRow("pit speed 201") << "hscPitSpeed" << "lblPitSpeed" << 201 << "201mph (321km/h)";
    QTest::newRow("pit speed 1") << "hscPitSpeed" << "lblPitSpeed" << 1 << "1mph (2km/h)";
    QTest::newRow("quick race") << "hscQRace" << "lblQuick" << 100 << "100%";
    QTest::newRow("grip") << "hscPGrip" << "lblGrip" << 0 << "0";
    QTest::newRow("year") << "Slider1" << "lblYear" << 2099 << "2099";
}
// clang-format on

void MiscSettingsPageTest::labelsFollowTheBars()
{
    QFETCH(QString, bar);
    QFETCH(QString, label);
    QFETCH(int, value);
    QFETCH(QString, shown);
    RecordingMessages messages;
    for (const bool dragged : { false, true }) {
        game::ui::MiscSettingsPage page(messages);
        auto* scroll = page.findChild<QScrollBar*>(bar);
        if (dragged) {
            scroll->setTracking(false); // the label must follow the thumb even before the value changes
            scroll->setSliderDown(true);
            scroll->setSliderPosition(value);
        } else {
            scroll->setValue(value);
        }
        QCOMPARE(page.findChild<QLabel*>(label)->text(), shown);
    }
}

// clang-format off
void MiscSettingsPageTest::checkBoxesDisableTheirControls_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("chkUPower") << "chkUPower" << QStringList { "hscPRPower", "lblPRPower", "lblPRPowerCaption", "hscPQPower",
                                      "lblPQPower", "lblPQPowerCaption" };
    QTest::newRow("chkNoLimit") << "chkNoLimit" << QStringList { "hscPitSpeed", "lblPitSpeed", "lblPitSpeedCaption" };
}
// clang-format on

void MiscSettingsPageTest::checkBoxesDisableTheirControls()
{
    QFETCH(QString, check);
    QFETCH(QStringList, disabled);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    auto* box = page.findChild<QCheckBox*>(check);
    for (const bool checked : { true, false }) {
        box->setChecked(checked);
        for (QWidget* w : page.findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w == box)
                continue;
            const bool shouldBeOff = checked && disabled.contains(w->objectName());
            QVERIFY2(w->isEnabled() != shouldBeOff, qPrintable(w->objectName()));
        }
    }
}

// clang-format off
void MiscSettingsPageTest::checkBoxes_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("field"); // index into the row below
    QTest::newRow("chkUPower") << "chkUPower" << "Use Selected Team Power" << 0;
    QTest::newRow("chkNoLimit") << "chkNoLimit" << "No Speed Limit" << 1;
    QTest::newRow("chk0as1") << "chk0as1" << "Show car 1 as 0" << 2;
    QTest::newRow("chkSave") << "chkSave" << "Always save track record" << 3;
    QTest::newRow("chkCCFuel") << "chkCCFuel" << "Show CC Car fuel load" << 4;
}
// clang-format on

void MiscSettingsPageTest::checkBoxes()
{
    QFETCH(QString, check);
    QFETCH(int, field);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    auto* box = page.findChild<QCheckBox*>(check);
    QVERIFY(box);
    QTEST(box->text(), "caption");
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    const season::MiscSettings s = page.settings();
    const bool fields[] = { s.useTeamPower, s.noSpeedLimit, s.zeroAsOne, s.saveLap, s.ccFuel };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(fields[i], i == field);
}

void MiscSettingsPageTest::aidGrid()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    const char* const rows[] = { "R", "A", "S", "P", "AC" };
    const char* const captions[] = { "Rookie", "Amateur", "Semi-Pro", "Pro", "Ace" };
    const QString aids = season::defaultAidsString();
    QCOMPARE(page.aidsString(), aids);
    const auto found = page.findChildren<QLabel*>();
    for (int r = 0; r < 5; ++r) {
        QVERIFY(std::any_of(
            found.begin(), found.end(), [&](QLabel* l) { return l->text() == QLatin1String(captions[r]); }));
        for (int k = 0; k < 7; ++k) {
            const QString name = QLatin1String(rows[r]) + QLatin1Char('_') + QString::number(k);
            auto* image = page.findChild<QLabel*>(name);
            QVERIFY2(image, qPrintable(name));
            const bool on = aids[7 * r + k] == QLatin1Char('1');
            QCOMPARE(image->property("state").toString(), on ? QStringLiteral("On") : QStringLiteral("Off"));
            QCOMPARE(image->pixmap().toImage(), game::ui::aidPicture(k, on).toImage());
        }
    }
}

// clang-format off
void MiscSettingsPageTest::showAids_data()
{
    QTest::addColumn<QString>("aids");
    QTest::addColumn<QString>("shown");
    const QString allOn(35, QLatin1Char('1'));
    QTest::newRow("default") << season::defaultAidsString() << season::defaultAidsString();
    QTest::newRow("empty changes nothing") << "" << allOn;
    QTest::newRow("short turns the rest off") << "11" << "11" + QString(33, QLatin1Char('0'));
    QTest::newRow("anything but 1 is off") << "1x1 0" << "101" + QString(32, QLatin1Char('0'));
    QTest::newRow("longer is cut") << QString(40, QLatin1Char('0')) + "1" << QString(35, QLatin1Char('0'));
}
// clang-format on

void MiscSettingsPageTest::showAids()
{
    QFETCH(QString, aids);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    page.ShowAids(QString(35, QLatin1Char('1')));
    page.ShowAids(aids);
    QTEST(page.aidsString(), "shown");
    QTEST(page.settings().aids, "shown");
    page.DriveHelpDefault();
    QCOMPARE(page.aidsString(), season::defaultAidsString());
}

void MiscSettingsPageTest::clickingAnAidTogglesIt()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    auto* ace0 = page.findChild<QLabel*>(QStringLiteral("AC_0"));
    QCOMPARE(page.aidsString().at(28), QLatin1Char('0'));
    QTest::mouseClick(ace0, Qt::LeftButton);
    QCOMPARE(page.aidsString(), aidsWithOne(29));
    QCOMPARE(ace0->property("state").toString(), QStringLiteral("On"));
    QCOMPARE(ace0->pixmap().toImage(), game::ui::aidPicture(0, true).toImage());
    QTest::mouseClick(ace0, Qt::LeftButton);
    QCOMPARE(page.aidsString(), season::defaultAidsString());
    QCOMPARE(ace0->property("state").toString(), QStringLiteral("Off"));
}

void MiscSettingsPageTest::aidPictures()
{
    QSet<QByteArray> distinct;
    for (int aid = 0; aid < game::ui::aidCount; ++aid) {
        for (const bool on : { true, false }) {
            const QImage image = game::ui::aidPicture(aid, on).toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(image.size(), QSize(13, 12));
            int bright = 0;
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    drawn += c != QColor(Qt::black);
                    bright += c.green() > 200 && c.red() < 60 && c.blue() < 60;
                }
            }
            QVERIFY(drawn > 8);
            QCOMPARE(bright == drawn, on); // "on" all bright green, "off" none of it
            QVERIFY(on || bright == 0);
            distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
    }
    QCOMPARE(distinct.size(), 14);
}

void MiscSettingsPageTest::aidsAreNamedAndTellTheirState()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    page.ShowAids(QStringLiteral("10000000000000000000000000000000001"));
    const auto* first = page.findChild<QLabel*>(QStringLiteral("R_0"));
    const auto* second = page.findChild<QLabel*>(QStringLiteral("R_1"));
    const auto* last = page.findChild<QLabel*>(QStringLiteral("AC_6"));
    QVERIFY(first && second && last);
    QCOMPARE(first->accessibleName(), QStringLiteral("Rookie, driving aid 1 of 7"));
    QCOMPARE(first->accessibleDescription(), QStringLiteral("on"));
    QVERIFY(first->toolTip().startsWith(QStringLiteral("Rookie, driving aid 1 of 7: on")));
    QCOMPARE(second->accessibleDescription(), QStringLiteral("off"));
    QVERIFY(second->toolTip().contains(QStringLiteral(": off")));
    QCOMPARE(last->accessibleName(), QStringLiteral("Ace, driving aid 7 of 7"));
}

void MiscSettingsPageTest::settingsRoundTrip()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    QCOMPARE(page.settings(), season::MiscSettings());
    const season::MiscSettings edges { 1900, 100, 401, true, true, 0, 1579, 1000, 201, true, 4000, true, true,
        QStringLiteral("00000000000000000000000000000000001") };
    page.setSettings(edges);
    QCOMPARE(page.settings(), edges);
}

void MiscSettingsPageTest::setSettingsLeavesOutOfRangeValuesAlone()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    const season::MiscSettings before { 2001, 50, 2000, false, false, 100, 200, 300, 60, false, 1500, false, false,
        QString(35, QLatin1Char('1')) };
    page.setSettings(before);
    season::MiscSettings outside { 1899, 0, 4001, true, false, -1, 1580, 1001, 202, true, 300, false, true, QString() };
    page.setSettings(outside);
    season::MiscSettings expected = before;
    expected.zeroAsOne = true;
    expected.noSpeedLimit = true;
    expected.ccFuel = true;
    QCOMPARE(page.settings(), expected);
    outside = { 2100, 101, 400, false, false, 1580, -1, -1, 0, false, 4001, false, false, QStringLiteral("0") };
    page.setSettings(outside);
    expected = before;
    expected.aids = QString(35, QLatin1Char('0'));
    QCOMPARE(page.settings(), expected);
}

// clang-format off
void MiscSettingsPageTest::yearBox_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("year");
    QTest::newRow("2005") << std::optional<QString>(QStringLiteral("2005")) << 2005;
    QTest::newRow("1900 with blanks") << std::optional<QString>(QStringLiteral(" 1900 ")) << 1900;
    QTest::newRow("2099") << std::optional<QString>(QStringLiteral("2099")) << 2099;
    QTest::newRow("1899") << std::optional<QString>(QStringLiteral("1899")) << 1994;
    QTest::newRow("2100") << std::optional<QString>(QStringLiteral("2100")) << 1994;
    QTest::newRow("not whole") << std::optional<QString>(QStringLiteral("1995.5")) << 1994;
    QTest::newRow("letters") << std::optional<QString>(QStringLiteral("next year")) << 1994;
    QTest::newRow("empty") << std::optional<QString>(QString()) << 1994;
    QTest::newRow("cancel") << std::optional<QString>() << 1994;
}
// clang-format on

void MiscSettingsPageTest::yearBox()
{
    QFETCH(std::optional<QString>, answer);
    RecordingMessages messages;
    messages.inputs << answer;
    game::ui::MiscSettingsPage page(messages);
    QTest::mouseClick(page.findChild<QLabel*>(QStringLiteral("lblYear")), Qt::LeftButton);
    QCOMPARE(messages.prompts, QStringList { QStringLiteral("Year for this Season") });
    QCOMPARE(messages.inputTitles, QStringList { QStringLiteral("Select Year") });
    QCOMPARE(messages.inputDefaults, QStringList { QString::number(QDate::currentDate().year()) });
    QTEST(page.findChild<QScrollBar*>(QStringLiteral("Slider1"))->value(), "year");
    QTEST(page.settings().year, "year");
}

void MiscSettingsPageTest::transferButtons()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    const struct {
        QPushButton* button;
        const char* name;
        const char* caption;
    } rows[] = { { page.exportButton(), "cmdExportSettings", "&Export" },
        { page.importButton(), "cmdImportSettings", "&Import" },
        { page.defaultButton(), "cmdDefaultSettings", "GP2 Default" } };
    for (const auto& row : rows) {
        QCOMPARE(row.button, page.findChild<QPushButton*>(QLatin1String(row.name)));
        QCOMPARE(row.button->text(), QLatin1String(row.caption));
        QCOMPARE(qobject_cast<QGroupBox*>(row.button->parentWidget())->title(), QStringLiteral("Player Car"));
    }
}

// clang-format off
void MiscSettingsPageTest::barKeys_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value"); // after the key, from the bar's initial value
    // Right, Up and Page Up raise the value; Left, Down and Page Down lower it; Home and End go
    // to the ends. The large step is the bar's own.
    QTest::newRow("grip right") << "hscPGrip" << int(Qt::Key_Right) << 199;
    QTest::newRow("grip left") << "hscPGrip" << int(Qt::Key_Left) << 197;
    QTest::newRow("grip up") << "hscPGrip" << int(Qt::Key_Up) << 199;
    QTest::newRow("grip down") << "hscPGrip" << int(Qt::Key_Down) << 197;
    QTest::newRow("grip page up") << "hscPGrip" << int(Qt::Key_PageUp) << 208;
    QTest::newRow("grip page down") << "hscPGrip" << int(Qt::Key_PageDown) << 188;
    QTest::newRow("power page up") << "hscPRPower" << int(Qt::Key_PageUp) << 800;
    QTest::newRow("power page down") << "hscPRPower" << int(Qt::Key_PageDown) << 760;
    QTest::newRow("year home") << "Slider1" << int(Qt::Key_Home) << 1900;
    QTest::newRow("year end") << "Slider1" << int(Qt::Key_End) << 2099;
    QTest::newRow("quick race down stops at 1") << "hscQRace" << int(Qt::Key_PageDown) << 1;
}
// clang-format on

void MiscSettingsPageTest::barKeys()
{
    QFETCH(QString, bar);
    QFETCH(int, key);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    auto* scroll = page.findChild<QScrollBar*>(bar);
    QVERIFY(scroll);
    QCOMPARE(scroll->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(scroll, static_cast<Qt::Key>(key));
    QTEST(scroll->value(), "value");
}

void MiscSettingsPageTest::tabReachesEveryControl()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSet<QString> reached;
    QWidget* start = page.findChild<QScrollBar*>(QStringLiteral("hscPRPower"));
    start->setFocus(Qt::TabFocusReason);
    QWidget* at = start;
    for (int i = 0; i < 100; ++i) {
        reached << at->objectName();
        at = at->nextInFocusChain();
        while (at != nullptr && (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible() || !at->isEnabled()))
            at = at->nextInFocusChain();
        if (at == nullptr || at == start)
            break;
    }
    for (const char* name : { "hscPRPower", "hscPQPower", "chkUPower", "hscWeight", "hscPGrip", "hscPitSpeed",
             "chkNoLimit", "cmdDefaultSettings", "hscCWeight", "hscQRace", "Slider1", "chk0as1", "chkSave", "chkCCFuel",
             "R_0", "A_3", "AC_6" })
        QVERIFY2(reached.contains(QLatin1String(name)), name);
}

void MiscSettingsPageTest::aidKeys()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* ace0 = page.findChild<QLabel*>(QStringLiteral("AC_0"));
    QCOMPARE(ace0->focusPolicy(), Qt::StrongFocus);
    ace0->setFocus();
    // Space toggles the aid that has the focus.
    QTest::keyClick(ace0, Qt::Key_Space);
    QCOMPARE(page.aidsString(), aidsWithOne(29));
    QTest::keyClick(ace0, Qt::Key_Space);
    QCOMPARE(page.aidsString(), season::defaultAidsString());
    // The arrows move through the grid and stop at its edges.
    const struct {
        Qt::Key key;
        const char* reaches;
    } steps[] = {
        { Qt::Key_Down, "AC_0" },
        { Qt::Key_Left, "AC_0" },
        { Qt::Key_Right, "AC_1" },
        { Qt::Key_Up, "P_1" },
        { Qt::Key_Up, "S_1" },
        { Qt::Key_Up, "A_1" },
        { Qt::Key_Up, "R_1" },
        { Qt::Key_Up, "R_1" },
    };
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QVERIFY2(QApplication::focusWidget() != nullptr
                && QApplication::focusWidget()->objectName() == QLatin1String(step.reaches),
            step.reaches);
    }
    QCOMPARE(page.aidsString(), season::defaultAidsString());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::MiscSettingsPageTest)
#include "misc_settings_page_test.moc"
