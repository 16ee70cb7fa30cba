#pragma once
// TJsonMemberTable: the members of an object value, kept in a TJsonAvlTree keyed by
// NameHash and name. Names are unique: storing a name again replaces its value in place.

#include "json/json_avl_tree.h"
#include "json/json_handle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace melvanto {

// h := h * 129 + c + 0x9E370001 for each code unit c, modulo 2^32, from h = 0.
inline uint32_t NameHash(std::u16string_view name) noexcept {
    constexpr uint32_t kAdd = 0x9E370001u;
    // Two units per round, (h * 129 + c0 + K) * 129 + c1 + K, so that the rounds' chain of
    // multiplications is half as long.
    uint32_t hash = 0;
    size_t i = 0;
    for (; i + 2 <= name.size(); i += 2)
        hash = hash * (129u * 129u) + (name[i] + kAdd) * 129u + name[i + 1] + kAdd;
    if (i < name.size()) hash = hash * 129u + name[i] + kAdd;
    return hash;
}

class TJsonMemberTable : public TJsonAvlTree {
public:
    // The value stored under exactly `name` (a reference of the caller's own), or nil.
    IJsonValue MemberAt(std::u16string_view name) const;
    // Stores `value` under `name`, replacing the value of a member of that name.
    void StoreMember(std::u16string_view name, IJsonValue value);
    int32_t MemberCount() const noexcept { return Count(); }
};

} // namespace melvanto
