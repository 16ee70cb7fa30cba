#pragma once
// The locale variables of the process, set for one scope.

#include <cstdlib>
#include <optional>
#include <string>

namespace melvanto::test {

inline constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the three locale variables for a scope (empty: unset) and restores them after.
class LocaleVariables {
public:
    LocaleVariables(const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i) {
            const char* saved = std::getenv(kLocaleVariables[i]);
            m_saved[i] = saved ? std::optional<std::string>(saved) : std::nullopt;
            set(kLocaleVariables[i], values[i]);
        }
    }
    ~LocaleVariables() {
        for (int i = 0; i < 3; ++i)
            set(kLocaleVariables[i], m_saved[i] ? m_saved[i]->c_str() : "");
    }
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    static void set(const char* name, const char* value) {
        if (*value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> m_saved[3];
};

} // namespace melvanto::test
