#include "core/model/JsonDecoderRuns.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

namespace zelvane {

namespace {

// Short runs: a thread the machine holds back in the middle of one keeps the
// others waiting for that run alone. Fewer elements would cost more to hand
// over than they take to decode.
constexpr qsizetype elementsPerRun = 256;
// Beside the thread that decodes the reply. The decode is short, and the
// machine has other work: a few threads take most of the gain.
constexpr int mostHelpers = 3;

// Set while this thread decodes a run: a list inside one is read in one sweep.
thread_local bool inRun = false;

// Threads of their own, not the global pool's: the reply's decode itself runs
// on one of those, and waiting there for work queued behind it could wait for
// ever on a busy pool. They end when idle for a while.
QThreadPool& helpers()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("JsonDecodeHelpers"));
        made->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 0, mostHelpers));
        return made;
    }();
    return *pool;
}

// The runs of one list, shared with the helpers: a helper that starts only
// after every run was taken finds nothing left and touches nothing else.
struct Runs {
    qsizetype count = 0;
    void (*run)(void*, qsizetype) = nullptr;
    void* context = nullptr;
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> left{0};
    std::mutex mutex;
    std::condition_variable allDone;
};

void takeRuns(Runs& runs)
{
    const bool wasInRun = inRun;
    inRun = true;
    // One table of shared texts for all the runs this thread takes; without
    // one, texts are only not shared.
    std::optional<JsonRepeatedTexts> repeated;
    try {
        repeated.emplace();
    } catch (const std::bad_alloc&) {
        repeated.reset();
    }
    for (qsizetype index = runs.next.fetch_add(1); index < runs.count; index = runs.next.fetch_add(1)) {
        runs.run(runs.context, index);
        if (runs.left.fetch_sub(1) == 1) {
            const std::lock_guard lock(runs.mutex);
            runs.allDone.notify_all();
        }
    }
    inRun = wasInRun;
}

} // namespace

qsizetype JsonDecoderRuns::runsFor(qsizetype count)
{
    if (inRun || count < 2 * elementsPerRun || !jsonReplyReadWhole())
        return 1;
    if (helpers().maxThreadCount() < 1)
        return 1;
    return count / elementsPerRun;
}

void JsonDecoderRuns::runAll(qsizetype count, void (*run)(void*, qsizetype), void* context)
{
    auto runs = std::make_shared<Runs>();
    runs->count = count;
    runs->run = run;
    runs->context = context;
    runs->left = count;
    QThreadPool& pool = helpers();
    const qsizetype helping = std::min(count - 1, qsizetype(pool.maxThreadCount()));
    for (qsizetype i = 0; i < helping; ++i)
        pool.start([runs] { takeRuns(*runs); });
    takeRuns(*runs);
    std::unique_lock lock(runs->mutex);
    runs->allDone.wait(lock, [&runs] { return runs->left.load() == 0; });
}

} // namespace zelvane
