/*
 * Turns REGEDIT4 text into keys with typed values and back, and reads and replaces the store file.
 * Loading passes the file's bytes to parse, which fills the store through the same setValue that
 * later edits use; saving passes serialize's text to an atomic write. Damage found while parsing
 * travels as Damaged with its line number and leaves parse as a RuntimeError that names the file.
 * loadShared keeps one parsed store for the whole process behind a mutex, tied to a path and a
 * file stamp, and save drops it before writing. No lock between processes is taken here, so a
 * caller that loads, changes and saves must hold one itself, as Registry::SaveValue does.
 */
#include "harnix/registry_store.h"

#include "harnix/atomic_file.h"

#include "harnix/file_access.h"
#include "harnix/file_stamp.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>

#include <optional>
#include <utility>

namespace velmora::harnix {

namespace {

constexpr const char* kHeader = "REGEDIT4";
// The roots a store can hold. canonicalRoot matches them without regard to case and returns this
// spelling, so "hkey_current_user" is stored as "HKEY_CURRENT_USER".
constexpr const char* kRoots[] = { "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT" };
constexpr int kHexBytesPerLine = 24;

// Tabs are fine inside quotes; other control characters would break the line structure.
bool isForbiddenControl(QChar c)
{
    return c.unicode() < 0x20 && c != QLatin1Char('\t');
}

bool holdsForbiddenControl(const QString& text)
{
    for (QChar c : text) {
        if (isForbiddenControl(c))
            return true;
    }
    return false;
}

std::optional<QString> canonicalRoot(const QString& name)
{
    for (const char* root : kRoots) {
        if (name.compare(QLatin1String(root), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(root);
    }
    return std::nullopt;
}

// Thrown by the parsing helpers, which know the line but not the file; parse catches it and adds
// the file name through toError.
class Damaged {
public:
    Damaged(int line, QString reason)
        : m_line(line)
        , m_reason(std::move(reason))
    {
    }
    RuntimeError toError(const QString& fileName) const
    {
        return RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("The registry store \"%1\" is damaged (line %2: %3); it was left unchanged.")
                .arg(QDir::toNativeSeparators(fileName))
                .arg(m_line)
                .arg(m_reason));
    }

private:
    int m_line;
    QString m_reason;
};

// A quoted text with the escapes \\ and \"; `pos` stands on the opening quote and ends after the closing one.
QString readQuoted(const QString& s, qsizetype& pos, int line)
{
    QString out;
    // Skips the opening quote unseen, so callers must have checked that one stands at pos.
    ++pos;
    while (pos < s.size()) {
        const QChar c = s.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end has nothing to escape and is refused too, which keeps
            // at(pos + 1) in range.
            if (pos + 1 >= s.size() || (s.at(pos + 1) != QLatin1Char('\\') && s.at(pos + 1) != QLatin1Char('"')))
                throw Damaged(line, QStringLiteral("unknown escape in a quoted text"));
            out.append(s.at(pos + 1));
            pos += 2;
            continue;
        }
        if (isForbiddenControl(c))
            throw Damaged(line, QStringLiteral("control character in a quoted text"));
        out.append(c);
        ++pos;
    }
    throw Damaged(line, QStringLiteral("quoted text without its closing quote"));
}

// The reverse of readQuoted: C:\a becomes "C:\\a". Control characters are not looked for here;
// fitsQuotedText keeps them out of value texts and setValue out of names.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

// The limit keeps the later toUInt from overflowing: two digits fit a byte, eight fit a quint32.
// Empty text, a sign or a "0x" prefix fails the test.
bool isHexDigits(const QString& s, qsizetype maxDigits)
{
    if (s.isEmpty() || s.size() > maxDigits)
        return false;
    for (QChar c : s) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

// Nothing at all is a value of zero bytes, but a gap between commas is damage: "01,,02" and "01,"
// both yield an empty token. One digit is enough, so "a" is the byte 0x0a.
QByteArray readHexBytes(const QString& text, int line)
{
    QByteArray out;
    const QString body = text.trimmed();
    if (body.isEmpty())
        return out;
    const QStringList tokens = body.split(QLatin1Char(','));
    out.reserve(tokens.size());
    for (const QString& token : tokens) {
        const QString t = token.trimmed();
        if (!isHexDigits(t, 2))
            throw Damaged(line, QStringLiteral("\"%1\" is not a hex byte").arg(t.left(16)));
        out.append(static_cast<char>(t.toUInt(nullptr, 16)));
    }
    return out;
}

// Lowest byte first whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
QByteArray dwordBytes(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A text value is written in quotes only when the quotes give back exactly its bytes.
bool fitsQuotedText(const QByteArray& data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    // A line break among the bytes would split the value's line, so control characters rule quotes
    // out. The comparison at the end catches what decoding drops without an error, such as a
    // leading byte order mark.
    return !decoder.hasError() && !holdsForbiddenControl(text) && text.toUtf8() == data;
}

void writeHex(QByteArray& out, const QByteArray& data)
{
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Bytes 24, 48 and so on, counted from 0, start a new line. The comma goes before the
        // backslash, so when parse joins the lines again the two bytes are still separated.
        if (i > 0)
            out.append(i % kHexBytesPerLine == 0 ? ",\\\n  " : ",");
        const auto b = static_cast<unsigned char>(data.at(i));
        out.append(digits[b >> 4]);
        out.append(digits[b & 0xF]);
    }
}

QStringList splitLines(const QString& text)
{
    // Splitting at the line feed and then dropping one carriage return reads both kinds of line
    // ending. The line at index i is line i + 1 of the file, which the error messages rely on.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    return lines;
}

} // namespace

// The pointer leads into the values vector, so it holds only until a value is added to the key.
const RegistryStore::Value* RegistryStore::Key::findValue(const QString& name) const
{
    for (const Value& v : values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

// Brings a path to the one form findKey can match: "hkey_current_user" with "\Software\\Quillon\"
// gives "HKEY_CURRENT_USER\Software\Quillon", and an empty subPath gives the root alone. Control
// characters are refused because serialize writes the path between brackets without escapes.
QString RegistryStore::keyPath(const QString& root, const QString& subPath)
{
    const std::optional<QString> canonical = canonicalRoot(root);
    if (!canonical)
        throw RuntimeError(ErrorCode::InvalidArgument, QStringLiteral("Unknown registry root \"%1\"").arg(root));
    if (holdsForbiddenControl(subPath))
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The registry key \"%1\" holds a control character").arg(subPath));
    QStringList parts { *canonical };
    parts += subPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

// The first damaged line throws and no partial store is returned, so a later save cannot replace
// the file with half of its content.
RegistryStore RegistryStore::parse(const QByteArray& content, const QString& fileName)
{
    QByteArray bytes = content;
    // The byte order mark goes before the test for emptiness, so a file that holds nothing else
    // counts as empty and not as one without a header.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    RegistryStore store;
    if (bytes.trimmed().isEmpty())
        return store; // a new, empty file holds nothing that could be lost

    try {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bytes);
        if (decoder.hasError())
            throw Damaged(1, QStringLiteral("the file is not UTF-8 text"));
        const QStringList lines = splitLines(text);
        if (lines.first().trimmed() != QLatin1String(kHeader))
            throw Damaged(1, QStringLiteral("no REGEDIT4 header"));

        // Points into store.m_keys, where a push_back may move the keys; it is therefore taken
        // anew from back() after each one.
        Key* current = nullptr;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const int lineNo = static_cast<int>(i + 1);
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;

            if (line.startsWith(QLatin1Char('['))) {
                if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
                    throw Damaged(lineNo, QStringLiteral("a key line must be [ROOT\\path]"));
                const QString inner = line.mid(1, line.size() - 2);
                // This and the root are tested before keyPath is called, because keyPath's own
                // RuntimeError would carry neither the line number nor the file name.
                if (holdsForbiddenControl(inner))
                    throw Damaged(lineNo, QStringLiteral("control character in a key"));
                const qsizetype slash = inner.indexOf(QLatin1Char('\\'));
                const QString rootName = slash < 0 ? inner : inner.left(slash);
                if (!canonicalRoot(rootName))
                    throw Damaged(lineNo, QStringLiteral("unknown root key \"%1\"").arg(rootName.left(40)));
                const QString path = keyPath(rootName, slash < 0 ? QString() : inner.mid(slash + 1));
                // A section that appears a second time goes on filling the key from the first, so
                // one path does not become two keys.
                current = store.findKeyMutable(path);
                if (current == nullptr) {
                    store.m_keys.push_back(Key { path, {} });
                    current = &store.m_keys.back();
                }
                continue;
            }

            if (!line.startsWith(QLatin1Char('"')) && !line.startsWith(QLatin1Char('@')))
                throw Damaged(lineNo, QStringLiteral("neither a key nor a value"));
            if (current == nullptr)
                throw Damaged(lineNo, QStringLiteral("a value before the first key"));

            qsizetype pos = 0;
            QString name;
            // "@" leaves the name empty. A quoted empty name reads as the same default value, and
            // serialize writes it back as "@".
            if (line.at(0) == QLatin1Char('@'))
                pos = 1;
            else
                name = readQuoted(line, pos, lineNo);
            while (pos < line.size() && line.at(pos).isSpace())
                ++pos;
            if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
                throw Damaged(lineNo, QStringLiteral("'=' expected after the value name"));
            ++pos;
            while (pos < line.size() && line.at(pos).isSpace())
                ++pos;
            const QString data = line.mid(pos);

            Value value { name, kTypeText, {} };
            if (data.startsWith(QLatin1Char('"'))) {
                qsizetype dpos = 0;
                value.data = readQuoted(data, dpos, lineNo).toUtf8();
                // readQuoted left dpos just after the closing quote. Anything but blanks there is
                // refused, since it has no place in the store and would be lost at the next save.
                if (!data.mid(dpos).trimmed().isEmpty())
                    throw Damaged(lineNo, QStringLiteral("text after the closing quote"));
            } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
                const QString digits = data.mid(6).trimmed();
                if (!isHexDigits(digits, 8))
                    throw Damaged(lineNo, QStringLiteral("a dword needs one to eight hex digits"));
                value.type = kTypeDword;
                // "dword:1f" becomes the bytes 1f 00 00 00.
                value.data = dwordBytes(digits.toUInt(nullptr, 16));
            } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
                QString rest = data.mid(3);
                if (rest.startsWith(QLatin1Char(':'))) {
                    value.type = kTypeBinary;
                    rest.remove(0, 1);
                } else if (rest.startsWith(QLatin1Char('('))) {
                    const qsizetype close = rest.indexOf(QLatin1String("):"));
                    // For "(7):01,02" close is 2, the digits are "7", and removing four characters
                    // leaves "01,02". Without "):" the digits stay empty and fail the test below.
                    const QString typeDigits = close < 0 ? QString() : rest.mid(1, close - 1);
                    if (!isHexDigits(typeDigits, 8))
                        throw Damaged(lineNo, QStringLiteral("hex(N): needs a hex type number"));
                    // The number is taken as it stands, so hex(1): gives a text and hex(4): a
                    // dword. serialize uses these forms for texts that do not fit quotes and for
                    // dwords that are not four bytes long.
                    value.type = typeDigits.toUInt(nullptr, 16);
                    rest.remove(0, close + 2);
                } else {
                    throw Damaged(lineNo, QStringLiteral("hex: or hex(N): expected"));
                }
                // Long hex values go on over lines that end in a backslash.
                while (rest.trimmed().endsWith(QLatin1Char('\\'))) {
                    rest = rest.trimmed();
                    rest.chop(1);
                    // Moves the outer loop's own index, so the lines joined here are not parsed
                    // again as lines of their own. Errors in them are reported at lineNo, where
                    // the value begins.
                    ++i;
                    if (i >= lines.size())
                        throw Damaged(lineNo, QStringLiteral("the hex value goes on past the end of the file"));
                    rest += lines.at(i).trimmed();
                }
                value.data = readHexBytes(rest, lineNo);
            } else {
                throw Damaged(lineNo, QStringLiteral("unknown kind of value data"));
            }
            // A name that comes twice under one key keeps its first place and takes the later
            // data. setValue's own check of the name cannot fail here, as readQuoted has already
            // refused control characters.
            setValue(*current, value.name, value.type, value.data);
        }
    } catch (const Damaged& damaged) {
        throw damaged.toError(fileName);
    }
    return store;
}

