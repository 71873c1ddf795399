#pragma once

// The test service in a process of its own, forked before anything else
// starts (no thread yet, so the fork is safe): in the app the service is
// another machine, and neither its work on the replies nor its memory is the
// app's.

#include "TestServer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QUrl>
#include <csignal>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelvane::bench {

class ForkedService {
public:
    // `setUp` routes the server in the child (what it creates there lives as
    // long as that process) and returns the words the benchmark needs beside
    // the address, without spaces at either end.
    explicit ForkedService(const std::function<QByteArray(TestServer&)>& setUp)
    {
        int fds[2];
        if (pipe(fds) != 0)
            qFatal("pipe failed");
        m_pid = fork();
        if (m_pid < 0)
            qFatal("fork failed");
        if (m_pid == 0) {
            ::close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int argc = 1;
            char name[] = "bench-service";
            char* argv[] = {name, nullptr};
            QCoreApplication app(argc, argv);
            TestServer server;
            // A long run keeps no request log.
            QObject::connect(&server, &TestServer::requestReceived, &server,
                             [&server] { server.clearRequests(); });
            const QByteArray words = setUp(server);
            if (!server.listen())
                qFatal("the test service cannot listen");
            const QByteArray line = server.baseUrl().toString().toUtf8() + ' ' + words + '\n';
            if (::write(fds[1], line.constData(), size_t(line.size())) != line.size())
                qFatal("cannot report the service's address");
            ::close(fds[1]);
            _exit(app.exec());
        }
        ::close(fds[1]);
        QByteArray line;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            qFatal("the test service did not start");
        m_url = QUrl(QString::fromUtf8(line.left(space)));
        m_words = line.mid(space + 1);
    }

    ~ForkedService()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    ForkedService(const ForkedService&) = delete;
    ForkedService& operator=(const ForkedService&) = delete;

    QUrl url() const { return m_url; }
    // What `setUp` returned.
    QByteArray words() const { return m_words; }

private:
    pid_t m_pid = 0;
    QUrl m_url;
    QByteArray m_words;
};

} // namespace zelvane::bench
