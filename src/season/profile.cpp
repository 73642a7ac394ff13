#include "season/profile.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/file_stamp.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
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

bool sameName(QByteArrayView a, QByteArrayView b)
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

// Pending window events run between profile accesses, so the window stays responsive through the
// many single-value accesses of a load or save; but at most every few milliseconds: a season is
// some 80 reads, and a repaint after each would cost more than the reads themselves.
int eventsRunningDepth = 0;

void letEventsRun()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    constexpr qint64 kEventIntervalMs = 8;
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < kEventIntervalMs)
        return;
    ++eventsRunningDepth;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --eventsRunningDepth;
    sinceLast.start();
}

// A file's content split into lines once, for the reads that follow while it stays as it is.
struct ParsedProfile {
    QByteArray content;
    std::vector<Line> lines;
};

// The parses of the files read last. A season is read key by key (an open reads some 80 keys),
// so each read would otherwise open, read and split the whole file again.
class ParseCache {
public:
    std::shared_ptr<const ParsedProfile> find(const QString& file, const harnix::FileStamp& stamp)
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(file);
        return it != m_entries.cend() && it->stamp == stamp ? it->parse : nullptr;
    }
    void store(const QString& file, const harnix::FileStamp& stamp, std::shared_ptr<const ParsedProfile> parse)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_entries.size() >= kMostFiles && !m_entries.contains(file))
            m_entries.clear();
        m_entries.insert(file, { stamp, std::move(parse) });
    }
    void drop(const QString& file)
    {
        const QMutexLocker lock(&m_mutex);
        m_entries.remove(file);
    }

