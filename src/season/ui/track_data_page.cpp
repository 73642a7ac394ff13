/*
 * Builds the Track Data form and moves a slot's values between a SlotData and the form's widgets,
 * without reading or writing the season itself. The constructor creates the boxes, lays them out,
 * connects the live checks, then sets filters and entry masks and empties the form. From there
 * setSlotData() and slotData() are the two directions of one mapping, with the two picture paths
 * held as plain members because no widget here shows them. Changes to the path, length and ware
 * boxes also drive the empty-slot hint and the range warnings, whether they come from typing or
 * from code. The adjective list stays empty until LoadAdjectives() supplies it.
 */
#include "season/ui/track_data_page.h"
#include "controls/standard_icon.h"

#include "controls/limited_text.h"

#include "controls/digits_only.h"
#include "controls/entry_masks.h"
#include "controls/select_all_text.h"
#include "controls/up_down.h"
#include "game/exe_tables.h"
#include "harnix/number_text.h"
#include "harnix/text_codec.h"
#include "laptime/lap_record_line.h"
#include "season/adjective_list.h"
#include "season/season_value.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>
#include <optional>

namespace velmora::season::ui {

namespace {

// Both limits serve the laps control and the check in setSlotData(); the caption "&Laps (3-126)"
// repeats them as text and must be changed with them.
constexpr int minLaps = 3;
constexpr int maxLaps = 126;

// A one-line hint that shows the longest of its wordings that fits, and the shortest cut short
// where even that does not: it never makes the page wider.
class HintLabel final : public QLabel {
public:
    // The wordings must come longest first and there must be at least one: first() becomes the
    // tooltip and the accessible description, so the full text can be read even when a shorter one
    // is displayed.
    HintLabel(const QStringList& wordings, QWidget* parent)
        : QLabel(wordings.first(), parent)
        , m_wordings(wordings)
    {
        setToolTip(wordings.first());
        setAccessibleDescription(wordings.first());
    }
    // The page asks room for the shortest wording only; a wider page shows a longer one.
    QSize sizeHint() const override
    {
        // Measured from the shortest wording and not from the text shown, so that swapping the
        // text in resizeEvent() does not change the width asked for.
        return { fontMetrics().horizontalAdvance(m_wordings.last()), QLabel::sizeHint().height() };
    }
    // Width 0 lets the layout squeeze the label below its shortest wording; resizeEvent() then
    // cuts that wording short.
    QSize minimumSizeHint() const override { return { 0, QLabel::minimumSizeHint().height() }; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const int room = contentsRect().width();
        // Since the list runs from longest to shortest, the first wording that fits is also the
        // longest that fits.
        for (const QString& wording : m_wordings) {
            if (fontMetrics().horizontalAdvance(wording) <= room) {
                setText(wording);
                return;
            }
        }
        // Reached when not even the last wording fits; it then ends in an ellipsis.
        setText(fontMetrics().elidedText(m_wordings.last(), Qt::ElideRight, room));
    }

private:
    // Longest first, shortest last; not changed after construction.
    QStringList m_wordings;
};

// A character a season cannot store is refused as it is typed, pasted or dropped: saved, it would
// come back as "?".
class SeasonTextValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Answers Acceptable or Invalid and never Intermediate, so the line edit rejects an offending
    // edit at once. Empty text is acceptable.
    State validate(QString& input, int& /*position*/) const override
    {
        return harnix::charactersOutsideWindows1252(input).isEmpty() ? Acceptable : Invalid;
    }
};

// The name becomes the object name by which the widget can be looked up. The box starts as a child
// of the parent given; the layouts may move it to another one later.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    controls::limitTyping(box, maxLength);
    controls::selectAllOnFocus(box);
    return box;
}

// A caption directly above its field (its mnemonic moves the focus to the field), the two kept
// together at the top of the room their row gets: a taller page spreads the rows apart.
void addField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field)
{
    // The grid must already be set on its widget, because parentWidget() is null before that and
    // the label would start without a parent.
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(field);
    auto* block = new QVBoxLayout;
    block->setSpacing(grid->verticalSpacing());
    block->addWidget(label);
    block->addWidget(field);
    // The stretch takes the spare height of the row, which keeps caption and field together at the
    // top.
    block->addStretch(1);
    grid->addLayout(block, row, column);
}

// The extra height of a taller page is shared by these rows alike.
void spreadRows(QGridLayout* grid, int first, int last, int stretch = 1)
{
    // Both ends are included: first 0 and last 3 cover four rows.
    for (int row = first; row <= last; ++row)
        grid->setRowStretch(row, stretch);
}

