// The GP2Edit dialog and AddExe, on generated patch files and a working copy of their own.
#include "game/game_install.h"
#include "game/gp2edit_patch.h"
#include "game/ui/add_exe.h"
#include "game/ui/gp2edit_dialog.h"
#include "harnix/file_tools.h"
#include "harnix/registry.h"
#include "season/profile.h"
#include "support/file_fixtures.h"
#include "support/gp2edit_patch_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/recording_messages.h"
#include "support/scripted_dialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace velmora::test {

} // namespace velmora::test
// Lets the type travel through QTest::addColumn and QFETCH. The macro must stand at global scope,
// which is why the namespace is closed and opened again around it, and before the first use of the
// type as a column.
Q_DECLARE_METATYPE(velmora::test::Gp2EditSectionBytes)
namespace velmora::test {

namespace {

// Twelve characters with the closing space, which is part of the mark. The other marks in these
// tests have the same length, except the one that is meant to be wrong.
const QByteArray kMark = "GP2Edit-Dos ";
// Pairs of description and pattern, separated by bars. The test runs it through the same
// conversion as the program before comparing, because the request holds Qt's form.
const QString kPatchFilter = QStringLiteral("Gp2Edit exe patch file (*.exe)|*.exe|All Files (*.*)|*.*|");

// Reads the file anew at each call, so a test sees what was really stored and not what a dialog
// still holds.
QString misc(const QString& key, const QString& workingCopy)
{
    return season::GetIniValue(QStringLiteral("Misc"), key, workingCopy);
}

// A season's working copy, a registry store and the seams, in a folder of their own.
struct Season {
    // The order of the members matters: the working copy and the registry take their paths from
    // dir, and file uses dialogs. Being first, dir is also destroyed last, when nothing needs the
    // folder any more.
    QTemporaryDir dir;
    QString workingCopy = dir.filePath(QStringLiteral("velm1.lda"));
    harnix::Registry registry { dir.filePath(QStringLiteral("registry.reg")) };
    RecordingMessages messages;
    ScriptedDialogs dialogs;
    harnix::FileTools file { dialogs };

    // Starts with a Misc section that has neither ExePath nor Exe, which means no patch file is
    // attached.
    Season() { writeFileBytes(workingCopy, "[Misc]\r\nYear=1994\r\n"); }

    // Writes a patch file with the given sections, each a tag of two letters and a space with its
    // number of entries, and returns its path. Nothing is attached by this.
    QString patch(const Gp2EditSectionBytes& sections, const QByteArray& mark = kMark,
        const QString& name = QStringLiteral("patch.exe"))
    {
        QString path = dir.filePath(name);
        writeGp2EditPatch(path, mark, sections);
        return path;
    }
    // Stores the two keys directly, without the checks of AddExe. That way a test can attach a
    // file that is missing or choose which sections are left out.
    void attach(const QString& path, const QString& exe)
    {
        season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), path, workingCopy);
        season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Exe"), exe, workingCopy);
    }
    game::ui::AddExeHost host() { return { messages, file, registry, workingCopy, nullptr }; }

    // Runs AddExe; the dialog, when shown, is handed to `drive` instead of being run modally.
    int addExe(const std::function<void(game::ui::Gp2EditDialog&)>& drive = {})
    {
        // The result counts how often the dialog was reached. 0 means that AddExe stopped earlier,
        // because the choice was cancelled or the file was refused.
        int shown = 0;
        AddExe(host(), [&](game::ui::Gp2EditDialog& dialog) {
            ++shown;
            if (drive)
                drive(dialog);
        });
        return shown;
    }
};

// The texts in row order, so comparing them checks the order of the list as well.
QStringList captions(const game::ui::Gp2EditDialog& dialog)
{
    QStringList out;
    for (int row = 0; row < dialog.sectionList()->count(); ++row)
        out << dialog.sectionList()->item(row)->text();
    return out;
}

