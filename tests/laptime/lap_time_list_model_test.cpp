/*
 * Checks how a list of lap record lines becomes table rows and how a row is dragged. setLines()
 * takes the lines, the cells come back through data(), and mimeData() packs a row's position,
 * which readLapTimeMime() reads back. Positions count from 1 and model rows from 0, so row 2
 * travels as 3.
 */
#include "laptime/lap_time_list_model.h"
#include "laptime/lap_time_mime.h"

#include "support/qt_gtest_printers.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

namespace {

QStringList rowTexts(const laptime::LapTimeListModel& model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

TEST(LapTimeListModel, RowsShowPosTrackDriverTimeTypeInFileOrder)
{
    laptime::LapTimeListModel model;
    // The second line has one semicolon too many, which ends up in the track as A;B; the third
    // stops after the date, so its remaining cells are empty. Date and team have no column.
    model.setLines({ QStringLiteral("1:24.145;1999-06-19;Qual;Ann;Works;Monza"),
        QStringLiteral("0:59.000;;Race;B;T;A;B"), QStringLiteral("1:00.000;2000-01-01") });
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 5);
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({ "Pos.", "Track", "Driver", "Time", "Type" }));

    EXPECT_EQ(rowTexts(model, 0), QStringList({ "1", "Monza", "Ann", "1:24.145", "Qual" }));
    EXPECT_EQ(rowTexts(model, 1), QStringList({ "2", "A;B", "B", "0:59.000", "Race" }));
    EXPECT_EQ(rowTexts(model, 2), QStringList({ "3", "", "", "1:00.000", "" }));
    EXPECT_EQ(model.index(2, 3).data(laptime::LapTimeListModel::kKeyRole).toString(), QStringLiteral("k2"));

    model.setLines({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.storedCount(), 0);
}

TEST(LapTimeListModel, ListsAtMost32767Rows)
{
    // One list exactly at the limit and one two lines over it. rowCount() is 32767 for both, while
    // storedCount() still reports the full length, so lines past the limit are counted but not
    // listed.
    for (const qsizetype lines : { qsizetype(32767), qsizetype(32769) }) {
        SCOPED_TRACE(lines);
        QStringList store;
        for (qsizetype i = 0; i < lines; ++i)
            store << QStringLiteral("1:00.000;;Race;D%1;;T").arg(i);
        laptime::LapTimeListModel model;
        model.setLines(store);
        EXPECT_EQ(model.rowCount(), 32767);
        EXPECT_EQ(model.storedCount(), lines);
        EXPECT_EQ(model.index(32766, 0).data().toString(), QStringLiteral("32767"));
        EXPECT_EQ(model.index(32766, 2).data().toString(), QStringLiteral("D32766"));
    }
}

TEST(LapTimeListModel, ADraggedRowCarriesItsPosition)
{
    laptime::LapTimeListModel model;
    model.setLines({ QStringLiteral("a;;Qual;;;"), QStringLiteral("b;;Race;;;"), QStringLiteral("c;;Race;;;") });
    EXPECT_TRUE(model.flags(model.index(1, 2)).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_EQ(model.supportedDragActions(), Qt::CopyAction);

    // Two cells of the same row still give one position. The caller owns the returned object,
    // hence the unique_ptr.
    const std::unique_ptr<QMimeData> data(model.mimeData({ model.index(2, 1), model.index(2, 0) }));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("3"));
    EXPECT_EQ(laptime::readLapTimeMime(data.get()), 3);
    EXPECT_TRUE(model.mimeTypes().contains(QString::fromLatin1(laptime::kLapTimeMimeType)));

    // The same text without the lap time format is refused, so ordinary dragged text isn't taken
    // for a row.
    QMimeData plain;
    plain.setText(QStringLiteral("3"));
    EXPECT_EQ(laptime::readLapTimeMime(&plain), std::nullopt);
    QMimeData bad;
    bad.setData(QString::fromLatin1(laptime::kLapTimeMimeType), "x");
    EXPECT_EQ(laptime::readLapTimeMime(&bad), std::nullopt);
}

} // namespace

} // namespace velmora::test
