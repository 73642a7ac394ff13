#include "controls/limited_text.h"

#include <QLineEdit>

#include <algorithm>

namespace velmora::controls {

namespace {

const char* const kLimitProperty = "velmoraTypingLimit";

int limitOf(const QLineEdit* box)
{
    return box->property(kLimitProperty).toInt();
}

} // namespace

void limitTyping(QLineEdit* box, int limit)
{
    if (box == nullptr || limit <= 0)
        return;
    box->setProperty(kLimitProperty, limit);
    box->setMaxLength(limit);
    // After an edit the box may shrink back towards its limit, never grow past it.
    QObject::connect(box, &QLineEdit::textEdited, box,
        [box](const QString& text) { box->setMaxLength(std::max(limitOf(box), static_cast<int>(text.size()))); });
}

void setWholeText(QLineEdit* box, const QString& text)
{
    if (box == nullptr)
        return;
    if (const int limit = limitOf(box); limit > 0)
        box->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    box->setText(text);
    // setText leaves the caret at the end, which scrolls a long text to its end; the start says more.
    box->setCursorPosition(0);
}

} // namespace velmora::controls
