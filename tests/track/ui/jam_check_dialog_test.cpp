/*
 * Runs the jam check dialog against files written to a temporary directory and compares the rows
 * it shows with exact text. Each test builds its own dialog, while the directory is shared by all
 * of them. A check is driven through CheckJam with a track file and a game folder, and its outcome
 * is read back from the list widget or, on failure, through errorOf.
 */
#include "track/ui/jam_check_dialog.h"

#include "support/error_of.h"
#include "support/file_fixtures.h"
#include "support/jam_list_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "track/jam_check.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

namespace {

QStringList rows(const QListWidget* list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

} // namespace

class JamCheckDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void listsTheCheckAndOkCloses();
    void unreadableListLeavesTheListEmpty();

private:
    QTemporaryDir m_dir;
};

void JamCheckDialogTest::layout()
{
    // Must be declared before the dialog: locals are destroyed in reverse order, and an owner
    // destroyed first would delete its child, which lives on the stack.
    QWidget owner;
    track::ui::JamCheckDialog dialog(&owner);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmJamCheck"));
    QCOMPARE(dialog.parentWidget(), &owner);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Jam Check"));
    QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("lstJams")), dialog.jamList());
    QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QCOMPARE(ok, dialog.okButton());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    // A fixed border: the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    dialog.setTrackName(QStringLiteral("monza.dat"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Jam Check - monza.dat"));
}

void JamCheckDialogTest::listsTheCheckAndOkCloses()
{
    const QString gp2 = m_dir.filePath(QStringLiteral("gp2"));
    // The case differs from the kerbs.jam entry in the track, so the lookup has to ignore case and
    // accept the backslash even where the file system does not.
    writeFileBytes(gp2 + QStringLiteral("/GameJams/Kerbs.jam"), "x");
    const QString track = m_dir.filePath(QStringLiteral("t.dat"));
    writeFileBytes(track, trackFileWithJamList({ "gamejams\\kerbs.jam", "gamejams\\wall.jam" }));

    track::ui::JamCheckDialog dialog;
    dialog.CheckJam(track, gp2);
    // Missing files come before found ones, although the track lists kerbs.jam first. Two entries
    // plus the summary and a blank row make four.
    QCOMPARE(rows(dialog.jamList()),
        (QStringList { QStringLiteral("1 of 2 JamFiles was not found in ") + gp2, QString(),
            QStringLiteral("Not Found!  gamejams\\wall.jam"), QStringLiteral("Found          gamejams\\kerbs.jam") }));
    // A second check replaces the list.
    dialog.CheckJam(track, gp2);
    QCOMPARE(dialog.jamList()->count(), 4);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // A new dialog's result is Rejected, so this shows that the button accepted it rather than
    // merely hiding it.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void JamCheckDialogTest::unreadableListLeavesTheListEmpty()
{
    const QString gp2 = m_dir.filePath(QStringLiteral("gp2"));
    const QString good = m_dir.filePath(QStringLiteral("good.dat"));
    writeFileBytes(good, trackFileWithJamList({ "a.jam" }));
    const QString bad = m_dir.filePath(QStringLiteral("bad.dat"));
    writeFileBytes(bad, withGp2Checksum(QByteArray(4096, '\x11')));

    track::ui::JamCheckDialog dialog;
    // Fills the list first, with a summary, a blank row and one entry, so that the zero below
    // proves old rows were cleared.
    dialog.CheckJam(good, gp2);
    QCOMPARE(dialog.jamList()->count(), 3);
    QCOMPARE(errorOf([&] { dialog.CheckJam(bad, gp2); }), 5);
    QCOMPARE(dialog.jamList()->count(), 0);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::JamCheckDialogTest)
#include "jam_check_dialog_test.moc"
