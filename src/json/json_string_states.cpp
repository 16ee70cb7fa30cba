// The states that read quoted strings, member names and backslash escapes.

#include "base/ascii_text.h"
#include "json/json_char_classes.h"
#include "json/json_text_scan.h"
#include "json/json_tokenizer.h"
#include "json/json_value.h"

namespace melvanto {

using namespace json_chars;

namespace {

// How far a run of ordinary characters goes: up to the first of `a` or `b`, or the end.
size_t runLength(std::u16string_view text, char16_t a, char16_t b) noexcept {
    // Uses the two-stop FindStop, so the count is the number of units before the first `a` or `b`,
    // or the whole size.
    const char16_t* begin = text.data();
    return static_cast<size_t>(FindStop(begin, begin + text.size(), a, b) - begin);
}

// When there is no U+0000, find returns npos and substr keeps the whole text.
std::u16string_view upToNul(std::u16string_view text) noexcept {
    return text.substr(0, text.find(u'\0'));
}

} // namespace

// The backslash is consumed, and `resume` records the state to return to once the escape is
// complete.
TJsonTokenizer::Step TJsonTokenizer::startEscape(JsonParseState resume) noexcept {
    level().resume = resume;
    level().state = JsonParseState::Escape;
    return Step::Consume;
}

// m_quote is the quote that opened the string, either double or single, so the closing quote must
// match it.
TJsonTokenizer::Step TJsonTokenizer::onQuotedString(char16_t c) {
    if (c == m_quote) {
        finishWith(makeString(m_accumulator.Content()));
        return Step::Consume;
    }
    if (c == u'\\') return startEscape(JsonParseState::QuotedString);
    if (atEnd()) {
        m_accumulator.Append(c);
        return Step::Consume;
    }
    // A run of ordinary characters at once; a string without escapes goes straight from
    // the text into its value.
    std::u16string_view rest = m_text.substr(m_position);
    size_t run = runLength(rest, m_quote, u'\\');
    // The direct path applies only while the accumulator is empty, which means no escape came
    // earlier. Otherwise the run is appended, and Redo lets this same state see the stopping quote
    // or backslash.
    if (run < rest.size() && rest[run] == m_quote && m_accumulator.Length() == 0) {
        finishWith(makeString(rest.substr(0, run)));
        // The position rests on the closing quote, and Consume steps past it.
        m_position += run;
        return Step::Consume;
    }
    m_accumulator.EmitAll(rest.substr(0, run));
    m_position += run;
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onQuotedName(char16_t c) {
    if (c == m_quote) {
        // The name is cut at its first U+0000 and interned through keepName before whitespace and
        // the colon are read.
        level().pendingName = keepName(m_accumulator.ContentToNul());
        return skipSpaceThen(JsonParseState::NameDone, Step::Consume);
    }
    if (c == u'\\') return startEscape(JsonParseState::QuotedName);
    if (atEnd()) {
        m_accumulator.Append(c);
        return Step::Consume;
    }
    std::u16string_view rest = m_text.substr(m_position);
    size_t run = runLength(rest, m_quote, u'\\');
    if (run < rest.size() && rest[run] == m_quote && m_accumulator.Length() == 0) {
        level().pendingName = keepName(upToNul(rest.substr(0, run)));
        m_position += run;
        return skipSpaceThen(JsonParseState::NameDone, Step::Consume);
    }
    m_accumulator.EmitAll(rest.substr(0, run));
    m_position += run;
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onBareName(char16_t c) {
    // Redo leaves the colon to be read again: SkipSpace hands it to NameDone, which consumes it.
    if (c == u'\0' || c == u':') {
        level().pendingName = keepName(m_accumulator.ContentToNul());
        return skipSpaceThen(JsonParseState::NameDone, Step::Redo);
    }
    if (c == u'\\') return startEscape(JsonParseState::BareName);
    m_accumulator.Append(c);
    return Step::Consume;
}

TJsonTokenizer::Step TJsonTokenizer::onEscape(char16_t c) {
    TJsonParseLevel& here = level();
    if (c == u'u' || c == u'x') {
        m_escape = 0;
        m_literalPosition = 0;
        here.state = c == u'u' ? JsonParseState::EscapeHex4 : JsonParseState::EscapeHex2;
        return Step::Consume;
    }
    m_accumulator.Append(EscapedCharacter(c));
    here.state = here.resume;
    return Step::Consume;
}

TJsonTokenizer::Step TJsonTokenizer::onEscapeHex(char16_t c, int32_t digits) {
    const int value = HexDigitValue(c);
    // Any character that is not a hex digit fails the parse as a String failure.
    if (value < 0) return fail(JsonParseFailure::String);
    // Each digit is shifted to its place, most significant first: the digits 1, 2, A, F are
    // shifted by 12, 8, 4 and 0 and give 0x12AF.
    m_escape = static_cast<uint16_t>(m_escape + (value << (4 * (digits - 1 - m_literalPosition))));
    if (++m_literalPosition == digits) {
        // One code unit: surrogates are neither checked nor joined.
        m_accumulator.Append(static_cast<char16_t>(m_escape));
        // After the last digit, the state returns to the string or name that held the escape.
        level().state = level().resume;
    }
    return Step::Consume;
}

} // namespace melvanto
