/*
 * Checks how a time mask and a date mask on a QLineEdit add separators while digits are typed, and
 * how they take or refuse pasted and dropped text. The typing rows go through typeInto, which
 * turns a short script into key clicks; the pasting rows set a starting text, fill the clipboard
 * and press Ctrl+V. Each slot makes its own box, but the clipboard and the tool tip belong to the
 * whole application. A refusal shows in two ways: the text stays as it was and a tool tip appears.
 */
#include "controls/digits_only.h"
#include "controls/entry_masks.h"

#include "support/qt_test_group/qt_test_group.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

namespace velmora::test {

namespace {

// Types a sequence into the box: digits and letters as keys, '<' Backspace, '>' Delete, '^' Home.
void typeInto(QLineEdit& box, const QString& keys)
{
    // A character that is no marker is sent even where the box should refuse it, so the x of
    // "19x99" really reaches the mask. The three markers can't be typed as text here.
    for (const QChar key : keys) {
        if (key == QLatin1Char('<'))
            QTest::keyClick(&box, Qt::Key_Backspace);
        else if (key == QLatin1Char('>'))
            QTest::keyClick(&box, Qt::Key_Delete);
        else if (key == QLatin1Char('^'))
            QTest::keyClick(&box, Qt::Key_Home);
        else
            QTest::keyClicks(&box, QString(key));
    }
}

} // namespace

class EntryMasksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its rows by the _data suffix and calls the slot once per row, so
    // both names must change together.
    void typing_data();
    void typing();
    void installedTwiceAddsOneSeparator();
    void textSetByTheProgramIsLeftAlone();
    void pasting_data();
    void pasting();
    void pastingByShiftInsertAndDrop();
};

void EntryMasksTest::typing_data()
{
    QTest::addColumn<bool>("date");
    // Eight characters hold a whole time such as 1:24.145 and ten a whole date such as 1999-06-19;
    // the separators count.
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: at the end

    // The text grows as 1:, 1:2, 1:24., then 1:24.145: separators come when typing brings it to
    // one and to four characters.
    QTest::newRow("time typed whole") << false << 8 << "124145"
                                      << "1:24.145" << -1;
    QTest::newRow("colon after one digit") << false << 8 << "1"
                                           << "1:" << -1;
    QTest::newRow("backspace adds nothing") << false << 8 << "1<"
                                            << "1" << -1;
    // Only the length decides. With the colon deleted, 2 and 4 give 12 and 124, and neither length
    // brings a separator; in the next row the 5 makes four characters and so brings the point.
    QTest::newRow("then only counts") << false << 8 << "1<24"
                                      << "124" << -1;
    QTest::newRow("point after four characters") << false << 8 << "1<245"
                                                 << "1245." << -1;
    QTest::newRow("separators are not typed") << false << 8 << "1:2.a"
                                              << "1:2" << -1;
    QTest::newRow("a full box takes no more") << false << 8 << "12414567"
                                              << "1:24.145" << -1;
    // The text is 1:2 when Home puts the caret before the 1. Delete leaves :2, which the mask must
    // not repair.
    QTest::newRow("delete adds nothing") << false << 8 << "12^>"
                                         << ":2" << 0;
    QTest::newRow("typing at the start, caret to the end") << false << 8 << "12^>3"
                                                           << "3:2" << -1;
    QTest::newRow("date typed whole") << true << 10 << "19990619"
                                      << "1999-06-19" << -1;
    QTest::newRow("hyphen after four") << true << 10 << "1999"
                                       << "1999-" << -1;
    QTest::newRow("hyphen after seven") << true << 10 << "199906"
                                        << "1999-06-" << -1;
    // The hyphen that came with 1999 is deleted, and the 0 then makes five characters, a length
    // that brings none.
    QTest::newRow("date backspace") << true << 10 << "1999<0"
                                    << "19990" << -1;
    QTest::newRow("date letters refused") << true << 10 << "19x99"
                                          << "1999-" << -1;
}

void EntryMasksTest::typing()
{
    QFETCH(bool, date);
    QFETCH(int, maxLength);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, caret);

    QLineEdit box;
    box.setMaxLength(maxLength);
    if (date)
        controls::DateEntryMask(&box);
    else
        controls::TimeEntryMask(&box);
    // Either mask must also mark the box as digits-only, without a separate call to setDigitsOnly.
    QVERIFY(controls::isDigitsOnly(&box));
    typeInto(box, keys);
    QCOMPARE(box.text(), text);
    // Delete and Backspace leave the caret where they worked; every other keystroke puts it at the end.
    QCOMPARE(box.cursorPosition(), caret < 0 ? int(box.text().size()) : caret);
}

void EntryMasksTest::installedTwiceAddsOneSeparator()
{
    QLineEdit box;
    controls::TimeEntryMask(&box);
    controls::TimeEntryMask(&box);
    controls::DateEntryMask(&box); // the first mask stays the only one
    QVERIFY(controls::hasEntryMask(&box));
    // The third digit makes four characters, the length at which both kinds of mask add a
    // separator. A point with no hyphen shows that the date mask stayed out, and the single colon
    // that the time mask acts once.
    typeInto(box, QStringLiteral("124"));
    QCOMPARE(box.text(), QStringLiteral("1:24."));
}

