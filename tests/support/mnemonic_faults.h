#pragma once

// Mnemonics (the letter after "&" of a caption) as a window offers them to Alt and a letter.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace velmora::test {

// The letter after a single "&" of a caption, lower case; none for a caption without one.
inline QChar mnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

// Alt and a letter reaching more than one thing of `window` as it is shown: the menus of its bar
// (`menus`) and its visible labels with a buddy, buttons and checkable groups.
inline QStringList mnemonicFaults(const QWidget& window, const QList<QAction*>& menus)
{
    QHash<QChar, QString> taken;
    QStringList faults;
    const auto take = [&](const QString& caption, const QString& what) {
        const QChar letter = mnemonicOf(caption);
        if (letter.isNull())
            return;
        if (taken.contains(letter))
            faults << window.objectName() + QStringLiteral(": ") + what + QStringLiteral(" shares Alt+") + letter
                    + QStringLiteral(" with ") + taken[letter];
        else
            taken.insert(letter, what);
    };
    for (const QAction* menu : menus)
        take(menu->text(), QStringLiteral("menu ") + menu->text());
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->window() != &window)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
            take(label->text(), label->objectName() + QStringLiteral(" (") + label->text() + QLatin1Char(')'));
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            take(button->text(), button->objectName() + QStringLiteral(" (") + button->text() + QLatin1Char(')'));
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget); group != nullptr && group->isCheckable())
            take(group->title(), group->objectName() + QStringLiteral(" (") + group->title() + QLatin1Char(')'));
    }
    return faults;
}

} // namespace velmora::test
