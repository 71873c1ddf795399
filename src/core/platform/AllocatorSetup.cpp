#include "core/platform/AllocatorSetup.h"

#include "core/platform/LargePageBlock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <cstdint>
#include <sys/mman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zelvane {

namespace {

bool setUp = false;
bool pending = false;

} // namespace

void AllocatorSetup::atStartup()
{
#ifdef __GLIBC__
    // Each worker thread would otherwise get an allocation arena of its own,
    // and a board decoded on one keeps its pages there long after: two arenas
    // (the GUI thread's and one the workers share) hold the same data in less
    // memory.
    mallopt(M_ARENA_MAX, 2);
    // Fixed thresholds: glibc otherwise raises the mapping threshold each
    // time a large block is freed, until a reply's bytes and a board's lists
    // land in the heap and keep their pages there between reloads. Blocks of
    // 256 KB and more get a mapping of their own, returned when freed, and a
    // free top of the heap above 1 MB goes back as it frees.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    setUp = true;
#endif
}

void AllocatorSetup::giveBackWhenQuiet()
{
#ifdef __GLIBC__
    if (!setUp || pending)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher)
        return;
    pending = true;
    // Done where the loop would sleep rather than by a timer: the trim costs
    // the GUI thread a few milliseconds, better spent where nothing waits
    // for it, and an app left alone is not woken for it. On the GUI thread
    // itself: a trim from a worker holds each arena's lock throughout, and
    // the GUI thread's own allocations waited for it.
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, app,
        [] {
            pending = false;
            malloc_trim(0);
        },
        Qt::SingleShotConnection);
#endif
}

void AllocatorSetup::preferLargePages(const void* data, qsizetype bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t largePage = LargePageBlock::largePage;
    constexpr uintptr_t page = 4096;
    // The buffer's own 4 KB pages: a block's header shares its first page,
    // and memory is mapped in whole pages.
    const uintptr_t at = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + uintptr_t(bytes) + page - 1) & ~(page - 1);
    const uintptr_t begin = (at + largePage - 1) & ~(largePage - 1);
    const uintptr_t end = last & ~(largePage - 1);
    if (bytes > 0 && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

qsizetype AllocatorSetup::largePageCapacity(qsizetype bytes)
{
    constexpr auto largePage = qsizetype(LargePageBlock::largePage);
    // What the allocator and QByteArray add to a block, with room to spare:
    // the mapping is rounded up to a 4 KB page, so anything short of that
    // still comes to the same length.
    constexpr qsizetype overhead = 2048;
    if (bytes < largePage / 2)
        return bytes;
    return (bytes + overhead + largePage - 1) / largePage * largePage - overhead;
}

} // namespace zelvane
