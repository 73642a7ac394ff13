/*
 * Checks the settings page from the outside: widgets are looked up by object name, driven with
 * values, clicks or keys, and compared with what the page reports through settings() and
 * aidsString(). Apart from the picture test, every test builds its own page on a
 * RecordingMessages, so no state passes from one test or data row to the next. Tables in the
 * functions ending in _data feed the test of the same name, one run per row. Tests that depend on
 * focus, visibility or rendering show the page and wait for its window before they go on.
 */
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
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace velmora::test {

namespace {

// Builds the expected string for one aid switched on over the defaults. Position 29 sets index 28,
// which is 7 * 4 + 0, the first aid of the fifth row (AC_0). The position must lie between 1 and
// the length of the default string.
QString aidsWithOne(int position) // 1-based
{
    QString aids = season::defaultAidsString();
    aids[position - 1] = QLatin1Char('1');
    return aids;
}

// The setting each bar stands for.
int season::MiscSettings::*settingOfBar(const QString& bar)
{
    // Pairs each bar's object name with a pointer to the member it edits, so that a test can write
    // expected.*settingOfBar(bar) without a branch for each bar. A new bar needs a row here before
    // typedValueMovesTheBar can cover it.
    const struct {
        const char* bar;
        int season::MiscSettings::*value;
    } bars[] = { { "hscPRPower", &season::MiscSettings::rPower }, { "hscPQPower", &season::MiscSettings::qPower },
        { "hscWeight", &season::MiscSettings::weight }, { "hscPGrip", &season::MiscSettings::grip },
        { "hscPitSpeed", &season::MiscSettings::pitSpeed }, { "hscCWeight", &season::MiscSettings::cWeight },
        { "hscQRace", &season::MiscSettings::quick }, { "Slider1", &season::MiscSettings::year } };
    for (const auto& entry : bars) {
        if (bar == QLatin1String(entry.bar))
            return entry.value;
    }
    // An unknown name gives a null member pointer. Applying .* to it would be undefined, so the
    // caller has to check the result first.
    return nullptr;
}

// A shown page in an active window, so that focus moves and shows as it does for the user.
bool showActive(QWidget& page)
{
    // The window has to be shown before it can be activated. The wait returns false if it times
    // out, so callers wrap this function in QVERIFY.
    page.show();
    page.activateWindow();
    return QTest::qWaitForWindowActive(&page);
}

} // namespace

// Qt Test finds the tests as private slots through the meta-object, which is why Q_OBJECT is
// needed here. A slot named like another one plus _data is not run as a test itself but fills the
// table for it, so the two names have to be changed together.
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
    void pageStepIsATenthOfTheRange_data();
    void pageStepIsATenthOfTheRange();
    void focusedBarShowsIt_data();
    void focusedBarShowsIt();
    void typedValueMovesTheBar_data();
    void typedValueMovesTheBar();
    void tabReachesEveryControl();
    void aidKeys();
    void aidStateShowsWithoutColour();
};

