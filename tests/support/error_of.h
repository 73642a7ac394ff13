#pragma once

#include "harnix/runtime_error.h"
#include "namespaces.h"

#include <functional>

namespace velmora::test {

// The error number a call raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace velmora::test
