// Tasks nobody awaits: their errors reach the handler while its context
// lives, are logged otherwise, and never escape into the event loop.

#include "TestMain.h"
#include "core/api/APIError.h"
#include "core/async/Detached.h"
#include "core/model/JsonDecoder.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

using namespace zelvane;

namespace tst_Detached {

namespace {

// Holds messages of every type, so a test that expects exactly one entry also fails on a stray
// message.
QStringList captured;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured.append(message);
}

// The text is taken by value because the coroutine still needs it after the caller's statement has
// ended.
QCoro::Task<void> failLater(int ms, QString text)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    // Suspends until the event loop delivers the timeout, so the throw happens after runDetached
    // has returned to the test.
    co_await timer;
    throw APIError::decoding(text);
}

// The flag is shared so that the write after the wait stays valid even if the test has already
// returned.
QCoro::Task<int> answerLater(int ms, std::shared_ptr<bool> done)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    *done = true;
    co_return 7;
}

} // namespace

class TestDetached : public QObject {
    Q_OBJECT

    QtMessageHandler m_previous = nullptr;

private slots:
    void init()
    {
        captured.clear();
        m_previous = qInstallMessageHandler(capture);
    }
    // Runs after a failed test too, so the capturing handler does not stay installed past its
    // test.
    void cleanup() { qInstallMessageHandler(m_previous); }

    void errorGoesToTheHandlerWhileTheContextLives()
    {
        QObject context;
        QStringList seen;
        runDetached(&context, failLater(5, QStringLiteral("boom")),
                    [&](const std::exception_ptr& error) { seen << Log::describe(error); });
        // The event loop has not run since the start, so the timer cannot have fired; QTRY_COMPARE
        // then spins the loop until the error arrives.
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE(seen.size(), 1);
        QVERIFY(seen[0].contains(QLatin1String("boom")));
        QVERIFY(captured.isEmpty());
    }

    void errorIsLoggedOnceTheContextIsGone()
    {
        auto context = std::make_unique<QObject>();
        bool handled = false;
        runDetached(context.get(), failLater(5, QStringLiteral("late failure")),
                    [&](const std::exception_ptr&) { handled = true; });
        // The context goes before the event loop can fire the 5 ms timer, so the failure finds it
        // already destroyed and has to be logged instead.
        context.reset();
        QTRY_COMPARE(captured.size(), 1);
        QVERIFY(captured[0].contains(QLatin1String("late failure")));
        QVERIFY(!handled);
    }

    void errorWithoutHandlerIsLogged()
    {
        QObject context;
        runDetached(&context, failLater(1, QStringLiteral("nobody listens")));
        QTRY_COMPARE(captured.size(), 1);
        QVERIFY(captured[0].contains(QLatin1String("nobody listens")));
    }

    // A log line names what failed: a reply that could not be read says where.
    void describeNamesEachKindOfError()
    {
        // Taking the error as auto keeps its concrete type in the exception pointer; the thrown
        // int 42 covers a type not derived from std::exception.
        const auto describe = [](auto error) { return Log::describe(std::make_exception_ptr(error)); };
        QCOMPARE(describe(APIError::decoding(QStringLiteral("tasks[2].id: missing"))),
                 APIError::decoding(QStringLiteral("tasks[2].id: missing")).description());
        QCOMPARE(describe(DecodingError(QStringLiteral("tasks[2].id: missing"))),
                 QStringLiteral("tasks[2].id: missing"));
        QCOMPARE(describe(std::runtime_error("disk full")), QStringLiteral("disk full"));
        QCOMPARE(describe(42), QStringLiteral("an unknown error"));
    }

    void valueTasksRunToTheirEnd()
    {
        QObject context;
        auto done = std::make_shared<bool>(false);
        // The task's result of 7 goes unused; the flag alone shows that it ran past its wait.
        runDetached(&context, answerLater(1, done));
        QTRY_VERIFY(*done);
        QVERIFY(captured.isEmpty());
    }
};

} // namespace tst_Detached

ZELVANE_GUILESS_TEST_MAIN(tst_Detached::TestDetached)
#include "tst_Detached.moc"
