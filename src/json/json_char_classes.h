#pragma once
// The character classes the parser's states test.

namespace melvanto::json_chars {

// U+0008, U+0009, U+000A, U+000C, U+000D, U+0020.
constexpr bool IsWhitespace(char16_t c) noexcept {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\b' || c == u'\f';
}

// Whitespace, U+0000 and " ( ) , . : [ ] { }. The single quote is not reserved.
constexpr bool IsReserved(char16_t c) noexcept {
    switch (c) {
    case u'\0':
    case u'"':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u'[':
    case u']':
    case u'{':
    case u'}':
        return true;
    default:
        return IsWhitespace(c);
    }
}

// A character that keeps a word going: . A-Z _ a-z (digits do not).
constexpr bool IsWordContinuing(char16_t c) noexcept {
    return c == u'.' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The character a one-letter escape stands for: \b \f \n \r \t name controls; \" \\ \/ \'
// and any other character stand for themselves (\u and \x take hex digits instead).
constexpr char16_t EscapedCharacter(char16_t c) noexcept {
    switch (c) {
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    default:
        return c;
    }
}

constexpr bool IsDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

// + - . 0-9 E e
constexpr bool IsNumberCharacter(char16_t c) noexcept {
    return IsDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e';
}

} // namespace melvanto::json_chars
