#pragma once

#include <QString>

namespace velmora::app {

// A name shown in a menu entry as it stands: "&" is no mnemonic there ("Rock & Roll").
inline QString menuCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace velmora::app
