// Parse mode: runs of members and elements read in one go. Most of a reply is members
// with quoted names (without escapes) whose values are quoted text, numbers or the words
// null, true and false. Such a run takes the same steps as the state machine would, only
// without a round through the main loop and a level of its own for every value. At
// anything else (an escape, a comment, a container, a bareword, the end of the text, the
// depth limit) the run stops and leaves the level in the very state the machine would
// be in at that character, which goes on from there.

#include "base/ascii_text.h"
#include "json/json_char_classes.h"
#include "json/json_member_table.h"
#include "json/json_text_scan.h"
#include "json/json_tokenizer.h"
#include "json/json_value.h"

#include <cstring>

namespace melvanto {

using namespace json_chars;

namespace {

bool startsWithWord(const char16_t* text, size_t size, size_t at, std::u16string_view word) {
    return size - at >= word.size() &&
           std::memcmp(text + at, word.data(), word.size() * sizeof(char16_t)) == 0;
}

} // namespace

size_t TJsonTokenizer::spaceEnd(size_t from) const noexcept {
    while (from < m_text.size() && IsWhitespace(m_text[from]))
        ++from;
    return from;
}

char16_t TJsonTokenizer::unitAt(size_t at) const noexcept {
    return at < m_text.size() ? m_text[at] : u'\0';
}

TJsonTokenizer::Step TJsonTokenizer::resumeAt(size_t at, JsonParseState resume) noexcept {
    m_position = at;
    level().state = JsonParseState::SkipSpace;
    level().resume = resume;
    return Step::Redo;
}

bool TJsonTokenizer::readScalar(size_t& at, IJsonValue& value) {
    const char16_t* text = m_text.data();
    const size_t size = m_text.size();
    const char16_t first = at < size ? text[at] : u'\0';
    if (first == u'"' || first == u'\'') {
        size_t end = static_cast<size_t>(FindStop(text + at + 1, text + size, first, u'\\') - text);
        if (end < size && text[end] == first) {
            value = makeString({text + at + 1, end - at - 1});
            at = end + 1;
            return true;
        }
        // Escapes: the characters go through the accumulator.
        m_accumulator.Clear();
        m_accumulator.EmitAll({text + at + 1, end - at - 1});
        while (end < size && text[end] == u'\\') {
            if (!readEscape(end)) return false;
            const size_t run = end;
            end = static_cast<size_t>(FindStop(text + end, text + size, first, u'\\') - text);
            m_accumulator.EmitAll({text + run, end - run});
        }
        if (end >= size) return false;
        value = makeString(m_accumulator.Content());
        at = end + 1;
        return true;
    }
    if (first == u'-' || IsDigit(first)) {
        // Most numbers are plain integers of a few digits: those are read as they are
        // scanned, with the result the general reading below would give.
        size_t end = at + (first == u'-' ? 1 : 0);
        const size_t digitsFrom = end;
        uint64_t magnitude = 0;
        for (; end < size && IsDigit(text[end]); ++end)
            magnitude = magnitude * 10 + (text[end] - u'0');
        if (!IsNumberCharacter(unitAt(end)) && end - digitsFrom <= 18) {
            const auto integer = static_cast<int64_t>(magnitude);
            value = makeScalar(first == u'-' ? -integer : integer);
            at = end;
            return true;
        }
        // Sign and digits change none of the counts: counting goes on from where the
        // digits end.
        m_fraction = false;
        m_decimals = -1;
        for (; end < size && IsNumberCharacter(text[end]); ++end)
            countNumberCharacter(text[end]);
        value = makeNumber({text + at, end - at});
        at = end;
        return true;
    }
    std::u16string_view word;
    // The first letter tells which word it can be.
    if (first == u'n')
        word = u"null";
    else if (first == u't')
        word = u"true";
    else if (first == u'f')
        word = u"false";
    if (word.empty() || !startsWithWord(text, size, at, word)) return false;
    // A word that goes on is a bareword.
    const char16_t after = unitAt(at + word.size());
    if (IsWordContinuing(after) || after >= 0x100) return false;
    value = word == u"null" ? makeScalar(JsonKind::Null) : makeScalar(word == u"true");
    at += word.size();
    return true;
}

bool TJsonTokenizer::readEscape(size_t& at) {
    const char16_t* text = m_text.data();
    const size_t size = m_text.size();
    if (at + 1 >= size) return false;
    const char16_t c = text[at + 1];
    const int32_t digits = c == u'u' ? 4 : c == u'x' ? 2 : 0;
    if (digits == 0) m_accumulator.Append(EscapedCharacter(c));
    at += 2;
    if (digits == 0) return true;
    // Exactly `digits` hex digits make one code unit.
    if (size - at < static_cast<size_t>(digits)) return false;
    uint32_t unit = 0;
    for (int32_t i = 0; i < digits; ++i) {
        const int digit = HexDigitValue(text[at + static_cast<size_t>(i)]);
        if (digit < 0) return false;
        unit = unit << 4 | static_cast<uint32_t>(digit);
    }
    m_accumulator.Append(static_cast<char16_t>(unit));
    at += static_cast<size_t>(digits);
    return true;
}

bool TJsonTokenizer::readMembers(Step& step) {
    const char16_t* text = m_text.data();
    const size_t size = m_text.size();
    TJsonParseLevel& here = level();
    size_t at = m_position;
    for (bool first = true;; first = false) {
        // text[at] is the quote that opens a name; the level is at MemberStart.
        const char16_t quote = text[at];
        const size_t end =
            static_cast<size_t>(FindStop(text + at + 1, text + size, quote, u'\\', u'\0') - text);
        if (unitAt(end) != quote) {
            if (first) return false;
            m_position = at;
            here.state = JsonParseState::MemberStart;
            step = Step::Redo;
            return true;
        }
        const std::u16string_view name(text + at + 1, end - at - 1);
        const uint32_t hash = NameHash(name);
        const size_t afterName = end + 1;
        const size_t colon = spaceEnd(afterName);
        if (unitAt(colon) != u':') {
            here.pendingName = keepName(name, hash);
            step = resumeAt(afterName, JsonParseState::NameDone);
            return true;
        }
        size_t valueEnd = spaceEnd(colon + 1);
        IJsonValue value;
        if (m_depth >= kLevels - 1 || !readScalar(valueEnd, value)) {
            here.pendingName = keepName(name, hash);
            step = resumeAt(colon + 1, JsonParseState::MemberValue);
            return true;
        }
        const std::u16string_view kept = keepName(name, hash);
        m_members.push_back(
            TJsonMember{kept.data(), TJsonMember::LengthOf(kept), hash, std::move(value)});
        const size_t separator = spaceEnd(valueEnd);
        const char16_t c = unitAt(separator);
        if (c == u'}') {
            m_position = separator;
            step = closeObject();
            return true;
        }
        if (c != u',') {
            step = resumeAt(valueEnd, JsonParseState::MemberComma);
            return true;
        }
        const size_t next = spaceEnd(separator + 1);
        if (unitAt(next) != u'"' && unitAt(next) != u'\'') {
            step = resumeAt(separator + 1, JsonParseState::MemberStart);
            return true;
        }
        at = next;
    }
}

bool TJsonTokenizer::readItems(Step& step) {
    TJsonParseLevel& here = level();
    size_t at = m_position;
    for (bool first = true;; first = false) {
        // text[at] begins an element; the level is at ArrayItem.
        size_t valueEnd = at;
        IJsonValue value;
        if (m_depth >= kLevels - 1 || !readScalar(valueEnd, value)) {
            if (first) return false;
            m_position = at;
            here.state = JsonParseState::ArrayItem;
            step = Step::Redo;
            return true;
        }
        m_items.push_back(std::move(value));
        const size_t separator = spaceEnd(valueEnd);
        const char16_t c = unitAt(separator);
        if (c == u']') {
            m_position = separator;
            step = closeArray();
            return true;
        }
        if (c != u',') {
            step = resumeAt(valueEnd, JsonParseState::ArrayComma);
            return true;
        }
        const size_t next = spaceEnd(separator + 1);
        const char16_t following = unitAt(next);
        if (following == u']') {
            m_position = next;
            step = closeArray();
            return true;
        }
        if (following == u'/' || following == u'\0') {
            step = resumeAt(separator + 1, JsonParseState::ArrayItem);
            return true;
        }
        at = next;
    }
}

} // namespace melvanto
