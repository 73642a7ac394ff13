#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <utility>
#include <vector>

namespace velmora::game {

// A game file opened so that the codecs can read and write it while nothing reaches the disk:
// reads see the file with the writes so far, writes are held until commit(). An operation that
// touches several files checks every value against staged copies first, so that a refused value
// leaves all of them as they were. Like the file itself, a staged file never grows.
class StagedFile final : public QIODevice {
public:
    explicit StagedFile(const QString& path);
    ~StagedFile() override;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Opens the file for reading; RuntimeError 53 when it is missing, else the error of the open.
    void openStaged();

    const QString& path() const { return m_path; }
    bool hasWrites() const { return !m_writes.empty(); }

    // Writes what was staged into the file, in the order it was written, and closes the staged
    // device. The file is replaced whole in one rename (writeFileAtomically): a failure raises its
    // RuntimeError and leaves the file as it was.
    void commit();
    // commit() and the file's renewed checksum in one step (replaceWithChecksum), for files small
    // enough to copy (f1gstate.sav). True when the file's bytes changed.
    bool commitWithChecksum();

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QString m_path;
    QFile m_file; // open for reading while staged
    qint64 m_size = 0;
    std::vector<std::pair<qint64, QByteArray>> m_writes;
};

} // namespace velmora::game
