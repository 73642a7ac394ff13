/*
 * Shows a car setup in a three-tab dialog, keeps what is typed within the allowed ranges and saves
 * the result into a track. Text boxes share one table of rules: a change is checked at once
 * against the maximum and copied to the opposite wheel, while lower limits and empty boxes mostly
 * wait until the box is left. Loading goes through showSetup, saving through record, and the two
 * must mirror each other field by field. A save writes work files, reads one back and stores that
 * in the track; closing the dialog deletes them.
 */
#include "setup/ui/setup_editor.h"

#include "controls/help_topic.h"

#include "controls/digits_only.h"
#include "controls/fixed_dialog.h"
#include "controls/select_all_text.h"
#include "game/write_checksum.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "setup/setup_fields.h"
#include "setup/setup_file.h"
#include "setup/track_setup_area.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::setup::ui {

namespace {

const QString kCaption = QStringLiteral("Gp2 Setup File Editor");
const QString kSetupFilter = QStringLiteral("Gp2 Setup File (*.cs*)|*.cs*|All Files (*.*)|*.*|");

// Anything other than Qual is labelled as race, the same split that workFile makes.
QString suffix(game::RecordKind kind)
{
    return kind == game::RecordKind::Qual ? QStringLiteral(" - Qual Setup") : QStringLiteral(" - Race Setup");
}

// The box's number the way the record takes it: "" reads as 0.
quint8 boxValue(const QLineEdit* box)
{
    // The clamp comes before the narrowing cast, so 256 would give 255 and not wrap round to 0.
    return static_cast<quint8>(std::clamp(box->text().toInt(), 0, 255));
}

QScrollBar* bar(QWidget* parent, const QString& name, int minimum, int maximum)
{
    auto* scroll = new QScrollBar(Qt::Horizontal, parent);
    scroll->setObjectName(name);
    scroll->setRange(minimum, maximum);
    scroll->setSingleStep(1);
    scroll->setPageStep(10);
    scroll->setMinimumWidth(120);
    return scroll;
}

QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(40);
    return label;
}

// Not editable, so the current text is one of the added items or empty. record() relies on that
// when it turns a spring's text back into a number.
QComboBox* list(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

// Side 0 is left and 1 is right, the same index that the wheel arrays and the object names use.
CarSetup::Wheel wheelOf(bool front, int side)
{
    if (front)
        return side == 0 ? CarSetup::Wheel::FrontLeft : CarSetup::Wheel::FrontRight;
    return side == 0 ? CarSetup::Wheel::RearLeft : CarSetup::Wheel::RearRight;
}

} // namespace

