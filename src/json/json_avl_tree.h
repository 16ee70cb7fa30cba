#pragma once
// TJsonAvlTree: a height-balanced search tree of named entries keyed by a 32-bit name
// hash and the name. An entry lies on the less side of another when its hash is greater
// (unsigned), or the hashes are equal and its name is smaller, so that an in-order walk,
// less side first, yields falling hashes and, for equal hashes, rising names.
//
// A tree is held in one of two forms. Linked (StoreMember): each entry is a block of the
// node pool with its name behind it, and the balance is restored after every insertion.
// Compact (a parsed object, when its `}` is read): the members, sorted in walk order, lie
// side by side in one block of the parse's arena, 24 bytes each, and are searched by
// halving; that is the balanced tree whose root is the middle member of every range. A
// value stored under a name present takes its place in either form; inserting a new name
// into a compact tree first copies it into linked entries.

#include "json/json_arena.h"
#include "json/json_handle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace melvanto {

// One member: its name (the characters lie behind a linked entry, or in the arena of the
// tree's parse), the name's hash and the value (one reference, may be nil).
struct TJsonMember {
    const char16_t* nameUnits = nullptr;
    uint32_t nameLength = 0;
    uint32_t hash = 0;
    IJsonValue value;

    std::u16string_view Name() const noexcept { return {nameUnits, nameLength}; }
    // The length of a name as a member holds it; refused (std::length_error) for a name
    // of 2^32 code units or more.
    static uint32_t LengthOf(std::u16string_view name);
};

// An entry of a linked tree.
struct TJsonAvlEntry : TJsonMember {
    TJsonAvlEntry* greater = nullptr;
    TJsonAvlEntry* less = nullptr;
    // Height of the greater side minus height of the less side: -1, 0 or +1.
    int32_t balance = 0;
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
    // The compact form: the members in walk order; empty for a linked tree.
    std::span<const TJsonMember> Compact() const noexcept {
        return m_isCompact ? std::span<const TJsonMember>(m_compact, static_cast<size_t>(m_count))
                           : std::span<const TJsonMember>();
    }
    bool IsCompact() const noexcept { return m_isCompact; }
    // The root of a linked tree; null for an empty or compact one.
    const TJsonAvlEntry* Root() const noexcept { return m_isCompact ? nullptr : m_root; }

    // The member with exactly this hash and name, or null.
    const TJsonMember* Find(uint32_t hash, std::u16string_view name) const noexcept;
    // The member with this hash and name; a new one (with a nil value) is linked in and
    // the balance restored when there is none.
    TJsonMember* FindOrInsert(uint32_t hash, std::u16string_view name);
    // Gives an empty tree the compact form of the members at the positions `order` (in
    // walk order, without equal names; see TJsonMemberOrder) of `members`, whose names
    // lie in `arena`, in one block of `arena`. Their values move there; members left out
    // keep theirs.
    void Adopt(std::span<TJsonMember> members, std::span<const uint32_t> order, TJsonArena& arena);
    // Removes every member, handing its value to `sink` (as TJsonValue*, null for nil)
    // with the member's reference.
    template <typename Sink> void DrainValues(Sink&& sink) noexcept {
        const int32_t count = m_count;
        m_count = 0;
        if (m_isCompact) {
            // The block goes with its arena: the handles need no clearing.
            for (int32_t i = 0; i < count; ++i) {
                // The values lie apart from the block: ask for the next ones early.
                if (i + 4 < count) __builtin_prefetch(m_compact[i + 4].value.get());
                sink(m_compact[i].value.get());
            }
            m_isCompact = false;
            m_root = nullptr;
            return;
        }
        // Rotate less-side children up until the top has none, then free the top: every
        // entry goes without recursion and without a stack.
        TJsonAvlEntry* top = std::exchange(m_root, nullptr);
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
    // Copies a compact tree into linked entries, the same balanced tree.
    void leaveCompact();

    // A table is one pointer, a count and a flag, so that an object value stays small.
    union {
        TJsonAvlEntry* m_root = nullptr;
        // The compact form's block in an arena (see Adopt).
        TJsonMember* m_compact;
    };
    int32_t m_count = 0;
    bool m_isCompact = false;
};

} // namespace melvanto