QByteArray RegistryStore::serialize() const
{
    QByteArray out(kHeader);
    out.append("\n\n");
    for (const Key& key : m_keys) {
        out.append('[').append(key.path.toUtf8()).append("]\n");
        for (const Value& v : key.values) {
            out.append(v.name.isEmpty() ? QByteArray("@") : quoted(v.name).toUtf8());
            out.append('=');
            // Quotes and dword: are used only where they give back the same bytes; other values
            // fall through to hex, which keeps both the type number and the bytes.
            if (v.type == kTypeText && fitsQuotedText(v.data)) {
                out.append(quoted(QString::fromUtf8(v.data)).toUtf8());
            } else if (v.type == kTypeDword && v.data.size() == 4) {
                quint32 n = 0;
                // Runs from the last byte down because the lowest is stored first: 1f 00 00 00
                // gives 0x1f, written as "dword:0000001f".
                for (int b = 3; b >= 0; --b)
                    n = (n << 8) | static_cast<unsigned char>(v.data.at(b));
                out.append("dword:").append(QByteArray::number(n, 16).rightJustified(8, '0'));
            } else {
                out.append(v.type == kTypeBinary ? QByteArray("hex:") : "hex(" + QByteArray::number(v.type, 16) + "):");
                writeHex(out, v.data);
            }
            out.append('\n');
        }
        out.append('\n');
    }
    return out;
}

