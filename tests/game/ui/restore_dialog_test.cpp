/*
 * Checks a dialog that lists the restore points of a game folder and puts the files back as they
 * were before the chosen export. exportOnce makes real restore points through the store, and the
 * dialog is given the store's list, the folder and a message recorder that also supplies the
 * answers. The tests call restore() directly and then compare the bytes of gp2.exe, the recorded
 * messages and the dialog's report.
 */
#include "game/ui/restore_dialog.h"

#include "game/restore_point_store.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace velmora::test {

class RestoreDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listsNewestFirstWithSeasonAndFiles();
    void aFileChangedSinceIsNamedAndTheAnswerDecides();
    void anUntouchedGameIsRestoredWithoutAQuestion();

private:
    QString exe() const { return m_gp2 + QStringLiteral("/gp2.exe"); }
    // One export of gp2.exe: the file before and after.
    void exportOnce(const QByteArray& after, const QString& season)
    {
        game::RestorePointStore store(m_gp2);
        // The order matters: create runs while the old bytes are still in the file, and finish
        // only once the new ones have been written.
        game::RestorePoint point = store.create({ exe() }, season, { QStringLiteral("laps") });
        writeFileBytes(exe(), after);
        QVERIFY(store.finish(point));
    }

    std::unique_ptr<TestProgramDir> m_program; // the data folder holds the restore points
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_gp2;
    RecordingMessages m_messages;
};

void RestoreDialogTest::init()
{
    // The program directory is also made anew for each test, so the lists do not contain restore
    // points from an earlier one.
    m_program = std::make_unique<TestProgramDir>(false);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_gp2 = m_dir->filePath(QStringLiteral("gp2"));
    QDir().mkpath(m_gp2);
    writeFileBytes(exe(), "as it came");
    // Resets the prepared answers as well as the recorded messages, so no test can be helped by an
    // answer left over.
    m_messages = {};
}

void RestoreDialogTest::listsNewestFirstWithSeasonAndFiles()
{
    exportOnce("first export", QStringLiteral("Spring.vls"));
    QTest::qWait(5); // the two restore points differ in time
    exportOnce("second export", QString());
    game::ui::RestoreDialog dialog(game::RestorePointStore(m_gp2).list(), m_gp2, m_messages);
    QTreeWidget* list = dialog.list();
    QCOMPARE(list->topLevelItemCount(), 2);
    // The second export was given an empty season name, which the list shows as (untitled).
    // Finding it in row 0 also proves the order.
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("(untitled)"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Spring.vls"));
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("gp2.exe"));
    // The newest point is selected from the start, so the tests below can call restore() without
    // choosing a row.
    QCOMPARE(list->currentItem(), list->topLevelItem(0));

    // The older one puts back the game as it came.
    list->setCurrentItem(list->topLevelItem(1));
    dialog.restore();
    // Going back to the older point undoes both exports at once: the file holds "second export"
    // and must not stop at "first export".
    QCOMPARE(readFileBytes(exe()), QByteArray("as it came"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void RestoreDialogTest::aFileChangedSinceIsNamedAndTheAnswerDecides()
{
    exportOnce("by the export", QString());
    // The file now matches neither its state before the export nor the one the export left, so
    // restoring would lose this change and the dialog has to ask.
    writeFileBytes(exe(), "patched by hand");
    game::ui::RestoreDialog dialog(game::RestorePointStore(m_gp2).list(), m_gp2, m_messages);

    m_messages.answers = { harnix::Messages::Answer::No };
    dialog.restore();
    // After a No there is the question and nothing more: no report is shown and the file keeps its
    // bytes.
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.shown.first().text.contains(QStringLiteral("gp2.exe")));
    QCOMPARE(m_messages.shown.first().buttons, harnix::Messages::Buttons::YesNo);
    QCOMPARE(readFileBytes(exe()), QByteArray("patched by hand"));
    QVERIFY(dialog.report().isEmpty());

    // The same dialog is used again, as a No leaves it ready for another try.
    m_messages.answers = { harnix::Messages::Answer::Yes };
    dialog.restore();
    QCOMPARE(readFileBytes(exe()), QByteArray("as it came"));
    QVERIFY(dialog.report().contains(QStringLiteral("gp2.exe")));
}

void RestoreDialogTest::anUntouchedGameIsRestoredWithoutAQuestion()
{
    // The file is still exactly what the export wrote, so putting back the old bytes loses nothing
    // and needs no consent.
    exportOnce("by the export", QString());
    game::ui::RestoreDialog dialog(game::RestorePointStore(m_gp2).list(), m_gp2, m_messages);
    dialog.restore();
    QCOMPARE(readFileBytes(exe()), QByteArray("as it came"));
    // Only the report, no question.
    QCOMPARE(m_messages.shown.size(), 1);
    // The buttons tell the two kinds of message apart: Ok belongs to a report, YesNo to the
    // question.
    QCOMPARE(m_messages.shown.first().buttons, harnix::Messages::Buttons::Ok);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::RestoreDialogTest)
#include "restore_dialog_test.moc"
