#pragma once

#include "core/model/JsonDecoder.h"

#include <exception>
#include <vector>

namespace zelvane {

// A long list of records in a reply read whole is decoded in runs of its
// elements on several threads at once: a large board's tasks are most of its
// decode, and each decodes by itself. The records come out in the list's
// order, and the failure reported is that of the first element that fails,
// as in one sweep.
namespace JsonDecoderRuns {

// How many runs a list of `count` elements takes; 1 for one sweep on this
// thread: a short list, a reply read step by step (its reader walks the
// reply in order, on one thread), or a list inside a run already.
qsizetype runsFor(qsizetype count);

// Calls `run(void*, qsizetype index)` once for each run, on this thread and
// on up to a few others, and returns once every run has returned. A run must
// not throw.
void runAll(qsizetype runs, void (*run)(void*, qsizetype), void* context);

} // namespace JsonDecoderRuns

// Whether the reply being decoded on this thread was read whole (and none is
// read step by step meanwhile): its values may then be read from any thread.
bool jsonReplyReadWhole();

// The list as JsonDecode<QList<T>> decodes it, in runs when it is long.
template <JsonRecord T> QList<T> decodeLongList(const JsonField& f)
{
    if (f.type() != QJsonValue::Array)
        f.failExpected("a list");
    const qsizetype count = f.elementCount();
    const qsizetype runs = JsonDecoderRuns::runsFor(count);
    if (runs <= 1)
        return JsonDecode<QList<T>>::decode(f);
    std::vector<JsonField> elements;
    elements.reserve(size_t(count));
    f.forEachElement([&elements](const JsonField& element) { elements.push_back(element); });
    QList<T> out(count);
    struct Context {
        const std::vector<JsonField>& elements;
        T* records;
        qsizetype count;
        qsizetype runs;
        // Each run keeps its own; the earliest run's is thrown.
        std::vector<std::exception_ptr> failures;
    } context{elements, out.data(), count, runs, std::vector<std::exception_ptr>(size_t(runs))};
    JsonDecoderRuns::runAll(
        runs,
        [](void* opaque, qsizetype run) {
            Context& c = *static_cast<Context*>(opaque);
            try {
                for (qsizetype i = c.count * run / c.runs, end = c.count * (run + 1) / c.runs; i < end; ++i)
                    c.records[i] = T::fromJson(c.elements[size_t(i)]);
            } catch (...) {
                c.failures[size_t(run)] = std::current_exception();
            }
        },
        &context);
    for (const std::exception_ptr& failure : context.failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return out;
}

} // namespace zelvane
