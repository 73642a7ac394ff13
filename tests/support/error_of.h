#pragma once

#include "harnix/runtime_error.h"

#include <functional>

namespace velmora::test {

// The error number a call raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const harnix::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// The error a call raises; number 0 when it raises none.
inline harnix::RuntimeError caughtError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const harnix::RuntimeError& e) {
        return e;
    }
    return harnix::RuntimeError(0, QStringLiteral("no error"));
}

} // namespace velmora::test
