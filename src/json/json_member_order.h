#pragma once
// TJsonMemberOrder: where the members of a parsed object go in its compact table. The
// objects of a reply's list mostly share their names, in one order: the order found for
// the last object serves the next one too when its names are the same (the parse keeps
// each name once, so that comparing where the characters lie is comparing the names).

#include "json/json_avl_tree.h"

#include <cstdint>
#include <span>
#include <vector>

namespace melvanto {

class TJsonMemberOrder {
public:
    // The positions in `members` (in text order) of the members a table keeps, in walk
    // order: falling hash, then rising name. Of equal names only the last is kept. Valid
    // until the next call.
    std::span<const uint32_t> Of(std::span<const TJsonMember> members);

private:
    // Sorts afresh into m_order.
    void sort(std::span<const TJsonMember> members);

    // The names of the last object, as they lay, and the order found for it.
    std::vector<const char16_t*> m_names;
    std::vector<uint32_t> m_lengths;
    std::vector<uint32_t> m_order;
    std::vector<uint64_t> m_keys;
};

} // namespace melvanto
