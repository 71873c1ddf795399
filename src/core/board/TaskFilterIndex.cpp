#include "core/board/TaskFilterIndex.h"

#include "core/board/BoardStore.h"

#include <QByteArrayView>

namespace zelvane {

namespace {

// Whether every result of `after` is one of `before`: the same filters but
// a search whose lower-cased text holds the one before.
bool narrows(const BoardFilters& after, const QByteArray& afterQuery, const BoardFilters& before,
             const QByteArray& beforeQuery)
{
    BoardFilters rest = after;
    rest.search = before.search;
    return rest == before && afterQuery.contains(beforeQuery);
}

// Kept as a child of its store, so that it goes with it.
class IndexHolder : public QObject {
public:
    explicit IndexHolder(BoardStore& store) : QObject(&store)
    {
        setObjectName(name());
        // The list held for the answers would keep a replaced board alive.
        connect(&store, &BoardStore::tasksChanged, this,
                [this, &store] { index.releaseUnless(store.tasks()); });
    }
    static QString name() { return QStringLiteral("taskFilterIndex"); }
    TaskFilterIndex index;
};

} // namespace

TaskFilterIndex& TaskFilterIndex::of(const BoardStore& store)
{
    auto& owner = const_cast<BoardStore&>(store);
    auto* holder =
        static_cast<IndexHolder*>(owner.findChild<QObject*>(IndexHolder::name(), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new IndexHolder(owner);
    return holder->index;
}

void TaskFilterIndex::clear()
{
    m_list = nullptr;
    m_listSize = 0;
    m_lowered.clear();
    m_filters.reset();
    m_query.clear();
    m_matching.clear();
}

void TaskFilterIndex::releaseUnless(const QList<Task>& tasks)
{
    if (tasks.constData() != m_list || tasks.size() != m_listSize)
        clear();
}

void TaskFilterIndex::lowerAll(const QList<Task>& tasks)
{
    m_lowered.resize(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const Task& task = tasks[i];
        Lowered& lowered = m_lowered[i];
        lowered.text = task.title.toLower().toUtf8();
        lowered.titleSize = lowered.text.size();
        if (task.description)
            lowered.text += task.description->toLower().toUtf8();
        lowered.text.squeeze();
    }
}

bool TaskFilterIndex::searchPasses(qsizetype index, const QByteArray& query) const
{
    // Title and description are searched apart: a match may not run from
    // the end of one into the other.
    const Lowered& lowered = m_lowered[index];
    const QByteArrayView text(lowered.text);
    return text.first(lowered.titleSize).contains(query) || text.sliced(lowered.titleSize).contains(query);
}

const QList<qsizetype>& TaskFilterIndex::matching(const QList<Task>& tasks, const BoardFilters& filters)
{
    releaseUnless(tasks);
    m_list = tasks.constData();
    m_listSize = tasks.size();
    if (m_filters && *m_filters == filters)
        return m_matching;
    const QByteArray query = filters.search.toLower().toUtf8();
    if (!filters.search.isEmpty() && m_lowered.size() != tasks.size())
        lowerAll(tasks);
    BoardFilters rest = filters;
    rest.search.clear();
    const bool restActive = rest.isActive();
    const auto passes = [&](qsizetype i) {
        return (query.isEmpty() || searchPasses(i, query)) && (!restActive || rest.matches(tasks[i]));
    };
    QList<qsizetype> out;
    if (m_filters && narrows(filters, query, *m_filters, m_query)) {
        out.reserve(m_matching.size());
        for (const qsizetype i : std::as_const(m_matching))
            if (passes(i))
                out.append(i);
    } else {
        for (qsizetype i = 0; i < tasks.size(); ++i)
            if (passes(i))
                out.append(i);
    }
    m_matching = std::move(out);
    m_filters = filters;
    m_query = query;
    return m_matching;
}

} // namespace zelvane
