#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace velmora::test {

// True when the real DOSBox is installed; the tests that run DOS programs skip without it.
inline bool dosboxInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty();
}

// A DOS .COM image of a few bytes of 8086 code: prints `text`, then its own command tail (what
// follows its name on the command line), and exits with `exitCode` (int 21h, functions 09h,
// 40h and 4Ch).
inline QByteArray dosEchoProgram(const QByteArray& text, quint8 exitCode = 0)
{
    QByteArray code;
    code += QByteArray::fromHex("B409"); // mov ah,09h
    code += QByteArray::fromHex("BA1C01"); // mov dx,011Ch: the text after the code
    code += QByteArray::fromHex("CD21"); // int 21h
    code += QByteArray::fromHex("B440"); // mov ah,40h: write
    code += QByteArray::fromHex("BB0100"); // mov bx,1: standard output
    code += QByteArray::fromHex("30ED"); // xor ch,ch
    code += QByteArray::fromHex("8A0E8000"); // mov cl,[0080h]: length of the command tail
    code += QByteArray::fromHex("BA8100"); // mov dx,0081h: the command tail
    code += QByteArray::fromHex("CD21"); // int 21h
    code += QByteArray::fromHex("B8"); // mov ax,4Cxxh: end with the exit code
    code += static_cast<char>(exitCode);
    code += QByteArray::fromHex("4C");
    code += QByteArray::fromHex("CD21"); // int 21h
    Q_ASSERT(code.size() == 0x1C);
    return code + text + '$';
}

// A .COM image that never ends (jmp $), for stopping a run.
inline QByteArray dosEndlessProgram()
{
    return QByteArray::fromHex("EBFE");
}

// A .COM image that copies the file named by the last word of its command tail to standard
// output and exits 0, or exits 2 when it cannot open that file: what it prints shows which bytes
// DOS read by that name. DOS runs a file without an MZ header as a .COM image whatever its name.
inline QByteArray dosCatProgram()
{
    return QByteArray::fromHex("31c98a0e8000be810001ce81fe81007619807cff2077034eebf1c6040081fe810076074e803c2075f4"
                               "4689f2b8003dcd21722b89c3b43fb90010ba6301cd21721d09c074105389c1bb0100b440ba6301cd21"
                               "5bebe0b43ecd21b8004ccd21b8024ccd21");
}

// The DOSBox processes (their ids) whose command line names `folder`: what a run left running.
inline QStringList dosboxesNaming(const QString& folder)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue; // gone meanwhile, or no process
        const QByteArray cmdline = file.readAll();
        const QByteArray program = cmdline.left(cmdline.indexOf('\0'));
        if (program.contains("dosbox") && cmdline.contains(QFile::encodeName(folder)))
            found << pid;
    }
    return found;
}

// Sets environment variables for its lifetime, restoring what was there before.
class EnvOverride {
public:
    EnvOverride() = default;
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;
    ~EnvOverride()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }
    void set(const char* name, const QString& value)
    {
        m_saved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
        qputenv(name, QFile::encodeName(value));
    }
    void unset(const char* name)
    {
        m_saved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
        qunsetenv(name);
    }

private:
    struct Saved {
        QByteArray name;
        bool had;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// What a DOSBox run in a test needs around it: a home folder of its own (DOSBox writes its
// default configuration there), no window and no sound, and a data folder for the run's log.
class DosSandbox {
public:
    DosSandbox()
    {
        QDir().mkpath(home());
        QDir().mkpath(data());
        m_env.set("HOME", home());
        m_env.set("VELMORA_DATA_DIR", data());
        m_env.set("SDL_VIDEODRIVER", QStringLiteral("dummy"));
        m_env.set("SDL_AUDIODRIVER", QStringLiteral("dummy"));
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    EnvOverride& env() { return m_env; }

private:
    QTemporaryDir m_dir;
    EnvOverride m_env;
};

} // namespace velmora::test
