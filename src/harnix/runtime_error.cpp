/*
 * Turns error numbers into exceptions that carry a standard text and, where known, the file or
 * other subject concerned. The constructors that take an ErrorCode hand over to the one that takes
 * a number, so the text and its UTF-8 copy are set in one place. The path form of fileError looks
 * up the text and adds the path through about; the QFileDevice form picks a code from the file's
 * state and then uses the path form, except for a folder, whose text it builds itself.
 */
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <utility>

namespace velmora::harnix {

namespace {

struct ErrorEntry {
    int number;
    const char* description;
};

constexpr ErrorEntry kErrors[] = {
    { 5, "Invalid procedure call or argument" },
    { 6, "Overflow" },
    { 7, "Out of memory" },
    { 9, "Subscript out of range" },
    { 13, "Type mismatch" },
    { 53, "File not found" },
    { 61, "Disk full" },
    { 62, "Input past end of file" },
    { 68, "Device unavailable" },
    { 70, "Permission denied" },
    { 75, "Path/File access error" },
    { 76, "Path not found" },
    { 91, "Object variable or With block variable not set" },
    { 380, "Invalid property value" },
};

} // namespace

QString standardErrorDescription(int number)
{
    for (const auto& entry : kErrors) {
        if (entry.number == number)
            return QString::fromLatin1(entry.description);
    }
    // A number that is not in the table, such as 1000, still gets a text.
    return QStringLiteral("Application-defined or object-defined error");
}

RuntimeError::RuntimeError(ErrorCode code)
    : RuntimeError(static_cast<int>(code), standardErrorDescription(static_cast<int>(code)))
{
}

RuntimeError::RuntimeError(ErrorCode code, QString description)
    : RuntimeError(static_cast<int>(code), std::move(description))
{
}

// m_what is made from the member, since the parameter has been moved from by then. This needs
// m_description to stay declared before m_what, because members are initialised in declaration
// order.
RuntimeError::RuntimeError(int number, QString description)
    : m_number(number)
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

RuntimeError RuntimeError::about(const QString& subject) const
{
    if (subject.isEmpty() || !m_subject.isEmpty())
        return *this;
    const QString shown = QDir::toNativeSeparators(subject);
    // The bytes for what() are made only in the constructor, so a longer text needs a new object;
    // changing m_description in a copy would leave what() with the old text.
    RuntimeError error
        = m_description.contains(shown) ? *this : RuntimeError(m_number, m_description + QStringLiteral(": ") + shown);
    error.m_subject = subject;
    return error;
}

RuntimeError fileError(ErrorCode code, const QString& path)
{
    const QString text = standardErrorDescription(static_cast<int>(code));
    return RuntimeError(code, text).about(path);
}

RuntimeError fileError(const QFileDevice& file)
{
    // A folder opens for nothing: it is neither missing nor forbidden.
    if (!file.fileName().isEmpty() && QFileInfo(file.fileName()).isDir())
        return RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(file.fileName())
                + QStringLiteral(" is a folder"));
    switch (file.error()) {
    case QFileDevice::OpenError:
        // OpenError does not tell a missing file from a refused one, so the disk is asked again.
        // An empty name cannot be looked up and counts as refused.
        if (!file.fileName().isEmpty() && !QFile::exists(file.fileName()))
            return fileError(ErrorCode::FileNotFound, file.fileName());
        return fileError(ErrorCode::PermissionDenied, file.fileName());
    case QFileDevice::PermissionsError:
        return fileError(ErrorCode::PermissionDenied, file.fileName());
    case QFileDevice::ResourceError:
        return fileError(ErrorCode::DiskFull, file.fileName());
    // NoError ends here too, so a read that merely came back short still gives an error, number
    // 75.
    default:
        return fileError(ErrorCode::PathFileAccess, file.fileName());
    }
}

} // namespace velmora::harnix
