#include "game/ui/misc_settings_page.h"

#include "game/ui/aid_pictures.h"
#include "harnix/messages.h"
#include "harnix/number_text.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace velmora::game::ui {

namespace {

// Selects how shownText() writes a bar's value; the bar itself holds a plain integer in each case.
enum class Shown { Number, Weight, Speed, Percent };

struct BarEntry {
    const char* name;
    const char* label;
    const char* caption;
    Shown shown;
};

// Player car first, then the global settings, as kMiscNumbers holds their ranges; the initial
// values are MiscSettings' defaults.
const BarEntry barTable[] = {
    { "hscPRPower", "lblPRPower", "Power in Race", Shown::Number },
    { "hscPQPower", "lblPQPower", "Power in Qual", Shown::Number },
    { "hscWeight", "lblWeight2", "Car Weight", Shown::Weight },
    { "hscPGrip", "lblGrip", "Grip", Shown::Number },
    { "hscPitSpeed", "lblPitSpeed", "Pit Speed", Shown::Speed },
    { "hscCWeight", "lblCWeight", "Car Weight", Shown::Weight },
    { "hscQRace", "lblQuick", "Quick Race Length", Shown::Percent },
    { "Slider1", "lblYear", "Year for this Season", Shown::Number },
};
static_assert(std::size(barTable) == std::size(season::kMiscNumbers));
enum Bar { PRPower, PQPower, Weight, PGrip, PitSpeed, CWeight, QRace, Year };

struct CheckEntry {
    const char* name;
    const char* caption;
    bool season::MiscSettings::*value;
};

const CheckEntry checkTable[] = {
    { "chkUPower", "Use Selected Team Power", &season::MiscSettings::useTeamPower },
    { "chkNoLimit", "No Speed Limit", &season::MiscSettings::noSpeedLimit },
    { "chk0as1", "Show car 1 as 0", &season::MiscSettings::zeroAsOne },
    { "chkSave", "Always save track record", &season::MiscSettings::saveLap },
    { "chkCCFuel", "Show CC Car fuel load", &season::MiscSettings::ccFuel },
};
// The enumerators are indexes into checkTable and must follow its order.
enum Check { UPower, NoLimit, ZeroAsOne, Save, CCFuel };

struct AidRow {
    const char* name;
    const char* caption;
};
const AidRow aidRows[]
    = { { "R", "Rookie" }, { "A", "Amateur" }, { "S", "Semi-Pro" }, { "P", "Pro" }, { "AC", "Ace" } };
// Has to equal the number of entries in aidRows; it is also the row count that aidKey() uses for
// the lower edge.
constexpr int aidLevels = 5;

const char* const stateProperty = "state";
// The sunken panel round an aid that is on; one that is off keeps the same room, flat.
constexpr int aidFrameWidth = 2;

QString shownText(Shown shown, int value)
{
    switch (shown) {
    case Shown::Weight:
        return MiscSettingsPage::weightText(value);
    case Shown::Speed:
        return MiscSettingsPage::speedText(value);
    case Shown::Percent:
        return QString::number(value) + QLatin1Char('%');
    case Shown::Number:
        break;
    }
    return QString::number(value);
}

// A setting's bar. Fusion draws no focus on a scroll bar, so a focused one gets a ring in the
// highlight colour, as the style's line edits and spin boxes show theirs.
class SettingBar final : public QScrollBar {
public:
    explicit SettingBar(QWidget* parent)
        : QScrollBar(Qt::Horizontal, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The typed value of a bar. A number past either end of the range may be typed and becomes that
// end on Enter or on leaving the box; anything that is no number is refused as it is typed.
class SettingBox final : public QSpinBox {
public:
    explicit SettingBox(QWidget* parent)
        : QSpinBox(parent)
    {
    }

protected:
    QValidator::State validate(QString& text, int& pos) const override
    {
        const QValidator::State state = QSpinBox::validate(text, pos);
        if (state != QValidator::Invalid)
            return state;
        bool whole = false;
        locale().toInt(text.trimmed(), &whole);
        return whole ? QValidator::Intermediate : state;
    }

    void fixup(QString& text) const override
    {
        QSpinBox::fixup(text);
        bool whole = false;
        const int typed = locale().toInt(text.trimmed(), &whole);
        if (whole)
            text = textFromValue(std::clamp(typed, minimum(), maximum()));
    }
};

// One bar with its caption and value box above and its value label beside it; the label and the
// box follow the thumb, and a value typed into the box moves the bar.
struct BarRow {
    QLabel* caption;
    QScrollBar* bar;
    QLabel* value;
    QSpinBox* box;
};

BarRow addBar(QGridLayout* grid, int& row, int index)
{
    const BarEntry& entry = barTable[index];
    const season::MiscNumber& number = season::kMiscNumbers[index];
    QWidget* frame = grid->parentWidget();
    const QString caption = QLatin1String(entry.caption);
    BarRow r { new QLabel(caption, frame), new SettingBar(frame), new QLabel(frame), new SettingBox(frame) };
    r.caption->setObjectName(QLatin1String(entry.label) + QStringLiteral("Caption"));
    r.bar->setObjectName(QLatin1String(entry.name));
    r.value->setObjectName(QLatin1String(entry.label));
    r.box->setObjectName(QLatin1String(entry.name) + QStringLiteral("Box"));
    r.bar->setAccessibleName(caption);
    r.box->setAccessibleName(caption);

    QScrollBar* bar = r.bar;
    QSpinBox* box = r.box;
    // Page Up and Page Down cross a tenth of the range, whatever its width; the box takes the
    // same range, so that it cannot hold a value the bar would not.
    QObject::connect(r.bar, &QScrollBar::rangeChanged, r.box, [bar, box](int min, int max) {
        const QSignalBlocker quiet(box);
        box->setRange(min, max);
        bar->setPageStep(std::max(1, (max - min) / 10));
    });
    r.bar->setRange(number.min, number.max);
    r.bar->setSingleStep(1);
    // A setting, not a view: Tab reaches it, and Up, Page Up and the wheel raise the value as
    // Right does (a scroll bar's own keys would lower it).
    r.bar->setFocusPolicy(Qt::StrongFocus);
    r.bar->setInvertedControls(false);
    r.bar->setValue(season::MiscSettings().*number.value);
    r.bar->setMinimumWidth(40);
    // Room for the widest text this bar can show, so the label never runs over the bar.
    r.value->setMinimumWidth(r.value->fontMetrics().horizontalAdvance(shownText(entry.shown, number.max)) + 2);
    r.value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    r.value->setText(shownText(entry.shown, r.bar->value()));

    // The bar moves when the typing is done (Enter or leaving the box), not at every digit.
    r.box->setKeyboardTracking(false);
    r.box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    r.box->setAlignment(Qt::AlignRight);
    r.box->setValue(r.bar->value());
    r.box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(r.box, &QSpinBox::valueChanged, r.bar, &QScrollBar::setValue);

    const Shown shown = entry.shown;
    QLabel* value = r.value;
    auto follow = [value, box, shown](int v) {
        value->setText(shownText(shown, v));
        // Only what is typed moves the bar: a box that follows it hands nothing back.
        const QSignalBlocker quiet(box);
        box->setValue(v);
    };
    QObject::connect(r.bar, &QScrollBar::valueChanged, value, follow);
    QObject::connect(r.bar, &QScrollBar::sliderMoved, value, follow);

    // The frames are too narrow for a third column: the box stands at the end of the caption's row.
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(r.caption);
    top->addStretch(1);
    top->addWidget(r.box);
    grid->addLayout(top, row++, 0, 1, 2);
    grid->addWidget(r.bar, row, 0);
    grid->addWidget(r.value, row++, 1);
    return r;
}

// One aid picture: a click or Space toggles it; the keyboard focus shows as a dotted frame.
class AidImage final : public QLabel {
public:
    explicit AidImage(QWidget* parent)
        : QLabel(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAlignment(Qt::AlignCenter);
        setLineWidth(aidFrameWidth);
        setFixedSize(aidPictureSize + QSize(2 * aidFrameWidth, 2 * aidFrameWidth));
    }

protected:
    // Draws only the picture and the focus frame. Toggling and moving between pictures is handled
    // by the page's event filter.
    void paintEvent(QPaintEvent* event) override
    {
        // The picture goes first so that the frame lies on top of it.
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

QCheckBox* addCheck(QGridLayout* grid, int& row, const CheckEntry& entry)
{
    auto* box = new QCheckBox(QLatin1String(entry.caption), grid->parentWidget());
    box->setObjectName(QLatin1String(entry.name));
    grid->addWidget(box, row++, 0, 1, 2);
    return box;
}

// Checking the box greys out the controls it overrides.
void disableWhenChecked(QCheckBox* box, std::initializer_list<BarRow> rows)
{
    const QList<BarRow> list(rows);
    QObject::connect(box, &QCheckBox::toggled, box, [list](bool checked) {
        for (const BarRow& r : list) {
            for (QWidget* w : { static_cast<QWidget*>(r.caption), static_cast<QWidget*>(r.bar),
                     static_cast<QWidget*>(r.value), static_cast<QWidget*>(r.box) })
                w->setEnabled(!checked);
        }
    });
}

QPushButton* addButton(QHBoxLayout* row, const char* name, const char* caption)
{
    auto* button = new QPushButton(QLatin1String(caption), row->parentWidget());
    button->setObjectName(QLatin1String(name));
    // Three buttons share a narrow frame: no wider than their captions need.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 12);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->addWidget(button);
    return button;
}

} // namespace

MiscSettingsPage::MiscSettingsPage(harnix::Messages& messages, QWidget* parent)
    : QWidget(parent)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("MiscSettingsPage"));
    auto* player = new QGroupBox(QStringLiteral("Player Car"), this);
    player->setObjectName(QStringLiteral("fraPlayer"));
    auto* global = new QGroupBox(QStringLiteral("Global Settings"), this);
    global->setObjectName(QStringLiteral("fraGlobal"));
    auto* playerGrid = new QGridLayout(player);
    auto* globalGrid = new QGridLayout(global);
    for (QGridLayout* grid : { playerGrid, globalGrid }) {
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
    }

    BarRow rows[std::size(barTable)];
    QCheckBox* checks[std::size(checkTable)];
    int p = 0;
    int g = 0;
    rows[PRPower] = addBar(playerGrid, p, PRPower);
    rows[PQPower] = addBar(playerGrid, p, PQPower);
    checks[UPower] = addCheck(playerGrid, p, checkTable[UPower]);
    rows[Weight] = addBar(playerGrid, p, Weight);
    rows[PGrip] = addBar(playerGrid, p, PGrip);
    rows[PitSpeed] = addBar(playerGrid, p, PitSpeed);
    checks[NoLimit] = addCheck(playerGrid, p, checkTable[NoLimit]);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    playerGrid->addLayout(buttons, p++, 0, 1, 2);
    m_export = addButton(buttons, "cmdExportSettings", "E&xport");
    m_import = addButton(buttons, "cmdImportSettings", "&Import");
    // The frame is too narrow for three buttons in a row.
    auto* secondRow = new QHBoxLayout;
    playerGrid->addLayout(secondRow, p++, 0, 1, 2);
    m_default = addButton(secondRow, "cmdDefaultSettings", "GP2 Default");
    secondRow->addStretch(1);
    playerGrid->setRowStretch(p, 1);

    rows[CWeight] = addBar(globalGrid, g, CWeight);
    rows[QRace] = addBar(globalGrid, g, QRace);
    rows[Year] = addBar(globalGrid, g, Year);
    checks[ZeroAsOne] = addCheck(globalGrid, g, checkTable[ZeroAsOne]);
    checks[Save] = addCheck(globalGrid, g, checkTable[Save]);
    checks[CCFuel] = addCheck(globalGrid, g, checkTable[CCFuel]);

    auto* aidGrid = new QGridLayout;
    // The pictures' own flat margins keep them apart.
    aidGrid->setHorizontalSpacing(0);
    aidGrid->setVerticalSpacing(1);
    globalGrid->addLayout(aidGrid, g++, 0, 1, 2);
    globalGrid->setRowStretch(g, 1);
    for (int level = 0; level < aidLevels; ++level) {
        aidGrid->addWidget(new QLabel(QLatin1String(aidRows[level].caption), global), level, 0);
        for (int aid = 0; aid < aidCount; ++aid) {
            auto* image = new AidImage(global);
            image->setObjectName(QLatin1String(aidRows[level].name) + QLatin1Char('_') + QString::number(aid));
            image->setCursor(Qt::PointingHandCursor);
            image->installEventFilter(this);
            aidGrid->addWidget(image, level, aid + 1);
            m_aids << image;
        }
    }
    aidGrid->setColumnStretch(aidCount + 1, 1);

    for (const BarRow& r : rows)
        m_bars << r.bar;
    for (QCheckBox* box : checks)
        m_checks << box;
    disableWhenChecked(checks[UPower], { rows[PRPower], rows[PQPower] });
    disableWhenChecked(checks[NoLimit], { rows[PitSpeed] });
    m_yearBar = rows[Year].bar;
    m_yearLabel = rows[Year].value;
    m_yearLabel->setCursor(Qt::PointingHandCursor);
    m_yearLabel->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(player);
    layout->addWidget(global);
    DriveHelpDefault();
    connect(m_default, &QPushButton::clicked, this, [this] { gp2Default(); });
}

season::MiscSettings MiscSettingsPage::settings() const
{
    season::MiscSettings s;
    for (qsizetype i = 0; i < m_bars.size(); ++i)
        s.*season::kMiscNumbers[i].value = m_bars[i]->value();
    for (qsizetype i = 0; i < m_checks.size(); ++i)
        s.*checkTable[i].value = m_checks[i]->isChecked();
    s.aids = aidsString();
    return s;
}

void MiscSettingsPage::setSettings(const season::MiscSettings& settings)
{
    const season::MiscSettings shown = shownAfter(this->settings(), settings);
    for (qsizetype i = 0; i < m_bars.size(); ++i)
        m_bars[i]->setValue(shown.*season::kMiscNumbers[i].value);
    for (qsizetype i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(shown.*checkTable[i].value);
    ShowAids(shown.aids);
}

void MiscSettingsPage::ShowAids(const QString& aids)
{
    const QString shown = season::aidsShownAfter(aidsString(), aids);
    for (qsizetype i = 0; i < m_aids.size(); ++i)
        setAid(m_aids[i], shown[i] == QLatin1Char('1'));
}

QString MiscSettingsPage::aidsString() const
{
    QString aids;
    // One character per picture in grid order, so characters 0 to 6 belong to the first level and
    // 7 to 13 to the second. A picture without a state counts as '0'.
    for (const QLabel* image : m_aids)
        aids += image->property(stateProperty).toString() == QLatin1String("On") ? QLatin1Char('1') : QLatin1Char('0');
    return aids;
}

void MiscSettingsPage::DriveHelpDefault()
{
    ShowAids(season::defaultAidsString());
}

// Sets fixed numbers instead of taking a default MiscSettings, so a change to those defaults does
// not reach this button. The labels follow each value; both weights, for example, then read
// "1313lb (596kg)".
void MiscSettingsPage::gp2Default()
{
    m_bars[Year]->setValue(1994);
    m_bars[PGrip]->setValue(198);
    m_bars[PQPower]->setValue(790);
    m_bars[PRPower]->setValue(780);
    m_checks[Save]->setChecked(false);
    m_checks[NoLimit]->setChecked(false);
    m_checks[ZeroAsOne]->setChecked(true);
    m_bars[QRace]->setValue(5);
    m_bars[CWeight]->setValue(1313);
    m_bars[Weight]->setValue(1313);
    m_bars[PitSpeed]->setValue(50);
    // If team power was in use, clearing the box also enables the two power bars again, as
    // clearing the speed limit box does for the pit speed.
    m_checks[UPower]->setChecked(false);
    DriveHelpDefault();
}

QPushButton* MiscSettingsPage::exportButton() const
{
    return m_export;
}

QPushButton* MiscSettingsPage::importButton() const
{
    return m_import;
}

QPushButton* MiscSettingsPage::defaultButton() const
{
    return m_default;
}

QString MiscSettingsPage::weightText(int pounds)
{
    const auto kilograms = harnix::roundHalfEven(pounds / 2.203020134);
    return QStringLiteral("%1lb (%2kg)").arg(pounds).arg(kilograms);
}

QString MiscSettingsPage::speedText(int mph)
{
    const auto kmh = harnix::roundHalfEven(mph * 1.5966);
    return QStringLiteral("%1mph (%2km/h)").arg(mph).arg(kmh);
}

// Sees the events of the aid pictures and the year label before they do. A key that aidKey() has
// used is swallowed by returning true; everything else, including a handled click, goes on to the
// base class.
bool MiscSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* image = qobject_cast<QLabel*>(watched);
        if (image != nullptr && m_aids.contains(image) && aidKey(image, static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = qobject_cast<QLabel*>(watched);
        // A click counts on release, with the left button and the pointer still inside the label,
        // so moving off the label before letting go cancels it.
        if (label && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            if (label == m_yearLabel)
                askYear();
            else if (m_aids.contains(label))
                setAid(label, label->property(stateProperty).toString() != QLatin1String("On"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns whether the key was used. The image must be one of m_aids, which the event filter checks
// first, as the index would otherwise be -1.
bool MiscSettingsPage::aidKey(QLabel* image, int key)
{
    const auto index = static_cast<int>(m_aids.indexOf(image));
    // Index 9, for example, is row 1, column 2: Left leads to 8, Right to 10, Up to 2 and Down to
    // 16.
    const int row = index / aidCount;
    const int column = index % aidCount;
    int target = -1;
    switch (key) {
    case Qt::Key_Space:
        setAid(image, image->property(stateProperty).toString() != QLatin1String("On"));
        return true;
    case Qt::Key_Left:
        target = column > 0 ? index - 1 : -1;
        break;
    case Qt::Key_Right:
        target = column < aidCount - 1 ? index + 1 : -1;
        break;
    case Qt::Key_Up:
        target = row > 0 ? index - aidCount : -1;
        break;
    case Qt::Key_Down:
        target = row < aidLevels - 1 ? index + aidCount : -1;
        break;
    default:
        return false;
    }
    // The arrows move within the grid and stop at its edges.
    if (target >= 0)
        m_aids[target]->setFocus(Qt::TabFocusReason);
    // An arrow key at an edge counts as used too, so it does not travel on to another handler.
    return true;
}

void MiscSettingsPage::askYear()
{
    const std::optional<QString> answer = m_messages.input(QStringLiteral("Year for this Season"),
        QStringLiteral("Select Year"), QString::number(QDate::currentDate().year()));
    // No answer means the question was cancelled, and the year stays as it is.
    if (!answer)
        return;
    bool whole = false;
    const int year = answer->trimmed().toInt(&whole);
    // Text that is not a whole number, or a year outside the bar's range, is ignored without a
    // message. Without the range test, setValue() would move such a year to the nearest end of the
    // bar.
    if (whole && year >= m_yearBar->minimum() && year <= m_yearBar->maximum())
        m_yearBar->setValue(year);
}

void MiscSettingsPage::setAid(QLabel* image, bool on)
{
    const QString state = on ? QStringLiteral("On") : QStringLiteral("Off");
    if (image->property(stateProperty).toString() == state)
        return; // it shows that picture already
    const auto aid = static_cast<int>(m_aids.indexOf(image) % aidCount);
    // Seven aids in two forms: each picture is drawn once and shared by the five levels.
    const auto index = static_cast<std::size_t>(aid) * 2 + (on ? 1 : 0);
    QPixmap& picture = m_aidPictures[index];
    if (picture.isNull())
        picture = aidPicture(aid, on);
    image->setProperty(stateProperty, state);
    image->setPixmap(picture);
    // Pressed in like a toggle button when on, flat when off: the state shows without its colour.
    image->setFrameStyle(on ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    // The picture alone tells neither which aid it is nor, without colour, whether it is on.
    const auto level = static_cast<int>(m_aids.indexOf(image) / aidCount);
    const QString name = QStringLiteral("%1, driving aid %2 of %3")
                             .arg(QLatin1String(aidRows[level].caption))
                             .arg(aid + 1)
                             .arg(aidCount);
    image->setAccessibleName(name);
    image->setAccessibleDescription(on ? QStringLiteral("on") : QStringLiteral("off"));
    image->setToolTip(name
        + (on ? QStringLiteral(": on (Space or a click turns it off)")
              : QStringLiteral(": off (Space or a click turns it on)")));
}

} // namespace velmora::game::ui