SetupEditor::SetupEditor(harnix::Messages& messages, harnix::FileTools& file, QString workDir, QString trackPath,
    const QString& captionSuffix, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_messages(messages)
    , m_file(file)
    , m_workDir(std::move(workDir))
    , m_trackPath(std::move(trackPath))
    , m_writeChecksum(&game::WriteChecksum)
{
    setObjectName(QStringLiteral("frmSetup"));
    controls::setHelpTopic(*this, controls::HelpTopic::SetupEditor);
    setModal(true);

    // The steps from here on depend on their order. The panels create the controls that fillLists
    // and showSetup use, the lists need their items before showSetup can select one, and
    // buildMenus needs the layout and creates the menu entry that setSymmetricalEditing ticks.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->addTab(buildMiscPanel(), QStringLiteral("Misc Settings"));
    m_tabs->addTab(buildAxlePanel(true), QStringLiteral("Front Settings"));
    m_tabs->addTab(buildAxlePanel(false), QStringLiteral("Rear Settings"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // Ties the dialog to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buildMenus();

    m_tabs->setCurrentIndex(0);
    fillLists();
    showSetup(editorNewSetup());
    setSymmetricalEditing(true);
    setWindowTitle(kCaption + captionSuffix);
}

SetupEditor::~SetupEditor() = default;

// ---------------------------------------------------------------------------------------------
// Layout

QLineEdit* SetupEditor::addBox(QWidget* parent, const QString& name, int maxLength, bool rightAligned, BoxRule rule)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    if (rightAligned)
        box->setAlignment(Qt::AlignRight);
    // Leaves room for one digit more than can be typed, plus 12 pixels: a two-digit box is three
    // zeros wide.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(maxLength + 1, QLatin1Char('0'))) + 12);
    controls::setDigitsOnly(box);
    controls::selectAllOnFocus(box);
    // Sends the box's events through eventFilter first, which is how leaving a box gets noticed.
    box->installEventFilter(this);
    // The rule must be in the table before the box can change or lose focus, because boxChanged
    // and eventFilter look it up there. The pair stays unset until pairWheels runs.
    m_rules.insert(box, rule);
    connect(box, &QLineEdit::textChanged, this, [this, box] { boxChanged(box); });
    return box;
}

QWidget* SetupEditor::buildMiscPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("fraMiscSettings"));

    auto* gears = new QGroupBox(QStringLiteral("Gears"), panel);
    gears->setObjectName(QStringLiteral("fraGears"));
    auto* gearGrid = new QGridLayout(gears);
    const char* const ordinals[] = { "1st", "2nd", "3rd", "4th", "5th", "6th" };
    for (int i = 0; i < 6; ++i) {
        // The index counts from 0 here and in the range functions, while the record counts gears
        // from 1. showSetup and record add the 1.
        m_gears[i] = addBox(
            gears, QStringLiteral("txtGear_%1").arg(i), 2, true, { BoxKind::Gear, gearMinimum(i), gearMaximum(i), i });
        auto* label = new QLabel(
            QStringLiteral("%1 Gear (%2-%3)").arg(QLatin1String(ordinals[i])).arg(gearMinimum(i)).arg(gearMaximum(i)),
            gears);
        label->setBuddy(m_gears[i]);
        gearGrid->addWidget(label, i, 0);
        gearGrid->addWidget(m_gears[i], i, 1);
    }

    auto* wings = new QGroupBox(QStringLiteral("Wings"), panel);
    wings->setObjectName(QStringLiteral("fraWings"));
    auto* wingGrid = new QGridLayout(wings);
    m_frontWing = addBox(wings, QStringLiteral("txtFWing"), 2, true, { BoxKind::Wing, kWingMinimum, kWingMaximum });
    m_rearWing = addBox(wings, QStringLiteral("txtRWing"), 2, true, { BoxKind::Wing, kWingMinimum, kWingMaximum });
    wingGrid->addWidget(new QLabel(QStringLiteral("Front Wing (1-20)"), wings), 0, 0);
    wingGrid->addWidget(m_frontWing, 0, 1);
    wingGrid->addWidget(new QLabel(QStringLiteral("Rear Wing (1-20)"), wings), 1, 0);
    wingGrid->addWidget(m_rearWing, 1, 1);

    auto* rolls = new QGroupBox(QStringLiteral("Anti Roll Bar"), panel);
    rolls->setObjectName(QStringLiteral("fraRoll"));
    auto* rollGrid = new QGridLayout(rolls);
    m_rollFront = list(rolls, QStringLiteral("cboRollF"));
    m_rollRear = list(rolls, QStringLiteral("cboRollR"));
    rollGrid->addWidget(new QLabel(QStringLiteral("Front"), rolls), 0, 0);
    rollGrid->addWidget(m_rollFront, 0, 1);
    rollGrid->addWidget(new QLabel(QStringLiteral("Rear"), rolls), 1, 0);
    rollGrid->addWidget(m_rollRear, 1, 1);

    auto* brake = new QGroupBox(QStringLiteral("Brake Balans"), panel);
    brake->setObjectName(QStringLiteral("fraBrake"));
    auto* brakeGrid = new QGridLayout(brake);
    m_brake = bar(brake, QStringLiteral("hscBrake"), 0, kBrakeMaximum);
    m_brakeFront = valueLabel(brake, QStringLiteral("lblFront"));
    m_brakeRear = valueLabel(brake, QStringLiteral("lblRear"));
    m_brakeFront->setAlignment(Qt::AlignRight);
    auto* front = new QLabel(QStringLiteral("Front"), brake);
    front->setAlignment(Qt::AlignRight);
    brakeGrid->addWidget(new QLabel(QStringLiteral("Rear"), brake), 0, 0);
    brakeGrid->addWidget(front, 0, 1);
    brakeGrid->addWidget(m_brake, 1, 0, 1, 2);
    brakeGrid->addWidget(m_brakeRear, 2, 0);
    brakeGrid->addWidget(m_brakeFront, 2, 1);
    // Covers moves of the bar only. A setValue that changes nothing sends no signal, so showSetup
    // also calls showBrake itself.
    connect(m_brake, &QScrollBar::valueChanged, this, [this](int value) { showBrake(value); });

    auto* grid = new QGridLayout(panel);
    grid->addWidget(gears, 0, 0, 3, 1);
    grid->addWidget(wings, 0, 1);
    grid->addWidget(rolls, 1, 1);
    grid->addWidget(brake, 2, 1);
    return panel;
}

