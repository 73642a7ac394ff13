#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace velmora::harnix {
class Messages;
}

namespace velmora::game::ui {

// PointEditor, "Point Editor": the points for places 1 to 26 of [Misc] Point, edited in 26 boxes.
// The boxes are a copy; the season changes only on "&Close".
class PointEditor : public QDialog {
    Q_OBJECT
public:
    PointEditor(harnix::Messages& messages, QString workingCopy, QWidget* parent = nullptr);

    static constexpr int kPlaces = 26;

    QLineEdit* pointEdit(int index) const { return m_boxes.at(index); }
    QStringList boxTexts() const;

    // Fills the boxes from [Misc] Point; runs each time the dialog is shown.
    void LoadPoints();
    // The presets: their points for the first places, "0" for the rest.
    void applyCartPoints();
    void applyFormula1Points();
    // Writes the boxes into [Misc] Point and closes.
    void savePoints();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyPreset(const QList<int>& points);

    harnix::Messages& m_messages;
    QString m_workingCopy;
    QList<QLineEdit*> m_boxes;
};

} // namespace velmora::game::ui
