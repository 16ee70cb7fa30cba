#pragma once
// TJsonAvlTree: a height-balanced search tree of named entries keyed by a 32-bit name
// hash and the name. An entry lies on the less side of another when its hash is greater
// (unsigned), or the hashes are equal and its name is smaller, so that an in-order walk,
// less side first, yields falling hashes and, for equal hashes, rising names.
//
// A tree is built in one of two ways. Entry by entry (StoreMember): each entry is a block
// of the node pool with its name behind it, and the balance is restored after every
// insertion. All at once (a parsed object, when its `}` is read): the members are sorted,
// and the balanced tree is laid out in one block of the parse's arena, root first, each
// entry before its subtrees. Inserting into such a tree first copies it entry by entry.

#include "json/json_arena.h"
#include "json/json_handle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace melvanto {

struct TJsonAvlEntry {
    TJsonAvlEntry* greater = nullptr;
    TJsonAvlEntry* less = nullptr;
    // Height of the greater side minus height of the less side: -1, 0 or +1.
    int32_t balance = 0;
    uint32_t hash = 0;
    // The characters lie behind the entry, or in the arena of the tree's parse.
    std::u16string_view name;
    IJsonValue value;
};

// A member collected for a tree built all at once.
struct TJsonPendingMember {
    uint32_t hash;
    std::u16string_view name;
    IJsonValue value;
};

class TJsonAvlTree {
public:
    // An AVL tree holding fewer than 2^31 entries is at most 44 levels high.
    static constexpr int32_t kMaxHeight = 48;

    TJsonAvlTree() = default;
    TJsonAvlTree(const TJsonAvlTree&) = delete;
    TJsonAvlTree& operator=(const TJsonAvlTree&) = delete;
    ~TJsonAvlTree();

    int32_t Count() const noexcept { return m_count; }
    const TJsonAvlEntry* Root() const noexcept { return m_root; }

    // The entry with exactly this hash and name, or null.
    const TJsonAvlEntry* Find(uint32_t hash, std::u16string_view name) const noexcept;
    // The entry with this hash and name; a new one (with a nil value) is linked in and the
    // balance restored when there is none.
    TJsonAvlEntry* FindOrInsert(uint32_t hash, std::u16string_view name);
    // Builds the tree of an empty table from `members` (in text order, names lying in
    // `arena`) in one block of `arena`. Of equal names the last one's value is kept;
    // the members' values are left nil.
    void Adopt(std::span<TJsonPendingMember> members, TJsonArena& arena);
    // Removes every entry, handing its value to `sink` (as TJsonValue*, null for nil)
    // with the entry's reference.
    template <typename Sink> void DrainValues(Sink&& sink) noexcept {
        TJsonAvlEntry* top = m_root;
        const int32_t count = m_count;
        m_root = nullptr;
        m_count = 0;
        if (m_inArena) {
            // One block, root first: nothing to free.
            m_inArena = false;
            for (int32_t i = 0; i < count; ++i)
                sink(top[i].value.get());
            return;
        }
        // Rotate less-side children up until the top has none, then free the top: every
        // entry goes without recursion and without a stack.
        while (top) {
            if (top->less) {
                top = rotateTowardGreater(top);
                continue;
            }
            TJsonAvlEntry* next = top->greater;
            sink(top->value.Detach());
            freeEntry(top);
            top = next;
        }
    }

private:
    // Single rotations: lift the greater-side / less-side child of `top` above it.
    // Each returns the new top of the subtree.
    static TJsonAvlEntry* rotateTowardLess(TJsonAvlEntry* top) noexcept {
        TJsonAvlEntry* up = top->greater;
        top->greater = up->less;
        up->less = top;
        return up;
    }
    static TJsonAvlEntry* rotateTowardGreater(TJsonAvlEntry* top) noexcept {
        TJsonAvlEntry* up = top->less;
        top->less = up->greater;
        up->greater = top;
        return up;
    }
    // Rebalances a subtree whose top has a balance of +2 or -2 after an insertion below
    // it; the subtree gets back the height it had before that insertion.
    static TJsonAvlEntry* rebalance(TJsonAvlEntry* top) noexcept;
    // An entry of the pool with a copy of `name` behind it, and its release.
    static TJsonAvlEntry* newEntry(uint32_t hash, std::u16string_view name);
    static void freeEntry(TJsonAvlEntry* entry) noexcept;
    // Copies a tree built all at once into entries of the pool, link for link.
    void leaveArena();

    TJsonAvlEntry* m_root = nullptr;
    int32_t m_count = 0;
    // The entries are one block in an arena (see Adopt).
    bool m_inArena = false;
};

} // namespace melvanto
