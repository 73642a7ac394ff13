/*
 * Tests the import dialog the way a user drives it, with mouse clicks on boxes and buttons found
 * by object name, then looks at what the season document, the message recorder and the import
 * callback hold. Each test builds its own ImportDialogFixture, so boxes clicked and files removed
 * in one do not reach the next. The functions ending in _data supply the rows, and Qt Test runs
 * the function of the same name once for each row.
 */
#include "workflow/ui/import_dialog.h"

#include "game/game_install.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/season_document.h"
#include "season/season_file.h"
#include "support/recording_messages.h"

#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

class ImportDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boxes_data();
    void boxes();
    void dialog();
    void lapTimesFollowTheStateFile_data();
    void lapTimesFollowTheStateFile();
    void selectAll();
    void optionsFromTheBoxes();
    void importUntitlesAndHides();
    void failedImportStaysOpen();
};

namespace {

// One dialog over a sample installation and a fresh season.
struct ImportDialogFixture {
    // withStateFile decides whether the sample has the file that enables chkTime. The
    // installation, gp2Dir and the working copy are all in place before the dialog is built over
    // them.
    explicit ImportDialogFixture(bool withStateFile = true)
        : document(programDir.path())
    {
        sample::SampleInstallationOptions options;
        options.withStateFile = withStateFile;
        sample = writeSampleInstallation(home.filePath(QStringLiteral("gp2")), options);
        game.gp2Dir = home.filePath(QStringLiteral("gp2"));
        document.NewWorkingCopy();
        dialog = std::make_unique<workflow::ui::ImportDialog>(workflow::ui::ImportDialogHost { messages, game, document,
            [this](const workflow::ImportResult& result) { imported << result.exeVersion; } });
    }

    // Null when no box has that object name. boxes() checks for this; click() does not, so it
    // needs an existing name.
    QCheckBox* box(const QString& name) const { return dialog->findChild<QCheckBox*>(name); }
    void click(const QString& name) const { QTest::mouseClick(box(name), Qt::LeftButton); }
    // findChildren follows the order of the child widgets, so the result can be compared with
    // allBoxes() as a list. A checked box counts even while it is disabled.
    QStringList checkedBoxes() const
    {
        QStringList out;
        for (const QCheckBox* b : dialog->findChildren<QCheckBox*>()) {
            if (b->isChecked())
                out << b->objectName();
        }
        return out;
    }

    // Must stand before document, which is constructed from its path: members are initialised in
    // the order of declaration.
    TestProgramDir programDir;
    QTemporaryDir home;
    sample::SampleInstallation sample;
    game::GameInstall game;
    RecordingMessages messages;
    season::SeasonDocument document;
    QList<int> imported;
    // Declared last and so destroyed first, while the messages, game and document handed to its
    // host still exist.
    std::unique_ptr<workflow::ui::ImportDialog> dialog;
};

// The names selectAll() expects from checkedBoxes(), in the same order. Without lap times there
// are 16 + 5 + 2 = 23, chkAll included.
QStringList allBoxes(bool withLapTimes)
{
    QStringList out;
    for (int i = 0; i < 16; ++i)
        out << QStringLiteral("chkTrack_") + QString::number(i);
    out << QStringLiteral("chkTrackName") << QStringLiteral("chkLap") << QStringLiteral("chkTrackLength")
        << QStringLiteral("chkWare") << QStringLiteral("chkPoint");
    if (withLapTimes)
        out << QStringLiteral("chkTime");
    out << QStringLiteral("chkSettings") << QStringLiteral("chkAll");
    return out;
}

} // namespace

