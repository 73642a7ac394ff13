#include "controls/up_down.h"

#include "controls/digits_only.h"
#include "controls/select_all_text.h"
#include "harnix/number_text.h"
#include "harnix/runtime_error.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora::controls {

// The arrows hold the negated position: a vertical scroll bar's upper arrow lowers its value, and
// here it has to raise the number.

namespace {

void checkInteger(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw harnix::RuntimeError(harnix::ErrorCode::Overflow);
}

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
    , m_text(new QLineEdit(this))
    , m_arrows(new QScrollBar(Qt::Vertical, this))
{
    m_text->setObjectName(QStringLiteral("txtValue"));
    m_arrows->setObjectName(QStringLiteral("vscUpDown"));
    m_arrows->setSingleStep(1);
    m_arrows->setPageStep(1);
    m_arrows->setFocusPolicy(Qt::StrongFocus);
    setDigitsOnly(m_text);
    selectAllOnFocus(m_text);
    m_arrows->installEventFilter(this);
    m_text->installEventFilter(this);
    setFocusProxy(m_text);
    setMinimumWidth(minimumControlWidth);

    applyRange();
    m_arrows->setValue(0);
    m_text->setText(QStringLiteral("0"));

    connect(m_text, &QLineEdit::textChanged, this, &UpDown::textChanged);
    connect(m_arrows, &QScrollBar::valueChanged, this, &UpDown::positionChanged);
    resize(defaultWidth, defaultHeight);
}

int UpDown::value() const
{
    return -m_arrows->value();
}

void UpDown::setValue(int value)
{
    checkInteger(value);
    if (value < std::min(m_min, m_max) || value > std::max(m_min, m_max))
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidPropertyValue);
    setPosition(value);
    m_text->setText(QString::number(value)); // also when the position was already there
}

int UpDown::maximum() const
{
    return m_max;
}

int UpDown::minimum() const
{
    return m_min;
}

void UpDown::setMaximum(int max)
{
    checkInteger(max);
    m_max = max;
    applyRange();
}

void UpDown::setMinimum(int min)
{
    checkInteger(min);
    m_min = min;
    applyRange();
}

QString UpDown::text() const
{
    return m_text->text();
}

void UpDown::setToolTipText(const QString& tip)
{
    m_text->setToolTip(tip);
}

QString UpDown::toolTipText() const
{
    return m_text->toolTip();
}

QSize UpDown::sizeHint() const
{
    return { defaultWidth, std::max(defaultHeight, m_text->sizeHint().height()) };
}

QSize UpDown::minimumSizeHint() const
{
    return { minimumControlWidth, std::max(defaultHeight, m_text->minimumSizeHint().height()) };
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int textWidth = std::max(0, width() - arrowsWidth);
    m_text->setGeometry(0, 0, textWidth, height());
    m_arrows->setGeometry(textWidth, 0, arrowsWidth, height());
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_arrows && event->type() == QEvent::FocusIn)
        takePositionFromText();
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool up = key->key() == Qt::Key_Up;
        if ((up || key->key() == Qt::Key_Down) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            stepBy(up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::stepBy(int steps)
{
    // As the arrows would: from what the text holds, kept within the range.
    takePositionFromText();
    // The arrows hold the negated position, so a step up is a step down of the bar.
    const auto action = steps > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(steps); ++i)
        m_arrows->triggerAction(action);
    m_text->selectAll();
}

void UpDown::textChanged(const QString& text)
{
    Q_EMIT changed();
    if (text.isEmpty())
        return;
    const double v = harnix::leadingNumber(text).value_or(0.0);
    if (v >= m_min && v <= m_max) {
        setPosition(static_cast<int>(harnix::roundHalfEven(v)));
    } else if (v > m_max) {
        setPosition(m_max);
        m_text->setText(QString::number(m_max));
    }
    // Below Min the text stays as typed: the user may still be typing the first digits.
}

void UpDown::positionChanged(int barValue)
{
    // While the thumb is dragged only the rewritten text raises changed().
    if (!m_arrows->isSliderDown())
        Q_EMIT changed();
    m_text->setText(QString::number(-barValue));
}

// The arrows take over what the text holds, kept within the range: an empty text keeps the
// position, a number below Min gives Min.
void UpDown::takePositionFromText()
{
    const double low = std::min(m_min, m_max);
    const double high = std::max(m_min, m_max);
    int position = value();
    if (!m_text->text().isEmpty()) {
        const double v = std::clamp(harnix::leadingNumber(m_text->text()).value_or(0.0), low, high);
        position = static_cast<int>(harnix::roundHalfEven(v));
    }
    setPosition(position);
    m_text->setText(QString::number(position));
}

void UpDown::setPosition(int position)
{
    m_arrows->setValue(-position);
}

void UpDown::applyRange()
{
    // A range that leaves out the position moves it to the nearer end.
    m_arrows->setRange(-std::max(m_min, m_max), -std::min(m_min, m_max));
}

} // namespace velmora::controls
