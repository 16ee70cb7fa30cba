#pragma once
// TJsonArray: the elements of an array value, one block of slots that each hold one
// reference or nil. The capacity starts at 32 and grows by doubling (or to index + 1).
// The block behind it is filled in as elements arrive, also growing by doubling, so that
// the many small arrays of a reply do not each hold 32 slots. A parsed array gets a block
// of exactly its elements in the arena of its parse, once, when it is complete; storing
// past its end later moves the elements to a block of its own.

#include "json/json_arena.h"
#include "json/json_handle.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace melvanto {

class TJsonArray {
public:
    static constexpr int32_t kInitialCapacity = 32;

    TJsonArray() = default;
    TJsonArray(const TJsonArray&) = delete;
    TJsonArray& operator=(const TJsonArray&) = delete;
    ~TJsonArray() { clear(); }

    int32_t ItemCount() const noexcept { return m_count; }
    int32_t Capacity() const noexcept { return m_capacity; }

    // The element at `index` (a reference of the caller's own), or nil outside
    // 0..ItemCount-1 and for a nil slot.
    IJsonValue ItemAt(int32_t index) const;
    // The element at a valid index without taking a reference (null for a nil slot).
    const TJsonValue* PeekAt(int32_t index) const noexcept {
        return slots()[static_cast<size_t>(index)].get();
    }
    // Stores `value` at `index`, growing the storage and raising ItemCount to index + 1
    // when needed; slots passed over hold nil. A negative index, or one that no count
    // could reach, stores nothing.
    void SetItemAt(int32_t index, IJsonValue value);
    // Stores `value` at index ItemCount; returns the index used.
    int32_t AppendItem(IJsonValue value);
    // Takes over the elements of an empty array at once, in a block cut from `arena`;
    // `items` are left nil. The capacity is what appending them one by one would give.
    void Adopt(std::span<IJsonValue> items, TJsonArena& arena);

    // Hands the value of every slot to `sink` (as TJsonValue*, null for nil) with the
    // slot's reference, then empties the storage.
    template <typename Sink> void DrainItems(Sink&& sink) noexcept {
        IJsonValue* items = slots();
        if (blockInArena()) {
            // The block goes with its arena: the handles need no clearing.
            for (int32_t i = 0; i < m_count; ++i) {
                // The values lie apart from the block: ask for the next ones early.
                if (i + 4 < m_count) __builtin_prefetch(items[i + 4].get());
                sink(items[i].get());
            }
            m_block = 0;
            m_count = 0;
            return;
        }
        for (int32_t i = 0; i < m_count; ++i)
            sink(items[i].Detach());
        clear();
    }

private:
    // The block's low bit marks one that lies in an arena (never freed here).
    static constexpr uintptr_t kInArena = 1;

    IJsonValue* slots() const noexcept {
        return reinterpret_cast<IJsonValue*>(m_block & ~kInArena);
    }
    bool blockInArena() const noexcept { return (m_block & kInArena) != 0; }
    // Slots in a block of this array's own holding `count` elements.
    static size_t ownBlockSlots(int32_t count) noexcept;
    // Makes room for `count` elements in a block of the array's own.
    void reserveFor(int32_t count);
    void clear() noexcept;

    uintptr_t m_block = 0;
    int32_t m_count = 0;
    int32_t m_capacity = kInitialCapacity;
};

} // namespace melvanto