// clang-format off
void MiscSettingsPageTest::bars_data()
{
    // The column names are looked up as strings by QFETCH and QTEST in bars(), and each row must
    // stream its values in this order and with these types.
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("initial");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    // The page step is a tenth of the range in whole numbers: (1579 - 0) / 10 = 157, and for the
    // weight (4000 - 401) / 10 = 359.
    QTest::newRow("hscPRPower") << "hscPRPower" << 0 << 1579 << 157 << 780 << "lblPRPower" << "780" << "Power in Race" << "Player Car";
    QTest::newRow("hscPQPower") << "hscPQPower" << 0 << 1579 << 157 << 790 << "lblPQPower" << "790" << "Power in Qual" << "Player Car";
    // The label's name can't be derived from the bar's name, as lblWeight2 shows, so it has a
    // column of its own.
    QTest::newRow("hscWeight") << "hscWeight" << 401 << 4000 << 359 << 1313 << "lblWeight2" << "1313lb (596kg)" << "Car Weight" << "Player Car";
    QTest::newRow("hscPGrip") << "hscPGrip" << 0 << 1000 << 100 << 198 << "lblGrip" << "198" << "Grip" << "Player Car";
    QTest::newRow("hscPitSpeed") << "hscPitSpeed" << 1 << 201 << 20 << 50 << "lblPitSpeed" << "50mph (80km/h)" << "Pit Speed" << "Player Car";
    QTest::newRow("hscCWeight") << "hscCWeight" << 401 << 4000 << 359 << 1313 << "lblCWeight" << "1313lb (596kg)" << "Car Weight" << "Global Settings";
    QTest::newRow("hscQRace") << "hscQRace" << 1 << 100 << 9 << 5 << "lblQuick" << "5%" << "Quick Race Length" << "Global Settings";
    QTest::newRow("Slider1") << "Slider1" << 1900 << 2099 << 19 << 1994 << "lblYear" << "1994" << "Year for this Season" << "Global Settings";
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
    // QTEST compares with the column of that name in the current row, so these values need no
    // QFETCH.
    QTEST(scroll->minimum(), "min");
    QTEST(scroll->maximum(), "max");
    QTEST(scroll->pageStep(), "pageStep");
    QTEST(scroll->value(), "initial");
    QTEST(page.findChild<QLabel*>(label)->text(), "shown");
    // The caption is a second label, named after the value label with "Caption" added. Its text
    // must also be the accessible name of both the bar and the box, as checked below.
    QTEST(page.findChild<QLabel*>(label + QStringLiteral("Caption"))->text(), "caption");
    // The cast works only if the bar's direct parent is the group box. Putting a container widget
    // between them would make it null.
    QTEST(qobject_cast<QGroupBox*>(scroll->parentWidget())->title(), "frame");
    QTEST(scroll->accessibleName(), "caption");
    // The box beside it holds the same value within the same range, named after the setting.
    auto* box = page.findChild<QSpinBox*>(bar + QStringLiteral("Box"));
    QVERIFY(box);
    QTEST(box->minimum(), "min");
    QTEST(box->maximum(), "max");
    QTEST(box->value(), "initial");
    QTEST(box->accessibleName(), "caption");
    QCOMPARE(box->parentWidget(), scroll->parentWidget());
    // The policy is a set of flags, so testing the one bit accepts any policy that includes Tab,
    // such as StrongFocus or WheelFocus.
    QVERIFY(box->focusPolicy() & Qt::TabFocus);
}

// clang-format off
void MiscSettingsPageTest::labelsFollowTheBars_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    // 1313 is the value the bar starts with, so neither way of moving it causes a change. This row
    // therefore checks the text that the page sets up by itself.
    QTest::newRow("weight 1313") << "hscWeight" << "lblWeight2" << 1313 << "1313lb (596kg)";
    // The expected 1816 kg corresponds to 0.454 kg per pound (4000 * 0.454 = 1816). A more exact
    // factor of 0.45359 would give 1814 and fail this row.
    QTest::newRow("weight 4000") << "hscWeight" << "lblWeight2" << 4000 << "4000lb (1816kg)";
    QTest::newRow("all cars 401") << "hscCWeight" << "lblCWeight" << 401 << "401lb (182kg)";
    QTest::newRow("pit speed 201") << "hscPitSpeed" << "lblPitSpeed" << 201 << "201mph (321km/h)";
    // One mile is about 1.6 km, so the expected 2 shows that the result is not simply cut to a
    // whole number.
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
    // Each value is set once directly and once as a drag in progress. Every pass gets a new page,
    // so the held slider and the switched-off tracking of the second pass can't affect another.
    for (const bool dragged : { false, true }) {
        game::ui::MiscSettingsPage page(messages);
        auto* scroll = page.findChild<QScrollBar*>(bar);
        const int before = scroll->value();
        if (dragged) {
            scroll->setTracking(false); // the label must follow the thumb even before the value changes
            // The slider has to count as held before its position changes, because Qt emits
            // sliderMoved only while it is down. With tracking off, value() keeps its old number
            // until the slider is released.
            scroll->setSliderDown(true);
            scroll->setSliderPosition(value);
        } else {
            scroll->setValue(value);
        }
        QCOMPARE(page.findChild<QLabel*>(label)->text(), shown);
        // The box has to follow the thumb as well as the label does, although during the drag it
        // then differs from the bar's own value.
        QCOMPARE(page.findChild<QSpinBox*>(bar + QStringLiteral("Box"))->value(), value);
        // The box following the thumb does not move the value under it.
        QCOMPARE(scroll->value(), dragged ? before : value);
    }
}

