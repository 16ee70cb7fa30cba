#pragma once
// TJsonAvlIterator: the in-order walk of a TJsonAvlTree, less side first, so that
// members come by falling hash and, for equal hashes, by rising name. A compact tree is
// walked from the start of its block to the end.

#include "json/json_avl_tree.h"

#include <cstdint>

namespace melvanto {

class TJsonAvlIterator {
public:
    explicit TJsonAvlIterator(const TJsonAvlTree& tree) noexcept {
        if (tree.IsCompact()) {
            m_next = tree.Compact().data();
            m_end = m_next + tree.Compact().size();
        } else {
            pushLessSpine(tree.Root());
        }
    }

    // The next member, or null after the last one.
    const TJsonMember* Next() noexcept {
        if (m_next != m_end) return m_next++;
        if (m_depth == 0) return nullptr;
        const TJsonAvlEntry* entry = m_path[--m_depth];
        pushLessSpine(entry->greater);
        return entry;
    }

private:
    void pushLessSpine(const TJsonAvlEntry* entry) noexcept {
        for (; entry; entry = entry->less)
            m_path[m_depth++] = entry;
    }

    // A compact tree: the members still to come.
    const TJsonMember* m_next = nullptr;
    const TJsonMember* m_end = nullptr;
    // A linked tree: the entries whose greater side is still to come; never more than the
    // tree's height.
    const TJsonAvlEntry* m_path[TJsonAvlTree::kMaxHeight];
    int32_t m_depth = 0;
};

} // namespace melvanto
