// A screen's requests: the awaited work always runs to its end, and the
// coroutine resumes into its owner only while the owner lives and is in the
// era the work began in; a dropped coroutine ends quietly.

#include "EventQueue.h"
#include "TestMain.h"
#include "core/api/APIError.h"
#include "core/async/Requests.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace zelvane;

namespace tst_Requests {

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured.append(message);
}

// Work that outlives any screen: it records that it ran to its end.
QCoro::Task<int> work(int ms, std::shared_ptr<int> finished, bool fail)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    ++*finished;
    if (fail)
        throw APIError::decoding(QStringLiteral("broken"));
    co_return 7;
}

// A screen that shows what its request brings back, or its error.
class Screen : public QObject {
public:
    Requests requests{this};
    int shown = 0;
    QString error;
    int resumed = 0;

    QCoro::Task<void> load(std::shared_ptr<int> finished, bool fail)
    {
        try {
            const int got = co_await requests.settle(work(30, finished, fail));
            shown = got;
        } catch (const APIError& e) {
            error = e.description();
        }
        ++resumed;
    }
    void begin(std::shared_ptr<int> finished, bool fail = false)
    {
        requests.start(load(std::move(finished), fail),
                       [this](const std::exception_ptr& e) { error = Log::describe(e); });
    }
};

} // namespace

class TestRequests : public QObject {
    Q_OBJECT

    QtMessageHandler m_previous = nullptr;

private slots:
    void init()
    {
        captured.clear();
        m_previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(m_previous); }

    void resumesWhileTheOwnerLives()
    {
        auto finished = std::make_shared<int>(0);
        Screen screen;
        screen.begin(finished);
        QTRY_COMPARE(screen.resumed, 1);
        QCOMPARE(screen.shown, 7);
        screen.begin(finished, true);
        QTRY_COMPARE(screen.resumed, 2);
        QVERIFY(screen.error.contains(QStringLiteral("broken")));
    }

    // The owner goes, or begins a new era, while the work is under way: the
    // work still ends and its result lands nowhere; a failure is logged once,
    // as nobody is left to see it.
    void dropsWhenTheOwnerGoesOrRestarts_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("deleteOwner");
        QTest::newRow("result, owner deleted") << false << true;
        QTest::newRow("error, owner deleted") << true << true;
        QTest::newRow("result, new era") << false << false;
        QTest::newRow("error, new era") << true << false;
    }
    void dropsWhenTheOwnerGoesOrRestarts()
    {
        QFETCH(bool, fail);
        QFETCH(bool, deleteOwner);
        auto finished = std::make_shared<int>(0);
        auto* screen = new Screen;
        QPointer<Screen> watch(screen);
        screen->begin(finished, fail);
        if (deleteOwner)
            delete screen;
        else
            screen->requests.restart();
        QTRY_COMPARE(*finished, 1);
        QVERIFY(drainEventQueue());
        if (watch) {
            QCOMPARE(watch->resumed, 0);
            QCOMPARE(watch->shown, 0);
            QVERIFY(watch->error.isEmpty());
            delete watch.data();
        }
        if (fail) {
            QCOMPARE(captured.size(), 1);
            QVERIFY(captured.first().contains(QStringLiteral("broken")));
        } else {
            QVERIFY2(captured.isEmpty(), qPrintable(captured.join(QLatin1Char('\n'))));
        }
    }

    // A ticket taken now is current until the owner restarts or goes.
    void ticketFollowsTheEra()
    {
        auto* owner = new QObject;
        Requests requests(owner);
        const Requests::Ticket first = requests.ticket();
        QVERIFY(first.current());
        requests.restart();
        QVERIFY(!first.current());
        QVERIFY_THROWS_EXCEPTION(RequestDropped, first.check());
        const Requests::Ticket second = requests.ticket();
        QVERIFY(second.current());
        delete owner;
        QVERIFY(!second.current());
    }
};

} // namespace tst_Requests

ZELVANE_GUILESS_TEST_MAIN(tst_Requests::TestRequests)
#include "tst_Requests.moc"
