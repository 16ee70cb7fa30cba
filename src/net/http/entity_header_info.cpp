#include "net/http/entity_header_info.h"

#include "base/ascii_text.h"
#include "net/tcp/decimal_digits.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace melvanto {

// Lines are folded only past this length; request lines are never folded (see
// TNetRequestHeaderInfo).
TNetEntityHeaderInfo::TNetEntityHeaderInfo() {
    m_rawHeaders.SetFoldLength(1024);
}

void TNetEntityHeaderInfo::ReadHeaderFields() {
    m_connection = m_rawHeaders.Value("Connection");
    m_contentType = m_rawHeaders.Value("Content-Type");
    readContentLength();
}

// Every "Content-Length" line, and every member of a comma list in one, must give the
// same number: a reply of two lengths has no one body to read. A length that is not
// decimal digits, or beyond the signed 32-bit range, counts as none.
void TNetEntityHeaderInfo::readContentLength() {
    m_contentLength = -1;
    m_contentLengthsDiffer = false;
    std::optional<std::string_view> first;
    const std::vector<std::string> values = m_rawHeaders.CollectValues("Content-Length");
    for (std::string_view list : values) {
        for (;;) {
            const size_t comma = list.find(',');
            const std::string_view member = TrimBlanks(list.substr(0, comma));
            if (!first) {
                first = member;
            } else if (member != *first) {
                const auto a = ReadDecimalDigits(member);
                const auto b = ReadDecimalDigits(*first);
                if (!a || !b || *a != *b) m_contentLengthsDiffer = true;
            }
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }
    if (!first) return;
    const std::optional<int64_t> length = ReadDecimalDigits(*first);
    if (length && *length <= INT32_MAX) m_contentLength = *length;
}

void TNetEntityHeaderInfo::WriteHeaderLines() {
    m_rawHeaders.Clear();
    m_rawHeaders.SetValue("Connection", m_connection);
    m_rawHeaders.SetValue("Content-Type", m_contentType);
    if (m_contentLength >= 0)
        m_rawHeaders.SetValue("Content-Length", std::to_string(m_contentLength));
}

void TNetEntityHeaderInfo::ResetHeaderFields() {
    m_connection.clear();
    m_contentType.clear();
    m_contentLength = -1;
    m_contentLengthsDiffer = false;
}

} // namespace melvanto
