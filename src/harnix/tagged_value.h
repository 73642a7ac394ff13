#pragma once

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace velmora::harnix {

// A result that is empty, a 32-bit integer, a text or a table of such values.
// Callers read empty as 0 or "".
class TaggedValue {
public:
    struct Table {
        int rows = 0;
        int columns = 0;
        std::vector<TaggedValue> cells; // row-major

        const TaggedValue& at(int row, int column) const
        {
            return cells.at(static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column));
        }
        TaggedValue& at(int row, int column)
        {
            return cells.at(static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column));
        }
        bool operator==(const Table&) const = default;
    };

    TaggedValue() = default;
    TaggedValue(qint32 number)
        : m_value(number)
    {
    } // NOLINT(google-explicit-constructor)
    TaggedValue(QString text)
        : m_value(std::move(text))
    {
    } // NOLINT(google-explicit-constructor)
    TaggedValue(Table table)
        : m_value(std::move(table))
    {
    } // NOLINT(google-explicit-constructor)

    static TaggedValue table(int rows, int columns)
    {
        Table t { rows, columns, std::vector<TaggedValue>(static_cast<size_t>(rows * columns)) };
        return TaggedValue(std::move(t));
    }
    // A one-column table of texts, as the jam list returns.
    static TaggedValue list(const QStringList& texts)
    {
        TaggedValue result = table(static_cast<int>(texts.size()), 1);
        for (int i = 0; i < texts.size(); ++i)
            result.asTable().at(i, 0) = texts.at(i);
        return result;
    }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isInteger() const { return std::holds_alternative<qint32>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isTable() const { return std::holds_alternative<Table>(m_value); }

    // Empty reads as 0; a text reads as the whole number it holds (blanks around it allowed), and
    // as 0 when it holds none.
    qint32 toInt() const
    {
        if (isInteger())
            return std::get<qint32>(m_value);
        if (isText())
            return std::get<QString>(m_value).trimmed().toInt();
        return 0;
    }
    // Empty reads as "".
    QString toText() const
    {
        if (isText())
            return std::get<QString>(m_value);
        if (isInteger())
            return QString::number(std::get<qint32>(m_value));
        return {};
    }
    const Table& asTable() const { return std::get<Table>(m_value); }
    Table& asTable() { return std::get<Table>(m_value); }

    // The texts of the first column of a table (or of a single text), in row order.
    QStringList toStringList() const
    {
        QStringList out;
        if (isTable()) {
            const Table& t = asTable();
            for (int r = 0; r < t.rows; ++r)
                out << t.at(r, 0).toText();
        } else if (!isEmpty()) {
            out << toText();
        }
        return out;
    }

    bool operator==(const TaggedValue& other) const = default;

private:
    std::variant<std::monostate, qint32, QString, Table> m_value;
};

} // namespace velmora::harnix