private:
    static constexpr qsizetype kMostFiles = 16;
    struct Entry {
        harnix::FileStamp stamp;
        std::shared_ptr<const ParsedProfile> parse;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

ParseCache& parseCache()
{
    static ParseCache cache;
    return cache;
}

std::shared_ptr<const ParsedProfile> parse(QByteArray content)
{
    auto parsed = std::make_shared<ParsedProfile>();
    parsed->lines = splitLines(content);
    parsed->content = std::move(content);
    return parsed;
}

// The parse of a file as it is now; nullptr when it cannot be read.
std::shared_ptr<const ParsedProfile> parsedFile(const QString& file)
{
    const std::optional<harnix::FileStamp> stamp = harnix::fileStamp(file);
    if (!stamp)
        return nullptr;
    if (auto cached = parseCache().find(file, *stamp))
        return cached;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    auto parsed = parse(f.readAll());
    f.close();
    // Kept only when the file did not change while it was read.
    if (harnix::fileStamp(file) == stamp)
        parseCache().store(file, *stamp, parsed);
    return parsed;
}

// Reads the file (a missing one as empty), hands its bytes to `edit` and replaces the file with
// what comes back in one step. RuntimeError names what failed; the file is then as it was. The
// parse of the new content is what the next read finds.
template <typename Edit> void rewriteFileOrThrow(const QString& file, const Edit& edit)
{
    // The parse a read just made has the content already. A folder fails the read, a read-only
    // file the write, each with the error that names it.
    const std::shared_ptr<const ParsedProfile> known = parsedFile(file);
    const QByteArray content
        = known ? known->content : (QFileInfo::exists(file) ? harnix::readWholeFile(file) : QByteArray());
    QByteArray edited = edit(content);
    parseCache().drop(file);
    harnix::writeFileAtomically(file, edited);
    if (const std::optional<harnix::FileStamp> stamp = harnix::fileStamp(file))
        parseCache().store(file, *stamp, parse(std::move(edited)));
}

// The window's profile writes report nothing: a failed one leaves the file as it was.
template <typename Edit> bool rewriteFile(const QString& file, const Edit& edit)
{
    bool written = true;
    try {
        rewriteFileOrThrow(file, edit);
    } catch (const harnix::RuntimeError&) {
        written = false; // deliberately not reported: see above
    }
    letEventsRun();
    return written;
}

bool hasLineBreak(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n');
}

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// A line of an image that profileWriteAll edits, with its names worked out once.
struct ImageLine {
    ImageLine(QByteArray lineText, QByteArray lineEnd)
        : text(std::move(lineText))
        , lineBreak(std::move(lineEnd))
    {
        parse();
    }
    void setText(QByteArray lineText)
    {
        text = std::move(lineText);
        parse();
    }
    // The name keyName gives, as a part of the text.
    std::optional<QByteArrayView> key() const
    {
        if (keyStart < 0)
            return std::nullopt;
        return QByteArrayView(text).sliced(keyStart, keySize);
    }

    QByteArray text;
    QByteArray lineBreak; // "", "\r", "\n" or "\r\n"
    std::optional<QByteArray> section;
    bool blank = false;

private:
    void parse()
    {
        section = sectionName(text);
        const QByteArrayView view(text);
        blank = view.trimmed().isEmpty();
        keyStart = -1;
        const qsizetype eq = text.indexOf('=');
        if (eq < 0)
            return;
        const QByteArrayView name = view.first(eq).trimmed();
        keyStart = name.data() - view.data();
        keySize = name.size();
    }

    qsizetype keyStart = -1;
    qsizetype keySize = 0;
};

// The image as the lines splitLines gives, with the places of its section lines. A write follows
// profileWrite line for line, so the bytes come out the same, but looks through section names
// instead of splitting and copying the whole image.
class ProfileImage {
public:
    explicit ProfileImage(const QByteArray& content) { load(content); }

    void write(const QByteArray& section, const QByteArray& key, const QByteArray& value)
    {
        const QByteArray sectionTrimmed = section.trimmed();
        const QByteArray keyTrimmed = key.trimmed();
        // A name with a line break would become lines of its own: profileWrite sorts that out.
        if (hasLineBreak(sectionTrimmed) || hasLineBreak(keyTrimmed)) {
            load(profileWrite(bytes(), section, key, value));
            return;
        }
        const QByteArray oneLine = singleLine(value);
        QByteArray newLine;
        newLine.reserve(keyTrimmed.size() + 1 + oneLine.size());
        newLine += keyTrimmed;
        newLine += '=';
        newLine += oneLine;
        std::size_t h = 0;
        while (h < m_sections.size() && !sameName(*m_lines[m_sections[h]].section, sectionTrimmed))
            ++h;
        if (h == m_sections.size()) {
            if (!m_lines.empty() && m_lines.back().lineBreak.isEmpty())
                m_lines.back().lineBreak = kCrLf;
            insertLine(m_lines.size(), ImageLine('[' + sectionTrimmed + ']', kCrLf));
            insertLine(m_lines.size(), ImageLine(newLine, kCrLf));
            return;
        }
        const std::size_t header = m_sections[h];
        const std::size_t end = h + 1 < m_sections.size() ? m_sections[h + 1] : m_lines.size();
        std::size_t last = header;
        for (std::size_t i = header + 1; i < end; ++i) {
            const ImageLine& line = m_lines[i];
            if (const auto name = line.key(); name && sameName(*name, keyTrimmed)) {
                // Keep the key as the file spells it; only the value changes.
                setLineText(i, name->toByteArray() + '=' + oneLine);
                return;
            }
            if (!line.blank)
                last = i;
        }
        QByteArray lineEnd = kCrLf;
        if (m_lines[last].lineBreak.isEmpty()) { // the file ends here
            m_lines[last].lineBreak = kCrLf;
            lineEnd.clear();
        }
        insertLine(last + 1, ImageLine(newLine, lineEnd));
    }

    QByteArray bytes() const
    {
        qsizetype size = 0;
        for (const ImageLine& line : m_lines)
            size += line.text.size() + line.lineBreak.size();
        QByteArray out;
        out.reserve(size);
        for (const ImageLine& line : m_lines) {
            out += line.text;
            out += line.lineBreak;
        }
        return out;
    }

private:
    void load(const QByteArray& content)
    {
        m_lines.clear();
        m_sections.clear();
        for (const Line& line : splitLines(content))
            insertLine(m_lines.size(), ImageLine(lineText(content, line), content.mid(line.end, line.next - line.end)));
    }

    // Lines are only ever added or changed; a line of either kind may read as a section.
    void insertLine(std::size_t at, ImageLine line)
    {
        auto place = std::lower_bound(m_sections.begin(), m_sections.end(), at);
        for (auto it = place; it != m_sections.end(); ++it)
            ++*it;
        if (line.section)
            m_sections.insert(place, at);
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    }

    void setLineText(std::size_t at, QByteArray text)
    {
        const bool wasSection = m_lines[at].section.has_value();
        m_lines[at].setText(std::move(text));
        if (wasSection == m_lines[at].section.has_value())
            return;
        const auto place = std::lower_bound(m_sections.begin(), m_sections.end(), at);
        if (wasSection)
            m_sections.erase(place);
        else
            m_sections.insert(place, at);
    }

    std::vector<ImageLine> m_lines;
    std::vector<std::size_t> m_sections; // indices of the section lines, in order
};

} // namespace