namespace {

// The store read last, with the stamp of the file it came from.
struct LastRead {
    // Compared as plain text, so another spelling of the same file's path does not match and leads
    // to a fresh read.
    QString path;
    FileStamp stamp;
    std::shared_ptr<const RegistryStore> store;
};

// Must be held wherever lastRead() is used, since that hands out a bare reference to shared state.
// Both statics are made at first use, so the order in which other statics are set up does not
// matter.
QMutex& lastReadMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<LastRead>& lastRead()
{
    static std::optional<LastRead> read;
    return read;
}

// A store kept for a different path stays. Callers that already hold the dropped one can go on
// using it, as they share its ownership.
void forgetLastRead(const QString& path)
{
    const QMutexLocker lock(&lastReadMutex());
    if (lastRead() && lastRead()->path == path)
        lastRead().reset();
}

} // namespace

// The store returned is const and may be shared with other callers, so one who wants to change it
// must copy it first. It stays valid after another read takes its place.
std::shared_ptr<const RegistryStore> RegistryStore::loadShared(const QString& path)
{
    const std::optional<FileStamp> stamp = fileStamp(path);
    if (!stamp) // missing, or not a file: load() says which
        return std::make_shared<const RegistryStore>(load(path));
    {
        const QMutexLocker lock(&lastReadMutex());
        if (lastRead() && lastRead()->path == path && lastRead()->stamp == *stamp)
            return lastRead()->store;
    }
    // Reading happens outside the mutex, so a slow disk does not hold up other threads. Two
    // threads may then read the same file at once, which costs time but does no harm to the
    // result.
    auto store = std::make_shared<const RegistryStore>(load(path));
    // Kept only when the file did not change while it was read.
    if (fileStamp(path) == stamp) {
        const QMutexLocker lock(&lastReadMutex());
        // There is room for one store: reading two paths in turn parses the file each time.
        lastRead() = LastRead { path, *stamp, store };
    }
    return store;
}

