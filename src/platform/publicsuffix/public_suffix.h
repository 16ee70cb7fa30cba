#pragma once
// Whether a domain is a public suffix (com, co.uk, github.io ...) under which anyone may
// register names, so that no host below it may set cookies for all of it.

#include <string_view>

namespace melvanto {

// domain without a leading or trailing dot, in any letter case. Names the list does not
// know count by its "*" rule: a single unknown label (test, localhost) is a suffix.
bool IsPublicSuffix(std::string_view domain);

} // namespace melvanto
