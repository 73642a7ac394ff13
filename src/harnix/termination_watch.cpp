#include "harnix/termination_watch.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::harnix {

namespace {

constexpr std::array<int, 3> kWatched { SIGINT, SIGTERM, SIGHUP };

// The handler may only write to the pipe; everything else happens in the event loop.
int g_pipe[2] = { -1, -1 };
std::array<struct sigaction, kWatched.size()> g_previous {};

extern "C" void onTerminationSignal(int signal)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationWatch::TerminationWatch(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0)
        return; // the watch already in place keeps its pipe and goes on reporting
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return; // without the pipe the signals keep their usual effect
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatch::readPipe);
    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kWatched.size(); ++i)
        sigaction(kWatched.at(i), &action, &g_previous.at(i));
}

TerminationWatch::~TerminationWatch()
{
    if (m_notifier == nullptr)
        return;
    for (size_t i = 0; i < kWatched.size(); ++i)
        sigaction(kWatched.at(i), &g_previous.at(i), nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationWatch::readPipe()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        if (m_received == 0)
            m_received = byte;
        Q_EMIT requested(byte);
    }
}

} // namespace velmora::harnix
