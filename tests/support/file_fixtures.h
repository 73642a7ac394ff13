#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

// Small file helpers for fixtures.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);
// The same bytes with a valid GP2 checksum in the last four.
QByteArray withGp2Checksum(QByteArray bytes);
// Copies bytes into image from `at` on; what falls outside the image is dropped.
void putBytes(QByteArray& image, qsizetype at, const QByteArray& bytes);
// Our temporary files in a folder (".<name>.velmora-XXXXXX.tmp"): a failed write must leave none.
QStringList tempFilesIn(const QString& folder);

// A program directory for a test: a fresh temporary folder holding libCorvex and the data files
// the program ships (Adjectiv.ini, Jams.lda, Mall.lda, Org.lda; nothing a run of the program left
// beside them), named by VELMORA_PROGRAM_DIR while the object lives, with a data folder of its own
// (VELMORA_DATA_DIR).
class TestProgramDir {
public:
    explicit TestProgramDir(bool withCorvex = true);
    ~TestProgramDir();
    TestProgramDir(const TestProgramDir&) = delete;
    TestProgramDir& operator=(const TestProgramDir&) = delete;

    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    // The per-user data folder the program writes into while the object lives (VELMORA_DATA_DIR).
    QString dataPath() const { return m_path + QStringLiteral("-data"); }
    QString dataFile(const QString& name) const { return dataPath() + QLatin1Char('/') + name; }

private:
    QString m_path;
    QByteArray m_previous;
    bool m_hadPrevious;
    QByteArray m_previousData;
    bool m_hadPreviousData = false;
};

// The directory the built program and its data files sit in.
QString builtProgramDir();

} // namespace velmora::test