// Filled by position in the constructor's two calls, so the order of the first four members
// matters: they share one type, and a swap would compile and put a box under the wrong caption.
struct RecordBoxes {
    QLineEdit* driver;
    QLineEdit* team;
    QLineEdit* time;
    QLineEdit* date;
    QPushButton* save;
};

// Lays out one lap record, used for both the qualifying and the race frame. The widgets are made
// beforehand by the page, which keeps its pointers to them.
QGroupBox* recordFrame(
    QWidget* parent, const QString& title, const char* frameName, const QString& dateCaption, const RecordBoxes& boxes)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(frameName));
    // The widgets were created as children of the page; from here on the frame owns them and
    // deletes them with itself.
    for (QWidget* w : { static_cast<QWidget*>(boxes.driver), static_cast<QWidget*>(boxes.team),
             static_cast<QWidget*>(boxes.time), static_cast<QWidget*>(boxes.date), static_cast<QWidget*>(boxes.save) })
        w->setParent(frame);
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(1);
    addField(grid, 0, 0, QStringLiteral("Driver"), boxes.driver);
    addField(grid, 1, 0, QStringLiteral("Team"), boxes.team);
    addField(grid, 2, 0, QStringLiteral("Time (e.g. 1:24.145)"), boxes.time);
    addField(grid, 3, 0, dateCaption, boxes.date);
    // The button sits in a column of its own beside the driver row; column 0 takes the stretch, so
    // extra width goes to the boxes.
    grid->addWidget(boxes.save, 0, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    spreadRows(grid, 0, 3);
    grid->setContentsMargins(6, 2, 6, 4);
    return frame;
}

QPushButton* pictureButton(QWidget* parent, const char* name, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(controls::standardIcon(QStyle::SP_DialogSaveButton, parent->style()));
    button->setToolTip(tip);
    // The constructor does not enable the button either, so a new page begins with both save
    // buttons off.
    button->setEnabled(false);
    return button;
}

} // namespace