void ImportDialogTest::boxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    // The first and the last track stand for all sixteen. Object names count from 0 and captions
    // from 1, so chkTrack_15 is Track 16.
    QTest::newRow("chkTrack_0") << "chkTrack_0"
                                << "Track 1" << true;
    QTest::newRow("chkTrack_15") << "chkTrack_15"
                                 << "Track 16" << true;
    QTest::newRow("chkTrackName") << "chkTrackName"
                                  << "Track Names" << true;
    QTest::newRow("chkLap") << "chkLap"
                            << "Lap Data" << true;
    QTest::newRow("chkTrackLength") << "chkTrackLength"
                                    << "Track Length" << true;
    QTest::newRow("chkWare") << "chkWare"
                             << "Tyre Ware" << true;
    QTest::newRow("chkPoint") << "chkPoint"
                              << "Point Data" << true;
    QTest::newRow("chkTime") << "chkTime"
                             << "Lap Times" << false;
    QTest::newRow("chkSettings") << "chkSettings"
                                 << "GP2 Settings" << false;
    QTest::newRow("chkAll") << "chkAll"
                            << "Select/Deselect All" << false;
}

void ImportDialogTest::boxes()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    ImportDialogFixture f;
    QCheckBox* b = f.box(name);
    QVERIFY(b != nullptr);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->isChecked(), checked);
    // The cast gives null when the direct parent is another kind of widget, so a box moved out of
    // the frame fails here.
    auto* frame = qobject_cast<QGroupBox*>(b->parentWidget());
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->title(), QStringLiteral("Select Data to Import"));
}

