/*
 * Finds and stores object members by name, keying the tree lookup with NameHash.
 */
#include "json/json_member_table.h"

namespace melvanto {

IJsonValue TJsonMemberTable::MemberAt(std::u16string_view name) const {
    const TJsonMember* entry = Find(NameHash(name), name);
    return entry ? entry->value : IJsonValue();
}

void TJsonMemberTable::StoreMember(std::u16string_view name, IJsonValue value) {
    // A nil value still creates the member.
    FindOrInsert(NameHash(name), name)->value = std::move(value);
}

} // namespace melvanto