TrackDataPage::TrackDataPage(QWidget* parent)
    : QWidget(parent)
    , m_path(textBox(this, "txtPath", 255))
    , m_name(textBox(this, "txtName", kSeasonValueLength))
    , m_country(textBox(this, "txtCountry", kSeasonValueLength))
    , m_adjective(new QComboBox(this))
    , m_laps(new controls::UpDown(this))
    , m_length(textBox(this, "txtLength", 4))
    , m_tire(textBox(this, "txtTire", 5))
    , m_qDriver(textBox(this, "txtQDriver", 23))
    , m_qTeam(textBox(this, "txtQTeam", 12))
    , m_qTime(textBox(this, "txtQTime", 8))
    , m_qDate(textBox(this, "txtQDate", 10))
    , m_rDriver(textBox(this, "txtRDriver", 23))
    , m_rTeam(textBox(this, "txtRTeam", 12))
    , m_rTime(textBox(this, "txtRTime", 8))
    , m_rDate(textBox(this, "txtRDate", 10))
    , m_jamCheck(new QPushButton(QStringLiteral("&Jam Check"), this))
    , m_saveQual(pictureButton(this, "cmdSaveQual", QStringLiteral("Save to Lap Time Database")))
    , m_saveRace(pictureButton(this, "cmdSaveRace", QStringLiteral("Save to Lap Time Database")))
    // A track reaches a slot only through the File Manager: dragged onto the slot's node (while the
    // File Manager is shown), or opened there, which fills the first free slot.
    , m_emptyHint(new HintLabel({ QStringLiteral("Drag a track file from the File Manager onto a slot in the tree, or "
                                                 "double-click it there (or press Enter) to fill the first free slot."),
                                    QStringLiteral("Drag a track from the File Manager onto a slot, or double-click "
                                                   "it there."),
                                    QStringLiteral("Drag a track from the File Manager onto a slot.") },
          this))
{
    setObjectName(QStringLiteral("TrackDataPage"));
    // The path is displayed, not typed; here it changes through setSlotData() and ClearText().
    m_path->setEnabled(false);
    m_adjective->setObjectName(QStringLiteral("txtAdjectiv"));
    // Must come before the uses of lineEdit() below, which returns null while a combo box is not
    // editable.
    m_adjective->setEditable(true);
    // Pressing Enter on a typed adjective does not add it to the list, which keeps to the entries
    // LoadAdjectives() read.
    m_adjective->setInsertPolicy(QComboBox::NoInsert);
    controls::limitTyping(m_adjective->lineEdit(), kSeasonValueLength);
    // The free texts; the other boxes take digits only.
    auto* seasonText = new SeasonTextValidator(this);
    for (QLineEdit* box : { m_name, m_country, m_adjective->lineEdit(), m_qDriver, m_qTeam, m_rDriver, m_rTeam })
        box->setValidator(seasonText);
    m_laps->setObjectName(QStringLiteral("updLaps"));
    m_laps->setMaximum(maxLaps);
    m_laps->setMinimum(minLaps);
    m_jamCheck->setObjectName(QStringLiteral("cmdJamCheck"));
    m_jamCheck->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_jamCheck);
    auto* pathCaption = new QLabel(QStringLiteral("Track Path"), this);
    pathCaption->setBuddy(m_path);
    // The hint shares the caption's line, so that the page is no taller for it.
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(pathCaption);
    // Stretch 1 hands the hint all the width the caption leaves, and the hint picks its wording
    // from that width.
    captionRow->addWidget(m_emptyHint, 1);
    auto* pathBlock = new QVBoxLayout;
    pathBlock->setSpacing(grid->verticalSpacing());
    pathBlock->addLayout(captionRow);
    pathBlock->addLayout(pathRow);
    pathBlock->addStretch(1);
    grid->addLayout(pathBlock, 0, 0, 1, 2);
    addField(grid, 1, 0, QStringLiteral("Trac&k Name:"), m_name);
    addField(grid, 1, 1, QStringLiteral("&Country:"), m_country);
    addField(grid, 2, 0, QStringLiteral("&Adjective:"), m_adjective);
    addField(grid, 2, 1, QStringLiteral("&Laps (3-126)"), m_laps);
    addField(grid, 3, 0, QStringLiteral("Track Le&ngth (0-9999 m)"), m_length);
    addField(grid, 3, 1, QStringLiteral("Tyre &Ware (14000-40000)"), m_tire);
    grid->addWidget(recordFrame(this, QStringLiteral("Lap Time Data - Qual"), "fraQualTime",
                        QStringLiteral("Date (e.g 1999-06-19)"), { m_qDriver, m_qTeam, m_qTime, m_qDate, m_saveQual }),
        4, 0);
    grid->addWidget(recordFrame(this, QStringLiteral("Lap Time Data - Race"), "fraRaceTime",
                        QStringLiteral("Date (e.g. 1999-06-19)"), { m_rDriver, m_rTeam, m_rTime, m_rDate, m_saveRace }),
        4, 1);
    // The four rows of fields above the frames share the extra height with the four of each frame.
    spreadRows(grid, 0, 3);
    // Row 4 weighs 4 against 1 for each of rows 0 to 3, because each frame in it has four field
    // rows of its own.
    grid->setRowStretch(4, 4);

    m_emptyHint->setObjectName(QStringLiteral("lblEmptyHint"));
    // Read while the page is disabled, as it is whenever the hint shows.
    QPalette hintLook = m_emptyHint->palette();
    // The placeholder colour of the active group goes into all three groups, so the hint looks the
    // same whether the page is enabled or not. The loop changes WindowText alone, so the colour it
    // reads stays the same on each pass.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        hintLook.setColor(group, QPalette::WindowText, hintLook.color(QPalette::Active, QPalette::PlaceholderText));
    m_emptyHint->setPalette(hintLook);
    // textChanged also fires for text set by code, so loading or clearing a slot switches the hint
    // without a further call.
    connect(m_path, &QLineEdit::textChanged, this,
        [this](const QString& path) { m_emptyHint->setVisible(path.isEmpty()); });

    // Adds a hidden warning icon inside the right end of the box. The box owns the action; the
    // page keeps the pointer for markRange() to show and hide.
    const auto warningAction = [this](QLineEdit* box) {
        QAction* warning = box->addAction(
            controls::standardIcon(QStyle::SP_MessageBoxWarning, style()), QLineEdit::TrailingPosition);
        warning->setVisible(false);
        return warning;
    };
    m_lengthWarning = warningAction(m_length);
    m_tireWarning = warningAction(m_tire);
    // The first two numbers are the usual range, the last is the most the game can hold;
    // markRange() words its tooltip by both.
    connect(m_length, &QLineEdit::textChanged, this, [this] {
        markRange(m_length, m_lengthWarning, { 0, 9999, QStringLiteral(" m"), game::longestTrackMetres() });
    });
    connect(m_tire, &QLineEdit::textChanged, this, [this] {
        markRange(m_tire, m_tireWarning, { 14000, 40000, QString(), game::kMostTyreWear });
    });

    // textEdited, unlike textChanged, is not emitted for setText(), so nameEdited stands for the
    // user's typing and not for a slot being loaded.
    connect(m_name, &QLineEdit::textEdited, this, &TrackDataPage::nameEdited);
    SetTextProp();
    applyEntryMasks();
    ClearText();
}