// clang-format off
void MiscSettingsPageTest::checkBoxesDisableTheirControls_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("disabled");
    // One check box governs both power bars. Each bar brings four widgets that must go grey
    // together: the bar, its value label, its caption and its box.
    QTest::newRow("chkUPower") << "chkUPower" << QStringList { "hscPRPower", "lblPRPower", "lblPRPowerCaption", "hscPRPowerBox",
                                      "hscPQPower", "lblPQPower", "lblPQPowerCaption", "hscPQPowerBox" };
    QTest::newRow("chkNoLimit") << "chkNoLimit" << QStringList { "hscPitSpeed", "lblPitSpeed", "lblPitSpeedCaption",
                                       "hscPitSpeedBox" };
}
// clang-format on

void MiscSettingsPageTest::checkBoxesDisableTheirControls()
{
    QFETCH(QString, check);
    QFETCH(QStringList, disabled);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    auto* box = page.findChild<QCheckBox*>(check);
    // Ticking comes first and clearing second, so the second pass proves that everything disabled
    // by the first is enabled again.
    for (const bool checked : { true, false }) {
        box->setChecked(checked);
        // Goes through all named widgets, not only the listed ones, so a check box that disables
        // something extra fails too. The tested box itself is left out.
        for (QWidget* w : page.findChildren<QWidget*>()) {
            // Qt's own parts of a control (a spin box's line edit) follow the control.
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || w == box)
                continue;
            // The list applies only while the box is ticked. When it is cleared this is false for
            // every widget, and all of them must be enabled.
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
    // The boxes start cleared, so the single true value found below must come from the tick that
    // follows.
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    const season::MiscSettings s = page.settings();
    // The order must match the field column: chk0as1 has 2 and so stands for zeroAsOne. Comparing
    // all five shows that a tick sets its own setting and leaves the other four false.
    const bool fields[] = { s.useTeamPower, s.noSpeedLimit, s.zeroAsOne, s.saveLap, s.ccFuel };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(fields[i], i == field);
}

void MiscSettingsPageTest::aidGrid()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    // The two arrays run in parallel: the short form begins the object names of a row, as in AC_0,
    // and the caption at the same index is the text shown to the user.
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
            // The string holds the grid row by row with seven aids in each. S_3, for example, is
            // row 2 and aid 3, so its state is at index 7 * 2 + 3 = 17.
            const bool on = aids[7 * r + k] == QLatin1Char('1');
            QCOMPARE(image->property("state").toString(), on ? QStringLiteral("On") : QStringLiteral("Off"));
            // Images are compared because QImage equality goes by the pixels, which is what
            // matters here.
            QCOMPARE(image->pixmap().toImage(), game::ui::aidPicture(k, on).toImage());
        }
    }
}

// clang-format off
void MiscSettingsPageTest::showAids_data()
{
    QTest::addColumn<QString>("aids");
    QTest::addColumn<QString>("shown");
    // One character for each of the 5 * 7 aids. The test starts from this string, so a row that
    // expects it back proves that the call changed nothing.
    const QString allOn(35, QLatin1Char('1'));
    QTest::newRow("default") << season::defaultAidsString() << season::defaultAidsString();
    QTest::newRow("empty changes nothing") << "" << allOn;
    QTest::newRow("short turns the rest off") << "11" << "11" + QString(33, QLatin1Char('0'));
    // Only the character 1 switches an aid on. "1x1 0" is read as on, off, on, off, off, and the
    // 30 aids after it are off as well, which gives "101" and 32 zeros.
    QTest::newRow("anything but 1 is off") << "1x1 0" << "101" + QString(32, QLatin1Char('0'));
    // The string has 41 characters and its only 1 is the last. The result must be all zeros, so
    // whatever lies past the 35th character is ignored.
    QTest::newRow("longer is cut") << QString(40, QLatin1Char('0')) + "1" << QString(35, QLatin1Char('0'));
}
// clang-format on

void MiscSettingsPageTest::showAids()
{
    QFETCH(QString, aids);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    // Everything is switched on first. Otherwise an aid that was turned off could not be told from
    // one that had never been on.
    page.ShowAids(QString(35, QLatin1Char('1')));
    page.ShowAids(aids);
    QTEST(page.aidsString(), "shown");
    QTEST(page.settings().aids, "shown");
    // The defaults must come back whatever the row has put into the grid before.
    page.DriveHelpDefault();
    QCOMPARE(page.aidsString(), season::defaultAidsString());
}

