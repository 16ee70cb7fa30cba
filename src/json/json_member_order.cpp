#include "json/json_member_order.h"

#include <algorithm>

namespace melvanto {

namespace {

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

// Whether two names are the same: the parse keeps each name once, so that mostly the
// characters are the very same ones.
bool sameName(const TJsonMember& a, const TJsonMember& b) noexcept {
    return a.nameLength == b.nameLength && (a.nameUnits == b.nameUnits || a.Name() == b.Name());
}

} // namespace

std::span<const uint32_t> TJsonMemberOrder::Of(std::span<const TJsonMember> members) {
    const size_t count = members.size();
    bool same = count == m_names.size();
    for (size_t i = 0; same && i < count; ++i)
        same = members[i].nameUnits == m_names[i] && members[i].nameLength == m_lengths[i];
    if (!same) {
        sort(members);
        m_names.resize(count);
        m_lengths.resize(count);
        for (size_t i = 0; i < count; ++i) {
            m_names[i] = members[i].nameUnits;
            m_lengths[i] = members[i].nameLength;
        }
    }
    return m_order;
}

void TJsonMemberOrder::sort(std::span<const TJsonMember> members) {
    const size_t count = members.size();
    // Walk order: falling hash first. A key of the complemented hash and the position in
    // the text sorts small integers instead of members.
    m_keys.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_keys[i] = uint64_t{~members[i].hash} << 32 | i;
    sortKeys(m_keys.data(), count);
    m_order.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_order[i] = static_cast<uint32_t>(m_keys[i]);
    // Equal hashes (rare) go by rising name, then position.
    for (size_t i = 0; i < m_order.size();) {
        size_t j = i + 1;
        while (j < m_order.size() && members[m_order[j]].hash == members[m_order[i]].hash)
            ++j;
        if (j - i > 1) {
            std::sort(m_order.begin() + static_cast<ptrdiff_t>(i),
                      m_order.begin() + static_cast<ptrdiff_t>(j), [&](uint32_t a, uint32_t b) {
                          if (sameName(members[a], members[b])) return a < b;
                          return members[a].Name() < members[b].Name();
                      });
            // Of a run of equal names only the last in the text stays.
            size_t kept = i;
            for (size_t k = i; k < j; ++k) {
                if (k + 1 < j && sameName(members[m_order[k]], members[m_order[k + 1]])) continue;
                m_order[kept++] = m_order[k];
            }
            m_order.erase(m_order.begin() + static_cast<ptrdiff_t>(kept),
                          m_order.begin() + static_cast<ptrdiff_t>(j));
            j = kept;
        }
        i = j;
    }
}

} // namespace melvanto