// Takes the texts as they stand, without a range check: a length or ware that markRange() has
// flagged is passed on unchanged.
SlotData TrackDataPage::slotData() const
{
    SlotData d;
    d.path = m_path->text();
    d.laps = m_laps->text();
    d.ware = m_tire->text();
    d.length = m_length->text();
    d.name = m_name->text();
    d.country = m_country->text();
    d.adjective = m_adjective->currentText();
    d.rTime = m_rTime->text();
    d.qTime = m_qTime->text();
    d.rDate = m_rDate->text();
    d.qDate = m_qDate->text();
    d.rDriver = m_rDriver->text();
    d.qDriver = m_qDriver->text();
    d.rTeam = m_rTeam->text();
    d.qTeam = m_qTeam->text();
    d.bPic = m_largePicture;
    d.sPic = m_smallPicture;
    return d;
}

// Replaces the whole form, both picture paths included; an empty field in d empties its box.
void TrackDataPage::setSlotData(const SlotData& d)
{
    controls::setWholeText(m_path, d.path);
    bool isNumber = false;
    // Fractions are cut off: "44.7" gives 44. The limits are tested on the double, before the
    // cast, so a huge number cannot overflow the int. Whatever is no number or out of range
    // becomes 3, not the nearest limit: "" and "abc" give 3, and so does "200".
    const double laps = std::floor(d.laps.trimmed().toDouble(&isNumber));
    m_laps->setValue(isNumber && laps >= minLaps && laps <= maxLaps ? static_cast<int>(laps) : minLaps);
    controls::setWholeText(m_tire, d.ware);
    controls::setWholeText(m_length, d.length);
    controls::setWholeText(m_name, d.name);
    controls::setWholeText(m_country, d.country);
    m_adjective->setEditText(d.adjective);
    controls::setWholeText(m_rTime, d.rTime);
    controls::setWholeText(m_qTime, d.qTime);
    controls::setWholeText(m_rDate, d.rDate);
    controls::setWholeText(m_qDate, d.qDate);
    controls::setWholeText(m_rDriver, d.rDriver);
    controls::setWholeText(m_qDriver, d.qDriver);
    controls::setWholeText(m_rTeam, d.rTeam);
    controls::setWholeText(m_qTeam, d.qTeam);
    m_largePicture = d.bPic;
    m_smallPicture = d.sPic;
}

// Returns a reference to the member, so a caller that needs the old path after setPicture(),
// setSlotData() or ClearText() has to copy it first.
const QString& TrackDataPage::picture(Picture which) const
{
    return which == Picture::Large ? m_largePicture : m_smallPicture;
}

void TrackDataPage::setPicture(Picture which, const QString& path)
{
    (which == Picture::Large ? m_largePicture : m_smallPicture) = path;
}

// An empty path stands for no picture, the same state ClearText() leaves.
void TrackDataPage::clearPicture(Picture which)
{
    setPicture(which, QString());
}

// Fills the four qualifying boxes and leaves the rest of the form alone; the values reach a slot
// when the form is next read with slotData() and stored.
void TrackDataPage::setQualRecord(const laptime::LapRecordFields& record)
{
    controls::setWholeText(m_qTime, record.time);
    controls::setWholeText(m_qTeam, record.team);
    controls::setWholeText(m_qDriver, record.driver);
    controls::setWholeText(m_qDate, record.date);
}

void TrackDataPage::setRaceRecord(const laptime::LapRecordFields& record)
{
    controls::setWholeText(m_rTime, record.time);
    controls::setWholeText(m_rTeam, record.team);
    controls::setWholeText(m_rDriver, record.driver);
    controls::setWholeText(m_rDate, record.date);
}

// The adjective's text goes but its list stays. The laps control holds a number and cannot be
// blank, so an emptied page stands at 3 laps. Clearing a filled path brings the hint back.
void TrackDataPage::ClearText()
{
    m_adjective->setEditText(QString());
    m_largePicture.clear();
    m_smallPicture.clear();
    for (QLineEdit* box : { m_path, m_name, m_country, m_length, m_tire, m_qDriver, m_qTeam, m_qTime, m_qDate,
             m_rDriver, m_rTeam, m_rTime, m_rDate })
        box->clear();
    m_laps->setValue(minLaps);
}

