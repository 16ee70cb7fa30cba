/*
 * Drives a state machine over UTF-16 text one code unit at a time. Run reads the unit at the
 * position, or U+0000 past the end, and dispatch calls the handler for the current level's state.
 * Each handler returns Consume to advance one unit, Redo to look again at a possibly moved
 * position, or Stop. Each nesting level keeps its state, the state to resume after whitespace and
 * comments, and the value it is building; descend pushes a level, and onFinished pops it and hands
 * the value up through m_child. Members and items gather in the shared m_members and m_items
 * vectors from each level's collectedFrom mark, and closeObject or closeArray hands that tail to
 * the container.
 */
#include "json/json_tokenizer.h"

#include "json/json_char_classes.h"
#include "json/json_member_table.h"
#include "json/json_value.h"

#include <cstring>

namespace melvanto {

using namespace json_chars;

// Returns a level to its starting state, so a level that descend reuses carries nothing over from
// its last value.
void TJsonParseLevel::Reset() noexcept {
    state = JsonParseState::SkipSpace;
    resume = JsonParseState::ValueStart;
    current.Reset();
    pendingName = {};
    indexOperand.Reset();
    hasIndexOperand = false;
}

IJsonValue TJsonTokenizer::Run(std::u16string_view text) {
    m_text = text;
    m_position = 0;
    for (;;) {
        // Past the end the unit reads as U+0000, which the states take as the end of the text.
        const char16_t c = m_position < m_text.size() ? m_text[m_position] : u'\0';
        // The commonest step, taken here: no space to skip, on to the state that follows.
        TJsonParseLevel& here = level();
        if (here.state == JsonParseState::SkipSpace && !IsWhitespace(c) && c != u'/')
            here.state = here.resume;
        const Step step = dispatch(c);
        if (step == Step::Stop) break;
        // Redo keeps the position, which the handler may already have moved itself.
        if (step == Step::Redo) continue;
        if (m_position < m_text.size()) {
            ++m_position;
            continue;
        }
        // The terminating U+0000 is consumed: only a comment after the complete top value
        // may have taken it.
        if (m_depth != 0 || levelAt(0).resume != JsonParseState::Finished)
            fail(JsonParseFailure::EndOfText);
        break;
    }
    // Any failure yields an empty value, even if level 0 holds part of a value.
    if (m_failure != JsonParseFailure::None) return {};
    return std::move(levelAt(0).current);
}

TJsonTokenizer::~TJsonTokenizer() {
    // Only levels that were actually constructed are destroyed, the deepest first, because descend
    // builds them in place on first use.
    for (int32_t depth = m_built - 1; depth >= 0; --depth)
        levelAt(depth).~TJsonParseLevel();
    m_child.Reset();
    m_members.clear();
    m_items.clear();
    // The values made stay alive with the arena; it goes when they go.
    if (m_arena) m_arena->Leave();
}

// Interns names in a 1024-slot table with up to 8 linear probes. A hash of 0x12345 starts at slot
// 0x345 (837) and tries slots 837 to 844. An equal name returns the same arena copy; a name that
// finds no free or matching slot gets its own copy, which is not shared.
std::u16string_view TJsonTokenizer::keepName(std::u16string_view name, uint32_t hash) {
    constexpr size_t kSlots = 1024;
    constexpr size_t kProbes = 8;
    // The table is allocated on the first name that is kept.
    if (m_keptNames.empty()) m_keptNames.resize(kSlots);
    for (size_t probe = 0; probe < kProbes; ++probe) {
        KeptName& slot = m_keptNames[(hash + probe) & (kSlots - 1)];
        if (slot.name.data() == nullptr) {
            // A free slot: the name is new. (The empty name needs no keeping.)
            if (name.empty()) return {};
            slot = KeptName{hash, {arena().CopyUnits(name.data(), name.size()), name.size()}};
            return slot.name;
        }
        if (slot.hash == hash && slot.name.size() == name.size() &&
            std::memcmp(slot.name.data(), name.data(), name.size() * sizeof(char16_t)) == 0)
            return slot.name;
    }
    return {arena().CopyUnits(name.data(), name.size()), name.size()};
}

// In path mode the string becomes a standalone value; otherwise its units are copied into the
// arena.
IJsonValue TJsonTokenizer::makeString(std::u16string_view units) {
    if (pathMode()) return NewJsonValue(units);
    TJsonArena& home = arena();
    return NewArenaValue(
        home, TJsonArenaText{{home.CopyUnits(units.data(), units.size()), units.size()}});
}

TJsonTokenizer::Step TJsonTokenizer::closeObject() {
    TJsonParseLevel& here = level();
    // Nested containers truncate back to their own mark when they close, so the tail from
    // collectedFrom holds only this object's members.
    const std::span<TJsonMember> members(m_members.data() + here.collectedFrom,
                                         m_members.size() - here.collectedFrom);
    here.current->ObjectView()->Adopt(members, m_memberOrder.Of(members), arena());
    m_members.resize(here.collectedFrom);
    // The closing brace is consumed, and after any whitespace Finished hands the object up to its
    // parent.
    return skipSpaceThen(JsonParseState::Finished, Step::Consume);
}

TJsonTokenizer::Step TJsonTokenizer::closeArray() {
    TJsonParseLevel& here = level();
    const std::span<IJsonValue> items(m_items.data() + here.collectedFrom,
                                      m_items.size() - here.collectedFrom);
    here.current->ArrayView()->Adopt(items, arena());
    m_items.resize(here.collectedFrom);
    return skipSpaceThen(JsonParseState::Finished, Step::Consume);
}

// NullWord and BooleanWord share onWord, told apart by the flag, and Bareword has a separate
// handler in path mode.
TJsonTokenizer::Step TJsonTokenizer::dispatch(char16_t c) {
    switch (level().state) {
    case JsonParseState::SkipSpace:
        return onSkipSpace(c);
    case JsonParseState::CommentOpen:
        return onCommentOpen(c);
    case JsonParseState::BlockComment:
        return onBlockComment(c);
    case JsonParseState::BlockCommentStar:
        return onBlockCommentStar(c);
    case JsonParseState::LineComment:
        return onLineComment(c);
    case JsonParseState::ValueStart:
        return onValueStart(c);
    case JsonParseState::NullWord:
        return onWord(c, false);
    case JsonParseState::BooleanWord:
        return onWord(c, true);
    case JsonParseState::QuotedString:
        return onQuotedString(c);
    case JsonParseState::Escape:
        return onEscape(c);
    case JsonParseState::EscapeHex4:
        return onEscapeHex(c, 4);
    case JsonParseState::EscapeHex2:
        return onEscapeHex(c, 2);
    case JsonParseState::Bareword:
        return pathMode() ? onPathBareword(c) : onBareword(c);
    case JsonParseState::NumberText:
        return onNumberText(c);
    case JsonParseState::ArrayItem:
        return onArrayItem(c);
    case JsonParseState::ArrayItemDone:
        return onArrayItemDone(c);
    case JsonParseState::ArrayComma:
        return onArrayComma(c);
    case JsonParseState::MemberStart:
        return onMemberStart(c);
    case JsonParseState::QuotedName:
        return onQuotedName(c);
    case JsonParseState::BareName:
        return onBareName(c);
    case JsonParseState::NameDone:
        return onNameDone(c);
    case JsonParseState::MemberValue:
        return descend(JsonParseState::MemberValueDone, c);
    case JsonParseState::MemberValueDone:
        return onMemberValueDone(c);
    case JsonParseState::MemberComma:
        return onMemberComma(c);
    case JsonParseState::Finished:
        return onFinished(c);
    case JsonParseState::PathMember:
        return onPathMember();
    case JsonParseState::PathIndex:
        return onPathIndex();
    case JsonParseState::IndexValue:
        return descend(JsonParseState::IndexDone, c);
    case JsonParseState::IndexDone:
        return onIndexDone(c);
    }
    // A state not covered by the switch ends the parse as an EndOfText failure.
    return fail(JsonParseFailure::EndOfText);
}

TJsonTokenizer::Step TJsonTokenizer::onSkipSpace(char16_t c) {
    // The whole run of whitespace is skipped in one step, and Redo shows the next unit to this
    // same state.
    if (IsWhitespace(c)) {
        do
            ++m_position;
        while (m_position < m_text.size() && IsWhitespace(m_text[m_position]));
        return Step::Redo;
    }
    // A slash opens a comment, and the unit after it decides which kind.
    if (c == u'/') {
        m_accumulator.Clear();
        level().state = JsonParseState::CommentOpen;
        return Step::Consume;
    }
    // Redo lets the resumed state read this same unit.
    level().state = level().resume;
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onCommentOpen(char16_t c) {
    if (c == u'*') {
        level().state = JsonParseState::BlockComment;
        return Step::Consume;
    }
    if (c == u'/') {
        level().state = JsonParseState::LineComment;
        return Step::Consume;
    }
    // A slash followed by anything other than a star or a slash fails.
    return fail(JsonParseFailure::Comment);
}

TJsonTokenizer::Step TJsonTokenizer::onBlockComment(char16_t c) {
    if (c == u'*') {
        level().state = JsonParseState::BlockCommentStar;
        return Step::Consume;
    }
    // An unclosed block comment runs to the end, where Run decides by whether the top value was
    // complete.
    if (atEnd()) return Step::Consume;
    size_t star = m_text.find(u'*', m_position);
    // Jumps straight to the next star, or to the end of the text.
    m_position = star == std::u16string_view::npos ? m_text.size() : star;
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onBlockCommentStar(char16_t c) {
    // A slash after a star ends the comment, and a further star stays in this state, so a comment
    // ending in several stars still closes.
    if (c == u'/')
        level().state = JsonParseState::SkipSpace;
    else if (c != u'*')
        level().state = JsonParseState::BlockComment;
    return Step::Consume;
}

TJsonTokenizer::Step TJsonTokenizer::onLineComment(char16_t c) {
    // A newline ends a line comment; a comment that reaches the end of the text is handled as at
    // the end of a block comment.
    if (c == u'\n') {
        level().state = JsonParseState::SkipSpace;
        return Step::Consume;
    }
    if (atEnd()) return Step::Consume;
    size_t lineEnd = m_text.find(u'\n', m_position);
    m_position = lineEnd == std::u16string_view::npos ? m_text.size() : lineEnd;
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onValueStart(char16_t c) {
    TJsonParseLevel& here = level();
    switch (c) {
    case u'"':
    case u'\'':
        // The opening quote is remembered so that only the same quote closes the string.
        m_quote = c;
        m_accumulator.Clear();
        here.state = JsonParseState::QuotedString;
        return Step::Consume;
    case u'-':
        return startNumber();
    case u'{':
        // Containers are created in the arena and record where their members or items begin in the
        // shared vectors.
        here.current = NewArenaValue(arena(), JsonKind::Object);
        here.collectedFrom = m_members.size();
        return skipSpaceThen(JsonParseState::MemberStart, Step::Consume);
    case u'[':
        here.current = NewArenaValue(arena(), JsonKind::Array);
        here.collectedFrom = m_items.size();
        return skipSpaceThen(JsonParseState::ArrayItem, Step::Consume);
    case u'(':
        // An opening parenthesis is consumed and ignored.
        return Step::Consume;
    case u'n':
    case u'N':
        m_accumulator.Clear();
        m_literalPosition = 0;
        here.state = JsonParseState::NullWord;
        // Redo lets the word state check the first letter too, counting from m_literalPosition 0.
        return Step::Redo;
    case u't':
    case u'T':
    case u'f':
    case u'F':
        m_accumulator.Clear();
        m_literalPosition = 0;
        here.state = JsonParseState::BooleanWord;
        return Step::Redo;
    default:
        break;
    }
    if (IsDigit(c)) {
        // A path such as `22000` on an object names a member. The name is applied to the
        // root, as it is when the level holds no value yet, so no reference is taken.
        if (pathMode() && m_depth == 0 && m_root->Kind() == JsonKind::Object) {
            here.state = JsonParseState::Bareword;
            return Step::Redo;
        }
        return startNumber();
    }
    // Any other character starts a bareword.
    m_accumulator.Clear();
    here.state = JsonParseState::Bareword;
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onArrayItem(char16_t c) {
    if (c == u']') return closeArray();
    Step step;
    // Outside path mode, readItems first tries to take a run of scalar items in one go; when it
    // takes none, a new level is pushed for the item.
    if (!pathMode() && readItems(step)) return step;
    return descend(JsonParseState::ArrayItemDone, c);
}

TJsonTokenizer::Step TJsonTokenizer::onArrayItemDone(char16_t c) {
    // The value handed up by the finished child level becomes the next item.
    m_items.push_back(std::move(m_child));
    // When the next unit is neither whitespace nor a slash, it is handled at once instead of on
    // another round through the loop.
    if (spaceSkipped(JsonParseState::ArrayComma, c)) return onArrayComma(c);
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onArrayComma(char16_t c) {
    if (c == u']') return closeArray();
    if (c == u',') return skipSpaceThen(JsonParseState::ArrayItem, Step::Consume);
    return fail(JsonParseFailure::Array);
}

TJsonTokenizer::Step TJsonTokenizer::onMemberStart(char16_t c) {
    // A closing brace right after the opening brace or a comma closes the object.
    if (c == u'}') return closeObject();
    if (c == u'"' || c == u'\'') {
        Step step;
        if (!pathMode() && readMembers(step)) return step;
        m_quote = c;
        m_accumulator.Clear();
        level().state = JsonParseState::QuotedName;
        return Step::Consume;
    }
    // A reserved character cannot begin a bare name.
    if (IsReserved(c)) return fail(JsonParseFailure::MemberName);
    m_accumulator.Clear();
    level().state = JsonParseState::BareName;
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onNameDone(char16_t c) {
    if (c == u':') return skipSpaceThen(JsonParseState::MemberValue, Step::Consume);
    return fail(JsonParseFailure::NameSeparator);
}

TJsonTokenizer::Step TJsonTokenizer::onMemberValueDone(char16_t c) {
    TJsonParseLevel& here = level();
    // The hash is computed again from the pending name, which was interned while its value was
    // read.
    m_members.push_back(TJsonMember{here.pendingName.data(),
                                    TJsonMember::LengthOf(here.pendingName),
                                    NameHash(here.pendingName), std::move(m_child)});
    // Cleared so that the level holds no name into its next member.
    here.pendingName = {};
    if (spaceSkipped(JsonParseState::MemberComma, c)) return onMemberComma(c);
    return Step::Redo;
}

TJsonTokenizer::Step TJsonTokenizer::onMemberComma(char16_t c) {
    if (c == u'}') return closeObject();
    if (c == u',') return skipSpaceThen(JsonParseState::MemberStart, Step::Consume);
    return fail(JsonParseFailure::ValueSeparator);
}

TJsonTokenizer::Step TJsonTokenizer::onFinished(char16_t c) {
    // At depth 0 the loop stops and the value stays in level 0 for Run to return.
    if (m_depth == 0) return Step::Stop;
    // The value moves into m_child before the level is reset and popped, and the parent's
    // follow-up state then takes the same unit directly.
    m_child = std::move(level().current);
    level().Reset();
    --m_depth;
    switch (level().state) {
    case JsonParseState::ArrayItemDone:
        return onArrayItemDone(c);
    case JsonParseState::MemberValueDone:
        return onMemberValueDone(c);
    default:
        return Step::Redo;
    }
}

TJsonTokenizer::Step TJsonTokenizer::descend(JsonParseState followUp, char16_t c) {
    // The last of the kLevels levels is never entered, so nesting is limited to kLevels - 1.
    if (m_depth >= kLevels - 1) return fail(JsonParseFailure::Depth);
    // The parent's state is set to the follow-up before the push, so onFinished knows where to
    // continue.
    level().state = followUp;
    ++m_depth;
    // m_built counts the levels constructed so far; a deeper level is constructed on first use,
    // and a shallower one is reset.
    if (m_depth == m_built) {
        new (&m_levels[m_depth]) TJsonParseLevel;
        ++m_built;
    } else {
        level().Reset();
    }
    if (spaceSkipped(JsonParseState::ValueStart, c)) return onValueStart(c);
    return Step::Redo;
}

// Returns true when `resume` can take `c` at once; on whitespace or a slash it sets SkipSpace
// first and returns false.
bool TJsonTokenizer::spaceSkipped(JsonParseState resume, char16_t c) noexcept {
    TJsonParseLevel& here = level();
    here.resume = resume;
    if (IsWhitespace(c) || c == u'/') {
        here.state = JsonParseState::SkipSpace;
        return false;
    }
    here.state = resume;
    return true;
}

TJsonTokenizer::Step TJsonTokenizer::finishedOn(char16_t c) {
    if (spaceSkipped(JsonParseState::Finished, c)) return onFinished(c);
    return Step::Redo;
}

// The value is stored, and the level skips whitespace and comments before it reaches Finished.
void TJsonTokenizer::finishWith(IJsonValue value) noexcept {
    TJsonParseLevel& here = level();
    here.current = std::move(value);
    here.resume = JsonParseState::Finished;
    here.state = JsonParseState::SkipSpace;
}

// The failure is recorded and Stop ends the loop, so Run then returns an empty value.
TJsonTokenizer::Step TJsonTokenizer::fail(JsonParseFailure failure) noexcept {
    m_failure = failure;
    return Step::Stop;
}

TJsonTokenizer::Step TJsonTokenizer::skipSpaceThen(JsonParseState resume, Step step) noexcept {
    level().resume = resume;
    level().state = JsonParseState::SkipSpace;
    return step;
}

} // namespace melvanto
