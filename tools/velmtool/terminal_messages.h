#pragma once

#include "harnix/messages.h"

#include <QTextStream>

namespace velmora::tool {

// Messages on the terminal: texts go to stderr; questions take "--yes" as their answer, else No.
class TerminalMessages final : public harnix::Messages {
public:
    explicit TerminalMessages(QTextStream& err)
        : m_err(err)
    {
    }

    void setAssumeYes(bool yes) { m_assumeYes = yes; }
    // True once an error or a critical message was shown; commands exit 1 then.
    bool sawFailure() const { return m_sawFailure; }

    Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    QTextStream& m_err;
    bool m_assumeYes = false;
    bool m_sawFailure = false;
};

} // namespace velmora::tool
