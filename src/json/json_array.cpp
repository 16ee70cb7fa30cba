/*
 * Keeps an array's elements either in a block cut from a parse's arena, marked by the low bit of
 * m_block, or in a pool block sized to a power of two. Capacity is a separate number that mirrors
 * doubling growth. The real block grows through ownBlockSlots. Storing past the end of an arena
 * block moves the elements into a pool block, and clear destroys the handles and gives pool blocks
 * back.
 */
#include "json/json_array.h"

#include "json/json_node_pool.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <new>

namespace melvanto {

namespace {

// An index of this value would make the count overflow, so SetItemAt refuses it.
constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();

// The capacity after storing at `index`: doubled, or index + 1 when that is not enough.
int32_t grownCapacity(int32_t capacity, int32_t index) noexcept {
    if (index < capacity) return capacity;
    // Doubling is done in 64 bits and clamped, so a capacity near the maximum cannot overflow: 32
    // with index 32 gives 64, and 32 with index 100 gives 101.
    const int64_t doubled = std::min<int64_t>(int64_t{capacity} * 2, kMaxCount);
    return index < doubled ? static_cast<int32_t>(doubled) : index + 1;
}

} // namespace

IJsonValue TJsonArray::ItemAt(int32_t index) const {
    if (index < 0 || index >= m_count) return {};
    return slots()[static_cast<size_t>(index)];
}

size_t TJsonArray::ownBlockSlots(int32_t count) noexcept {
    // Counts round up to a power of two, at least 4: 3 gives 4, 5 gives 8, 0 gives no block.
    return count == 0 ? 0 : std::bit_ceil(std::max<size_t>(static_cast<size_t>(count), 4));
}

void TJsonArray::reserveFor(int32_t count) {
    // A pool block already has room while count fits its rounded size. An arena block holds
    // exactly m_count slots, so it always moves.
    if (!blockInArena() && static_cast<size_t>(count) <= ownBlockSlots(m_count)) return;
    const size_t slotsWanted = ownBlockSlots(count);
    auto* block =
        static_cast<IJsonValue*>(TJsonNodePool::Allocate(slotsWanted * sizeof(IJsonValue)));
    IJsonValue* old = slots();
    // Handles hold a bare pointer: moving them is copying their bytes.
    std::uninitialized_move(old, old + m_count, block);
    // The tail slots are made nil so that skipped indexes read as nil and clear can destroy the
    // whole block.
    std::uninitialized_value_construct(block + m_count, block + slotsWanted);
    if (!blockInArena() && old)
        TJsonNodePool::Release(old, ownBlockSlots(m_count) * sizeof(IJsonValue));
    // The new block has no arena bit, so later growth and clear release it to the pool.
    m_block = reinterpret_cast<uintptr_t>(block);
}

void TJsonArray::SetItemAt(int32_t index, IJsonValue value) {
    if (index < 0 || index == kMaxCount) return;
    m_capacity = grownCapacity(m_capacity, index);
    if (index >= m_count) {
        reserveFor(index + 1);
        m_count = index + 1;
    }
    // The assignment releases whatever reference the slot held before.
    slots()[static_cast<size_t>(index)] = std::move(value);
}

int32_t TJsonArray::AppendItem(IJsonValue value) {
    int32_t index = ItemCount();
    SetItemAt(index, std::move(value));
    return index;
}

void TJsonArray::Adopt(std::span<IJsonValue> items, TJsonArena& arena) {
    if (items.empty()) return;
    const int32_t count = static_cast<int32_t>(items.size());
    auto* block = static_cast<IJsonValue*>(arena.Allocate(items.size() * sizeof(IJsonValue)));
    std::uninitialized_move(items.begin(), items.end(), block);
    // The low bit tags the block as arena memory, which is never released here.
    m_block = reinterpret_cast<uintptr_t>(block) | kInArena;
    m_count = count;
    int32_t capacity = kInitialCapacity;
    // The capacity is rebuilt by repeated doubling: 100 elements give 32, 64, then 128.
    while (capacity < count)
        capacity = grownCapacity(capacity, capacity);
    m_capacity = capacity;
}

void TJsonArray::clear() noexcept {
    IJsonValue* items = slots();
    if (!items) return;
    if (!blockInArena()) {
        // A pool block's tail slots were constructed in reserveFor too, so the whole rounded block
        // is destroyed.
        const size_t slotCount = ownBlockSlots(m_count);
        std::destroy_n(items, slotCount);
        TJsonNodePool::Release(items, slotCount * sizeof(IJsonValue));
    } else {
        // An arena block holds only m_count constructed handles, and its memory goes with the
        // arena.
        std::destroy_n(items, m_count);
    }
    m_block = 0;
    m_count = 0;
}

} // namespace melvanto
