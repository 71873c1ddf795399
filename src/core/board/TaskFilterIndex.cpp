#include "core/board/TaskFilterIndex.h"

#include "core/board/BoardStore.h"

#include <QStringView>
#include <algorithm>
#include <cstring>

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

// Never part of UTF-8: it ends each title and description in the index's
// text, so a match found there lies within one of them.
constexpr char separator = char(0xFF);

// Appends the text lower-cased, as UTF-8. Text that is all ASCII (most of a
// board) changes only in A to Z, and is lower-cased by hand; other text goes
// through the Unicode tables.
void appendLowered(QByteArray& out, const QString& text)
{
    const qsizetype from = out.size();
    out.resize(from + text.size());
    char* to = out.data() + from;
    const char16_t* chars = QStringView(text).utf16();
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t c = chars[i];
        if (c >= 0x80) {
            out.truncate(from);
            out.append(text.toLower().toUtf8());
            return;
        }
        to[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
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
    m_text.clear();
    m_starts.clear();
    m_columns.clear();
    m_columnsSorted = false;
    m_filters.reset();
    m_query.clear();
    m_matching.clear();
    m_passes.clear();
}

void TaskFilterIndex::releaseUnless(const QList<Task>& tasks)
{
    if (tasks.constData() != m_list || tasks.size() != m_listSize)
        clear();
}

void TaskFilterIndex::lowerAll(const QList<Task>& tasks)
{
    qsizetype size = 0;
    for (const Task& task : tasks)
        size += task.title.size() + (task.description ? task.description->size() : 0) + 2;
    m_text.clear();
    m_text.reserve(size);
    m_starts.resize(tasks.size() + 1);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        m_starts[i] = m_text.size();
        appendLowered(m_text, tasks[i].title);
        m_text.append(separator);
        if (tasks[i].description)
            appendLowered(m_text, *tasks[i].description);
        m_text.append(separator);
    }
    m_starts[tasks.size()] = m_text.size();
}

bool TaskFilterIndex::searchPasses(qsizetype position, const QByteArray& query) const
{
    const qsizetype from = m_starts[position];
    return memmem(m_text.constData() + from, size_t(m_starts[position + 1] - from), query.constData(),
                  size_t(query.size())) != nullptr;
}

const QList<qsizetype>& TaskFilterIndex::matching(const QList<Task>& tasks, const BoardFilters& filters)
{
    releaseUnless(tasks);
    m_list = tasks.constData();
    m_listSize = tasks.size();
    if (m_filters && *m_filters == filters)
        return m_matching;
    const QByteArray query = filters.search.toLower().toUtf8();
    if (!query.isEmpty() && m_starts.size() != tasks.size() + 1)
        lowerAll(tasks);
    BoardFilters rest = filters;
    rest.search.clear();
    const bool restActive = rest.isActive();
    QList<qsizetype> out;
    if (m_filters && narrows(filters, query, *m_filters, m_query)) {
        out.reserve(m_matching.size());
        for (const qsizetype i : std::as_const(m_matching))
            if ((query.isEmpty() || searchPasses(i, query)) && (!restActive || rest.matches(tasks[i])))
                out.append(i);
    } else if (!query.isEmpty()) {
        // One pass through the whole text: each match names its task, and
        // the rest of that task's text is skipped.
        const char* text = m_text.constData();
        const qsizetype end = m_text.size();
        for (qsizetype at = 0; at < end;) {
            const void* hit = memmem(text + at, size_t(end - at), query.constData(), size_t(query.size()));
            if (!hit)
                break;
            const qsizetype offset = static_cast<const char*>(hit) - text;
            const qsizetype i =
                std::upper_bound(m_starts.cbegin(), m_starts.cend(), offset) - m_starts.cbegin() - 1;
            if (!restActive || rest.matches(tasks[i]))
                out.append(i);
            at = m_starts[i + 1];
        }
    } else {
        for (qsizetype i = 0; i < tasks.size(); ++i)
            if (rest.matches(tasks[i]))
                out.append(i);
    }
    m_passes.fill(false, tasks.size());
    for (const qsizetype i : std::as_const(out))
        m_passes[i] = true;
    m_matching = std::move(out);
    m_filters = filters;
    m_query = query;
    return m_matching;
}

void TaskFilterIndex::sortColumns(const QList<Task>& tasks)
{
    m_columns.clear();
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (tasks[i].columnId)
            m_columns[*tasks[i].columnId].append(i);
    // By order value, ties in the list's order (as `BoardStore::tasks`).
    for (QList<qsizetype>& positions : m_columns)
        std::stable_sort(positions.begin(), positions.end(), [&tasks](qsizetype a, qsizetype b) {
            return tasks[a].order.value_or(0) < tasks[b].order.value_or(0);
        });
    m_columnsSorted = true;
}

QList<qsizetype> TaskFilterIndex::inColumn(const QList<Task>& tasks, const QString& columnId,
                                           const BoardFilters& filters)
{
    releaseUnless(tasks);
    m_list = tasks.constData();
    m_listSize = tasks.size();
    if (!m_columnsSorted)
        sortColumns(tasks);
    const QList<qsizetype> all = m_columns.value(columnId);
    if (!filters.isActive())
        return all;
    matching(tasks, filters);
    QList<qsizetype> out;
    out.reserve(all.size());
    for (const qsizetype i : all)
        if (m_passes[i])
            out.append(i);
    return out;
}

} // namespace zelvane
