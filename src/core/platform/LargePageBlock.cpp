/*
 * Maps anonymous memory with a large page to spare, cuts off the ends outside the aligned part and
 * keeps the rest until destruction. An object either owns one mapping or holds null and zero, and
 * a move empties its source, so no mapping is released twice.
 */
#include "core/platform/LargePageBlock.h"

#include <cstdint>
#include <sys/mman.h>
#include <utility>

namespace zelvane {

LargePageBlock::LargePageBlock(std::size_t bytes)
{
    if (bytes == 0)
        return;
    const std::size_t size = (bytes + largePage - 1) & ~(largePage - 1);
    // Mapped a large page longer than needed, then cut to the boundary: the
    // system places a mapping wherever it has room.
    const std::size_t mapped = size + largePage;
    void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    // With 2 MB wanted and start at 3 MB, the mapping runs to 7 MB: aligned is 4 MB, and the
    // stretches 3 to 4 and 6 to 7 are unmapped.
    const std::uintptr_t aligned = (start + largePage - 1) & ~std::uintptr_t(largePage - 1);
    if (aligned > start)
        munmap(at, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    m_data = reinterpret_cast<void*>(aligned);
    m_size = size;
#ifdef MADV_HUGEPAGE
    // Only advice: the result is ignored, and the block works in small pages too.
    madvise(m_data, m_size, MADV_HUGEPAGE);
#endif
}

LargePageBlock::~LargePageBlock()
{
    if (m_data)
        munmap(m_data, m_size);
}

LargePageBlock::LargePageBlock(LargePageBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

LargePageBlock& LargePageBlock::operator=(LargePageBlock&& other) noexcept
{
    if (this != &other) {
        if (m_data)
            munmap(m_data, m_size);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

} // namespace zelvane