void EntryMasksTest::textSetByTheProgramIsLeftAlone()
{
    QLineEdit box;
    controls::DateEntryMask(&box);
    // Typing the same four digits would give 1999- with a hyphen. The pasting rows rely on this
    // difference when they set their starting text.
    box.setText(QStringLiteral("1999"));
    QCOMPARE(box.text(), QStringLiteral("1999"));
}

// clang-format off
void EntryMasksTest::pasting_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after"); // "" with a refusal: the text stays as it was
    QTest::addColumn<QString>("refusal");

    // These are compared with the whole text of the tool tip, so a change of wording in the masks
    // has to be made here too.
    const QString time = QStringLiteral("Not a lap time like 1:24.145");
    const QString day = QStringLiteral("Not a date like 1999-06-19");
    QTest::newRow("time") << false << "" << "1:24.145" << "1:24.145" << "";
    QTest::newRow("time with blanks and a line end") << false << "" << " 1:24.145\n" << "1:24.145" << "";
    // Both times fill the eight characters, so the pasted one has to replace the old text; added
    // to it, it would not fit.
    QTest::newRow("time over a time") << false << "3:00.000" << "0:59.999" << "0:59.999" << "";
    QTest::newRow("time digits are typed") << false << "" << "124145" << "1:24.145" << "";
    // Bare digits continue the text instead of replacing it: after 1: the digits 24145 run through
    // the mask and the point is added on the way.
    QTest::newRow("digits go on from the text") << false << "1:" << "24145" << "1:24.145" << "";
    QTest::newRow("seconds past 59") << false << "2:" << "1:75.000" << "" << time;
    QTest::newRow("two-digit minutes") << false << "" << "12:34.567" << "" << time;
    QTest::newRow("too few thousandths") << false << "" << "1:24.14" << "" << time;
    QTest::newRow("letters") << false << "1:2" << "fast" << "" << time;
    QTest::newRow("a date in a time box") << false << "" << "1999-06-19" << "" << time;
    QTest::newRow("date") << true << "" << "1999-06-19" << "1999-06-19" << "";
    // 2024 is a leap year, so February 29 is a real day; the row with 1999-02-30 has the right
    // form but no such day.
    QTest::newRow("date over a date") << true << "2001-01-01" << "2024-02-29" << "2024-02-29" << "";
    QTest::newRow("date digits are typed") << true << "" << "19990619" << "1999-06-19" << "";
    QTest::newRow("no such day") << true << "" << "1999-02-30" << "" << day;
    QTest::newRow("another order") << true << "2001-" << "19.06.1999" << "" << day;
    QTest::newRow("short month") << true << "" << "1999-6-19" << "" << day;
    QTest::newRow("a time in a date box") << true << "" << "1:24.145" << "" << day;
}
// clang-format on

void EntryMasksTest::pasting()
{
    QFETCH(bool, date);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(QString, refusal);

    QLineEdit box;
    box.setMaxLength(date ? 10 : 8);
    if (date)
        controls::DateEntryMask(&box);
    else
        controls::TimeEntryMask(&box);
    // The mask adds nothing to text set by the program, so unfinished texts such as 1: and 2001-
    // stand exactly as the row gives them, with the caret at the end.
    box.setText(before);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // A tip left from earlier would pass for a refusal of this paste.
    QToolTip::hideText();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);

    // A refused row leaves its "after" column empty, so the text is checked against the starting
    // text instead.
    QCOMPARE(box.text(), refusal.isEmpty() ? after : before);
    if (refusal.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
        QCOMPARE(box.cursorPosition(), int(box.text().size()));
    } else {
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), refusal);
    }
}

void EntryMasksTest::pastingByShiftInsertAndDrop()
{
    QLineEdit box;
    box.setMaxLength(8);
    controls::TimeEntryMask(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QGuiApplication::clipboard()->setText(QStringLiteral("1:24.145"));
    // Shift+Insert is a second key for paste in Qt, and must lead to the same rules as Ctrl+V.
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box.text(), QStringLiteral("1:24.145"));

    // A dropped text follows the same rules.
    const auto drop = [&box](const QString& text) {
        // The three events only point to this data and don't own it, so it has to outlive them;
        // all of them are sent before the lambda returns.
        QMimeData data;
        data.setText(text);
        // Enter, move and drop follow the order of a real drag, in which the target first accepts
        // the data and then receives it.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &move);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &event);
    };
    QToolTip::hideText();
    // The form is right but 99 seconds are out of range, so the time pasted above must survive.
    drop(QStringLiteral("9:99.999"));
    QCOMPARE(box.text(), QStringLiteral("1:24.145"));
    QVERIFY(QToolTip::isVisible());
    // The box is already full with eight characters, so a valid time has to replace the text here
    // as well.
    drop(QStringLiteral("2:03.456"));
    QCOMPARE(box.text(), QStringLiteral("2:03.456"));
}

} // namespace velmora::test

// The class with Q_OBJECT stands in a .cpp file, so the output of moc is included below, after the
// class is complete.
VELMORA_QTEST_MAIN(velmora::test::EntryMasksTest)
#include "entry_masks_test.moc"
