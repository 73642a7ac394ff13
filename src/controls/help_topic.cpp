/*
 * Stores a widget's help topic as an integer in a dynamic property and reads it back.
 */
#include "controls/help_topic.h"

#include <QVariant>
#include <QWidget>

namespace velmora::controls {

namespace {

constexpr const char* kProperty = "velmoraHelpTopic";

} // namespace

void setHelpTopic(QWidget& widget, HelpTopic topic)
{
    widget.setProperty(kProperty, static_cast<int>(topic));
}

std::optional<HelpTopic> helpTopicOf(const QWidget& widget)
{
    const QVariant topic = widget.property(kProperty);
    // Without this check a widget with no topic would read as 0, which is MainWindow.
    if (!topic.isValid())
        return std::nullopt;
    return static_cast<HelpTopic>(topic.toInt());
}

} // namespace velmora::controls
