/*
 * Shows 26 two-character boxes for the points of places 1 to 26 and moves their texts between the
 * screen and the season's working copy. Showing the dialog loads the boxes, the preset buttons
 * overwrite only the boxes, and the close button hands the texts to season::SavePoints. The
 * methods share m_boxes, where index i stands for place i + 1. Cancel and Escape leave without
 * saving.
 */
#include "game/ui/point_editor.h"

#include "controls/help_topic.h"

#include "controls/digits_only.h"
#include "controls/fixed_dialog.h"
#include "controls/push_button.h"
#include "controls/select_all_text.h"
#include "harnix/messages.h"
#include "season/season_file.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velmora::game::ui {

namespace {

// The captions users know, "3th" and "22th" included.
const char* const kPlaceCaptions[PointEditor::kPlaces]
    = { "1st", "2nd", "3th", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th", "13th", "14th", "15th",
          "16th", "17th", "18th", "19th", "20th", "21st", "22th", "23th", "24th", "25th", "26th" };

// The 26 places fill three blocks of 9, 9 and 8 rows.
constexpr int kPlacesPerColumn = 9;
constexpr int kRowHeight = 21; // 315 twips
constexpr int kPointBoxWidth = 28;

const QList<int> kFormula1 { 10, 6, 4, 3, 2, 1 };
const QList<int> kCart { 20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1 };

} // namespace

PointEditor::PointEditor(harnix::Messages& messages, QString workingCopy, QWidget* parent)
    : QDialog(parent, controls::fixedDialogFlags())
    , m_messages(messages)
    , m_workingCopy(std::move(workingCopy))
{
    setObjectName(QStringLiteral("frmPoint"));
    controls::setHelpTopic(*this, controls::HelpTopic::PointEditor);
    setWindowTitle(QStringLiteral("Point Editor"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Point Editor (0-99)"), this);
    frame->setObjectName(QStringLiteral("fraPoint"));
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < kPlaces; ++i) {
        // Creating the boxes in place order gives Tab the same order, since Qt's default focus
        // chain follows creation.
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtPoint_") + QString::number(i));
        box->setAlignment(Qt::AlignRight);
        box->setMaxLength(2);
        box->setFixedWidth(kPointBoxWidth);
        controls::setDigitsOnly(box);
        controls::selectAllOnFocus(box);
        m_boxes << box;

        auto* label = new QLabel(QString::fromLatin1(kPlaceCaptions[i]), frame);
        label->setObjectName(QStringLiteral("lblPoint_") + QString::number(i));
        label->setBuddy(box);
        // Places run down one block before the next starts, and each block takes two grid columns,
        // label then box. Place 11 has i = 10, so column 1 and row 1: its label lands in grid
        // column 2 and its box in grid column 3.
        const int column = i / kPlacesPerColumn;
        const int row = i % kPlacesPerColumn;
        grid->addWidget(label, row, column * 2, Qt::AlignRight);
        grid->addWidget(box, row, column * 2 + 1);
        grid->setRowMinimumHeight(row, kRowHeight);
    }
    // Grid columns 1 and 3 hold the boxes of the first two blocks; at 28 + 12 = 40 pixels they
    // keep the next block's labels apart. Column 5 has no block to its right.
    for (int column : { 1, 3 })
        grid->setColumnMinimumWidth(column, kPointBoxWidth + 12);

    QPushButton* cart = controls::pushButton(this, "cmdCart", "C&art");
    QPushButton* formula1 = controls::pushButton(this, "cmdF1", "&Formula 1");
    QPushButton* cancel = controls::pushButton(this, "cmdCancel", "Ca&ncel");
    QPushButton* close = controls::pushButton(this, "cmdClose", "&Close");
    close->setDefault(true);
    close->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cart);
    buttons->addWidget(formula1);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cart, &QPushButton::clicked, this, [this] { applyCartPoints(); });
    connect(formula1, &QPushButton::clicked, this, [this] { applyFormula1Points(); });
    // Escape rejects the dialog as the cancel button does: nothing is saved.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, [this] { savePoints(); });
}

QStringList PointEditor::boxTexts() const
{
    QStringList texts;
    for (const QLineEdit* box : m_boxes)
        texts << box->text();
    return texts;
}

void PointEditor::LoadPoints()
{
    runGuarded(m_messages, QStringLiteral("LoadPoints()"), [this] {
        // The read comes before the first setText, so an exception from it leaves the boxes as
        // they were. A list shorter than 26 empties the remaining boxes, and surplus texts are
        // ignored.
        const QStringList texts = season::LoadPoints(m_workingCopy);
        for (int i = 0; i < kPlaces; ++i)
            m_boxes.at(i)->setText(i < texts.size() ? texts.at(i) : QString());
    });
}

void PointEditor::applyPreset(const QList<int>& points)
{
    // Unlike in LoadPoints, a missing entry becomes "0", not an empty box: with kFormula1, place 6
    // gets 1 and places 7 to 26 get 0.
    for (int i = 0; i < kPlaces; ++i)
        m_boxes.at(i)->setText(QString::number(i < points.size() ? points.at(i) : 0));
}

void PointEditor::applyCartPoints()
{
    applyPreset(kCart);
}

void PointEditor::applyFormula1Points()
{
    applyPreset(kFormula1);
}

void PointEditor::savePoints()
{
    // The dialog closes only when runGuarded returns true; otherwise it stays open with the typed
    // texts, ready for another try.
    if (runGuarded(
            m_messages, QStringLiteral("cmdClose_Click()"), [this] { season::SavePoints(boxTexts(), m_workingCopy); }))
        accept();
}

void PointEditor::showEvent(QShowEvent* event)
{
    // The dialog is modal, so being shown is the only way it becomes active again; loading on
    // every focus change would throw away what was typed.
    if (!event->spontaneous())
        LoadPoints();
    QDialog::showEvent(event);
}

} // namespace velmora::game::ui
