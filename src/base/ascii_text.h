#pragma once
// Small operations on byte texts as protocols read them: letter case means the ASCII
// letters only, a blank is a space or a control byte, and bytes above 0x7F are left alone.

#include <cstddef>
#include <string>
#include <string_view>

namespace melvanto {

constexpr char LowerLetter(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char UpperLetter(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string LowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = LowerLetter(c);
    return result;
}

inline std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = UpperLetter(c);
    return result;
}

// Negative, zero or positive as a sorts before, with or after b, letter case ignored.
constexpr int CompareText(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(UpperLetter(a[i]));
        const auto cb = static_cast<unsigned char>(UpperLetter(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

constexpr bool SameText(std::string_view a, std::string_view b) noexcept {
    return CompareText(a, b) == 0;
}

constexpr bool IsBlank(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ';
}

constexpr std::string_view TrimLeftBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

constexpr std::string_view TrimRightBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view TrimBlanks(std::string_view text) noexcept {
    return TrimRightBlanks(TrimLeftBlanks(text));
}

// The value of a hexadecimal digit, or -1; takes bytes and UTF-16 units alike.
constexpr int HexDigitValue(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A byte above 0x7F is no digit, whatever the signedness of char.
constexpr int HexDigitValue(char c) noexcept {
    return HexDigitValue(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

} // namespace melvanto
