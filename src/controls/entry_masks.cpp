#include "controls/entry_masks.h"
#include "namespaces.h"

#include "controls/digits_only.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace velmora::controls {

namespace {

const char* const maskName = "entryMask";

// Which separator follows a text of that length; '\0' for none.
using SeparatorRule = QChar (*)(qsizetype length);

QChar timeSeparator(qsizetype length)
{
    if (length == 1)
        return QLatin1Char(':');
    if (length == 4)
        return QLatin1Char('.');
    return QChar();
}

QChar dateSeparator(qsizetype length)
{
    return length == 4 || length == 7 ? QLatin1Char('-') : QChar();
}

class EntryMask final : public QObject {
public:
    EntryMask(QLineEdit* box, SeparatorRule rule)
        : QObject(box)
        , m_box(box)
        , m_rule(rule)
    {
        // A mark on the box itself, so a second install can tell that one is there.
        box->setProperty(maskName, true);
        connect(box, &QLineEdit::textEdited, this, [this] { textEdited(); });
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            m_erasing = key == Qt::Key_Backspace || key == Qt::Key_Delete;
            break;
        }
        // Edits that come without a key press (pasting from the menu, dropping, composing) are
        // not erasing either.
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
            m_erasing = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void textEdited()
    {
        if (m_erasing)
            return;
        const QString text = m_box->text();
        const QChar separator = m_rule(text.size());
        if (!separator.isNull())
            m_box->setText(text + separator);
        m_box->setCursorPosition(static_cast<int>(m_box->text().size()));
    }

    QLineEdit* m_box;
    SeparatorRule m_rule;
    bool m_erasing = false;
};

void install(QLineEdit* box, SeparatorRule rule)
{
    if (box == nullptr || hasEntryMask(box))
        return;
    setDigitsOnly(box);
    new EntryMask(box, rule);
}

} // namespace

void TimeEntryMask(QLineEdit* box)
{
    install(box, timeSeparator);
}

void DateEntryMask(QLineEdit* box)
{
    install(box, dateSeparator);
}

bool hasEntryMask(const QLineEdit* box)
{
    return box && box->property(maskName).toBool();
}

} // namespace velmora::controls