QWidget* SetupEditor::buildAxlePanel(bool front)
{
    auto* panel = new QWidget;
    panel->setObjectName(front ? QStringLiteral("fraFrontSettings") : QStringLiteral("fraRearSettings"));
    auto* row = new QHBoxLayout(panel);
    row->addWidget(buildWheelFrame(front, 0, panel));
    row->addWidget(buildWheelFrame(front, 1, panel));
    WheelControls* wheels = front ? m_front : m_rear;
    // Both frames must exist by now: pairing needs the controls of both sides and the rules that
    // addBox stored for them.
    pairWheels(wheels[0], wheels[1]);
    return panel;
}

QWidget* SetupEditor::buildWheelFrame(bool front, int side, QWidget* parent)
{
    const QString axle = front ? QStringLiteral("F") : QStringLiteral("R");
    const QString index = QStringLiteral("_") + QString::number(side);
    const QString title = (side == 0 ? QStringLiteral("Left ") : QStringLiteral("Right "))
        + (front ? QStringLiteral("Front") : QStringLiteral("Rear"));
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QStringLiteral("fraWheel") + axle + index);
    // A reference into the member array, so the assignments below fill the dialog's own table of
    // controls for this wheel.
    WheelControls& w = (front ? m_front : m_rear)[side];

    const int packers = front ? kFrontPackersMaximum : kRearPackersMaximum;
    // Builds the object name from stem, axle and side: "txtPac" on the right rear wheel becomes
    // "txtPacR_1".
    const auto name = [&](const char* stem) { return QLatin1String(stem) + axle + index; };
    w.packers = addBox(frame, name("txtPac"), 2, true, { BoxKind::Damper, 0, packers });
    w.fastBump = addBox(frame, name("txtFastBump"), 1, false, { BoxKind::Damper, 0, kFastDamperMaximum });
    w.fastRebound = addBox(frame, name("txtFastRebound"), 1, false, { BoxKind::Damper, 0, kFastDamperMaximum });
    w.slowBump = addBox(frame, name("txtSlowBump"), 2, false, { BoxKind::Damper, 0, kSlowDamperMaximum });
    w.slowRebound = addBox(frame, name("txtSlowRebound"), 2, false, { BoxKind::Damper, 0, kSlowDamperMaximum });
    w.spring = list(frame, name("cboSpring"));
    // The bar's range is the limit for ride height, as QScrollBar pulls any value set on it into
    // that range. No rule in m_rules is needed.
    w.height = front ? bar(frame, name("hscHeight"), kFrontRideHeightMinimum, kFrontRideHeightMaximum)
                     : bar(frame, name("hscHeight"), kRearRideHeightMinimum, kRearRideHeightMaximum);
    w.heightLabel = valueLabel(frame, name("lblHeight"));
    // The lambda keeps its own copy of the pointer, so it does not depend on the local reference w
    // after this method returns.
    QLabel* heightLabel = w.heightLabel;
    connect(w.height, &QScrollBar::valueChanged, this,
        [heightLabel](int value) { heightLabel->setText(rideHeightText(value)); });

    auto* grid = new QGridLayout(frame);
    const std::pair<QString, QWidget*> rows[] = {
        { QStringLiteral("Packers (0-%1)").arg(packers), w.packers },
        { QStringLiteral("Damper Fast Bump (0-8)"), w.fastBump },
        { QStringLiteral("Fast Rebound (0-8)"), w.fastRebound },
        { QStringLiteral("Slow Bump (0-24)"), w.slowBump },
        { QStringLiteral("Slow Rebound (0-24)"), w.slowRebound },
        { QStringLiteral("Spring"), w.spring },
    };
    int r = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(caption, frame);
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        // Spans two columns because the ride height row below needs a third one for its value
        // label.
        grid->addWidget(control, r, 1, 1, 2, Qt::AlignLeft);
        ++r;
    }
    grid->addWidget(new QLabel(QStringLiteral("Ride Height"), frame), r, 0);
    grid->addWidget(w.height, r, 1);
    grid->addWidget(w.heightLabel, r, 2);
    return frame;
}