RegistryStore RegistryStore::load(const QString& path)
{
    // No store yet: nothing was saved.
    if (!QFileInfo::exists(path))
        return {};
    QByteArray content;
    try {
        content = readWholeFile(path);
    } catch (const RuntimeError& error) {
        // The error number is passed on unchanged, so callers can still tell the cases apart by
        // it; the text gains the store's path.
        throw RuntimeError(error.number(),
            QStringLiteral("The registry store \"%1\" cannot be read: %2")
                .arg(QDir::toNativeSeparators(path), error.description()));
    }
    // Stands outside the try because parse's error already names the store and must not be
    // reported as a failed read.
    return parse(content, path);
}

void RegistryStore::save(const QString& path) const
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw RuntimeError(ErrorCode::PathNotFound,
            QStringLiteral("The folder \"%1\" of the registry store cannot be made")
                .arg(QDir::toNativeSeparators(folder)));
    // Dropped before the write, so the next loadShared does not rely on the stamp alone to notice
    // the new content. Should the write fail, the cost is one more read.
    forgetLastRead(path);
    try {
        writeFileAtomically(path, serialize());
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.number(),
            QStringLiteral("The registry store \"%1\" cannot be written: %2")
                .arg(QDir::toNativeSeparators(path), e.description()));
    }
}

