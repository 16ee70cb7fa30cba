#include "json/json_avl_tree.h"

#include "json/json_node_pool.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace melvanto {

namespace {

// Where a key lies relative to an entry: negative on its less side, positive on its
// greater side, 0 for the entry itself.
int compareKey(uint32_t hash, std::u16string_view name, const TJsonAvlEntry& entry) noexcept {
    if (hash != entry.hash) return hash > entry.hash ? -1 : 1;
    int byName = name.compare(entry.name);
    return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
}

// Lays out the balanced tree of the members at order[0..count) at `next`, root first;
// returns its root and sets `height`. The middle member is the root, so both sides differ
// by at most one member and at most one level: the less side is never the lower one.
TJsonAvlEntry* buildBalanced(std::span<TJsonPendingMember> members, const uint32_t* order,
                             size_t count, TJsonAvlEntry*& next, int& height) noexcept {
    if (count == 0) {
        height = 0;
        return nullptr;
    }
    const size_t middle = count / 2;
    TJsonPendingMember& member = members[order[middle]];
    TJsonAvlEntry* entry = new (next++) TJsonAvlEntry;
    entry->hash = member.hash;
    entry->name = member.name;
    entry->value = std::move(member.value);
    int lessHeight = 0;
    int greaterHeight = 0;
    entry->less = buildBalanced(members, order, middle, next, lessHeight);
    entry->greater =
        buildBalanced(members, order + middle + 1, count - middle - 1, next, greaterHeight);
    entry->balance = greaterHeight - lessHeight;
    height = 1 + std::max(lessHeight, greaterHeight);
    return entry;
}

void sortKeys(uint64_t* keys, size_t count) {
    // Objects of a reply are small: insertion sort beats the general one there.
    if (count > 32) {
        std::sort(keys, keys + count);
        return;
    }
    for (size_t i = 1; i < count; ++i) {
        const uint64_t key = keys[i];
        size_t j = i;
        for (; j > 0 && keys[j - 1] > key; --j)
            keys[j] = keys[j - 1];
        keys[j] = key;
    }
}

} // namespace

void TJsonAvlTree::Adopt(std::span<TJsonPendingMember> members, TJsonArena& arena) {
    if (members.empty()) return;
    const size_t count = members.size();
    // Walk order: falling hash first. A key of the complemented hash and the position in
    // the text sorts small integers instead of members.
    uint64_t local[64];
    std::unique_ptr<uint64_t[]> heap;
    uint64_t* keys = count <= 64 ? local : (heap = std::make_unique<uint64_t[]>(count)).get();
    for (size_t i = 0; i < count; ++i)
        keys[i] = uint64_t{~members[i].hash} << 32 | i;
    sortKeys(keys, count);
    // The positions, in walk order; equal hashes (rare) go by rising name, then position.
    auto* order = reinterpret_cast<uint32_t*>(keys);
    for (size_t i = 0; i < count; ++i)
        order[i] = static_cast<uint32_t>(keys[i]);
    for (size_t i = 0; i < count;) {
        size_t j = i + 1;
        while (j < count && members[order[j]].hash == members[order[i]].hash)
            ++j;
        if (j - i > 1) {
            std::sort(order + i, order + j, [&](uint32_t a, uint32_t b) {
                const int byName = members[a].name.compare(members[b].name);
                return byName != 0 ? byName < 0 : a < b;
            });
        }
        i = j;
    }
    // Of a run of equal names only the last in the text keeps its value.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        TJsonPendingMember& member = members[order[i]];
        if (i + 1 < count && member.hash == members[order[i + 1]].hash &&
            member.name == members[order[i + 1]].name) {
            member.value.Reset();
            continue;
        }
        order[kept++] = order[i];
    }
    auto* block = static_cast<TJsonAvlEntry*>(arena.Allocate(kept * sizeof(TJsonAvlEntry)));
    TJsonAvlEntry* next = block;
    int height = 0;
    m_root = buildBalanced(members, order, kept, next, height);
    m_count = static_cast<int32_t>(kept);
    m_inArena = true;
}

TJsonAvlEntry* TJsonAvlTree::newEntry(uint32_t hash, std::u16string_view name) {
    void* block = TJsonNodePool::Allocate(sizeof(TJsonAvlEntry) + name.size() * sizeof(char16_t));
    auto* entry = new (block) TJsonAvlEntry;
    auto* units = reinterpret_cast<char16_t*>(entry + 1);
    if (!name.empty()) std::memcpy(units, name.data(), name.size() * sizeof(char16_t));
    entry->hash = hash;
    entry->name = std::u16string_view(units, name.size());
    return entry;
}

