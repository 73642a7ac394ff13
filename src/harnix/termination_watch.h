#pragma once

#include <QObject>

class QSocketNotifier;

namespace velmora::harnix {

// While it lives, SIGINT, SIGTERM and SIGHUP no longer end the process: each is reported by
// `requested` from the event loop, so that a command can stop what it started (DOSBox) and
// clear away its files before it ends. The signals' earlier handling comes back when it goes.
// One at a time; it needs a running event loop to report.
class TerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(QObject* parent = nullptr);
    ~TerminationWatch() override;
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // The first signal that came, 0 while none did.
    int received() const { return m_received; }
    // What a process that ends because of `signal` exits with, as a shell reports it: 128 + signal.
    static int exitCodeFor(int signal) { return 128 + signal; }

Q_SIGNALS:
    void requested(int signal);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    int m_received = 0;
};

} // namespace velmora::harnix