void MiscSettingsPageTest::clickingAnAidTogglesIt()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    auto* ace0 = page.findChild<QLabel*>(QStringLiteral("AC_0"));
    // AC_0 is at index 28 and is off by default. The clicks below rely on that: the first must
    // switch it on and the second must restore the default string.
    QCOMPARE(page.aidsString().at(28), QLatin1Char('0'));
    QTest::mouseClick(ace0, Qt::LeftButton);
    QCOMPARE(page.aidsString(), aidsWithOne(29));
    QCOMPARE(ace0->property("state").toString(), QStringLiteral("On"));
    // The string, the state property and the picture are checked separately, because each could be
    // left behind when the aid changes.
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
            // With 32 bits per pixel the rows have no padding, so the raw bytes collected below
            // hold nothing but pixels and can be compared as they are.
            const QImage image = game::ui::aidPicture(aid, on).toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(image.size(), QSize(13, 12));
            int bright = 0;
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Adds 1 for a true comparison. Black counts as background, so this is the
                    // number of pixels that belong to the drawing.
                    drawn += c != QColor(Qt::black);
                    bright += c.green() > 200 && c.red() < 60 && c.blue() < 60;
                }
            }
            // Guards the colour checks below against an empty picture, for which both counts would
            // be 0 and therefore equal.
            QVERIFY(drawn > 8);
            QCOMPARE(bright == drawn, on); // "on" all bright green, "off" none of it
            QVERIFY(on || bright == 0);
            distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
    }
    // Seven aids in two states make 14 images. A smaller set would mean that two of them look
    // exactly the same.
    QCOMPARE(distinct.size(), 14);
}

void MiscSettingsPageTest::aidsAreNamedAndTellTheirState()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    // Switches R_0 on and leaves R_1 off, so that both wordings of the state can be checked in one
    // pass.
    page.ShowAids(QStringLiteral("10000000000000000000000000000000001"));
    const auto* first = page.findChild<QLabel*>(QStringLiteral("R_0"));
    const auto* second = page.findChild<QLabel*>(QStringLiteral("R_1"));
    const auto* last = page.findChild<QLabel*>(QStringLiteral("AC_6"));
    QVERIFY(first && second && last);
    QCOMPARE(first->accessibleName(), QStringLiteral("Rookie, driving aid 1 of 7"));
    QCOMPARE(first->accessibleDescription(), QStringLiteral("on"));
    // Only the start of the tooltip is fixed, so further text may follow the state. The state
    // itself must be in it, for users who can't tell it from the picture.
    QVERIFY(first->toolTip().startsWith(QStringLiteral("Rookie, driving aid 1 of 7: on")));
    QCOMPARE(second->accessibleDescription(), QStringLiteral("off"));
    QVERIFY(second->toolTip().contains(QStringLiteral(": off")));
    // Names count from 1 while object names count from 0, so AC_6 is aid 7 of 7.
    QCOMPARE(last->accessibleName(), QStringLiteral("Ace, driving aid 7 of 7"));
}

void MiscSettingsPageTest::settingsRoundTrip()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    // An untouched page must report the same values as a default-constructed MiscSettings, so a
    // default changed in one place has to be changed in the other.
    QCOMPARE(page.settings(), season::MiscSettings());
    // Every number lies at an end of its bar's range and every flag is true, so an off-by-one
    // limit or a forgotten field shows up. The values are assigned by member order: swapping two
    // members of the same type in MiscSettings would still compile but change what is tested.
    const season::MiscSettings edges { 1900, 100, 401, true, true, 0, 1579, 1000, 201, true, 4000, true, true,
        QStringLiteral("00000000000000000000000000000000001") };
    page.setSettings(edges);
    QCOMPARE(page.settings(), edges);
}

