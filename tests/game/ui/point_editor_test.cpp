/*
 * Drives the point editor dialog through its widgets and checks what reaches the Point value in
 * the Misc section of a season file. That value is one string of 26 places with two digits each,
 * 52 in all; the dialog splits it into boxes when shown and joins the boxes again on Close. Before
 * each test, init makes a new season file without a Point key, so a test that needs one writes it
 * with setPoint before showing the dialog. Tests that run over several rows take them from the
 * function of the same name ending in _data.
 */
#include "game/ui/point_editor.h"

#include "controls/digits_only.h"
#include "season/profile.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

class PointEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds this by its name and calls it before every test function and again for every
    // data row, so no row sees a season file changed by another.
    void init();
    void boxesCaptionsAndColumns();
    void showingLoadsThePointString_data();
    void showingLoadsThePointString();
    void closeSavesTheBoxes_data();
    void closeSavesTheBoxes();
    void presets_data();
    void presets();
    void cancelSavesNothing();
    void everyShowingLoadsAgain();
    void aBoxSelectsItsTextOnFocus();

private:
    QString season() const { return m_dir->filePath(QStringLiteral("velm1.lda")); }
    // Asks the season file, not the dialog, so comparisons with it check what was saved rather
    // than what the boxes hold.
    QString point() const { return season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Point"), season()); }
    void setPoint(const QString& value) const
    {
        season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Point"), value, season());
    }
    QPushButton* button(game::ui::PointEditor& dialog, const char* name) const
    {
        // The lookup goes by object name, so renaming a button in the dialog breaks these tests
        // even if its caption stays the same. An unknown name gives a null pointer.
        return dialog.findChild<QPushButton*>(QLatin1String(name));
    }

    // Assigning a new directory in init destroys the old one, which removes the previous test's
    // season file from the disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
};

void PointEditorTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Misc is there but holds no Point, the state that the "missing" row of the loading test
    // depends on.
    writeFileBytes(season(), "[Track 1]\r\n[Misc]\r\n");
    // One test object serves all the tests, so messages recorded by an earlier one would otherwise
    // still be here.
    m_messages.shown.clear();
}

void PointEditorTest::boxesCaptionsAndColumns()
{
    game::ui::PointEditor dialog(m_messages, season());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Point Editor"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Point Editor (0-99)"));
    const QStringList captions { "1st", "2nd", "3th", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th",
        "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th", "21st", "22th", "23th", "24th", "25th",
        "26th" };
    // The loop compares positions, and a layout is only sure to have placed the widgets once the
    // dialog has been shown.
    dialog.show();
    for (int i = 0; i < 26; ++i) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtPoint_%1").arg(i));
        QVERIFY2(box, qPrintable(QString::number(i)));
        // Ties the object name to the index: pointEdit(i) must return the very box named
        // txtPoint_i, which lets the other tests work by index alone.
        QCOMPARE(box, dialog.pointEdit(i));
        QCOMPARE(box->maxLength(), 2);
        // The flags are masked, not compared, because the alignment may also hold a vertical part.
        QVERIFY(box->alignment() & Qt::AlignRight);
        QVERIFY(controls::isDigitsOnly(box));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblPoint_%1").arg(i));
        QCOMPARE(label->text(), captions.at(i));
        QCOMPARE(label->buddy(), box);
        QVERIFY(label->x() < box->x());
        // Columns of places 1-9, 10-18 and 19-26, their rows level with each other.
        const int column = i / 9;
        // The box at the head of this one's column. For i = 20 the column is 2 and its head is box
        // 18, so the box must lie 20 % 9 = 2 row steps below it.
        const QLineEdit* top = dialog.pointEdit(column * 9);
        QCOMPARE(box->x(), top->x());
        // The row step is measured between the first two boxes rather than fixed, so the check
        // holds for any font or style.
        QCOMPARE(box->y() - top->y(), (i % 9) * (dialog.pointEdit(1)->y() - dialog.pointEdit(0)->y()));
        if (column > 0)
            QVERIFY(top->x() > dialog.pointEdit((column - 1) * 9)->x());
        QCOMPARE(top->y(), dialog.pointEdit(0)->y());
    }
    QVERIFY(dialog.pointEdit(1)->y() - dialog.pointEdit(0)->y() >= 21);
    QCOMPARE(button(dialog, "cmdCart")->text(), QStringLiteral("C&art"));
    QCOMPARE(button(dialog, "cmdF1")->text(), QStringLiteral("&Formula 1"));
    QCOMPARE(button(dialog, "cmdCancel")->text(), QStringLiteral("Ca&ncel"));
    QCOMPARE(button(dialog, "cmdClose")->text(), QStringLiteral("&Close"));
    QVERIFY(button(dialog, "cmdClose")->isDefault());
}

void PointEditorTest::showingLoadsThePointString_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<QStringList>("boxes");
    QStringList f1 { "10", "6", "4", "3", "2", "1" };
    for (int i = 6; i < 26; ++i)
        f1 << "0";
    // Six places take 12 digits and the 40 zeros fill the other 20. The stored 06 must appear as
    // 6, and 00 as a single 0 rather than as an empty box.
    QTest::newRow("leading zeros dropped") << QStringLiteral("100604030201") + QString(40, QLatin1Char('0')) << f1;
    QStringList ninety;
    for (int i = 0; i < 26; ++i)
        ninety << (i == 0 ? "9" : i == 1 ? "10" : "99");
    // Only a leading zero goes: 09 becomes 9, while 10 keeps the zero at its end.
    QTest::newRow("0910") << QStringLiteral("0910") + QStringLiteral("99").repeated(24) << ninety;
    QStringList empty;
    for (int i = 0; i < 26; ++i)
        empty << QString();
    // A null string makes the test leave the key out of the file. The boxes must then be empty,
    // which differs from the 0 shown for a stored 00.
    QTest::newRow("missing") << QString() << empty;
}