void SetupEditor::pairWheels(WheelControls& left, WheelControls& right)
{
    // Boxes are linked through their rules and copied by boxChanged. Springs and height bars have
    // no rule, so they get direct connections further down.
    const std::pair<QLineEdit*, QLineEdit*> boxes[] = {
        { left.packers, right.packers },
        { left.fastBump, right.fastBump },
        { left.fastRebound, right.fastRebound },
        { left.slowBump, right.slowBump },
        { left.slowRebound, right.slowRebound },
    };
    for (const auto& [a, b] : boxes) {
        // Linked both ways, so an edit on either side reaches the other.
        m_rules[a].pair = b;
        m_rules[b].pair = a;
    }
    // Each spring list appears once as source and once as target. The echo stops by itself: when
    // the target reports its change, the source already has that index.
    for (const auto& [a, b] : { std::pair { left.spring, right.spring }, std::pair { right.spring, left.spring } }) {
        // A plain pointer copy for the lambda, which lives on after the temporary pairs of this
        // loop are gone.
        QComboBox* other = b;
        connect(a, &QComboBox::currentIndexChanged, this, [this, other](int index) {
            // The flag is read when the signal arrives, so switching symmetry on or off needs no
            // reconnecting. Copying by index puts both lists on the same row.
            if (m_symmetrical && other->currentIndex() != index)
                other->setCurrentIndex(index);
        });
    }
    for (const auto& [a, b] : { std::pair { left.height, right.height }, std::pair { right.height, left.height } }) {
        QScrollBar* other = b;
        connect(a, &QScrollBar::valueChanged, this, [this, other](int value) {
            // The same guard as for the springs: equal values end the exchange between the two
            // bars.
            if (m_symmetrical && other->value() != value)
                other->setValue(value);
        });
    }
}