void TJsonAvlTree::freeEntry(TJsonAvlEntry* entry) noexcept {
    const size_t size = sizeof(TJsonAvlEntry) + entry->name.size() * sizeof(char16_t);
    entry->~TJsonAvlEntry();
    TJsonNodePool::Release(entry, size);
}

void TJsonAvlTree::leaveArena() {
    const size_t count = static_cast<size_t>(m_count);
    TJsonAvlEntry* block = m_root;
    std::vector<TJsonAvlEntry*> copies(count);
    for (size_t i = 0; i < count; ++i) {
        copies[i] = newEntry(block[i].hash, block[i].name);
        copies[i]->balance = block[i].balance;
    }
    auto copyOf = [&](const TJsonAvlEntry* entry) {
        return entry ? copies[static_cast<size_t>(entry - block)] : nullptr;
    };
    for (size_t i = 0; i < count; ++i) {
        copies[i]->less = copyOf(block[i].less);
        copies[i]->greater = copyOf(block[i].greater);
        copies[i]->value = std::move(block[i].value);
    }
    m_root = copies[0];
    m_inArena = false;
}

TJsonAvlEntry* TJsonAvlTree::rebalance(TJsonAvlEntry* top) noexcept {
    if (top->balance > 0) {
        TJsonAvlEntry* child = top->greater;
        if (child->balance > 0) {
            top->balance = 0;
            child->balance = 0;
            return rotateTowardLess(top);
        }
        TJsonAvlEntry* grand = child->less;
        top->balance = grand->balance > 0 ? -1 : 0;
        child->balance = grand->balance < 0 ? 1 : 0;
        grand->balance = 0;
        top->greater = rotateTowardGreater(child);
        return rotateTowardLess(top);
    }
    TJsonAvlEntry* child = top->less;
    if (child->balance < 0) {
        top->balance = 0;
        child->balance = 0;
        return rotateTowardGreater(top);
    }
    TJsonAvlEntry* grand = child->greater;
    top->balance = grand->balance < 0 ? 1 : 0;
    child->balance = grand->balance > 0 ? -1 : 0;
    grand->balance = 0;
    top->less = rotateTowardLess(child);
    return rotateTowardGreater(top);
}

TJsonAvlTree::~TJsonAvlTree() {
    DrainValues([](TJsonValue* value) { IJsonValue::Adopt(value).Reset(); });
}

const TJsonAvlEntry* TJsonAvlTree::Find(uint32_t hash, std::u16string_view name) const noexcept {
    const TJsonAvlEntry* entry = m_root;
    while (entry) {
        int side = compareKey(hash, name, *entry);
        if (side == 0) return entry;
        entry = side < 0 ? entry->less : entry->greater;
    }
    return nullptr;
}

TJsonAvlEntry* TJsonAvlTree::FindOrInsert(uint32_t hash, std::u16string_view name) {
    // The links walked through, from the root's down to the empty one.
    TJsonAvlEntry** links[kMaxHeight + 1];
    int32_t depth = 0;
    TJsonAvlEntry** link = &m_root;
    while (*link) {
        int side = compareKey(hash, name, **link);
        if (side == 0) return *link;
        links[depth++] = link;
        link = side < 0 ? &(*link)->less : &(*link)->greater;
    }
    if (m_inArena) {
        // The links walked through lie in the block about to be copied.
        leaveArena();
        return FindOrInsert(hash, name);
    }
    TJsonAvlEntry* entry = newEntry(hash, name);
    *link = entry;
    ++m_count;

    // Walk back up: each ancestor's side that grew gains one; stop where the height of a
    // subtree is unchanged or after the one rotation an insertion may need.
    TJsonAvlEntry* child = entry;
    while (depth > 0) {
        TJsonAvlEntry** parentLink = links[--depth];
        TJsonAvlEntry* parent = *parentLink;
        parent->balance += parent->greater == child ? 1 : -1;
        if (parent->balance == 0) break;
        if (parent->balance == 2 || parent->balance == -2) {
            *parentLink = rebalance(parent);
            break;
        }
        child = parent;
    }
    return entry;
}

} // namespace melvanto