// Runs over the rows just as captions does, so both lists can be compared index by index.
QList<bool> checks(const game::ui::Gp2EditDialog& dialog)
{
    QList<bool> out;
    for (int row = 0; row < dialog.sectionList()->count(); ++row)
        out << (dialog.sectionList()->item(row)->checkState() == Qt::Checked);
    return out;
}

void click(game::ui::Gp2EditDialog& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

// Every test makes a Season of its own, so there is no init and nothing is shared between them.
// Some open the dialog directly to test the list and its buttons, the others go through AddExe to
// test when it asks, attaches or refuses.
class Gp2EditDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void filling_data();
    void filling();
    void save_data();
    void save();
    void removeThenAddExeAsksAgain();
    void closeStoresNothing();
    void addExeAttachesAMarkedFile();
    void addExeRefuses_data();
    void addExeRefuses();
    void configuredSignature();
    void unreadableAttachmentCanStillBeRemoved();
};

void Gp2EditDialogTest::layout()
{
    Season season;
    game::ui::Gp2EditDialog dialog(season.messages, season.workingCopy);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmGP2Edit"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Gp2Edit"));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const std::pair<const char*, const char*> buttons[]
        = { { "cmdSave", "&Save" }, { "cmdRemove", "&Remove" }, { "cmdClose", "&Close" } };
    for (const auto& [name, caption] : buttons) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(button != nullptr, name);
        QCOMPARE(button->text(), QString::fromLatin1(caption));
        // Exactly one default button, so that Enter saves and does not remove the attachment.
        QCOMPARE(button->isDefault(), QByteArray(name) == "cmdSave");
    }
    QCOMPARE(dialog.helmetsWarning()->text(),
        QStringLiteral("* If you export menu pictures with gp2hipic then don't use this function, the pictures in gp2 "
                       "will be destoyed."));
    QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("lstGp2Edit")), dialog.sectionList());
}

void Gp2EditDialogTest::filling_data()
{
    QTest::addColumn<Gp2EditSectionBytes>("sections");
    // The value of Exe: it names the sections to leave out, not those to take. A section named
    // here appears unticked.
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<bool>>("checked");
    QTest::addColumn<bool>("warning");

    // Exe holds "TD ", so Tram Data is unticked and Car Settings stays ticked.
    QTest::newRow("Tram Data left out") << Gp2EditSectionBytes { { "TD ", 1 }, { "CS ", 1 } } << "TD "
                                        << QStringList { "Tram Data", "Car Settings" } << QList<bool> { false, true }
                                        << false;
    // Some sections show their number of entries, as in Car JAMs (12). Others do not: in the next
    // row Tram Data has 2 and Damage Data 4, and neither shows it.
    QTest::newRow("counted caption") << Gp2EditSectionBytes { { "CJ ", 12 } } << "" << QStringList { "Car JAMs (12)" }
                                     << QList<bool> { true } << false;
    // The sections are given in a different order from the expected one. The list has its own
    // fixed order, whatever the order here or in Exe.
    QTest::newRow("two left out, list order")
        << Gp2EditSectionBytes { { "HJ ", 1 }, { "DD ", 4 }, { "CC ", 1 }, { "TD ", 2 } } << "CC DD "
        << QStringList { "Tram Data", "Cockpit Colors", "Damage Data", "Helmets JAMs" }
        << QList<bool> { true, false, false, true } << false;
    // The second entry keeps what Exe says.
    QTest::newRow("second entry left out")
        << Gp2EditSectionBytes { { "TD ", 1 }, { "CS ", 1 } } << "CS " << QStringList { "Tram Data", "Car Settings" }
        << QList<bool> { true, false } << false;
    // The warning depends on the section being in the file, not on its tick: it shows although Exe
    // leaves the menu helmets out.
    QTest::newRow("menu helmets") << Gp2EditSectionBytes { { "MH ", 3 }, { "CP ", 2 } } << "MH "
                                  << QStringList { "*Menu Helmets (3)", "Cockpits (2)" } << QList<bool> { false, true }
                                  << true;
    // Exe may name a section that the file does not have. No row is made for it.
    QTest::newRow("nothing present") << Gp2EditSectionBytes {} << "TD " << QStringList {} << QList<bool> {} << false;
}

