// Edit > DOS Settings...: the boxes show the stored settings, OK stores them, Cancel does not.
#include "game/ui/dos_settings_dialog.h"

#include "game/dos_settings.h"
#include "harnix/file_tools.h"
#include "harnix/registry.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

// Qt Test runs all slots on one object, so the members live through the whole run and init renews
// them before each test and each data row. A test fills the registry or the scripted answers,
// makes a dialog, works its boxes and buttons, and reads the result back from the registry.
class DosSettingsDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void boxesShowTheStoredSettings();
    void okStoresTheBoxes();
    void browseFillsTheBoxes();
    void cancelStoresNothing();
    void missingFileOrUnsafeFolderKeepsTheDialogOpen_data();
    void missingFileOrUnsafeFolderKeepsTheDialogOpen();

private:
    // The dialog works on the members of this object, so it has to be gone before init replaces
    // them. The tests hold it in a local pointer for that reason.
    std::unique_ptr<game::ui::DosSettingsDialog> makeDialog()
    {
        return std::make_unique<game::ui::DosSettingsDialog>(*m_files, *m_registry, m_messages);
    }
    static QPushButton* button(const QDialog& dialog, const char* name)
    {
        // A wrong name ends the run at once with the name in the message. QVERIFY could not be
        // used here, as it returns without a value.
        auto* found = dialog.findChild<QPushButton*>(QLatin1String(name));
        if (found == nullptr)
            qFatal("no button %s", name);
        return found;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<harnix::Registry> m_registry;
    ScriptedDialogs m_dialogs;
    // Works through m_dialogs, so it is declared after it and destroyed before it. File choices
    // then get the scripted answers instead of opening a window.
    std::unique_ptr<harnix::FileTools> m_files;
    RecordingMessages m_messages;
};

// The registry file lies in the new folder and does not exist yet, so each test starts from the
// default settings.
void DosSettingsDialogTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_registry = std::make_unique<harnix::Registry>(m_dir->filePath(QStringLiteral("registry.reg")));
    // Drops answers and requests left by the test before.
    m_dialogs = ScriptedDialogs();
    m_files = std::make_unique<harnix::FileTools>(m_dialogs);
    m_messages.shown.clear();
}

void DosSettingsDialogTest::boxesShowTheStoredSettings()
{
    {
        const auto fresh = makeDialog();
        QCOMPARE(fresh->objectName(), QStringLiteral("frmDosSettings"));
        QCOMPARE(fresh->windowTitle(), QStringLiteral("DOS Settings"));
        // The default command shows as an empty box with the default as its hint.
        QCOMPARE(fresh->dosBoxCommandEdit()->text(), QString());
        QCOMPARE(fresh->dosBoxCommandEdit()->placeholderText(), QStringLiteral("dosbox"));
        QCOMPARE(fresh->configFileEdit()->text(), QString());
        QCOMPARE(fresh->driveFolderEdit()->text(), QString());
        // The box is empty, yet its setting equals the stored default: an empty command box is
        // read back as "dosbox".
        QCOMPARE(fresh->boxSettings(), game::readDosSettings(*m_registry));
    }
    const game::DosSettings stored { QStringLiteral("/opt/dosbox/dosbox"), QStringLiteral("/home/me/gp2.conf"),
        QStringLiteral("/home/me/dos") };
    writeDosSettings(*m_registry, stored);
    const auto dialog = makeDialog();
    // The object name and the accessor must lead to the same box.
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtDosBox")), dialog->dosBoxCommandEdit());
    QCOMPARE(dialog->dosBoxCommandEdit()->text(), stored.command);
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtDosConf"))->text(), stored.configFile);
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtDosDrive"))->text(), stored.driveFolder);
}