void ImportDialogTest::dialog()
{
    ImportDialogFixture f;
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Import From Gp2"));
    QVERIFY(f.dialog->isModal());
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* import = f.dialog->findChild<QPushButton*>(QStringLiteral("cmdImport"));
    auto* cancel = f.dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    QVERIFY(import && cancel);
    QCOMPARE(import->text(), QStringLiteral("Import"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(import->isDefault());

    // Cancel only hides: the boxes keep what the user set.
    f.dialog->show();
    // chkWare starts checked, so this one click clears it. Boxes reset to their defaults by the
    // second show() would have it checked again.
    f.click(QStringLiteral("chkWare"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!f.dialog->isVisible());
    f.dialog->show();
    QVERIFY(!f.box(QStringLiteral("chkWare"))->isChecked());
    QVERIFY(f.imported.isEmpty());
}

void ImportDialogTest::lapTimesFollowTheStateFile_data()
{
    QTest::addColumn<bool>("withStateFile");
    QTest::newRow("state file") << true;
    QTest::newRow("none") << false;
}

// Each row passes through both states, which is why the second comparison is negated: with true
// the box starts enabled and must be disabled once the file is gone, with false it is the other
// way round.
void ImportDialogTest::lapTimesFollowTheStateFile()
{
    QFETCH(bool, withStateFile);
    ImportDialogFixture f(withStateFile);
    f.dialog->show();
    QCOMPARE(f.box(QStringLiteral("chkTime"))->isEnabled(), withStateFile);
    f.dialog->hide();

    // Each showing looks again.
    if (withStateFile)
        QVERIFY(QFile::remove(f.sample.stateFile));
    else
        writeFileBytes(f.game.gp2Dir + QStringLiteral("/f1gstate.sav"), QByteArray(700, '\x01'));
    f.dialog->show();
    QCOMPARE(f.box(QStringLiteral("chkTime"))->isEnabled(), !withStateFile);
}

void ImportDialogTest::selectAll()
{
    ImportDialogFixture f(false);
    f.dialog->show();

    // The first click checks every enabled box, the next clears them all.
    f.click(QStringLiteral("chkAll"));
    QCOMPARE(f.checkedBoxes(), allBoxes(false));
    f.click(QStringLiteral("chkAll"));
    QVERIFY(f.checkedBoxes().isEmpty());

    // A click on another box checks chkAll exactly when no enabled box is left unchecked.
    f.click(QStringLiteral("chkAll"));
    f.click(QStringLiteral("chkLap"));
    QVERIFY(!f.box(QStringLiteral("chkAll"))->isChecked());
    f.click(QStringLiteral("chkLap"));
    QVERIFY(f.box(QStringLiteral("chkAll"))->isChecked());

    // A new showing starts with selecting again, whatever chkAll shows.
    f.dialog->hide();
    f.dialog->show();
    // chkAll is still checked from the clicks before hiding, yet this click must select everything
    // rather than clear it.
    f.click(QStringLiteral("chkAll"));
    QCOMPARE(f.checkedBoxes(), allBoxes(false));

    // Deselecting also clears a disabled box.
    f.box(QStringLiteral("chkTime"))->setChecked(true);
    // chkTime was set by code because a mouse click has no effect on a disabled widget.
    f.click(QStringLiteral("chkAll"));
    QVERIFY(f.checkedBoxes().isEmpty());
}

// The clicks toggle: three boxes that start checked go off, and chkSettings, which starts
// unchecked, goes on. The untouched boxes must come through with their defaults.
void ImportDialogTest::optionsFromTheBoxes()
{
    ImportDialogFixture f(false);
    f.dialog->show();
    for (const char* name : { "chkTrack_4", "chkTrackLength", "chkPoint", "chkSettings" })
        f.click(QLatin1String(name));
    f.box(QStringLiteral("chkTime"))->setChecked(true); // checked, but disabled without a state file

    const workflow::ImportOptions o = f.dialog->options();
    // chkTrack_4 belongs to slots[4]. Comparing the whole array also catches an index that is off
    // by one.
    std::array<bool, 16> slots {};
    slots.fill(true);
    slots[4] = false;
    QCOMPARE(o.slots, slots);
    QVERIFY(o.trackNames && o.laps && o.wear && o.settings);
    QVERIFY(!o.trackLength && !o.points && !o.lapTimes);
}

void ImportDialogTest::importUntitlesAndHides()
{
    ImportDialogFixture f;
    const QString named = f.home.filePath(QStringLiteral("named.vls"));
    // The document needs a name first, otherwise isUntitled() at the end would hold without the
    // import doing anything.
    f.document.saveAs(named);
    QVERIFY(!f.document.isUntitled());
    f.dialog->show();
    for (int i = 1; i < 16; ++i)
        f.click(QStringLiteral("chkTrack_") + QString::number(i));

    QTest::mouseClick(f.dialog->findChild<QPushButton*>(QStringLiteral("cmdImport")), Qt::LeftButton);

    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.imported, QList<int> { 2 });
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(f.document.isUntitled());
    QCOMPARE(f.document.slotOccupied[0], true);
    QCOMPARE(f.document.slotOccupied[1], false);
    QCOMPARE(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), f.document.workingCopy()),
        QStringLiteral("Autodromo Jose Carlos Pace"));
    QVERIFY(season::GetIniValue(QStringLiteral("Track 2"), QStringLiteral("Name"), f.document.workingCopy()).isEmpty());
}

// With the executable gone the import must fail, show exactly one message and leave the dialog
// visible, with no result passed to the callback.
void ImportDialogTest::failedImportStaysOpen()
{
    ImportDialogFixture f;
    QVERIFY(QFile::remove(f.sample.gp2Exe));
    f.dialog->show();

    QTest::mouseClick(f.dialog->findChild<QPushButton*>(QStringLiteral("cmdImport")), Qt::LeftButton);

    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().text,
        QStringLiteral("Error Nr: 53\nError Desctiption: File not found: ") + f.sample.gp2Exe
            + QStringLiteral("\nError Source: cmdImport_Click()"));
    QVERIFY(f.dialog->isVisible());
    QVERIFY(f.imported.isEmpty());
    QVERIFY(f.document.isUntitled()); // it was never named
    QVERIFY(f.dialog->cursor().shape() != Qt::WaitCursor);
}

} // namespace velmora::test

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included below it.
VELMORA_QTEST_MAIN(velmora::test::ImportDialogTest)
#include "import_dialog_test.moc"