void Gp2EditDialogTest::filling()
{
    QFETCH(Gp2EditSectionBytes, sections);
    QFETCH(QString, exe);
    Season season;
    season.attach(season.patch(sections), exe);

    game::ui::Gp2EditDialog dialog(season.messages, season.workingCopy);
    dialog.load();
    QTEST(captions(dialog), "captions");
    QTEST(checks(dialog), "checked");
    // The dialog is never shown in this test, so isVisible would be false for any label. isHidden
    // tells whether the label itself was hidden.
    QTEST(!dialog.helmetsWarning()->isHidden(), "warning");
    QVERIFY(season.messages.shown.isEmpty());
}

void Gp2EditDialogTest::save_data()
{
    QTest::addColumn<Gp2EditSectionBytes>("sections");
    // Row numbers in the list of four: 0 is TD, 1 is CC, 2 is DD and 3 is JF.
    QTest::addColumn<QList<int>>("untick");
    QTest::addColumn<QByteArray>("stored");

    const Gp2EditSectionBytes four { { "TD ", 1 }, { "CC ", 1 }, { "DD ", 1 }, { "JF ", 5 } };
    // The line end belongs to the expected bytes, so nothing may follow the value. The search
    // cannot hit the ExePath key, as there "Exe" is not followed by an equals sign.
    QTest::newRow("all ticked") << four << QList<int> {} << QByteArray("Exe=\r\n");
    // Rows 2 and 1 are unticked in that order, yet CC comes before DD in the file: the value is
    // built from the list from top to bottom, with a space after every tag.
    QTest::newRow("two unticked, list order") << four << QList<int> { 2, 1 } << QByteArray("Exe=CC DD \r\n");
    QTest::newRow("all unticked") << four << QList<int> { 0, 1, 2, 3 } << QByteArray("Exe=TD CC DD JF \r\n");
    QTest::newRow("empty list") << Gp2EditSectionBytes {} << QList<int> {} << QByteArray("Exe=\r\n");
}

void Gp2EditDialogTest::save()
{
    QFETCH(Gp2EditSectionBytes, sections);
    QFETCH(QList<int>, untick);
    QFETCH(QByteArray, stored);
    Season season;
    const QString patch = season.patch(sections);
    // The last tag lacks its closing space here. Even the row that leaves all four unticked must
    // therefore change the file, which proves that Save wrote it.
    season.attach(patch, QStringLiteral("TD CC DD JF")); // every entry starts unticked

    game::ui::Gp2EditDialog dialog(season.messages, season.workingCopy);
    dialog.load();
    dialog.show();
    // Sets the state of each row outright, so the result does not depend on what load had ticked.
    for (int row = 0; row < dialog.sectionList()->count(); ++row)
        dialog.sectionList()->item(row)->setCheckState(untick.contains(row) ? Qt::Unchecked : Qt::Checked);
    click(dialog, "cmdSave");

    QVERIFY(readFileBytes(season.workingCopy).contains(stored));
    QCOMPARE(misc(QStringLiteral("ExePath"), season.workingCopy), patch);
    QVERIFY(dialog.isVisible()); // Save keeps the dialog open
    QVERIFY(season.messages.shown.isEmpty());
}