void SetupEditor::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    // Given to the layout so that it reserves space for the menu bar above the tabs. The layout
    // must therefore be set before this method runs.
    layout()->setMenuBar(bar);
    const auto entry = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                           void (SetupEditor::*command)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        // Save entries pass an empty key sequence and so get no shortcut.
        if (!key.isEmpty())
            action->setShortcut(key);
        // The lambda drops the checked state that triggered sends, because the commands take no
        // argument.
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    entry(file, "mnuNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), &SetupEditor::newSetup);
    entry(file, "mnuOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), &SetupEditor::openSetupFile);
    file->addSeparator();
    entry(file, "mnuSaveQR", QStringLiteral("Save as Qual And Race"), {}, &SetupEditor::saveQualAndRace);
    entry(file, "mnuSaveQ", QStringLiteral("Save as Qual"), {}, &SetupEditor::saveQual);
    entry(file, "mnuSaveR", QStringLiteral("Save as Race"), {}, &SetupEditor::saveRace);
    file->addSeparator();
    entry(file, "mnuExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), &SetupEditor::closeEditor);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    m_symmetricalEntry = entry(edit, "mnuSymmetrical", QStringLiteral("Symmetrical Editing"),
        QKeySequence(Qt::CTRL | Qt::Key_E), &SetupEditor::toggleSymmetricalEditing);
    // Qt flips the tick itself before it sends triggered. The command then flips m_symmetrical and
    // sets the tick from it, so the two agree.
    m_symmetricalEntry->setCheckable(true);
    // Runs the same command as New: both bring back the editor's new-setup values.
    entry(edit, "mnuReset", QStringLiteral("Reset all"), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
        &SetupEditor::newSetup);
}

void SetupEditor::fillLists()
{
    // The order of the items carries meaning: the record stores the row number of an anti-roll
    // bar, but the value of a spring, which is found by its text.
    m_rollRear->addItems(rearAntiRollBars());
    m_rollFront->addItems(frontAntiRollBars());
    for (WheelControls& w : m_front)
        w.spring->addItems(frontSpringRates());
    for (WheelControls& w : m_rear)
        w.spring->addItems(rearSpringRates());
}

// ---------------------------------------------------------------------------------------------
// Range rules

void SetupEditor::boxChanged(QLineEdit* box)
{
    const BoxRule rule = m_rules.value(box);
    const QString text = box->text();
    // An empty box is allowed while typing, or the user could not clear it to enter another
    // number. boxLeft fills it in later.
    if (!text.isEmpty()) {
        // With a maximum of 20, typing 25 puts 20 in the box.
        const int value = text.toInt();
        // The corrected text comes back here as a change of its own, which copies it to the pair.
        if (value > rule.maximum) {
            box->setText(QString::number(rule.maximum));
            return;
        }
        // Of the lower limits, just the wings' is applied while typing. A gear has to wait: with a
        // minimum of 16, the 2 typed first for 24 would be replaced before the 4 could follow.
        if (rule.kind == BoxKind::Wing && value < kWingMinimum) {
            box->setText(QString::number(kWingMinimum));
            return;
        }
    }
    // The comparison ends the exchange between paired boxes: the other box reports its new text,
    // finds this one equal and stops. Empty text is copied too.
    if (m_symmetrical && rule.pair != nullptr && rule.pair->text() != text)
        rule.pair->setText(text);
}

void SetupEditor::boxLeft(QLineEdit* box)
{
    const BoxRule rule = m_rules.value(box);
    // Maximums were applied during typing, so what is left here is an empty box and, for gears,
    // the lower limit and the order of the ratios.
    switch (rule.kind) {
    case BoxKind::Gear:
        checkGear(box, rule.gear);
        return;
    case BoxKind::Wing:
        if (box->text().isEmpty())
            box->setText(QString::number(kWingMinimum));
        return;
    case BoxKind::Damper:
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
        return;
    }
}

void SetupEditor::checkGear(QLineEdit* box, int gear)
{
    // An empty box takes the gear's minimum. Other input is pulled into the gear's own range
    // before it is compared with the gear below.
    int value = box->text().isEmpty() ? gearMinimum(gear)
                                      : std::clamp(box->text().toInt(), gearMinimum(gear), gearMaximum(gear));
    // A gear must be higher than the one before it: with 30 below, an entered 28 becomes 31. First
    // gear has nothing below it and skips this.
    if (gear > 0) {
        const int below = m_gears[gear - 1]->text().toInt();
        if (value <= below)
            value = below + 1;
    }
    const QString text = QString::number(value);
    // Setting the same text again would still clear the selection and the undo history. A new text
    // passes through boxChanged, so the box's maximum has the last word over the step above the
    // lower gear.
    if (box->text() != text)
        box->setText(text);
}

void SetupEditor::settleFocusedBox()
{
    // A menu command can run while the cursor is still in a box, before any focus change has
    // applied the leaving rules. With the focus on a list or a bar the cast gives null and nothing
    // is done.
    auto* box = qobject_cast<QLineEdit*>(focusWidget());
    if (box != nullptr && m_rules.contains(box))
        boxLeft(box);
}

bool SetupEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Being in the rule table is what marks a box as one of the editor's own.
    if (box != nullptr && m_rules.contains(box)) {
        // Not consumed: the event goes on to the base class and then to the box, which still needs
        // it for its own focus handling.
        if (event->type() == QEvent::FocusOut) {
            boxLeft(box);
        } else if (event->type() == QEvent::ShortcutOverride) {
            // The menu's keys (Shift+Del, Ctrl+E) win over the text box's own use of them.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            // Searches the dialog's children at every depth, because the actions belong to the
            // menus and not to the dialog directly.
            for (const QAction* action : findChildren<QAction*>()) {
                if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                    // Both steps are needed. Ignoring the event leaves the key to the shortcut
                    // system, and returning true keeps the box from seeing the event and claiming
                    // the key for text editing.
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Values

void SetupEditor::showBrake(int value)
{
    m_brakeFront->setText(QString::number(brakeFrontShare(value)));
    m_brakeRear->setText(QString::number(brakeRearShare(value)));
}

void SetupEditor::setSymmetricalEditing(bool on)
{
    // Changes the mode and the tick but copies no values. Wheels that differ when symmetry is
    // switched on stay different until one of them is edited.
    m_symmetrical = on;
    m_symmetricalEntry->setChecked(on);
}

void SetupEditor::showSetup(const CarSetup& setup)
{
    // Each wheel keeps its own value; the user's choice of symmetry comes back afterwards.
    const bool symmetrical = m_symmetrical;
    // With symmetry left on, setting the right wheel would overwrite the left one that was filled
    // just before it.
    m_symmetrical = false;

    // Each setText below still runs boxChanged, so maximums and the wing minimum hold here as
    // well. The gear order is not checked until a gear box is left.
    m_frontWing->setText(QString::number(setup.frontWing()));
    m_rearWing->setText(QString::number(setup.rearWing()));
    for (int i = 0; i < 6; ++i)
        m_gears[i]->setText(QString::number(setup.gearRatio(i + 1)));
    m_brake->setValue(setup.brakeBalance());
    // Needed when the bar already stands at this value, as after opening with a balance of 0: no
    // signal comes and the labels would stay empty.
    showBrake(m_brake->value());
    for (const bool front : { true, false }) {
        for (int side = 0; side < 2; ++side) {
            const WheelControls& w = (front ? m_front : m_rear)[side];
            const CarSetup::Wheel wheel = wheelOf(front, side);
            w.packers->setText(QString::number(setup.packer(wheel)));
            w.fastBump->setText(QString::number(setup.fastBump(wheel)));
            w.fastRebound->setText(QString::number(setup.fastRebound(wheel)));
            w.slowBump->setText(QString::number(setup.slowBump(wheel)));
            w.slowRebound->setText(QString::number(setup.slowRebound(wheel)));
            // The record holds a tenth of the listed rate: a stored 120 is looked up as "1200". A
            // rate that is not in the list gives -1, which leaves nothing selected.
            w.spring->setCurrentIndex(w.spring->findText(QString::number(setup.springRate(wheel) * 10)));
            w.height->setValue(setup.rideHeight(wheel));
            // Set directly for the same reason as the brake labels, and read from the bar so that
            // the text matches the value after the bar's limits.
            w.heightLabel->setText(rideHeightText(w.height->value()));
        }
    }
    // The stored number is the row itself, so no lookup by text is needed as with the springs.
    m_rollRear->setCurrentIndex(setup.rearAntiRoll());
    m_rollFront->setCurrentIndex(setup.frontAntiRoll());

    m_symmetrical = symmetrical;
}

void SetupEditor::setRecord(const CarSetup& setup)
{
    QStringList adjusted;
    // The values are shown before the message appears, so the user sees the adjusted setup behind
    // it. A setup that fits gives no message.
    showSetup(fitToEditor(setup, adjusted));
    if (!adjusted.isEmpty())
        m_messages.information(
            QStringLiteral("Some values of this setup lie outside what the editor offers and were set to the "
                           "nearest value it allows:\n")
            + adjusted.join(QStringLiteral("\n")) + QStringLiteral("\n\nNothing is written until you save."));
}

void SetupEditor::loadSetupFile(const QString& path)
{
    // The file is read completely before anything is shown, so a missing or short file leaves the
    // current values in place.
    setRecord(readSetupFile(path));
}

CarSetup SetupEditor::record() const
{
    CarSetup setup; // bytes 8 and 10-15 stay 0
    setup.setFrontWing(boxValue(m_frontWing));
    setup.setRearWing(boxValue(m_rearWing));
    // Takes the boxes as they stand, without the leaving rules, which is why save settles the
    // focused box first.
    for (int i = 0; i < 6; ++i)
        setup.setGearRatio(i + 1, boxValue(m_gears[i]));
    setup.setBrakeBalance(static_cast<quint8>(m_brake->value()));
    for (const bool front : { true, false }) {
        for (int side = 0; side < 2; ++side) {
            const WheelControls& w = (front ? m_front : m_rear)[side];
            const CarSetup::Wheel wheel = wheelOf(front, side);
            setup.setPacker(wheel, boxValue(w.packers));
            setup.setFastBump(wheel, boxValue(w.fastBump));
            setup.setFastRebound(wheel, boxValue(w.fastRebound));
            setup.setSlowBump(wheel, boxValue(w.slowBump));
            setup.setSlowRebound(wheel, boxValue(w.slowRebound));
            // Undoes the factor in showSetup: "1200" gives 120. With nothing selected the text is
            // empty and the result is 0.
            setup.setSpringRate(wheel, static_cast<quint8>(w.spring->currentText().toInt() / 10));
            setup.setRideHeight(wheel, static_cast<quint8>(w.height->value()));
        }
    }
    // A list without a selection reports -1, which would turn into 65535 in the unsigned field; it
    // is stored as 0.
    setup.setRearAntiRoll(static_cast<quint16>(std::max(0, m_rollRear->currentIndex())));
    setup.setFrontAntiRoll(static_cast<quint16>(std::max(0, m_rollFront->currentIndex())));
    return setup;
}

QString SetupEditor::workFile(game::RecordKind kind) const
{
    // One fixed name per kind, so a later save in the same folder replaces the earlier work file.
    return m_workDir + QStringLiteral("/tmpsetup.")
        + (kind == game::RecordKind::Qual ? QStringLiteral("Qtm") : QStringLiteral("Rtm"));
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void SetupEditor::newSetup()
{
    showSetup(editorNewSetup());
}

void SetupEditor::openSetupFile()
{
    runGuarded(m_messages, QStringLiteral("mnuOpen_Click()"), [this] {
        const QString path = m_file.ShowOpen(kSetupFilter, this, QString(), QStringLiteral("Open CarSetup"), QString());
        // An empty path means no file was chosen, and the editor keeps what it shows.
        if (!path.isEmpty())
            loadSetupFile(path);
    });
}

void SetupEditor::save(const QList<game::RecordKind>& kinds, const QString& source)
{
    runGuarded(m_messages, source, [this, &kinds] {
        // Must come before record(): a gear box still being edited could hold a value below its
        // minimum or no higher than the gear before it.
        settleFocusedBox();
        const CarSetup setup = record();
        // Creates missing parent folders too and accepts a folder that already exists.
        QDir().mkpath(m_workDir);
        // Every kind gets the same record. The first work file is then read back as the source for
        // the track, so the list of kinds must not be empty. An exception up to that point leaves
        // the track untouched.
        for (const game::RecordKind kind : kinds)
            writeSetupWorkFile(workFile(kind), setup);
        // Every kind in one replacement of the track: both records stored, or neither.
        StoreSetup(m_trackPath, kinds, readSetupFile(workFile(kinds.first())));
        // Once, after every record is in place.
        m_writeChecksum(m_trackPath, m_messages);
        // Reached only when the steps above did not throw. Saving both kinds keeps the present
        // title, since neither suffix would fit.
        if (kinds.size() == 1)
            setWindowTitle(kCaption + suffix(kinds.first()));
    });
}

void SetupEditor::saveQualAndRace()
{
    // Race stands first, so its work file is the one read back for both records.
    save({ game::RecordKind::Race, game::RecordKind::Qual }, QStringLiteral("mnuSaveQR_Click()"));
}

void SetupEditor::saveQual()
{
    save({ game::RecordKind::Qual }, QStringLiteral("mnuSaveQ_Click()"));
}

void SetupEditor::saveRace()
{
    save({ game::RecordKind::Race }, QStringLiteral("mnuSaveR_Click()"));
}

void SetupEditor::closeEditor()
{
    // Goes through done(), which removes the work files. Unsaved edits are dropped.
    reject();
}

void SetupEditor::toggleSymmetricalEditing()
{
    setSymmetricalEditing(!m_symmetrical);
}

void SetupEditor::deleteWorkFiles() const
{
    // Missing files are no error.
    QFile::remove(workFile(game::RecordKind::Race));
    QFile::remove(workFile(game::RecordKind::Qual));
}

void SetupEditor::done(int result)
{
    // Accepting, rejecting and closing the window all end in done(), so one call here covers them.
    // A later save writes the files anew.
    deleteWorkFiles();
    QDialog::done(result);
}

} // namespace velmora::setup::ui
