/*
 * Shows the info block of a track in editable fields and writes the edited block back to the track
 * file. ShowTrackInfo fills the fields and panelInfo reads them back into a TrackInfo, so the
 * widgets themselves hold the edits until saveInfo runs. The path to write to comes separately
 * through setTrackPath and must belong to the track being shown. Two event filters, shared by the
 * fields and captions, handle the focus colours and the clicks on captions.
 */
#include "track/ui/track_info_panel.h"
#include "controls/standard_icon.h"

#include "controls/limited_text.h"

#include "controls/busy_cursor.h"
#include "controls/digits_only.h"
#include "controls/select_all_text.h"
#include "harnix/messages.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <initializer_list>

namespace velmora::track::ui {

namespace {

// The palette is read at each call, so a changed system colour shows at a field's next focus
// change.
QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

// What the system calls the window colour is the background of text fields.
QColor fieldColour()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor menuColour()
{
    return QApplication::palette("QMenu").color(QPalette::Window);
}

void setBackground(QWidget* field, const QColor& colour)
{
    // Works on a copy of the field's own palette and changes only the Base role, so its other
    // colours stay as they are.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// Editing look: a field shows the field colour while it has the focus, the button face otherwise.
class EditingLook final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = qobject_cast<QWidget*>(watched);
        if (field == nullptr)
            return false;
        if (event->type() == QEvent::FocusIn) {
            setBackground(field, fieldColour());
            // The line edits select through SelectAllText; the Misc box has no such helper.
            if (auto* misc = qobject_cast<QPlainTextEdit*>(field)) {
                QPointer<QPlainTextEdit> box = misc;
                // The selection waits for the next event loop pass because a mouse press that
                // gives the focus goes on to place the cursor, which would undo a selection made
                // here. By then the focus may have moved on, hence the second check. With the box
                // as context, the timer does not fire once the box is destroyed.
                QTimer::singleShot(0, box, [box] {
                    if (box && box->hasFocus())
                        box->selectAll();
                });
            }
        } else if (event->type() == QEvent::FocusOut) {
            setBackground(field, buttonFace());
        }
        // False lets the field handle the focus event itself; returning true would swallow it and
        // the field would show no cursor.
        return false;
    }
};

// A click on a caption puts the focus into its field, as its mnemonic does.
class CaptionClick final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* caption = qobject_cast<QLabel*>(watched);
        // The buddy link set in the panel's constructor tells which field belongs to the caption,
        // so one filter object serves them all.
        if (caption != nullptr && caption->buddy() != nullptr && caption->buddy()->isEnabled()
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            caption->buddy()->setFocus(Qt::MouseFocusReason);
        return false;
    }
};