// Remove clears both keys, not just the path. An Exe value left behind would leave sections out of
// the next file attached.
void Gp2EditDialogTest::removeThenAddExeAsksAgain()
{
    Season season;
    season.attach(season.patch({ { "TD ", 1 } }), QStringLiteral("TD "));

    // A failed QVERIFY inside the lambda just leaves the lambda. The count and the stored keys are
    // therefore checked again outside it.
    const int shown = season.addExe([](game::ui::Gp2EditDialog& dialog) {
        dialog.show();
        click(dialog, "cmdRemove");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    });
    QCOMPARE(shown, 1);
    QVERIFY(season.dialogs.requests.isEmpty()); // attached: no question
    QCOMPARE(misc(QStringLiteral("ExePath"), season.workingCopy), QString());
    QCOMPARE(misc(QStringLiteral("Exe"), season.workingCopy), QString());

    // No answer is scripted, which acts as a cancelled choice. The one request recorded proves
    // that AddExe asked, since nothing was attached any more.
    QCOMPARE(season.addExe(), 0); // the file dialog is cancelled
    QCOMPARE(season.dialogs.requests.size(), 1);
    const harnix::FileDialogRequest& request = season.dialogs.requests.first();
    QCOMPARE(request.filters, harnix::FileTools::filterToQtFilters(kPatchFilter));
    QCOMPARE(request.title, QStringLiteral("Gp2Edit Dos Patch File"));
    QCOMPARE(misc(QStringLiteral("ExePath"), season.workingCopy), QString());
    QVERIFY(season.messages.shown.isEmpty());
}

void Gp2EditDialogTest::closeStoresNothing()
{
    Season season;
    const QString patch = season.patch({ { "TD ", 1 }, { "CS ", 1 } });
    season.attach(patch, QStringLiteral("TD "));
    const QByteArray before = readFileBytes(season.workingCopy);

    season.addExe([](game::ui::Gp2EditDialog& dialog) {
        dialog.show();
        // Tram Data starts unticked, so this is a real change that Close has to throw away.
        dialog.sectionList()->item(0)->setCheckState(Qt::Checked);
        click(dialog, "cmdClose");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Shown a second time to try Escape as another way out that must not store the change.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    });
    // Compares the whole file and not just the two keys, so even a rewrite with the same values in
    // another layout would be noticed.
    QCOMPARE(readFileBytes(season.workingCopy), before);
}

void Gp2EditDialogTest::addExeAttachesAMarkedFile()
{
    Season season;
    const QString patch = season.patch({ { "TD ", 1 }, { "CJ ", 12 } });
    season.dialogs.openAnswers << patch;

    QStringList listed;
    // A newly chosen file is attached and its dialog opens in the same call. The captions are
    // copied inside the callback, while the dialog is there to be read.
    QCOMPARE(season.addExe([&](game::ui::Gp2EditDialog& dialog) { listed = captions(dialog); }), 1);
    QCOMPARE(misc(QStringLiteral("ExePath"), season.workingCopy), patch);
    QCOMPARE(listed, (QStringList { "Tram Data", "Car JAMs (12)" }));
    QVERIFY(season.messages.shown.isEmpty());
}

void Gp2EditDialogTest::addExeRefuses_data()
{
    QTest::addColumn<QByteArray>("mark");
    // The mark written into the file, and below it the file size. The casts to qint64 in the rows
    // are needed because the type of a value has to match its column exactly.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message"); // "" for an error box

    QTest::newRow("wrong mark") << QByteArray("GP2Edit-Win ") << kGp2EditPatchFixtureSize
                                << "This is not a valid Gp2Edit Dos Patch file.";
    // The mark is the right one, but the file ends too early for it to be found. This counts as a
    // wrong file and not as a read error.
    QTest::newRow("too short for the mark") << kMark << qint64(45000) << "This is not a valid Gp2Edit Dos Patch file.";
    // At 46000 bytes the mark is accepted and reading the sections then fails. That is an error
    // box from AddExe, so the message column stays empty.
    QTest::newRow("marked, too short for the sections") << kMark << qint64(46000) << "";
}

void Gp2EditDialogTest::addExeRefuses()
{
    QFETCH(QByteArray, mark);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    Season season;
    const QString path = season.dir.filePath(QStringLiteral("other.exe"));
    writeGp2EditPatch(path, mark, { { "TD ", 1 } }, size);
    season.dialogs.openAnswers << path;
    // Taken before the call, to prove that a refused file leaves no trace, even when its mark was
    // right and the failure came later.
    const QByteArray before = readFileBytes(season.workingCopy);

    QCOMPARE(season.addExe(), 0);
    QCOMPARE(readFileBytes(season.workingCopy), before);
    QCOMPARE(season.messages.shown.size(), 1);
    const RecordingMessages::Shown& shown = season.messages.shown.first();
    if (message.isEmpty()) {
        QCOMPARE(errorSources(season.messages), QStringList { "AddExe()" });
        // Error 62 has to stand at the very start of the text, ahead of its description.
        QVERIFY(shown.text.startsWith(QStringLiteral("Error Nr: 62\n")));
    } else {
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.icon, harnix::Messages::Icon::Information);
        QCOMPARE(shown.title, QStringLiteral("Gp2 Velmora"));
    }
}

