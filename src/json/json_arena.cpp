/*
 * Carves an arena's memory from chunks aligned to their own size. Create puts the arena object
 * right after the first chunk's header. newChunk pushes new chunks onto the front of the list, and
 * allocateLarge keeps oversized blocks in a separate list. destroy frees both lists once the live
 * count reaches zero.
 */
#include "json/json_arena.h"

#include <new>

namespace melvanto {

namespace {

// Alignment equal to the chunk size is what lets Of mask a value's address down to its chunk
// header.
constexpr std::align_val_t kChunkAlignment{TJsonArena::kChunkSize};

} // namespace

TJsonArena* TJsonArena::Create() {
    // The arena lives at the start of its first chunk.
    void* first = ::operator new(kChunkSize, kChunkAlignment);
    auto* chunk = static_cast<Chunk*>(first);
    auto* arena = new (static_cast<char*>(first) + sizeof(Chunk)) TJsonArena;
    chunk->arena = arena;
    chunk->next = nullptr;
    arena->m_chunks = chunk;
    // Bump allocation in the first chunk starts right after the arena object.
    arena->m_next = reinterpret_cast<char*>(arena + 1);
    arena->m_end = static_cast<char*>(first) + kChunkSize;
    return arena;
}

void TJsonArena::newChunk() {
    auto* chunk = static_cast<Chunk*>(::operator new(kChunkSize, kChunkAlignment));
    chunk->arena = this;
    chunk->next = m_chunks;
    m_chunks = chunk;
    // Any room left in the previous chunk is abandoned; allocation continues only in the newest
    // chunk.
    m_next = reinterpret_cast<char*>(chunk + 1);
    m_end = reinterpret_cast<char*>(chunk) + kChunkSize;
}

void* TJsonArena::allocateLarge(size_t size) {
    auto* block = static_cast<LargeBlock*>(::operator new(sizeof(LargeBlock) + size));
    block->next = m_large;
    m_large = block;
    // These blocks are not chunk-aligned, so Of cannot find an arena from them; AllocateValue
    // never uses them for that reason.
    return block + 1;
}

void TJsonArena::destroy() noexcept {
    for (LargeBlock* block = m_large; block;) {
        LargeBlock* next = block->next;
        ::operator delete(block);
        block = next;
    }
    // The first chunk holds the arena itself: it goes last.
    Chunk* chunk = m_chunks;
    // The chunk list is read before the destructor runs, because the arena's fields must not be
    // touched afterwards.
    this->~TJsonArena();
    while (chunk) {
        Chunk* next = chunk->next;
        ::operator delete(chunk, kChunkAlignment);
        chunk = next;
    }
}

} // namespace melvanto
