/*
 * Checks the name lookup against a plain loop that compares each listed name with
 * QString::compare, ignoring case. Both results must hold the same entries, with their original
 * spelling and in listing order.
 */
#include "game/folded_name_index.h"

#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The index answers as a comparison of every name would, in listing order.
TEST(FoldedNameIndex, FindsWhatACaseBlindComparisonFinds)
{
    // The Kelvin sign U+212A folds to k, while ß does not fold to ss, so Straße and STRASSE stay
    // apart.
    const QStringList names { QStringLiteral("GP2.EXE"), QStringLiteral("f1ct01.dat"), QStringLiteral("gp2.exe"),
        QStringLiteral("Gp2.Exe"), QStringLiteral("\u212A.DAT"), QStringLiteral("k.dat"), QStringLiteral("Straße"),
        QStringLiteral("STRASSE"), QStringLiteral("\u00C9T\u00C9.TXT"), QStringLiteral("\U0001D400.bin"),
        QStringLiteral("gp2.ex") };
    const game::FoldedNameIndex index(names);
    EXPECT_EQ(index.names(), names);
    const QStringList asked { QStringLiteral("gp2.EXE"), QStringLiteral("K.DAT"), QStringLiteral("straße"),
        QStringLiteral("été.txt"), QStringLiteral("\U0001D400.BIN"), QStringLiteral("F1CT01.DAT"),
        QStringLiteral("missing"), QString() };
    for (const QString& name : asked) {
        QStringList expected;
        for (const QString& entry : names) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                expected << entry;
        }
        EXPECT_EQ(index.matching(name), expected) << name.toStdString();
    }
    // Fixed counts guard against the loop and the index being wrong together: GP2.EXE, gp2.exe and
    // Gp2.Exe match, gp2.ex does not.
    EXPECT_EQ(index.matching(QStringLiteral("gp2.EXE")).size(), 3);
    EXPECT_EQ(index.matching(QStringLiteral("K.DAT")).size(), 2);
}

} // namespace

} // namespace velmora::test
