#include "json/json_avl_tree.h"

#include "json/json_node_pool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace melvanto {

namespace {

// Where a key lies relative to a member: negative on its less side (before it in walk
// order), positive on its greater side, 0 for the member itself.
int compareKey(uint32_t hash, std::u16string_view name, const TJsonMember& member) noexcept {
    if (hash != member.hash) return hash > member.hash ? -1 : 1;
    // Equal hashes are nearly always equal names, often the very characters of the member.
    if (name.size() == member.nameLength &&
        (name.data() == member.nameUnits || name == member.Name()))
        return 0;
    int byName = name.compare(member.Name());
    return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
}

} // namespace

uint32_t TJsonMember::LengthOf(std::u16string_view name) {
    if (name.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("member name too long");
    return static_cast<uint32_t>(name.size());
}

void TJsonAvlTree::Adopt(std::span<TJsonMember> members, std::span<const uint32_t> order,
                         TJsonArena& arena) {
    if (order.empty()) return;
    auto* block = static_cast<TJsonMember*>(arena.Allocate(order.size() * sizeof(TJsonMember)));
    for (size_t i = 0; i < order.size(); ++i)
        new (block + i) TJsonMember(std::move(members[order[i]]));
    m_compact = block;
    m_count = static_cast<int32_t>(order.size());
    m_isCompact = true;
}

TJsonAvlEntry* TJsonAvlTree::newEntry(uint32_t hash, std::u16string_view name) {
    const uint32_t length = TJsonMember::LengthOf(name);
    void* block = TJsonNodePool::Allocate(sizeof(TJsonAvlEntry) + name.size() * sizeof(char16_t));
    auto* entry = new (block) TJsonAvlEntry;
    auto* units = reinterpret_cast<char16_t*>(entry + 1);
    if (!name.empty()) std::memcpy(units, name.data(), name.size() * sizeof(char16_t));
    entry->hash = hash;
    entry->nameUnits = units;
    entry->nameLength = length;
    return entry;
}

void TJsonAvlTree::freeEntry(TJsonAvlEntry* entry) noexcept {
    const size_t size = sizeof(TJsonAvlEntry) + entry->nameLength * sizeof(char16_t);
    entry->~TJsonAvlEntry();
    TJsonNodePool::Release(entry, size);
}

namespace {

// Links entries[0..count) (in walk order) into the balanced tree whose root is the middle
// entry, as the compact form is searched; returns its root and sets `height`. Both sides
// of every entry differ by at most one member, so the less side is never the lower one.
TJsonAvlEntry* linkBalanced(TJsonAvlEntry* const* entries, size_t count, int& height) noexcept {
    if (count == 0) {
        height = 0;
        return nullptr;
    }
    const size_t middle = count / 2;
    TJsonAvlEntry* entry = entries[middle];
    int lessHeight = 0;
    int greaterHeight = 0;
    entry->less = linkBalanced(entries, middle, lessHeight);
    entry->greater = linkBalanced(entries + middle + 1, count - middle - 1, greaterHeight);
    entry->balance = greaterHeight - lessHeight;
    height = 1 + std::max(lessHeight, greaterHeight);
    return entry;
}

} // namespace

void TJsonAvlTree::leaveCompact() {
    const size_t count = static_cast<size_t>(m_count);
    std::unique_ptr<TJsonAvlEntry*[]> entries = std::make_unique<TJsonAvlEntry*[]>(count);
    size_t made = 0;
    try {
        for (; made < count; ++made)
            entries[made] = newEntry(m_compact[made].hash, m_compact[made].Name());
    } catch (...) {
        while (made > 0)
            freeEntry(entries[--made]);
        throw;
    }
    // Nothing below can fail: the values move over, the block stays with its arena.
    for (size_t i = 0; i < count; ++i)
        entries[i]->value = std::move(m_compact[i].value);
    int height = 0;
    m_root = linkBalanced(entries.get(), count, height);
    m_isCompact = false;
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

const TJsonMember* TJsonAvlTree::Find(uint32_t hash, std::u16string_view name) const noexcept {
    if (m_isCompact) {
        // Halving the block in walk order.
        const TJsonMember* low = m_compact;
        size_t count = static_cast<size_t>(m_count);
        while (count > 0) {
            const size_t half = count / 2;
            const TJsonMember* middle = low + half;
            const int side = compareKey(hash, name, *middle);
            if (side == 0) return middle;
            if (side > 0) {
                low = middle + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return nullptr;
    }
    const TJsonAvlEntry* entry = m_root;
    while (entry) {
        int side = compareKey(hash, name, *entry);
        if (side == 0) return entry;
        entry = side < 0 ? entry->less : entry->greater;
    }
    return nullptr;
}

TJsonMember* TJsonAvlTree::FindOrInsert(uint32_t hash, std::u16string_view name) {
    if (m_isCompact) {
        if (const TJsonMember* found = Find(hash, name)) return const_cast<TJsonMember*>(found);
        leaveCompact();
    }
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