void MiscSettingsPageTest::setSettingsLeavesOutOfRangeValuesAlone()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    // All numbers are within range but differ from the page's initial ones. That way a rejected
    // value that left the setting alone can be told from one that reset it to the default.
    const season::MiscSettings before { 2001, 50, 2000, false, false, 100, 200, 300, 60, false, 1500, false, false,
        QString(35, QLatin1Char('1')) };
    page.setSettings(before);
    // Every number is outside its range, most by just one: 1899 is below 1900 and 1580 above 1579.
    // The flags have no range and must be taken over all the same, while the empty aid string must
    // leave the grid as it is.
    season::MiscSettings outside { 1899, 0, 4001, true, false, -1, 1580, 1001, 202, true, 300, false, true, QString() };
    page.setSettings(outside);
    season::MiscSettings expected = before;
    expected.zeroAsOne = true;
    expected.noSpeedLimit = true;
    expected.ccFuel = true;
    QCOMPARE(page.settings(), expected);
    // Now each number misses at the opposite end, such as 2100 for the year and 400 for the weight
    // of all cars. The page is not reset in between, so the numbers of the first call must survive
    // both.
    outside = { 2100, 101, 400, false, false, 1580, -1, -1, 0, false, 4001, false, false, QStringLiteral("0") };
    page.setSettings(outside);
    expected = before;
    // A single "0" is a short string but not an empty one, so it turns off all 35 aids, as in
    // showAids.
    expected.aids = QString(35, QLatin1Char('0'));
    QCOMPARE(page.settings(), expected);
}

// clang-format off
void MiscSettingsPageTest::yearBox_data()
{
    // An optional is used because a cancelled prompt (no value) and an accepted but empty text are
    // different answers. Both must leave the year at 1994.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("year");
    QTest::newRow("2005") << std::optional<QString>(QStringLiteral("2005")) << 2005;
    // Blanks around the number are accepted. 1900 and 2099 are the ends of the bar's range, and
    // the next two rows are one step outside it.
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
    // The answer has to be in place before the click, because the prompt is opened and answered
    // while the click is handled.
    messages.inputs << answer;
    game::ui::MiscSettingsPage page(messages);
    QTest::mouseClick(page.findChild<QLabel*>(QStringLiteral("lblYear")), Qt::LeftButton);
    QCOMPARE(messages.prompts, QStringList { QStringLiteral("Year for this Season") });
    QCOMPARE(messages.inputTitles, QStringList { QStringLiteral("Select Year") });
    // The prompt suggests the current calendar year, not the year set on the bar.
    QCOMPARE(messages.inputDefaults, QStringList { QString::number(QDate::currentDate().year()) });
    QTEST(page.findChild<QScrollBar*>(QStringLiteral("Slider1"))->value(), "year");
    // An accepted answer has to reach both the bar and the settings, and a refused one neither of
    // them.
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
    } rows[] = { { page.exportButton(), "cmdExportSettings", "E&xport" },
        { page.importButton(), "cmdImportSettings", "&Import" },
        { page.defaultButton(), "cmdDefaultSettings", "GP2 Default" } };
    for (const auto& row : rows) {
        // The accessor must return the very button that carries this object name, not merely one
        // that looks the same.
        QCOMPARE(row.button, page.findChild<QPushButton*>(QLatin1String(row.name)));
        // text() keeps the ampersand that marks the shortcut letter, so the expected captions
        // contain it too.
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
    // to the ends. Page Up and Page Down cross a tenth of the range.
    QTest::newRow("grip right") << "hscPGrip" << int(Qt::Key_Right) << 199;
    QTest::newRow("grip left") << "hscPGrip" << int(Qt::Key_Left) << 197;
    QTest::newRow("grip up") << "hscPGrip" << int(Qt::Key_Up) << 199;
    QTest::newRow("grip down") << "hscPGrip" << int(Qt::Key_Down) << 197;
    // From the initial 198 a page step of 100 leads to 298 and 98. For the power bar it is 780 +
    // 157 = 937 and 780 - 157 = 623.
    QTest::newRow("grip page up") << "hscPGrip" << int(Qt::Key_PageUp) << 298;
    QTest::newRow("grip page down") << "hscPGrip" << int(Qt::Key_PageDown) << 98;
    QTest::newRow("power page up") << "hscPRPower" << int(Qt::Key_PageUp) << 937;
    QTest::newRow("power page down") << "hscPRPower" << int(Qt::Key_PageDown) << 623;
    QTest::newRow("year home") << "Slider1" << int(Qt::Key_Home) << 1900;
    QTest::newRow("year end") << "Slider1" << int(Qt::Key_End) << 2099;
    // 5 - 9 would be -4, so the step has to stop at the bar's minimum.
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
    // keyClick delivers the key straight to the widget, focused or not. Without this check the
    // test would pass for a bar that the user can't reach by keyboard.
    QCOMPARE(scroll->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(scroll, static_cast<Qt::Key>(key));
    QTEST(scroll->value(), "value");
}

// clang-format off
void MiscSettingsPageTest::pageStepIsATenthOfTheRange_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("min"); // the bar's own range when min > max
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("step");
    QTest::newRow("power 0..1579") << "hscPRPower" << 1 << 0 << 157;
    QTest::newRow("weight 401..4000") << "hscCWeight" << 1 << 0 << 359;
    QTest::newRow("pit speed 1..201") << "hscPitSpeed" << 1 << 0 << 20;
    QTest::newRow("quick race 1..100") << "hscQRace" << 1 << 0 << 9;
    QTest::newRow("year 1900..2099") << "Slider1" << 1 << 0 << 19;
    // (35 - 10) / 10 is 2 in whole numbers, so the step must be worked out again when the range
    // changes.
    QTest::newRow("narrowed to 10..35") << "hscPGrip" << 10 << 35 << 2;
    // 9 / 10 would give 0 and leave Page Up and Page Down without effect, so the step must not
    // fall below 1.
    QTest::newRow("narrowed to 0..9, still a step") << "hscPGrip" << 0 << 9 << 1;
}
// clang-format on

