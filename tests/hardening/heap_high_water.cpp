#include "hardening/heap_high_water.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define MELVANTO_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MELVANTO_HEAP_FROM_SANITIZER 1
#endif
#endif

#ifdef MELVANTO_HEAP_FROM_SANITIZER
#include <mutex>

// The sanitizer runtime's allocator hooks.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, std::size_t),
                                              void (*onRelease)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#else
#include <malloc.h>
#endif

namespace {

// Signed: a block the count never saw (one the loader handed out before this binary's
// allocator took over) may be released through it.
std::atomic<std::int64_t> g_inUse{0};
std::atomic<std::int64_t> g_peak{0};

void counted(std::size_t bytes) {
    const std::int64_t now =
        g_inUse.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed) +
        static_cast<std::int64_t>(bytes);
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void released(std::size_t bytes) {
    g_inUse.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
}

#ifdef MELVANTO_HEAP_FROM_SANITIZER

void onAllocate(const volatile void*, std::size_t bytes) {
    counted(bytes);
}

// Called while the block is still allocated, so its size can still be asked for.
void onRelease(const volatile void* block) {
    released(__sanitizer_get_allocated_size(block));
}

void startCounting() {
    static std::once_flag once;
    std::call_once(once, [] { __sanitizer_install_malloc_and_free_hooks(onAllocate, onRelease); });
}

#else

void startCounting() {}

#endif

} // namespace

#ifndef MELVANTO_HEAP_FROM_SANITIZER

// The C library's own allocator under its exported names; the definitions below take the
// public names for the whole process and count what passes through them.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

void* countedBlock(void* block) {
    if (block != nullptr) counted(malloc_usable_size(block));
    return block;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    return countedBlock(__libc_malloc(size));
}

void free(void* block) noexcept {
    if (block == nullptr) return;
    released(malloc_usable_size(block));
    __libc_free(block);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    return countedBlock(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) noexcept {
    const std::size_t before = block != nullptr ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    // A size of 0 frees the block and gives back nothing; any other failure keeps it.
    if (moved != nullptr || size == 0) released(before);
    return countedBlock(moved);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return countedBlock(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return countedBlock(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* aligned = countedBlock(__libc_memalign(alignment, size));
    if (aligned == nullptr) return ENOMEM;
    *block = aligned;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    return countedBlock(__libc_valloc(size));
}

void* pvalloc(std::size_t size) noexcept {
    return countedBlock(__libc_pvalloc(size));
}

} // extern "C"

#endif

namespace melvanto::testing {

HeapHighWater::HeapHighWater() {
    startCounting();
    m_start = g_inUse.load();
    g_peak.store(m_start);
}

std::size_t HeapHighWater::PeakGrowth() const {
    const std::int64_t peak = g_peak.load();
    return peak > m_start ? static_cast<std::size_t>(peak - m_start) : 0;
}

} // namespace melvanto::testing
