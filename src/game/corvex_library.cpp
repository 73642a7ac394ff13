#include "game/corvex_library.h"

#include "harnix/program_dir.h"
#include "harnix/runtime_error.h"

#include <QFile>
#include <QLibrary>

#include <cstdint>
#include <map>
#include <memory>

namespace velmora::game {

namespace corvex_library {
namespace {

using CheckSumFunction = std::int16_t (*)(const char*);
using ConvertFileFunction = std::int32_t (*)(const char*);

struct Entry {
    std::unique_ptr<QLibrary> library;
    CheckSumFunction checkSum = nullptr;
    ConvertFileFunction convertFile = nullptr;
};

// Keyed by directory so a run (or a test) that changes the program directory finds its own copy.
// The map owns what it loaded; the libraries stay loaded for the run (QLibrary does not unload
// on destruction).
const Entry& load()
{
    static std::map<QString, std::unique_ptr<Entry>> loaded;
    const QString dir = harnix::libraryDirectory();
    if (const auto existing = loaded.find(dir); existing != loaded.end())
        return *existing->second;
    auto entry = std::make_unique<Entry>();
    entry->library = std::make_unique<QLibrary>(dir + QStringLiteral("/Corvex"));
    if (!entry->library->load()) {
        throw harnix::RuntimeError(harnix::ErrorCode::FileNotFound,
            QStringLiteral("File not found: Corvex (%1)").arg(entry->library->errorString()));
    }
    entry->checkSum = reinterpret_cast<CheckSumFunction>(entry->library->resolve("CheckSum"));
    entry->convertFile = reinterpret_cast<ConvertFileFunction>(entry->library->resolve("ConvertFile"));
    if (entry->checkSum == nullptr || entry->convertFile == nullptr)
        throw harnix::RuntimeError(453, QStringLiteral("Can't find DLL entry point in Corvex"));
    return *loaded.emplace(dir, std::move(entry)).first->second;
}

} // namespace

void requireLoaded()
{
    load();
}

int checkSum(const QString& path)
{
    // The encoded name is a temporary that lives until the call returns, so the pointer must not
    // be kept.
    return load().checkSum(QFile::encodeName(path).constData());
}

void convertFile(const QString& path)
{
    load().convertFile(QFile::encodeName(path).constData());
}

} // namespace corvex_library

} // namespace velmora::game
