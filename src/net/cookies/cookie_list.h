#pragma once
// A list of texts, each with an object, in the order they were added; looking a text up
// ignores letter case and takes constant time, so a reply of many cookies costs no more
// per cookie than a reply of one. The cookie store keeps its domains and each domain's
// cookie names in lists of this kind.

#include "net/cookies/byte_text.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace melvanto {

template <class T> class TNetCookieList {
public:
    static constexpr size_t NotFound = static_cast<size_t>(-1);

    size_t Count() const { return m_entries.size(); }

    size_t IndexOf(std::string_view text) const {
        const auto found = m_index.find(UpperCase(text));
        return found == m_index.end() ? NotFound : found->second;
    }

    // Appends the entry and gives its index; the text must not be in the list yet.
    size_t Add(std::string text, T object) {
        m_index.emplace(UpperCase(text), m_entries.size());
        m_entries.push_back({std::move(text), std::move(object)});
        return m_entries.size() - 1;
    }

    // Removes the entry; those after it move up by one.
    void Delete(size_t index) {
        m_index.erase(UpperCase(m_entries[index].text));
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
        for (size_t i = index; i < m_entries.size(); ++i)
            m_index[UpperCase(m_entries[i].text)] = i;
    }

    const std::string& Text(size_t index) const { return m_entries[index].text; }
    T& Object(size_t index) { return m_entries[index].object; }
    const T& Object(size_t index) const { return m_entries[index].object; }

private:
    struct Entry {
        std::string text;
        T object;
    };

    std::vector<Entry> m_entries;
    // Each text, upper-cased, with its index in m_entries.
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace melvanto
