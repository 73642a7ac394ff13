#include "season/profile.h"
#include "namespaces.h"

#include "harnix/file_access.h"
#include "harnix/text_codec.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace velmora::season {

namespace {

constexpr qsizetype kMaxValueLength = 254;

struct Line {
    qsizetype start = 0; // offset of the first byte
    qsizetype end = 0; // offset just past the text, before the line break
    qsizetype next = 0; // offset of the next line
};

std::vector<Line> splitLines(const QByteArray& content)
{
    std::vector<Line> lines;
    qsizetype pos = 0;
    const qsizetype size = content.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && content[end] != '\n' && content[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < size && content[next] == '\r')
            ++next;
        if (next < size && content[next] == '\n')
            ++next;
        lines.push_back({ pos, end, next });
        pos = next;
    }
    return lines;
}

QByteArray lineText(const QByteArray& content, const Line& line)
{
    return content.mid(line.start, line.end - line.start);
}

// The section a line opens, or nullopt when it is no section line.
std::optional<QByteArray> sectionName(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a key line (text before '=', trimmed), or nullopt.
std::optional<QByteArray> keyName(const QByteArray& text)
{
    const qsizetype eq = text.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return text.left(eq).trimmed();
}

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct SectionSpan {
    size_t header = 0; // index of the section line
    size_t end = 0; // index just past its last line
};

std::optional<SectionSpan> findSection(
    const QByteArray& content, const std::vector<Line>& lines, const QByteArray& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lineText(content, lines[i]));
        if (!name || !sameName(*name, section))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && !sectionName(lineText(content, lines[end])))
            ++end;
        return SectionSpan { i, end };
    }
    return std::nullopt;
}

std::optional<size_t> findKey(
    const QByteArray& content, const std::vector<Line>& lines, const SectionSpan& span, const QByteArray& key)
{
    for (size_t i = span.header + 1; i < span.end; ++i) {
        const auto name = keyName(lineText(content, lines[i]));
        if (name && sameName(*name, key))
            return i;
    }
    return std::nullopt;
}

// A value is one line: a line break in it would start a key of its own.
QByteArray singleLine(QByteArray value)
{
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return value;
}

void letEventsRun()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QByteArray profileLookup(const QByteArray& content, const QByteArray& section, const QByteArray& key, bool* found)
{
    if (found != nullptr)
        *found = false;
    const std::vector<Line> lines = splitLines(content);
    const auto span = findSection(content, lines, section.trimmed());
    if (!span)
        return {};
    const auto index = findKey(content, lines, *span, key.trimmed());
    if (!index)
        return {};
    if (found != nullptr)
        *found = true;
    const QByteArray text = lineText(content, lines[*index]);
    return text.mid(text.indexOf('=') + 1).trimmed().left(kMaxValueLength);
}

QByteArray profileWrite(
    const QByteArray& content, const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const QByteArray sectionTrimmed = section.trimmed();
    const QByteArray keyTrimmed = key.trimmed();
    const QByteArray newLine = keyTrimmed + '=' + singleLine(value);
    const std::vector<Line> lines = splitLines(content);
    const auto span = findSection(content, lines, sectionTrimmed);

    QByteArray out = content;
    if (!span) {
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += "\r\n";
        out += '[' + sectionTrimmed + "]\r\n" + newLine + "\r\n";
        return out;
    }
    if (const auto index = findKey(content, lines, *span, keyTrimmed)) {
        const Line& line = lines[*index];
        const QByteArray text = lineText(content, line);
        // Keep the key as the file spells it; only the value changes.
        const QByteArray replaced = text.left(text.indexOf('=')).trimmed() + '=' + singleLine(value);
        out.replace(line.start, line.end - line.start, replaced);
        return out;
    }
    // After the last non-blank line of the section, before any blank lines that close it.
    size_t last = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        if (!lineText(content, lines[i]).trimmed().isEmpty())
            last = i;
    }
    const Line& after = lines[last];
    if (after.next == after.end) { // the line has no line break: the file ends here
        out.insert(after.end, "\r\n" + newLine);
    } else {
        out.insert(after.next, newLine + "\r\n");
    }
    return out;
}

QString GetIniValue(const QString& section, const QString& key, const QString& file)
{
    QString result;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        result = fromWindows1252(profileLookup(f.readAll(), toWindows1252(section), toWindows1252(key)));
    letEventsRun();
    return result;
}

void SaveIniValue(const QString& section, const QString& key, const QString& value, const QString& file)
{
    QByteArray content;
    QFile existing(file);
    if (existing.exists()) {
        if (isReadOnlyFile(file) || !existing.open(QIODevice::ReadOnly)) {
            letEventsRun();
            return;
        }
        content = existing.readAll();
        existing.close();
    }
    const QByteArray updated = profileWrite(content, toWindows1252(section), toWindows1252(key), toWindows1252(value));
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(updated);
        out.commit(); // a failed commit leaves the old file whole
    }
    letEventsRun();
}

} // namespace velmora::season
