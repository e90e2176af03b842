// SPDX-License-Identifier: Apache-2.0
#include "bench/screen/allocationcount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces global operator new and delete to keep three process-wide totals: successful
// allocations, bytes now held, and their peak. Both forms of new pass their block through
// counted(), and every delete shown ends in the plain one, which takes the same usable size off
// again before freeing.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> heldBytes{0};
std::atomic<std::uint64_t> peakBytes{0};

} // namespace

std::uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t peakHeapBytes() {
    return peakBytes.load(std::memory_order_relaxed);
}

void resetPeakHeapBytes() {
    // The new peak starts from the bytes still held, not from zero, so blocks allocated earlier
    // keep counting.
    peakBytes.store(heldBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

namespace {

void* counted(void* p) {
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the total before the addition, so the size is added once more.
    const std::uint64_t held =
        heldBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) +
        malloc_usable_size(p);
    if (held > peakBytes.load(std::memory_order_relaxed)) {
        peakBytes.store(held, std::memory_order_relaxed);
    }
    return p;
}

} // namespace

void* operator new(std::size_t size) {
    // malloc(0) may return null, which counted() would report as std::bad_alloc.
    return counted(std::malloc(size == 0 ? 1 : size));
}

// The site summary's name index asks for huge-page alignment.
void* operator new(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 128.
    return counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}

void operator delete(void* p) noexcept {
    if (p != nullptr) {
        // The size must be read while the block is still allocated.
        heldBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    }
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}
