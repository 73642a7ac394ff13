#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace velmora::test {

// Several Qt Test classes built into one program, to cut build steps: each run of the program
// runs the one class named by its first argument (the test file's name, "about_dialog_test"),
// so ctest still lists, runs and reports every test file on its own.
using QtTestFactory = std::function<std::unique_ptr<QObject>()>;
bool registerQtTest(const char* sourceFile, QtTestFactory factory);

} // namespace velmora::test

#define VELMORA_QTEST_JOIN_(a, b) a##b
#define VELMORA_QTEST_JOIN(a, b) VELMORA_QTEST_JOIN_(a, b)
// In place of QTEST_MAIN: registers the test class under its file's name. Each use names its own
// flag, so that test files compiled as one unit (a unity build) do not define it twice.
#define VELMORA_QTEST_MAIN(TestClass)                                                                                  \
    static const bool VELMORA_QTEST_JOIN(velmoraQtTestRegistered, __COUNTER__) = velmora::test::registerQtTest(        \
        __FILE__, [] { return std::unique_ptr<QObject>(std::make_unique<TestClass>()); });
