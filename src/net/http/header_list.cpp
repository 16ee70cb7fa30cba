/*
 * Keeps a message head as a list of raw lines, where a line opening with a space or tab continues
 * the line before it. Lookups match names without regard to case, and a value is the trimmed text
 * after the colon joined by single spaces to its trimmed continuation lines. SetValue replaces
 * only the first line of a name, with its continuations, and folds the new line at the list's fold
 * length.
 */
#include "net/http/header_list.h"

#include "base/ascii_text.h"
#include "net/http/header_fold.h"

namespace melvanto {

namespace {

bool isContinuation(const std::string& line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

} // namespace

// A line without a colon gets an empty name, so no lookup by a real name finds it.
std::string_view TNetHeaderList::LineName(std::string_view line) {
    size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
}

size_t TNetHeaderList::indexOf(std::string_view name, size_t from) const {
    for (size_t i = from; i < m_lines.size(); ++i)
        if (SameText(LineName(m_lines[i]), name)) return i;
    // The list's size stands for "not found", so callers test the index against it.
    return m_lines.size();
}

// Gives the index just past the last continuation line, e.g. a line at 2 followed by two indented
// lines gives 5.
size_t TNetHeaderList::continuationEnd(size_t index) const {
    size_t end = index + 1;
    while (end < m_lines.size() && isContinuation(m_lines[end]))
        ++end;
    return end;
}

std::string TNetHeaderList::valueAt(size_t index) const {
    std::string_view line = m_lines[index];
    size_t colon = line.find(':');
    // "X-A: a" followed by "  b" gives "a b".
    std::string value(colon == std::string_view::npos ? std::string_view()
                                                      : TrimBlanks(line.substr(colon + 1)));
    const size_t end = continuationEnd(index);
    for (size_t i = index + 1; i < end; ++i) {
        value.push_back(' ');
        value.append(TrimBlanks(m_lines[i]));
    }
    return value;
}

std::string TNetHeaderList::Value(std::string_view name) const {
    size_t index = indexOf(name, 0);
    return index < m_lines.size() ? valueAt(index) : std::string();
}

std::vector<std::string> TNetHeaderList::CollectValues(std::string_view name) const {
    std::vector<std::string> values;
    for (size_t i = indexOf(name, 0); i < m_lines.size(); i = indexOf(name, i + 1))
        values.push_back(valueAt(i));
    return values;
}

void TNetHeaderList::SetValue(std::string_view name, std::string_view value) {
    const size_t index = indexOf(name, 0);
    const bool found = index < m_lines.size();
    if (found)
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(continuationEnd(index)));
    // An empty value only deletes, so no "Name: " line is ever written.
    if (value.empty()) return;

    std::string line(name);
    line.append(": ");
    line.append(value);
    std::vector<std::string> folded = FoldHeaderLine(line, m_foldLength);
    // The new lines take the old ones' place, so the head's order is kept.
    auto at = found ? m_lines.begin() + static_cast<std::ptrdiff_t>(index) : m_lines.end();
    m_lines.insert(at, std::make_move_iterator(folded.begin()),
                   std::make_move_iterator(folded.end()));
}

} // namespace melvanto
