#pragma once

#include <cstddef>

namespace zelvane {

// A block of memory of its own mapping, starting on a 2 MB boundary and
// asked to be backed by 2 MB pages where the system gives them.
//
// For a large buffer filled at once and let go soon after (the JSON reader's
// tape and indexes for a whole board): such a buffer is fresh memory every
// time, and the system hands memory over a 4 KB page at a time, each a
// fault; on a virtual machine a board's worth of faults cost more than
// reading the board. Memory from malloc cannot be helped after the fact: a
// block of its own mapping starts wherever the system put it, and the
// stretch before its first 2 MB boundary (where the filling begins) stays in
// small pages. The pages go back whole when the block is destroyed.
class LargePageBlock {
public:
    LargePageBlock() = default;
    // Maps at least `bytes`; an empty block when the system refuses.
    explicit LargePageBlock(std::size_t bytes);
    ~LargePageBlock();
    LargePageBlock(LargePageBlock&& other) noexcept;
    LargePageBlock& operator=(LargePageBlock&& other) noexcept;
    LargePageBlock(const LargePageBlock&) = delete;
    LargePageBlock& operator=(const LargePageBlock&) = delete;

    void* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

    // Blocks are whole large pages.
    static constexpr std::size_t largePage = std::size_t(2) * 1024 * 1024;

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace zelvane