void MiscSettingsPageTest::pageStepIsATenthOfTheRange()
{
    QFETCH(QString, bar);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, step);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    auto* scroll = page.findChild<QScrollBar*>(bar);
    auto* box = page.findChild<QSpinBox*>(bar + QStringLiteral("Box"));
    QVERIFY(scroll && box);
    // A row with min 1 and max 0 skips this and tests the range that the page has set itself.
    if (min <= max)
        scroll->setRange(min, max);
    // The box takes every range the bar does.
    QCOMPARE(box->minimum(), scroll->minimum());
    QCOMPARE(box->maximum(), scroll->maximum());
    // Starting in the middle leaves room for a full step both ways, so no result is clipped at an
    // end. For 10..35 the middle is 22, and the bar goes to 24 and then down to 20.
    const int middle = (scroll->minimum() + scroll->maximum()) / 2;
    scroll->setValue(middle);
    QTest::keyClick(scroll, Qt::Key_PageUp);
    QCOMPARE(scroll->value(), middle + step);
    QCOMPARE(box->value(), middle + step);
    // The first step only returns to the middle and the second goes below it, so one comparison
    // covers the downward step.
    QTest::keyClick(scroll, Qt::Key_PageDown);
    QTest::keyClick(scroll, Qt::Key_PageDown);
    QCOMPARE(scroll->value(), middle - step);
    QCOMPARE(box->value(), middle - step);
}

void MiscSettingsPageTest::focusedBarShowsIt_data()
{
    QTest::addColumn<QString>("bar");
    for (const char* bar :
        { "hscPRPower", "hscPQPower", "hscWeight", "hscPGrip", "hscPitSpeed", "hscCWeight", "hscQRace", "Slider1" })
        QTest::newRow(bar) << QString::fromLatin1(bar);
}

void MiscSettingsPageTest::focusedBarShowsIt()
{
    QFETCH(QString, bar);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    QVERIFY(showActive(page));
    auto* scroll = page.findChild<QScrollBar*>(bar);
    auto* box = page.findChild<QSpinBox*>(bar + QStringLiteral("Box"));
    // The focus is put on the box first, so the picture without a ring is taken in an active
    // window where the bar surely has no focus.
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    const QImage unfocused = scroll->grab().toImage();
    scroll->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(scroll->hasFocus());
    const QImage focused = scroll->grab().toImage();

    // A ring in the highlight colour on all four sides of the focused bar, none without the focus.
    const QColor ring = scroll->palette().color(QPalette::Highlight);
    const int w = focused.width();
    const int h = focused.height();
    // Samples the middle of each side. The coordinates come from the grabbed image and not from
    // the widget, since the two sizes differ on scaled displays.
    for (const QPoint& at : { QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2) }) {
        QCOMPARE(focused.pixelColor(at), ring);
        QVERIFY(unfocused.pixelColor(at) != ring);
    }
    // Gone again once the focus moves on.
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    // The whole image is compared, so nothing of the ring may be left anywhere on the bar.
    QCOMPARE(scroll->grab().toImage(), unfocused);
}

// How the typing ends: the keypad's Enter, the main Return key, moving the focus away, or not at
// all. It goes through the data table as an int and is cast back in the test.
enum class Commit { Enter, Return, Leave, None };

