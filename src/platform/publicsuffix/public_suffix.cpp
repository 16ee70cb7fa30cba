#include "platform/publicsuffix/public_suffix.h"

#include "base/ascii_text.h"

#include <libpsl.h>

#include <string>

namespace melvanto {

namespace {

// The newer of the list built into libpsl and the system's copy of it, loaded once.
const psl_ctx_t* suffixList() {
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

} // namespace

bool IsPublicSuffix(std::string_view domain) {
    // The list is read as a C string: a NUL would hide the rest of the name.
    if (domain.find('\0') != std::string_view::npos) return true;
    const std::string lower = LowerCase(domain);
    const psl_ctx_t* list = suffixList();
    // Without any list every name counts as a suffix: no domain cookies rather than
    // cookies for everyone.
    return list == nullptr || psl_is_public_suffix(list, lower.c_str()) != 0;
}

} // namespace melvanto
