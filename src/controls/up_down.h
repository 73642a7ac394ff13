#pragma once

#include <QWidget>

class QLineEdit;
class QScrollBar;

namespace velmora::controls {

// A text box for small whole numbers with a pair of arrows at its right edge. The number lives in
// the arrows' position; the text may hold a partly typed value meanwhile.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int value() const;
    // RuntimeError 380 for a value outside Min..Max.
    void setValue(int value);
    int maximum() const;
    int minimum() const;
    void setMaximum(int max);
    void setMinimum(int min);
    QString text() const;
    void setToolTipText(const QString& tip);
    QString toolTipText() const;
    // Steps of the arrows, within Min..Max: +1 as the up arrow, -1 as the down arrow. The Up and
    // Down keys in the text box step once.
    void stepBy(int steps);

    QLineEdit* textBox() const { return m_text; }
    QScrollBar* arrows() const { return m_arrows; }

    // 150 twips of arrows and at least 200 twips in all (13.3 px, rounded up); the default size is
    // 645 x 285 twips.
    static constexpr int arrowsWidth = 10;
    static constexpr int minimumControlWidth = 14;
    static constexpr int defaultWidth = 43;
    static constexpr int defaultHeight = 19;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);
    void positionChanged(int barValue);
    void takePositionFromText();
    void setPosition(int position);
    void applyRange();

    QLineEdit* m_text; // objectName "txtValue"
    QScrollBar* m_arrows; // objectName "vscUpDown"
    int m_min = 0;
    int m_max = 100;
};

} // namespace velmora::controls
