// The main of a program that holds several Qt Test classes: "PROGRAM NAME [Qt Test options]" runs
// the class registered as NAME as its own QTEST_MAIN would.
#include "support/qt_test_group/qt_test_group.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velmora::test {

namespace {

std::map<std::string, QtTestFactory>& registry()
{
    static std::map<std::string, QtTestFactory> tests;
    return tests;
}

} // namespace

bool registerQtTest(const char* sourceFile, QtTestFactory factory)
{
    registry()[QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName().toStdString()] = std::move(factory);
    return true;
}

} // namespace velmora::test

int main(int argc, char** argv)
{
    const auto& tests = velmora::test::registry();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test options]; TEST is one of:\n", argv[0]);
        for (const auto& [name, factory] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The test sees the program's name and its own options, as under QTEST_MAIN.
    std::vector<char*> arguments { argv[0] };
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    QApplication app(count, arguments.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> test = found->second();
    return QTest::qExec(test.get(), count, arguments.data());
}
