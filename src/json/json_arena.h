#pragma once
// TJsonArena: the memory of one parsed tree. Values, member entries, element blocks and
// strings are cut from 64 KiB chunks one after another and never freed one by one; the
// arena goes as a whole once no value in it is alive any more. A value taken out of the
// tree keeps the arena (and with it the memory of its subtree) until its own release.
//
// A value finds its arena through the chunk it lies in: chunks are aligned to their size
// and begin with a pointer to the arena.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace melvanto {

class TJsonArena {
public:
    static constexpr size_t kChunkSize = 64 * 1024;

    // A new arena, held by its creator until Leave (one hold, counted as one live value).
    static TJsonArena* Create();
    TJsonArena(const TJsonArena&) = delete;
    TJsonArena& operator=(const TJsonArena&) = delete;

    // The arena of a value that lies in one.
    static TJsonArena* Of(const void* value) noexcept {
        const auto chunk = reinterpret_cast<uintptr_t>(value) & ~uintptr_t{kChunkSize - 1};
        return *reinterpret_cast<TJsonArena* const*>(chunk);
    }

    // Room for a value: always inside a chunk, so that Of finds the arena.
    void* AllocateValue(size_t size) {
        countMade();
        return allocate(size, alignof(void*));
    }
    // Room for member entries or element slots; large blocks stand alone.
    void* Allocate(size_t size) {
        return size > kChunkSize / 4 ? allocateLarge(size) : allocate(size, alignof(void*));
    }
    // A copy of `count` code units (nothing for an empty text), packed without padding.
    const char16_t* CopyUnits(const char16_t* units, size_t count) {
        if (count == 0) return nullptr;
        const size_t size = count * sizeof(char16_t);
        auto* copy = static_cast<char16_t*>(
            size > kChunkSize / 4 ? allocateLarge(size) : allocate(size, alignof(char16_t)));
        std::memcpy(copy, units, size);
        return copy;
    }

    // `count` values of this arena have died; the arena goes with its last one.
    void ValuesDied(int64_t count) noexcept {
        if (m_live.fetch_sub(count, std::memory_order_acq_rel) == count) destroy();
    }
    // Drops the creator's hold.
    void Leave() noexcept { ValuesDied(1); }

private:
    struct Chunk {
        TJsonArena* arena;
        Chunk* next;
    };
    struct LargeBlock {
        LargeBlock* next;
    };

    TJsonArena() = default;
    ~TJsonArena() = default;

    // Values are only made by the thread that parses, before anyone else can see the
    // arena: counting them needs no atomic step.
    void countMade() noexcept {
        m_live.store(m_live.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    void* allocate(size_t size, size_t alignment) {
        char* block = reinterpret_cast<char*>(
            (reinterpret_cast<uintptr_t>(m_next) + alignment - 1) & ~uintptr_t{alignment - 1});
        if (static_cast<size_t>(m_end - block) < size) {
            newChunk();
            block = m_next;
        }
        m_next = block + size;
        return block;
    }
    void newChunk();
    void* allocateLarge(size_t size);
    void destroy() noexcept;

    std::atomic<int64_t> m_live{1};
    char* m_next = nullptr;
    char* m_end = nullptr;
    Chunk* m_chunks = nullptr;
    LargeBlock* m_large = nullptr;
};

} // namespace melvanto