// Compares the whole path as text, so it must come in keyPath's form: a doubled or trailing
// backslash finds nothing. The pointer holds until a key is added.
const RegistryStore::Key* RegistryStore::findKey(const QString& fullPath) const
{
    for (const Key& k : m_keys) {
        if (k.path.compare(fullPath, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

RegistryStore::Key* RegistryStore::findKeyMutable(const QString& fullPath)
{
    // The const_cast takes off the const that as_const put on to reach findKey; the object itself
    // is not const here.
    return const_cast<Key*>(std::as_const(*this).findKey(fullPath));
}

// The reference leads into m_keys, so a further createKey that adds a key may leave it dangling.
RegistryStore::Key& RegistryStore::createKey(const QString& fullPath)
{
    const QStringList parts = fullPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const std::optional<QString> root = parts.isEmpty() ? std::nullopt : canonicalRoot(parts.first());
    if (!root)
        throw RuntimeError(ErrorCode::InvalidArgument, QStringLiteral("Unknown registry root in \"%1\"").arg(fullPath));
    if (parts.size() == 1 && findKey(*root) == nullptr)
        m_keys.push_back(Key { *root, {} }); // the root itself only when asked for
    // Keys along the path come first, as the registry creates them, in the case first written.
    QString path = *root;
    // Starts at 1 because the first part is the root. If "HKEY_CURRENT_USER\Software" is stored,
    // asking for "HKEY_CURRENT_USER\software\Quillon" takes over the stored "Software" and adds
    // "HKEY_CURRENT_USER\Software\Quillon".
    for (qsizetype n = 1; n < parts.size(); ++n) {
        path += QLatin1Char('\\') + parts.at(n);
        if (const Key* existing = findKey(path))
            path = existing->path;
        else
            m_keys.push_back(Key { path, {} });
    }
    // Cannot be null: path is now a key found or added in the loop, or the root, which was added
    // above if it was missing.
    return *findKeyMutable(path);
}

// Registry::SaveValue relies on the false for an equal type and equal bytes to leave the file
// alone. A control character in the name is refused because the name has to fit on one line of the
// file.
bool RegistryStore::setValue(Key& key, const QString& name, quint32 type, const QByteArray& data)
{
    if (holdsForbiddenControl(name))
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The registry value name \"%1\" holds a control character").arg(name));
    for (Value& v : key.values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (v.type == type && v.data == data)
                return false;
            // The name keeps its first spelling: setting "WIDTH" where "Width" stands changes the
            // type and data alone.
            v.type = type;
            v.data = data;
            return true;
        }
    }
    key.values.push_back(Value { name, type, data });
    return true;
}

} // namespace velmora::harnix