// clang-format off
void MiscSettingsPageTest::typedValueMovesTheBar_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("typed"); // over the whole text of the box
    QTest::addColumn<int>("commit");
    QTest::addColumn<int>("value"); // of the bar and the setting afterwards
    QTest::newRow("Enter") << "hscPRPower" << "1234" << int(Commit::Enter) << 1234;
    QTest::newRow("Return") << "hscQRace" << "42" << int(Commit::Return) << 42;
    QTest::newRow("leaving the box") << "Slider1" << "2010" << int(Commit::Leave) << 2010;
    QTest::newRow("the lowest") << "hscPitSpeed" << "1" << int(Commit::Enter) << 1;
    QTest::newRow("the highest") << "hscCWeight" << "4000" << int(Commit::Leave) << 4000;
    QTest::newRow("above the range: its top") << "hscPRPower" << "9999" << int(Commit::Enter) << 1579;
    QTest::newRow("below the range: its bottom") << "hscWeight" << "300" << int(Commit::Enter) << 401;
    QTest::newRow("below the year range, leaving") << "Slider1" << "1800" << int(Commit::Leave) << 1900;
    // None of the letters gets into the box, which is then empty as in the "nothing typed" row. An
    // empty box must fall back to the bar's value, 198.
    QTest::newRow("letters are refused") << "hscPGrip" << "abc" << int(Commit::Enter) << 198;
    QTest::newRow("a sign is refused") << "hscPGrip" << "-" << int(Commit::Leave) << 198;
    QTest::newRow("nothing typed keeps the value") << "hscPGrip" << "" << int(Commit::Enter) << 198;
    QTest::newRow("the same value") << "hscPGrip" << "198" << int(Commit::Enter) << 198;
    // Without a commit the bar stays at 780, so digits typed halfway never become a setting.
    QTest::newRow("still typing") << "hscPRPower" << "1234" << int(Commit::None) << 780;
}
// clang-format on

void MiscSettingsPageTest::typedValueMovesTheBar()
{
    QFETCH(QString, bar);
    QFETCH(QString, typed);
    QFETCH(int, commit);
    QFETCH(int, value);
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    QVERIFY(showActive(page));
    auto* scroll = page.findChild<QScrollBar*>(bar);
    auto* box = page.findChild<QSpinBox*>(bar + QStringLiteral("Box"));
    const int before = scroll->value();
    const season::MiscSettings settingsBefore = page.settings();
    // The spy has to exist before the first key, so that it would also catch signals sent while
    // the digits are being typed.
    QSignalSpy moved(scroll, &QScrollBar::valueChanged);

    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    // Selecting and deleting clears the old number. Without it the typed digits would be added to
    // the text already there.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    switch (static_cast<Commit>(commit)) {
    case Commit::Enter:
        QTest::keyClick(box, Qt::Key_Enter);
        break;
    case Commit::Return:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Commit::Leave:
        // Moving the focus to the bar takes it from the box, which counts as finishing the entry.
        scroll->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!box->hasFocus());
        break;
    case Commit::None:
        break;
    }

    QCOMPARE(scroll->value(), value);
    // Nothing but that one setting changed, and the bar told of it once, or not at all.
    QVERIFY(settingOfBar(bar) != nullptr);
    // Starts from the settings read before typing and replaces one member, so a change to any
    // other setting fails the comparison.
    season::MiscSettings expected = settingsBefore;
    expected.*settingOfBar(bar) = value;
    QCOMPARE(page.settings(), expected);
    // Typing 9999 must move the bar to 1579 in a single step, without signals for 9, 99 or 999. If
    // the value ends up where it was, no signal is allowed.
    QCOMPARE(moved.count(), value == before ? 0 : 1);
    // After a commit the box must show the value that was accepted: 300 typed for the weight turns
    // into 401. While typing is still going on, the text is left alone.
    if (static_cast<Commit>(commit) != Commit::None)
        QCOMPARE(box->text(), QString::number(value));
}