namespace {

QByteArray lookupIn(const QByteArray& content, const std::vector<Line>& lines, const QByteArray& section,
    const QByteArray& key, bool* found)
{
    if (found != nullptr)
        *found = false;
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

} // namespace

QByteArray profileLookup(const QByteArray& content, const QByteArray& section, const QByteArray& key, bool* found)
{
    return lookupIn(content, splitLines(content), section, key, found);
}

namespace {

QList<QByteArray> lookupKeysIn(const QByteArray& content, const std::vector<Line>& lines, const QByteArray& section,
    const QList<QByteArray>& keys, QList<bool>* found)
{
    QList<QByteArray> values(keys.size());
    if (found != nullptr)
        *found = QList<bool>(keys.size(), false);
    const auto span = findSection(content, lines, section.trimmed());
    if (!span)
        return values;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const auto index = findKey(content, lines, *span, keys[k].trimmed());
        if (!index)
            continue;
        if (found != nullptr)
            (*found)[k] = true;
        const QByteArray text = lineText(content, lines[*index]);
        values[k] = text.mid(text.indexOf('=') + 1).trimmed().left(kMaxValueLength);
    }
    return values;
}

} // namespace

QList<QByteArray> profileLookupKeys(
    const QByteArray& content, const QByteArray& section, const QList<QByteArray>& keys, QList<bool>* found)
{
    return lookupKeysIn(content, splitLines(content), section, keys, found);
}

QList<QList<QByteArray>> profileLookupSections(const QByteArray& content, const QList<QByteArray>& sections,
    const QList<QByteArray>& keys, QList<QList<bool>>* found)
{
    const std::vector<Line> lines = splitLines(content);
    QList<QList<QByteArray>> values;
    values.reserve(sections.size());
    if (found != nullptr)
        found->clear();
    for (const QByteArray& section : sections) {
        QList<bool> sectionFound;
        values.append(lookupKeysIn(content, lines, section, keys, &sectionFound));
        if (found != nullptr)
            found->append(sectionFound);
    }
    return values;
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

QByteArray profileWriteAll(const QByteArray& content, const QList<IniValue>& values)
{
    if (values.isEmpty())
        return content;
    ProfileImage image(content);
    // Values come section by section: each section name is converted once.
    const QString* section = nullptr;
    QByteArray sectionBytes;
    for (const IniValue& v : values) {
        if (section == nullptr || v.section != *section) {
            section = &v.section;
            sectionBytes = harnix::toWindows1252(v.section);
        }
        image.write(sectionBytes, harnix::toWindows1252(v.key), harnix::toWindows1252(v.value));
    }
    return image.bytes();
}

bool profileAccessRunsEvents()
{
    return eventsRunningDepth > 0;
}

QString GetIniValue(const QString& section, const QString& key, const QString& file)
{
    QString result;
    if (const std::shared_ptr<const ParsedProfile> parsed = parsedFile(file))
        result = harnix::fromWindows1252(lookupIn(
            parsed->content, parsed->lines, harnix::toWindows1252(section), harnix::toWindows1252(key), nullptr));
    letEventsRun();
    return result;
}

bool SaveIniValue(const QString& section, const QString& key, const QString& value, const QString& file)
{
    return rewriteFile(file, [&](const QByteArray& content) {
        return profileWrite(
            content, harnix::toWindows1252(section), harnix::toWindows1252(key), harnix::toWindows1252(value));
    });
}

void saveIniValueOrThrow(const QString& section, const QString& key, const QString& value, const QString& file)
{
    rewriteFileOrThrow(file, [&](const QByteArray& content) {
        return profileWrite(
            content, harnix::toWindows1252(section), harnix::toWindows1252(key), harnix::toWindows1252(value));
    });
}

bool saveIniValues(const QList<IniValue>& values, const QString& file)
{
    if (values.isEmpty())
        return true;
    return rewriteFile(file, [&](const QByteArray& content) { return profileWriteAll(content, values); });
}

void saveIniValuesOrThrow(const QList<IniValue>& values, const QString& file)
{
    if (!values.isEmpty())
        rewriteFileOrThrow(file, [&](const QByteArray& content) { return profileWriteAll(content, values); });
}

} // namespace velmora::season
