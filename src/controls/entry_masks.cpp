#include "controls/entry_masks.h"

#include "controls/digits_only.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QToolTip>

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

// A whole value as the box shows it, the form typing its digits gives.
bool isTypedTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]:[0-5][0-9]\\.[0-9]{3}$"));
    return form.match(text).hasMatch();
}

bool isTypedDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    return form.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

struct MaskKind {
    SeparatorRule separator;
    bool (*wholeValue)(const QString& text);
    const char* refusal; // the tip beside a box that refused a paste
};

const MaskKind timeMask { timeSeparator, isTypedTime, "Not a lap time like 1:24.145" };
const MaskKind dateMask { dateSeparator, isTypedDate, "Not a date like 1999-06-19" };

class EntryMask final : public QObject {
public:
    EntryMask(QLineEdit* box, const MaskKind& kind)
        : QObject(box)
        , m_box(box)
        , m_kind(kind)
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
        // Every way text comes in other than typing is a paste, checked here before the
        // digits-only rule would refuse the separators it carries.
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                paste(QGuiApplication::clipboard()->text());
                return true;
            }
            m_erasing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
            break;
        }
        case QEvent::ContextMenu:
            m_erasing = false;
            showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::Drop: {
            m_erasing = false;
            auto* drop = static_cast<QDropEvent*>(event);
            const QMimeData* data = drop->mimeData();
            if (data == nullptr || !data->hasText() || m_box->isReadOnly())
                return true;
            m_box->setCursorPosition(m_box->cursorPositionAt(drop->position().toPoint()));
            paste(data->text());
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // X11 pastes the selection on a middle click.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton)
                break;
            m_erasing = false;
            m_box->setCursorPosition(m_box->cursorPositionAt(mouse->position().toPoint()));
            paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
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
    // Digits are typed one by one, separators and all; a whole value in the box's own form
    // replaces the text; anything else is refused with a tip beside the box.
    void paste(const QString& pasted)
    {
        const QString text = pasted.trimmed();
        if (text.isEmpty() || m_box->isReadOnly())
            return;
        if (allDigits(text)) {
            m_erasing = false;
            for (const QChar digit : text)
                m_box->insert(QString(digit)); // each one is an edit, as a keystroke is
            return;
        }
        if (m_kind.wholeValue(text)) {
            m_box->selectAll();
            m_box->insert(text);
            m_box->setCursorPosition(static_cast<int>(m_box->text().size()));
            return;
        }
        QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), QString::fromLatin1(m_kind.refusal), m_box);
    }

    void showContextMenu(const QPoint& globalPos)
    {
        QPointer<QMenu> menu = m_box->createStandardContextMenu();
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste"))
                continue;
            // The box's own paste would insert the text unchecked.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { paste(QGuiApplication::clipboard()->text()); });
        }
        menu->exec(globalPos);
        delete menu;
    }

    void textEdited()
    {
        if (m_erasing)
            return;
        const QString text = m_box->text();
        const QChar separator = m_kind.separator(text.size());
        if (!separator.isNull())
            m_box->setText(text + separator);
        m_box->setCursorPosition(static_cast<int>(m_box->text().size()));
    }

    QLineEdit* m_box;
    const MaskKind& m_kind;
    bool m_erasing = false;
};

void install(QLineEdit* box, const MaskKind& kind)
{
    if (box == nullptr || hasEntryMask(box))
        return;
    setDigitsOnly(box);
    new EntryMask(box, kind);
}

} // namespace

void TimeEntryMask(QLineEdit* box)
{
    install(box, timeMask);
}

void DateEntryMask(QLineEdit* box)
{
    install(box, dateMask);
}

bool hasEntryMask(const QLineEdit* box)
{
    return box && box->property(maskName).toBool();
}

} // namespace velmora::controls
