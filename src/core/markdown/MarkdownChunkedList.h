#pragma once

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace zelvane {

// A list that grows a chunk at a time and never moves what it holds. The
// inline reader's lists run to millions of entries for a long text; in one
// block they would be a copy at every growth, and past the allocator's
// largest reused size a fresh mapping of memory for every text read, whose
// pages fault in one by one.
//
// Chunks of lists that went are kept for the next lists of their kind on the
// same thread, as many as the last list used: the reader reads every
// paragraph of a text again each time it is shown, and memory fresh from the
// system costs a page fault for every page it is first written to, more
// than the reading itself. So what is held stays what the last text needed,
// and a long text read twice costs twice one reading.
template <typename T> class MarkdownChunkedList {
public:
    MarkdownChunkedList() = default;
    MarkdownChunkedList(const MarkdownChunkedList&) = delete;
    MarkdownChunkedList& operator=(const MarkdownChunkedList&) = delete;
    ~MarkdownChunkedList()
    {
        std::vector<Chunk>& spare = spareChunks();
        const size_t used = m_chunks.size();
        for (size_t c = 0; c < used; ++c) {
            // Whatever an entry holds goes with the list.
            if constexpr (!std::is_trivially_destructible_v<T>) {
                const qsizetype filled = std::min(chunkSize, m_size - qsizetype(c) * chunkSize);
                for (qsizetype i = 0; i < filled; ++i)
                    m_chunks[c][size_t(i)] = T();
            }
            spare.push_back(std::move(m_chunks[c]));
        }
        if (spare.size() > used)
            spare.resize(used);
    }

    T& operator[](qsizetype index) { return m_chunks[size_t(index / chunkSize)][size_t(index % chunkSize)]; }
    const T& operator[](qsizetype index) const
    {
        return m_chunks[size_t(index / chunkSize)][size_t(index % chunkSize)];
    }
    qsizetype size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& back() const { return (*this)[m_size - 1]; }
    // Takes the last entry off; its chunk stays for the next.
    void pop_back()
    {
        --m_size;
        (*this)[m_size] = T();
    }
    // The index of the new entry.
    int push_back(T value)
    {
        if (m_size == qsizetype(m_chunks.size()) * chunkSize) {
            std::vector<Chunk>& spare = spareChunks();
            if (spare.empty()) {
                m_chunks.push_back(std::make_unique<T[]>(chunkSize));
            } else {
                m_chunks.push_back(std::move(spare.back()));
                spare.pop_back();
            }
        }
        (*this)[m_size] = std::move(value);
        return int(m_size++);
    }

private:
    using Chunk = std::unique_ptr<T[]>;
    static constexpr qsizetype chunkSize = 1024;

    static std::vector<Chunk>& spareChunks()
    {
        thread_local std::vector<Chunk> spare;
        return spare;
    }

    std::vector<Chunk> m_chunks;
    qsizetype m_size = 0;
};

} // namespace zelvane
