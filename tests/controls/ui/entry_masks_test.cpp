#include "controls/digits_only.h"
#include "controls/entry_masks.h"
#include "namespaces.h"

#include <QLineEdit>
#include <QTest>

namespace velmora::test {

namespace {

// Types a sequence into the box: digits and letters as keys, '<' Backspace, '>' Delete, '^' Home.
void typeInto(QLineEdit& box, const QString& keys)
{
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
    void typing_data();
    void typing();
    void installedTwiceAddsOneSeparator();
    void textSetByTheProgramIsLeftAlone();
};

void EntryMasksTest::typing_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: at the end

    QTest::newRow("time typed whole") << false << 8 << "124145"
                                      << "1:24.145" << -1;
    QTest::newRow("colon after one digit") << false << 8 << "1"
                                           << "1:" << -1;
    QTest::newRow("backspace adds nothing") << false << 8 << "1<"
                                            << "1" << -1;
    QTest::newRow("then only counts") << false << 8 << "1<24"
                                      << "124" << -1;
    QTest::newRow("point after four characters") << false << 8 << "1<245"
                                                 << "1245." << -1;
    QTest::newRow("separators are not typed") << false << 8 << "1:2.a"
                                              << "1:2" << -1;
    QTest::newRow("a full box takes no more") << false << 8 << "12414567"
                                              << "1:24.145" << -1;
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
        DateEntryMask(&box);
    else
        TimeEntryMask(&box);
    QVERIFY(isDigitsOnly(&box));
    typeInto(box, keys);
    QCOMPARE(box.text(), text);
    // Delete and Backspace leave the caret where they worked; every other keystroke puts it at the end.
    QCOMPARE(box.cursorPosition(), caret < 0 ? int(box.text().size()) : caret);
}

void EntryMasksTest::installedTwiceAddsOneSeparator()
{
    QLineEdit box;
    TimeEntryMask(&box);
    TimeEntryMask(&box);
    DateEntryMask(&box); // the first mask stays the only one
    QVERIFY(hasEntryMask(&box));
    typeInto(box, QStringLiteral("124"));
    QCOMPARE(box.text(), QStringLiteral("1:24."));
}

void EntryMasksTest::textSetByTheProgramIsLeftAlone()
{
    QLineEdit box;
    DateEntryMask(&box);
    box.setText(QStringLiteral("1999"));
    QCOMPARE(box.text(), QStringLiteral("1999"));
}

} // namespace velmora::test

QTEST_MAIN(velmora::test::EntryMasksTest)
#include "entry_masks_test.moc"
