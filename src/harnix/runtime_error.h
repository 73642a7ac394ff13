#pragma once

#include <QString>

#include <exception>

class QFileDevice;

namespace velmora::harnix {

// The run-time error numbers the program reports in its error box.
enum class ErrorCode : int {
    InvalidArgument = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    FileNotFound = 53,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    ObjectNotSet = 91,
    InvalidPropertyValue = 380,
};

// The standard description of an error number ("File not found" for 53).
QString standardErrorDescription(int number);

// The one error type raised by the core; handlers turn it into the standard error box.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(ErrorCode code);
    RuntimeError(ErrorCode code, QString description);
    RuntimeError(int number, QString description);

    int number() const noexcept { return m_number; }
    // The text the error box shows in its description line; it names the subject where there is one.
    const QString& description() const noexcept { return m_description; }
    // The user's file, slot or key the error concerns ("" when none was given).
    const QString& subject() const noexcept { return m_subject; }
    // The same error about `subject`: its text gains ": subject" unless it names it already, and an
    // error that has a subject keeps it (the innermost one is the most precise).
    RuntimeError about(const QString& subject) const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_subject;
    QByteArray m_what;
};

// The error about one file: its standard text, then the file, "File not found: /seasons/a.vls",
// so that the box tells which of the files a command touches is the one.
RuntimeError fileError(ErrorCode code, const QString& path);

// Maps a failed QFile operation to the error number the user is shown: 53 when a file to open is
// missing, 70 when access is refused (both naming the file), 61 when the disk is full, 75 for
// anything else.
RuntimeError fileError(const QFileDevice& file);

} // namespace velmora::harnix