void MiscSettingsPageTest::tabReachesEveryControl()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    // The walk below skips widgets that are not visible, and before the page is shown that would
    // be all of them.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSet<QString> reached;
    QWidget* start = page.findChild<QScrollBar*>(QStringLiteral("hscPRPower"));
    start->setFocus(Qt::TabFocusReason);
    QWidget* at = start;
    // The focus chain is a ring, so the walk normally ends when it is back at the start. The limit
    // of 100 only keeps a broken chain from looping forever.
    for (int i = 0; i < 100; ++i) {
        reached << at->objectName();
        at = at->nextInFocusChain();
        // Follows the chain by the conditions that the Tab key goes by: the widget must accept Tab
        // focus, be visible and be enabled.
        while (at != nullptr && (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible() || !at->isEnabled()))
            at = at->nextInFocusChain();
        if (at == nullptr || at == start)
            break;
    }
    // Not a full list of the controls, but it covers each kind: bars, check boxes, a button, the
    // boxes beside the bars, and aids from the first, a middle and the last row.
    for (const char* name : { "hscPRPower", "hscPQPower", "chkUPower", "hscWeight", "hscPGrip", "hscPitSpeed",
             "chkNoLimit", "cmdDefaultSettings", "hscCWeight", "hscQRace", "Slider1", "chk0as1", "chkSave", "chkCCFuel",
             "R_0", "A_3", "AC_6", "hscPRPowerBox", "hscPitSpeedBox", "Slider1Box" })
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
    // Every step starts from the widget that the previous one reached. AC_0 is the bottom left
    // corner, so Down and Left stay there, and the last Up must stay on R_1 in the top row.
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QVERIFY2(QApplication::focusWidget() != nullptr
                && QApplication::focusWidget()->objectName() == QLatin1String(step.reaches),
            step.reaches);
    }
    // Moving through the grid must not toggle any aid on the way.
    QCOMPARE(page.aidsString(), season::defaultAidsString());
}

void MiscSettingsPageTest::aidStateShowsWithoutColour()
{
    RecordingMessages messages;
    game::ui::MiscSettingsPage page(messages);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Puts all aids into one state and grabs the labels of one row. A grab contains the whole
    // label as drawn, including what surrounds the picture, which the pixmap alone would not show.
    const auto grabAids = [&page](QChar state) {
        page.ShowAids(QString(35, state));
        QList<QImage> images;
        for (int aid = 0; aid < game::ui::aidCount; ++aid) {
            auto* image = page.findChild<QLabel*>(QStringLiteral("P_%1").arg(aid));
            images << image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        return images;
    };
    const QList<QImage> off = grabAids(QLatin1Char('0'));
    const QList<QImage> on = grabAids(QLatin1Char('1'));
    for (int aid = 0; aid < game::ui::aidCount; ++aid) {
        const QImage& a = on[aid];
        const QImage& b = off[aid];
        // Equal sizes mean that switching an aid on does not make its label grow and shift the
        // grid.
        QCOMPARE(a.size(), b.size());
        // Either state shows the whole picture, in the same place: the cue lies round it.
        const QRect picture(QPoint((a.width() - game::ui::aidPictureSize.width()) / 2,
                                (a.height() - game::ui::aidPictureSize.height()) / 2),
            game::ui::aidPictureSize);
        // There must be a margin above and to the left of the centred picture, or there would be
        // no room for the frame.
        QVERIFY(picture.top() > 0 && picture.left() > 0);
        QCOMPARE(a.copy(picture), game::ui::aidPicture(aid, true).toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(b.copy(picture), game::ui::aidPicture(aid, false).toImage().convertToFormat(QImage::Format_RGB32));
        // "Off" is flat round the picture; "on" has a frame on every side that differs from it
        // in lightness, so that it shows in grey as well.
        const QRgb flat = b.pixel(0, 0);
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                if (!picture.contains(x, y))
                    QCOMPARE(b.pixel(x, y), flat);
            }
        }
        const int w = a.width();
        const int h = a.height();
        // qGray reduces a colour to its lightness, so a frame that differed from the flat area
        // only in hue would fail. The middle of each side is sampled.
        for (const QPoint& at : { QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2) })
            QVERIFY2(qGray(a.pixel(at)) != qGray(b.pixel(at)), qPrintable(QStringLiteral("aid %1").arg(aid)));
    }
}

} // namespace velmora::test

// This stands outside the namespace, hence the full class name. The .moc file included below holds
// the meta-object code for the Q_OBJECT class defined in this source file, so it has to come after
// the class.
VELMORA_QTEST_MAIN(velmora::test::MiscSettingsPageTest)
#include "misc_settings_page_test.moc"
