#pragma once

#include "harnix/messages.h"

class QWidget;

namespace velmora::controls {

// Messages shown as QMessageBox and QInputDialog, owned by a window.
class QtMessages final : public harnix::Messages {
public:
    explicit QtMessages(QWidget* owner = nullptr)
        : m_owner(owner)
    {
    }
    void setOwner(QWidget* owner) { m_owner = owner; }

    Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    QWidget* m_owner;
};

} // namespace velmora::controls
