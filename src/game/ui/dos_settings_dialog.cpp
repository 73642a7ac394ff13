/*
 * Lets the user choose the DOSBox command, configuration file and drive C: folder used for the
 * game's DOS programs. The constructor builds the boxes and ends by filling them from the
 * registry. Browse buttons only change box text, and nothing is stored until OK. OK turns the
 * boxes into one settings value, checks its two paths, writes it and then closes. An empty box is
 * a valid answer throughout and stands for the default described in the note under it.
 */
#include "game/ui/dos_settings_dialog.h"

#include "controls/help_topic.h"

#include "controls/fixed_dialog.h"
#include "controls/push_button.h"
#include "controls/select_all_text.h"
#include "game/dos_drive.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "harnix/registry.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::game::ui {

namespace {

constexpr int kPathBoxWidth = 300;

// The parent owns the box, so the member pointers filled from here are never deleted by hand.
QLineEdit* textBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(kPathBoxWidth);
    controls::selectAllOnFocus(box);
    return box;
}

QLabel* note(QWidget* parent, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    label->setEnabled(false); // a quieter text than the captions
    return label;
}

} // namespace

DosSettingsDialog::DosSettingsDialog(
    harnix::FileTools& files, const harnix::Registry& registry, harnix::Messages& messages, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_files(files)
    , m_registry(registry)
    , m_messages(messages)
    , m_command(textBox(this, "txtDosBox"))
    , m_config(textBox(this, "txtDosConf"))
    , m_drive(textBox(this, "txtDosDrive"))
{
    setObjectName(QStringLiteral("frmDosSettings"));
    controls::setHelpTopic(*this, controls::HelpTopic::DosSettings);
    setWindowTitle(QStringLiteral("DOS Settings"));
    setModal(true);
    m_command->setPlaceholderText(defaultDosBoxCommand());
    m_drive->setPlaceholderText(QStringLiteral("the Gp2 directory"));

    QPushButton* browseConfig = controls::pushButton(this, "cmdDosConf", "&Browse...");
    QPushButton* browseDrive = controls::pushButton(this, "cmdDosDrive", "B&rowse...");
    auto* grid = new QGridLayout;
    // The buddy link makes the caption's underlined letter move the focus to its box, so the
    // letters have to stay distinct from those of the Browse buttons.
    const auto caption = [this, grid](int row, const char* text, QLineEdit* box) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    };
    caption(0, "DOSBox &command:", m_command);
    grid->addWidget(note(this, "The program that runs the game and its DOS tools; empty for \"dosbox\"."), 1, 1);
    caption(2, "Con&figuration file:", m_config);
    grid->addWidget(browseConfig, 2, 2);
    grid->addWidget(note(this, "Given to DOSBox with -conf; empty for DOSBox's own. Its [autoexec] is not run."), 3, 1);
    caption(4, "&Drive C: folder:", m_drive);
    grid->addWidget(browseDrive, 4, 2);
    grid->addWidget(note(this,
                        "Empty: the Gp2 directory is drive C:. When the game lies in C:\\GP2 of your own DOSBox "
                        "setup, name the folder that holds GP2."),
        5, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Cancel from becoming the default button when it gets the focus; OK stays the default.
    cancel->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The button box's own accepted signal is not connected. OK reaches only saveSettings(), which
    // can therefore refuse to close.
    connect(browseConfig, &QPushButton::clicked, this, [this] { browseConfigFile(); });
    connect(browseDrive, &QPushButton::clicked, this, [this] { browseDriveFolder(); });
    connect(ok, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last, since it writes into boxes whose placeholders and layout are set up above.
    loadSettings();
}

// The result never has an empty command: a blank box, or one with only spaces, yields
// defaultDosBoxCommand(). The two paths may be empty and are passed on that way.
DosSettings DosSettingsDialog::boxSettings() const
{
    DosSettings settings;
    settings.command = m_command->text().trimmed();
    if (settings.command.isEmpty())
        settings.command = defaultDosBoxCommand();
    settings.configFile = m_config->text().trimmed();
    settings.driveFolder = m_drive->text().trimmed();
    return settings;
}

void DosSettingsDialog::loadSettings()
{
    runGuarded(m_messages, QStringLiteral("DosSettings_Load()"), [this] {
        // Read completely before a box is touched, so an exception here leaves all three boxes as
        // they were.
        const DosSettings settings = readDosSettings(m_registry);
        // Reverses the substitution in boxSettings(): the default command is shown as an empty box
        // with its placeholder. Someone who types the default and presses OK therefore finds the
        // box empty next time.
        m_command->setText(settings.command == defaultDosBoxCommand() ? QString() : settings.command);
        m_config->setText(settings.configFile);
        m_drive->setText(settings.driveFolder);
    });
}

void DosSettingsDialog::browseConfigFile()
{
    const QString current = m_config->text().trimmed();
    // Starts where the present file lies, so "/home/me/dos/gp2.conf" opens "/home/me/dos"; an
    // empty box starts in ".dosbox" under the home directory.
    const QString start
        = current.isEmpty() ? QDir::homePath() + QStringLiteral("/.dosbox") : QFileInfo(current).absolutePath();
    const QString chosen = m_files.ShowOpen(QStringLiteral("DOSBox Configuration (*.conf)|*.conf|All Files (*)|*|"),
        this, start, QStringLiteral("Select DOSBox Configuration File"), QString());
    // An empty result means nothing was chosen, and the typed path is kept.
    if (!chosen.isEmpty())
        m_config->setText(chosen);
}

void DosSettingsDialog::browseDriveFolder()
{
    const QString chosen = m_files.BrowseFolders(QStringLiteral("Select the Folder of DOS Drive C:"), this);
    // cleanPath drops a trailing slash and resolves "." and "..", so "/games/dos/../gp/" becomes
    // "/games/gp".
    if (!chosen.isEmpty())
        m_drive->setText(QDir::cleanPath(chosen));
}

void DosSettingsDialog::saveSettings()
{
    // Taken once, so that the values checked below are exactly the values written.
    const DosSettings settings = boxSettings();
    // isFile() also turns down a directory, not only a missing path.
    if (!settings.configFile.isEmpty() && !QFileInfo(settings.configFile).isFile()) {
        m_messages.warning(QStringLiteral("The configuration file %1 does not exist.").arg(settings.configFile));
        m_config->setFocus();
        return;
    }
    // An empty folder skips the mount check, because it stands for the Gp2 directory. Otherwise
    // mountFolderProblem() supplies the text to show, and an empty text lets the save go on.
    if (const QString problem = settings.driveFolder.isEmpty() ? QString() : mountFolderProblem(settings.driveFolder);
        !problem.isEmpty()) {
        m_messages.warning(problem);
        m_drive->setFocus();
        return;
    }
    // A write that does not succeed leaves the dialog open with the entries intact.
    if (runGuarded(m_messages, QStringLiteral("DosSettings_Save()"), [&] { writeDosSettings(m_registry, settings); }))
        accept();
}

} // namespace velmora::game::ui
