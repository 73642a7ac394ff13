/*
 * Reads, writes and patches fixture bytes, and sets up a throwaway program folder for a test. The
 * file helpers throw on failure, so a broken fixture stops the test instead of passing for empty
 * data. TestProgramDir works through two environment variables shared by the whole process: it
 * saves them, points them at its own folders and puts them back when it ends, so such objects must
 * end in reverse order of creation.
 */
#include "support/file_fixtures.h"

#include "harnix/atomic_file.h"

#include "corvex/gp2_checksum.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

namespace velmora::test {

QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read fixture " + path.toStdString());
    return f.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
}

void putBytes(QByteArray& image, qsizetype at, const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Checked byte by byte, so a negative start still lands its tail: five bytes at -2 write
        // the last three to 0 to 2.
        if (at + i >= 0 && at + i < image.size())
            image[at + i] = bytes[i];
    }
}

QByteArray withGp2Checksum(QByteArray bytes)
{
    // Works on the by-value copy; data() detaches it, leaving the caller's array unchanged.
    corvex::storeGp2Checksum(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

QString builtProgramDir()
{
    return QCoreApplication::applicationDirPath();
}

TestProgramDir::TestProgramDir(bool withCorvex)
    : m_previous(qgetenv("VELMORA_PROGRAM_DIR"))
    , m_hadPrevious(qEnvironmentVariableIsSet("VELMORA_PROGRAM_DIR"))
{
    // The random name keeps tests that run at the same time out of each other's folders.
    m_path = QDir::tempPath() + QStringLiteral("/velmora-test-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(m_path);
    const QString bin = builtProgramDir();
    // Only what data/ ships: running the program leaves files of the user's beside them (Time.lda,
    // the lap store), and a test must not start from those.
    for (const char* name : { "Adjectiv.ini", "Jams.lda", "Mall.lda", "Org.lda" })
        QFile::copy(bin + QLatin1Char('/') + QLatin1String(name), m_path + QLatin1Char('/') + QLatin1String(name));
    if (withCorvex) {
        QDirIterator it(bin, { QStringLiteral("libCorvex*") }, QDir::Files);
        while (it.hasNext()) {
            const QString source = it.next();
            QFile::copy(source, m_path + QLatin1Char('/') + it.fileName());
        }
    }
    qputenv("VELMORA_PROGRAM_DIR", QFile::encodeName(m_path));
    // What the program writes goes to a data folder of the test's own, never the user's.
    m_previousData = qgetenv("VELMORA_DATA_DIR");
    // The flag tells a variable set to nothing from one not set, which the destructor must restore
    // differently.
    m_hadPreviousData = qEnvironmentVariableIsSet("VELMORA_DATA_DIR");
    qputenv("VELMORA_DATA_DIR", QFile::encodeName(dataPath()));
}

TestProgramDir::~TestProgramDir()
{
    if (m_hadPrevious)
        qputenv("VELMORA_PROGRAM_DIR", m_previous);
    else
        qunsetenv("VELMORA_PROGRAM_DIR");
    if (m_hadPreviousData)
        qputenv("VELMORA_DATA_DIR", m_previousData);
    else
        qunsetenv("VELMORA_DATA_DIR");
    QDir(m_path).removeRecursively();
    // The data folder lies beside m_path, not inside it, and needs its own removal.
    QDir(dataPath()).removeRecursively();
}

QStringList tempFilesIn(const QString& folder)
{
    QStringList found;
    // The temporary names start with a dot, so without Hidden the listing would miss them.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (harnix::isOurTempFile(name))
            found << name;
    }
    return found;
}

} // namespace velmora::test