void PointEditorTest::showingLoadsThePointString()
{
    QFETCH(QString, point);
    QFETCH(QStringList, boxes);
    // Writing an empty value would create the key and test a different case from a missing one.
    if (!point.isEmpty())
        setPoint(point);
    game::ui::PointEditor dialog(m_messages, season());
    dialog.show();
    QCOMPARE(dialog.boxTexts(), boxes);
}

void PointEditorTest::closeSavesTheBoxes_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("point");
    QStringList emptySeventh { "10", "6", "4", "3", "2", "1", "" };
    for (int i = 7; i < 26; ++i)
        emptySeventh << "0";
    // The empty box is saved as 00, not left out; otherwise every later place would move forward
    // by two digits.
    QTest::newRow("empty 7th") << emptySeventh << QStringLiteral("100604030201") + QStringLiteral("00").repeated(20);
    QStringList mixed;
    for (int i = 0; i < 26; ++i)
        mixed << (i % 3 == 0 ? "7" : i % 3 == 1 ? "42" : "");
    QString mixedPoint;
    // Follows the same cycle as the typed texts: 7, 42 and nothing become 07, 42 and 00, so the
    // string begins 074200074200.
    for (int i = 0; i < 26; ++i)
        mixedPoint += i % 3 == 0 ? "07" : i % 3 == 1 ? "42" : "00";
    QTest::newRow("one, two and no digits") << mixed << mixedPoint;
}

void PointEditorTest::closeSavesTheBoxes()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, point);
    // No expected string contains a place of 99, so a box that is not saved shows up in the
    // comparison.
    setPoint(QStringLiteral("99").repeated(26));
    game::ui::PointEditor dialog(m_messages, season());
    dialog.show();
    for (int i = 0; i < 26; ++i) {
        // The loaded 99 already fills the two characters a box may hold, so typing would have no
        // room without this. Key clicks, unlike setText, pass through the box's own handling of
        // keys.
        dialog.pointEdit(i)->clear();
        QTest::keyClicks(dialog.pointEdit(i), typed.at(i));
    }
    QTest::mouseClick(button(dialog, "cmdClose"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The fetched local variable hides the member function of the same name, hence the this->.
    QCOMPARE(this->point(), point);
    QVERIFY(m_messages.shown.isEmpty());
}

void PointEditorTest::presets_data()
{
    // Holds the object name of the button, not its caption.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("point");
    QTest::newRow("Formula 1") << "cmdF1" << QStringLiteral("100604030201") + QStringLiteral("00").repeated(20);
    // Twelve places take 24 digits and 14 pairs of zeros follow, which makes 26 places.
    QTest::newRow("Cart") << "cmdCart"
                          << QStringLiteral("201614121008060504030201") + QStringLiteral("00").repeated(14);
}

void PointEditorTest::presets()
{
    QFETCH(QString, button);
    QFETCH(QString, point);
    // Neither preset has a place of 55, so both a box left unfilled and a save made too early can
    // be told apart.
    setPoint(QStringLiteral("55").repeated(26));
    game::ui::PointEditor dialog(m_messages, season());
    dialog.show();
    // The local string hides the button() helper, so the dialog is searched directly here and the
    // helper is reached through this-> below.
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    // The last box shows that a preset also overwrites the places without points, in the short
    // form without a leading zero.
    QCOMPARE(dialog.pointEdit(25)->text(), QStringLiteral("0"));
    // A preset only fills the boxes; the season changes on Close.
    QCOMPARE(this->point(), QStringLiteral("55").repeated(26));
    QTest::mouseClick(this->button(dialog, "cmdClose"), Qt::LeftButton);
    QCOMPARE(this->point(), point);
}

void PointEditorTest::cancelSavesNothing()
{
    setPoint(QStringLiteral("12").repeated(26));
    const QByteArray before = readFileBytes(season());
    game::ui::PointEditor dialog(m_messages, season());
    dialog.show();
    // Makes the boxes differ from the file first; without this, a Cancel that saved could leave
    // the same values and pass unnoticed.
    QTest::mouseClick(button(dialog, "cmdF1"), Qt::LeftButton);
    QTest::mouseClick(button(dialog, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(readFileBytes(season()), before);
}

void PointEditorTest::everyShowingLoadsAgain()
{
    setPoint(QStringLiteral("01").repeated(26));
    // One dialog object is shown twice, so loading only in the constructor would fail this test.
    // The 77 typed in between must not survive either.
    game::ui::PointEditor dialog(m_messages, season());
    dialog.show();
    QCOMPARE(dialog.pointEdit(0)->text(), QStringLiteral("1"));
    dialog.pointEdit(0)->setText(QStringLiteral("77"));
    dialog.hide();
    setPoint(QStringLiteral("33").repeated(26));
    dialog.show();
    QCOMPARE(dialog.pointEdit(0)->text(), QStringLiteral("33"));
}

void PointEditorTest::aBoxSelectsItsTextOnFocus()
{
    setPoint(QStringLiteral("25").repeated(26));
    game::ui::PointEditor dialog(m_messages, season());
    dialog.show();
    dialog.activateWindow();
    // A widget gets the keyboard focus only in an active window, and activation arrives from the
    // window system some time after the request.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* box = dialog.pointEdit(12);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, 5));
    QTRY_VERIFY(box->hasFocus());
    // A click normally places the cursor and drops any selection, so the selection must still be
    // there after the press. The retrying check allows for it being made later, from the event
    // loop.
    QTRY_COMPARE(box->selectedText(), QStringLiteral("25"));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::PointEditorTest)
#include "point_editor_test.moc"
