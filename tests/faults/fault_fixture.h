#pragma once

#include "support/tree_snapshot.h"

#include <QByteArray>
#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

// The files a user owns: everything but the program's own data folder and the scratch home.
Snapshot userFiles(const Snapshot& all);
// Puts the tree back as the snapshot holds it.
void reset(const QString& root, const Snapshot& pristine);
// Our temporary files and half-made restore points: none may outlive a run that ended by itself.
QStringList leftovers(const QString& root);

struct ToolResult {
    int code = -1;
    QString out;
    QString err;
    long counted = 0; // calls of the chosen kind on files of the tree
    bool fired = false; // the chosen one failed
};

// Runs the built velmtool on a tree: its data folder, registry and home inside the tree, the
// `failAt`th call of kind `call` ("write", "fsync", "rename") on a file of the tree failing with
// EIO (0: none fails).
ToolResult runVelmtool(const QString& root, const QStringList& args, const char* call = "none", long failAt = 0,
    const QProcessEnvironment& extra = {});

// The installation every case starts from: a sample game with 24 tracks (sample03.dat with a
// stale checksum, sample06.dat with player setups), season.vls of 16 of them whose Misc settings
// differ from the game's, setup.cs, laps.lda with one record, in.rec, foreign.dat (a 14336-byte
// season), and one export made, so that the game has a restore point.
void buildFixture(const QString& root);

// A test on a fresh fixture tree of its own (buildFixture) in a temporary folder.
class FixtureTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = scratch.filePath(QStringLiteral("tree"));
        QDir().mkpath(root);
        buildFixture(root);
    }
    QString game() const { return root + QStringLiteral("/game"); }

    QTemporaryDir scratch;
    QString root;
};

} // namespace velmora::test