// Covers the number boxes as well as the time and date boxes; the latter four also get an entry
// mask from applyEntryMasks(), which the constructor calls after this.
void TrackDataPage::SetTextProp()
{
    for (QLineEdit* box : { m_length, m_tire, m_qTime, m_rTime, m_qDate, m_rDate })
        controls::setDigitsOnly(box);
}

// Marks a box whose number lies outside the usual range, by tint, icon and tooltip; it neither
// changes the text nor blocks it. For a ware of 12000 against 14000 to 40000 the tooltip starts
// with "Allowed: 14000–40000." and then tells whether the export would still write the value,
// judged by gameHigh.
void TrackDataPage::markRange(QLineEdit* box, QAction* warning, const NumberRange& range)
{
    const QString text = box->text().trimmed();
    const std::optional<double> number = harnix::textToNumber(text);
    // An empty box counts as in range, so a cleared page shows no warnings; text that is no number
    // does not.
    const bool inRange = text.isEmpty() || (number && *number >= range.low && *number <= range.high);
    QString tip;
    if (!inRange) {
        // Whole digits without an exponent, followed by the unit: 9999 becomes "9999 m". In the
        // range the lower end goes without the unit, as in "0–9999 m".
        const auto shown = [&range](double value) { return QString::number(value, 'f', 0) + range.unit; };
        tip = QStringLiteral("Allowed: %1\u2013%2.").arg(QString::number(range.low, 'f', 0), shown(range.high));
        // The caption's range is the usual one; the export refuses only what gp2.exe cannot hold.
        if (!number)
            tip += QStringLiteral(" The export refuses \"%1\": it is no number.").arg(text);
        else if (*number < 0 || *number > range.gameHigh)
            tip += QStringLiteral(" The export refuses %1: gp2.exe holds 0\u2013%2.")
                       .arg(text + range.unit, shown(range.gameHigh));
        else
            tip += QStringLiteral(" gp2.exe can hold %1, so the export still writes it.").arg(text + range.unit);
    }
    // The tooltip doubles as the record of the current marking: empty means in range, and each
    // warning quotes the text it is about. An equal tip thus means nothing to redo, which holds as
    // long as no other code sets this box's tooltip.
    if (box->toolTip() == tip)
        return;
    box->setToolTip(tip);
    box->setAccessibleDescription(tip);
    warning->setToolTip(tip);
    warning->setVisible(!inRange);
    if (inRange) {
        box->setPalette(QPalette()); // back to the page's own
        return;
    }
    // Starts from the page's palette and not the box's, which may be tinted already; otherwise the
    // red would deepen with each further bad value.
    QPalette look = palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const QColor base = look.color(group, QPalette::Base);
        const QColor alarm(220, 40, 40);
        // Mixes 70% of the base colour with 30% red, so the tint follows light and dark themes:
        // white (255, 255, 255) turns into about (245, 191, 191), a dark (30, 30, 30) into (87,
        // 33, 33).
        look.setColor(group, QPalette::Base,
            QColor::fromRgbF(base.redF() * 0.7f + alarm.redF() * 0.3f, base.greenF() * 0.7f + alarm.greenF() * 0.3f,
                base.blueF() * 0.7f + alarm.blueF() * 0.3f));
    }
    box->setPalette(look);
}

void TrackDataPage::applyEntryMasks()
{
    controls::TimeEntryMask(m_qTime);
    controls::TimeEntryMask(m_rTime);
    controls::DateEntryMask(m_qDate);
    controls::DateEntryMask(m_rDate);
}

void TrackDataPage::LoadAdjectives(const QString& adjectivIni)
{
    // Remembered for GetAdjective(), so that look-ups use the same file as the list.
    m_adjectivIni = adjectivIni;
    // Refilling an editable combo box replaces its text, clear() by nothing and addItems() by the
    // first entry, so the text is saved here and put back at the end.
    const QString typed = m_adjective->currentText();
    m_adjective->clear();
    m_adjective->addItems(readAdjectiveList(adjectivIni));
    m_adjective->setEditText(typed);
}

QString TrackDataPage::GetAdjective(const QString& country) const
{
    // Until LoadAdjectives() has been given a path, the default one is used. The look-up goes by
    // the file and does not touch the combo box.
    return adjectiveForCountry(country, m_adjectivIni.isEmpty() ? adjectivIniPath() : m_adjectivIni);
}

// Hands out the control itself, which the page goes on owning.
controls::UpDown* TrackDataPage::laps() const
{
    return m_laps;
}

} // namespace velmora::season::ui