QLineEdit* infoBox(QWidget* parent, const char* name, int limit = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrame(false);
    box->setToolTip(QStringLiteral("Click to edit"));
    // The look of a field without focus. EditingLook changes it only on focus events, so the
    // starting colour has to be set here.
    setBackground(box, buttonFace());
    controls::limitTyping(box, limit);
    controls::selectAllOnFocus(box);
    return box;
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TrackInfoPanel::TrackInfoPanel(harnix::Messages& messages, QWidget* parent)
    : QGroupBox(QStringLiteral("Track File Info"), parent)
    , m_messages(messages)
    , m_name(infoBox(this, "lblTrackName"))
    , m_country(infoBox(this, "lblCountry"))
    , m_author(valueLabel(this, "lblAuthor"))
    , m_year(infoBox(this, "lblInfoYear", 4))
    , m_event(infoBox(this, "lblEvent"))
    , m_misc(new QPlainTextEdit(this))
    , m_laps(infoBox(this, "lblLaps", 3))
    , m_slot(infoBox(this, "lblSlot", 2))
    , m_ware(infoBox(this, "lblWare", 5))
    , m_length(infoBox(this, "lblLen", 4))
    , m_race(infoBox(this, "lblRace", 8))
    , m_qual(infoBox(this, "lblQual", 8))
    , m_setup(valueLabel(this, "lblSetup"))
    , m_save(new QPushButton(this))
{
    setObjectName(QStringLiteral("fraFileInfo"));

    m_misc->setObjectName(QStringLiteral("lblMisc"));
    m_misc->setFrameShape(QFrame::NoFrame);
    m_misc->setToolTip(QStringLiteral("Click to Edit"));
    // Tab moves on to the next widget as in the line edits, so no tab character can be typed into
    // the text.
    m_misc->setTabChangesFocus(true);
    setBackground(m_misc, menuColour());

    for (QLineEdit* box : { m_laps, m_length, m_ware })
        controls::setDigitsOnly(box);

    // One filter without state of its own serves all the fields; the panel owns it as parent. The
    // author and setup labels are left out, as they cannot be edited.
    auto* look = new EditingLook(this);
    for (QWidget* field : std::initializer_list<QWidget*> {
             m_name, m_country, m_year, m_event, m_misc, m_laps, m_slot, m_ware, m_length, m_race, m_qual })
        field->installEventFilter(look);

    m_save->setObjectName(QStringLiteral("cmdSaveGP2Info"));
    m_save->setIcon(controls::standardIcon(QStyle::SP_DialogSaveButton, style()));
    m_save->setToolTip(QStringLiteral("Save GP2Info"));
    // Off until setSaveEnabled(true). The path has to be set by then, because saveInfo writes to
    // whatever m_path holds.
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, &TrackInfoPanel::saveInfo);

    auto* click = new CaptionClick(this);
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    // A caption takes one grid column and its field starts in the next. Column 0 with span 3 fills
    // columns 1 to 3, while two short fields share a row with captions in columns 0 and 2 and
    // fields in 1 and 3.
    const auto place = [&](const QString& text, QWidget* field, int row, int column, int span = 1) {
        auto* caption = new QLabel(text, this);
        // A label as buddy shows the mnemonic, which leads nowhere: labels take no focus.
        caption->setBuddy(field);
        if (qobject_cast<QLabel*>(field) == nullptr)
            caption->installEventFilter(click);
        // The Misc box is several lines high, so its caption sits beside the first line rather
        // than halfway down.
        const Qt::Alignment beside = field == m_misc ? Qt::AlignTop : Qt::AlignVCenter;
        grid->addWidget(caption, row, column, Qt::AlignLeft | beside);
        grid->addWidget(field, row, column + 1, 1, span);
    };
    // Each mnemonic letter occurs once in the panel. A second caption with the same letter would
    // make the shortcut ambiguous, and it would no longer go straight to one field.
    place(QStringLiteral("Trac&k Name:"), m_name, 0, 0, 3);
    place(QStringLiteral("&Country:"), m_country, 1, 0, 3);
    place(QStringLiteral("&Author:"), m_author, 2, 0, 3);
    place(QStringLiteral("&Year:"), m_year, 3, 0);
    place(QStringLiteral("Eve&nt:"), m_event, 3, 2);
    place(QStringLiteral("&Laps:"), m_laps, 4, 0);
    place(QStringLiteral("&Slot:"), m_slot, 4, 2);
    place(QStringLiteral("Tyre &Ware:"), m_ware, 5, 0);
    place(QStringLiteral("Len&gth (m):"), m_length, 5, 2);
    place(QStringLiteral("Best Lap &Race:"), m_race, 6, 0);
    place(QStringLiteral("Best Lap &Qual:"), m_qual, 6, 2);
    place(QStringLiteral("Car Set&up:"), m_setup, 7, 0);
    grid->addWidget(m_save, 7, 3, Qt::AlignRight);
    place(QStringLiteral("Misc:"), m_misc, 8, 0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Only the Misc row grows with the panel; the one-line rows keep their height.
    grid->setRowStretch(8, 1);
}

// Replaces the content of every field, unsaved edits included. The path and the save button are
// not touched, so the caller has to update them along with the info.
void TrackInfoPanel::ShowTrackInfo(const TrackInfo& info)
{
    controls::setWholeText(m_name, info.Name);
    controls::setWholeText(m_country, info.Country);
    m_author->setText(info.Author);
    controls::setWholeText(m_year, info.Year);
    controls::setWholeText(m_event, info.Event);
    QString desc = info.Desc;
    // The text box works with single LF breaks. panelInfo turns them back, so "a\r\nb" is shown as
    // "a\nb" and saved as "a\r\nb" again.
    desc.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_misc->setPlainText(desc);
    controls::setWholeText(m_laps, info.Laps);
    controls::setWholeText(m_slot, info.Slot);
    controls::setWholeText(m_ware, info.Tyre);
    controls::setWholeText(m_length, info.LengthMeters);
    controls::setWholeText(m_race, info.LapRecord);
    controls::setWholeText(m_qual, info.LapRecordQualify);
    // The setup text is not part of TrackInfo. It is emptied here so that the previous track's
    // text does not remain, which means setSetupText must be called after this method, not before.
    m_setup->clear();
}

void TrackInfoPanel::ClearInfo()
{
    // A default TrackInfo empties the fields. The path stays set and the save button keeps its
    // state.
    ShowTrackInfo(TrackInfo());
}

// Starts from a default TrackInfo, so a member that has no field in the panel comes back with its
// default value, not with the one passed to ShowTrackInfo.
TrackInfo TrackInfoPanel::panelInfo() const
{
    TrackInfo info;
    info.Name = m_name->text();
    info.Country = m_country->text();
    info.Author = m_author->text();
    info.Year = m_year->text();
    info.Event = m_event->text();
    // The block is a Windows text: its line breaks are CR LF.
    info.Desc = m_misc->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    info.Laps = m_laps->text();
    info.Slot = m_slot->text();
    info.Tyre = m_ware->text();
    info.LengthMeters = m_length->text();
    info.LapRecord = m_race->text();
    info.LapRecordQualify = m_qual->text();
    return info;
}

void TrackInfoPanel::setSetupText(const QString& text)
{
    m_setup->setText(text);
}

void TrackInfoPanel::setTrackPath(const QString& path)
{
    m_path = path;
}

void TrackInfoPanel::setSaveEnabled(bool enabled)
{
    m_save->setEnabled(enabled);
}

void TrackInfoPanel::saveInfo()
{
    // The fields are read inside the lambda, when the save runs. infoSaved is emitted only if
    // runBusy returns true, so listeners do not hear of a save that did not succeed.
    if (controls::runBusy(
            m_messages, QStringLiteral("cmdSaveGP2Info_Click()"), [this] { saveTrackInfo(m_path, panelInfo()); }))
        Q_EMIT infoSaved(m_path);
}

} // namespace velmora::track::ui