void DosSettingsDialogTest::okStoresTheBoxes()
{
    const QString conf = m_dir->filePath(QStringLiteral("gp2.conf"));
    // The file and the folder have to exist, because saving refuses missing ones with a message
    // and keeps the dialog open.
    writeFileBytes(conf, "[cpu]\n");
    const QString drive = m_dir->filePath(QStringLiteral("My DOS"));
    QVERIFY(QDir().mkpath(drive));
    const auto dialog = makeDialog();
    dialog->show();
    // The command may be several words, not just a program path, and is stored as typed. The space
    // in the folder name is likewise kept.
    QTest::keyClicks(dialog->dosBoxCommandEdit(), QStringLiteral("flatpak run com.dosbox.DOSBox"));
    dialog->configFileEdit()->setText(conf);
    dialog->driveFolderEdit()->setText(drive);
    QTest::mouseClick(button(*dialog, "cmdOK"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(game::readDosSettings(*m_registry),
        (game::DosSettings { QStringLiteral("flatpak run com.dosbox.DOSBox"), conf, drive }));

    // Emptied boxes go back to the defaults.
    const auto again = makeDialog();
    again->dosBoxCommandEdit()->clear();
    again->configFileEdit()->clear();
    again->driveFolderEdit()->clear();
    // Calls the save step directly, without showing the dialog or clicking OK. Empty file and
    // folder boxes are valid and skip the check that they exist.
    again->saveSettings();
    QCOMPARE(game::readDosSettings(*m_registry), (game::DosSettings { QStringLiteral("dosbox"), {}, {} }));
}

void DosSettingsDialogTest::browseFillsTheBoxes()
{
    const QString conf = m_dir->filePath(QStringLiteral("dosbox-0.74-3.conf"));
    // Answers are used in order: the first click gets the file, the second an empty string, which
    // means cancelled. For the folder there is a single answer, so its second question finds none
    // left and counts as cancelled too.
    m_dialogs.openAnswers << conf << QString();
    // The trailing slash is there on purpose: the box must show the folder without it.
    m_dialogs.folderAnswers << m_dir->filePath(QStringLiteral("dos/"));
    const auto dialog = makeDialog();
    QTest::mouseClick(button(*dialog, "cmdDosConf"), Qt::LeftButton);
    QCOMPARE(dialog->configFileEdit()->text(), conf);
    QCOMPARE(m_dialogs.requests.last().title, QStringLiteral("Select DOSBox Configuration File"));
    QTest::mouseClick(button(*dialog, "cmdDosDrive"), Qt::LeftButton);
    QCOMPARE(dialog->driveFolderEdit()->text(), m_dir->filePath(QStringLiteral("dos")));
    // A cancelled choice leaves the box as it was.
    QTest::mouseClick(button(*dialog, "cmdDosConf"), Qt::LeftButton);
    QTest::mouseClick(button(*dialog, "cmdDosDrive"), Qt::LeftButton);
    QCOMPARE(dialog->configFileEdit()->text(), conf);
    QCOMPARE(dialog->driveFolderEdit()->text(), m_dir->filePath(QStringLiteral("dos")));
    // Nothing is stored before OK.
    QCOMPARE(game::readDosSettings(*m_registry), (game::DosSettings { QStringLiteral("dosbox"), {}, {} }));
}

// The box is changed before Cancel, so a dialog that stored its boxes on any way out would leave
// "other" in the registry.
void DosSettingsDialogTest::cancelStoresNothing()
{
    const game::DosSettings stored { QStringLiteral("dosbox-x"), {}, {} };
    writeDosSettings(*m_registry, stored);
    const auto dialog = makeDialog();
    dialog->show();
    dialog->dosBoxCommandEdit()->setText(QStringLiteral("other"));
    QTest::mouseClick(button(*dialog, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(game::readDosSettings(*m_registry), stored);
}

void DosSettingsDialogTest::missingFileOrUnsafeFolderKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("conf"); // below the test folder; "" for none
    QTest::addColumn<QString>("drive");
    // A part of the expected message, enough to tell which check refused the input.
    QTest::addColumn<QString>("word");
    QTest::newRow("configuration missing") << "none.conf"
                                           << ""
                                           << "none.conf";
    QTest::newRow("folder missing") << ""
                                    << "no such folder"
                                    << "does not exist";
    QTest::newRow("folder with a quote") << ""
                                         << "say \"dos\""
                                         << "double quote";
}

void DosSettingsDialogTest::missingFileOrUnsafeFolderKeepsTheDialogOpen()
{
    QFETCH(QString, conf);
    QFETCH(QString, drive);
    QFETCH(QString, word);
    // The folder with quotes really exists. It is therefore refused for its name and not because
    // it is missing.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("say \"dos\""))));
    const auto dialog = makeDialog();
    dialog->show();
    // An empty column leaves its box alone. Passing it to filePath would put the test folder
    // itself in the box.
    if (!conf.isEmpty())
        dialog->configFileEdit()->setText(m_dir->filePath(conf));
    if (!drive.isEmpty())
        dialog->driveFolderEdit()->setText(m_dir->filePath(drive));
    dialog->saveSettings();
    // One message per refusal, and nothing stored: the registry still gives the defaults at the
    // end.
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY2(m_messages.shown.first().text.contains(word), qPrintable(m_messages.shown.first().text));
    QVERIFY(dialog->isVisible());
    QCOMPARE(game::readDosSettings(*m_registry), (game::DosSettings { QStringLiteral("dosbox"), {}, {} }));
}

} // namespace velmora::test

// The class is defined in a .cpp file, so the moc output has to be included here. It holds the
// meta-object through which Qt Test finds the slots.
VELMORA_QTEST_MAIN(velmora::test::DosSettingsDialogTest)
#include "dos_settings_dialog_test.moc"