void Gp2EditDialogTest::configuredSignature()
{
    Season season;
    // The mark from the registry replaces the built-in one and is not accepted beside it: the file
    // with the default mark is refused below, the one with the configured mark is attached.
    season.registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(),
        QStringLiteral("Gp2EditSignature"), QStringLiteral("PatchMark1.0"));
    const QString ours = season.patch({ { "TD ", 1 } }, kMark, QStringLiteral("default_mark.exe"));
    const QString theirs = season.patch({ { "CS ", 1 } }, "PatchMark1.0", QStringLiteral("configured_mark.exe"));

    season.dialogs.openAnswers << ours;
    QCOMPARE(season.addExe(), 0);
    QCOMPARE(season.messages.texts(), QStringList { "This is not a valid Gp2Edit Dos Patch file." });

    season.dialogs.openAnswers << theirs;
    QCOMPARE(season.addExe(), 1);
    QCOMPARE(misc(QStringLiteral("ExePath"), season.workingCopy), theirs);

    // A mark of the wrong length is reported, and nothing is attached.
    season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("ExePath"), QString(), season.workingCopy);
    // Four characters instead of twelve. ExePath was emptied just above, or the file attached
    // before would still count and the choice of a new one would not be tested.
    season.registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, game::gameSettingsKey(),
        QStringLiteral("Gp2EditSignature"), QStringLiteral("Mark"));
    season.dialogs.openAnswers << theirs;
    // The refusal from the first step is still recorded. Without this, first() would look at that
    // message and not at the new one.
    season.messages.shown.clear();
    QCOMPARE(season.addExe(), 0);
    QCOMPARE(errorSources(season.messages), QStringList { "AddExe()" });
    QVERIFY(season.messages.shown.first().text.startsWith(QStringLiteral("Error Nr: 380\n")));
    QCOMPARE(misc(QStringLiteral("ExePath"), season.workingCopy), QString());
}

void Gp2EditDialogTest::unreadableAttachmentCanStillBeRemoved()
{
    Season season;
    // This path is never created, as if the patch file had been deleted after it was attached.
    season.attach(season.dir.filePath(QStringLiteral("gone.exe")), QStringLiteral("TD "));

    // AddExe reports the failure but opens the dialog all the same. Otherwise the user could not
    // get rid of the dead attachment, since AddExe does not ask for a new file while one is set.
    const int shown = season.addExe([](game::ui::Gp2EditDialog& dialog) {
        QCOMPARE(dialog.sectionList()->count(), 0);
        // Saving an empty list writes an empty Exe, as save_data shows. With the button disabled,
        // the stored choice cannot be lost that way.
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled());
        dialog.show();
        click(dialog, "cmdRemove");
    });
    QCOMPARE(shown, 1);
    QCOMPARE(errorSources(season.messages), QStringList { "AddExe()" });
    QVERIFY(season.messages.shown.first().text.startsWith(QStringLiteral("Error Nr: 53\n")));
    QCOMPARE(misc(QStringLiteral("ExePath"), season.workingCopy), QString());
    QCOMPARE(misc(QStringLiteral("Exe"), season.workingCopy), QString());
}

} // namespace velmora::test

// As the class stands in a .cpp file, its moc output is included after it. The macro is outside
// the namespace and so takes the full class name.
VELMORA_QTEST_MAIN(velmora::test::Gp2EditDialogTest)
#include "gp2edit_dialog_test.moc"
