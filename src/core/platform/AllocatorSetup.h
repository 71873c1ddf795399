#pragma once

#include <QtGlobal>

namespace zelvane {

// How the process's allocator keeps memory, set once by the app's main.
//
// A large board passes a lot of memory through the heap on every reload (the
// reply's bytes, a fresh set of records, the old set let go), and glibc keeps
// what was freed for later unless told to give it back: after a few minutes
// of use the app held twice what it needed. The set-up below returns large
// blocks and the heap's free top at once, and the free pages left between
// records at the next moment the app has nothing to do.
namespace AllocatorSetup {

// Arenas and thresholds. Call before any thread starts: arenas are made per
// thread as threads first allocate.
void atStartup();

// Gives the heap's free pages back to the system the next time the GUI
// thread's event loop waits, so that what a large piece of work (a board
// reloaded, a screen closed) let go of does not stay with the allocator.
// Calls before that moment come to one. Nothing happens unless atStartup()
// ran: tests keep the allocator as glibc sets it up (the benchmarks set it up
// as the app does).
void giveBackWhenQuiet();

// Asks the system to back a large buffer about to be filled (a reply's
// bytes, the JSON reader's) with 2 MB pages where it can. Such a buffer is
// fresh memory every time, and the system hands memory over a 4 KB page at a
// time, each a fault: on a virtual machine the faults of a 10,000-task
// board's buffers cost more than decoding it. The pages go back whole with
// the buffer. Only the 2 MB stretches lying wholly inside the buffer's own
// 4 KB pages are asked for; a smaller buffer is left alone.
void preferLargePages(const void* data, qsizetype bytes);

// A capacity of at least `bytes` for a large QByteArray about to be filled,
// chosen so that its allocation comes to whole 2 MB pages: the system places
// a mapping of that length on a 2 MB boundary, where preferLargePages() can
// back all of it. Any other length starts wherever there was room, and the
// stretch up to the first boundary, where the filling begins, stays in 4 KB
// pages. A buffer under 1 MB keeps its size.
qsizetype largePageCapacity(qsizetype bytes);

} // namespace AllocatorSetup

} // namespace zelvane
