#include "core/platform/TerminationSignal.h"

#include "core/logging/Log.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelvane {

namespace {

// [0]: written by the handler; [1]: read on the GUI thread.
int terminationPipe[2] = {-1, -1};

void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe; a full socket already holds a byte saying as much.
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent)
{
    Q_ASSERT(terminationPipe[0] < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, terminationPipe) != 0) {
        qCWarning(lcPlatform) << "cannot follow SIGTERM:" << strerror(errno);
        terminationPipe[0] = terminationPipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::drain);
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the rest of the program never sees EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    if (!m_notifier)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    delete m_notifier;
    ::close(terminationPipe[0]);
    ::close(terminationPipe[1]);
    terminationPipe[0] = terminationPipe[1] = -1;
}

void TerminationSignal::drain()
{
    char bytes[16];
    // Several signals before the loop came round are one request to end.
    while (::read(terminationPipe[1], bytes, sizeof bytes) > 0) {
    }
    emit received();
}

} // namespace zelvane
