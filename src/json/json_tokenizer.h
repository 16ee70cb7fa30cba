#pragma once
// TJsonTokenizer: one run of the parser's state machine over UTF-16 text, with an
// explicit stack of 32 levels and no recursion. Without a root it parses JSON (parse
// mode); with a root it evaluates a member path against that root (path mode).

#include "json/json_arena.h"
#include "json/json_avl_tree.h"
#include "json/json_char_classes.h"
#include "json/json_handle.h"
#include "json/json_member_order.h"
#include "json/json_member_table.h"
#include "json/json_text_buffer.h"
#include "json/json_value.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace melvanto {

class TJsonValue;

enum class JsonParseState : uint8_t {
    SkipSpace,
    CommentOpen,
    BlockComment,
    BlockCommentStar,
    LineComment,
    ValueStart,
    NullWord,
    BooleanWord,
    QuotedString,
    Escape,
    EscapeHex4,
    EscapeHex2,
    Bareword,
    NumberText,
    ArrayItem,
    ArrayItemDone,
    ArrayComma,
    MemberStart,
    QuotedName,
    BareName,
    NameDone,
    MemberValue,
    MemberValueDone,
    MemberComma,
    Finished,
    PathMember,
    PathIndex,
    IndexValue,
    IndexDone,
};

// Why a run ended without a value.
enum class JsonParseFailure : uint8_t {
    None,
    Depth,
    EndOfText,
    Comment,
    String,
    Array,
    MemberName,
    NameSeparator,
    ValueSeparator,
    PathObject,
    PathArray,
    PathIndex,
    PathCall,
};

struct TJsonParseLevel {
    JsonParseState state = JsonParseState::SkipSpace;
    JsonParseState resume = JsonParseState::ValueStart;
    // The container being filled, or the value just read.
    IJsonValue current;
    // The characters lie in the arena of the run.
    std::u16string_view pendingName;
    // A container level: where its members or elements begin in the run's collections.
    size_t collectedFrom = 0;
    // Path mode: the index read between brackets, waiting to be applied.
    IJsonValue indexOperand;
    bool hasIndexOperand = false;

    void Reset() noexcept;
};

class TJsonTokenizer {
public:
    static constexpr int32_t kLevels = 32;

    // `root` null: parse mode. The root is only read; the run takes no reference to it.
    explicit TJsonTokenizer(const TJsonValue* root = nullptr) : m_root(root) {
        new (&m_levels[0]) TJsonParseLevel;
        m_built = 1;
    }
    TJsonTokenizer(const TJsonTokenizer&) = delete;
    TJsonTokenizer& operator=(const TJsonTokenizer&) = delete;
    ~TJsonTokenizer();

    // Runs the machine over `text` and its terminating U+0000; the value, or nil.
    // One run per tokenizer.
    IJsonValue Run(std::u16string_view text);
    JsonParseFailure Failure() const noexcept { return m_failure; }

private:
    // What a state did with the character: moved past it, or left it for the state it
    // switched to, or ended the run.
    enum class Step : uint8_t { Consume, Redo, Stop };

    Step dispatch(char16_t c);

    // Structure: whitespace and comments, containers, levels.
    Step onSkipSpace(char16_t c);
    Step onCommentOpen(char16_t c);
    Step onBlockComment(char16_t c);
    Step onBlockCommentStar(char16_t c);
    Step onLineComment(char16_t c);
    Step onValueStart(char16_t c);
    Step onArrayItem(char16_t c);
    Step onArrayItemDone(char16_t c);
    Step onArrayComma(char16_t c);
    Step onMemberStart(char16_t c);
    Step onNameDone(char16_t c);
    Step onMemberValueDone(char16_t c);
    Step onMemberComma(char16_t c);
    Step onFinished(char16_t c);
    // `}` / `]`: the collected members or elements go into the container at once.
    Step closeObject();
    Step closeArray();
    Step descend(JsonParseState followUp, char16_t c);

    // Strings, names and escapes.
    Step onQuotedString(char16_t c);
    Step onQuotedName(char16_t c);
    Step onBareName(char16_t c);
    Step onEscape(char16_t c);
    Step onEscapeHex(char16_t c, int32_t digits);
    // State := Escape, coming back to `resume`.
    Step startEscape(JsonParseState resume) noexcept;

    // Words and barewords.
    Step onWord(char16_t c, bool boolean);
    Step onBareword(char16_t c);
    bool endsBareword(char16_t c) const noexcept;

    // Numbers.
    Step startNumber();
    Step onNumberText(char16_t c);
    // Counts one character of a number token into m_fraction and m_decimals.
    void countNumberCharacter(char16_t c) noexcept {
        if (c == u'.') {
            m_fraction = true;
            m_decimals = 0;
        } else if (c == u'E' || c == u'e') {
            m_fraction = true;
            m_decimals = -1;
        } else if (json_chars::IsDigit(c) && m_fraction && m_decimals != -1 && ++m_decimals > 4) {
            m_decimals = -1;
        }
    }
    IJsonValue makeNumber(std::u16string_view token);

    // Path mode.
    Step onPathBareword(char16_t c);
    Step onPathMember();
    Step onPathIndex();
    Step onIndexDone(char16_t c);

    // The arena that parsed values, containers and names lie in, made when first needed.
    TJsonArena& arena() {
        if (!m_arena) m_arena = TJsonArena::Create();
        return *m_arena;
    }
    // A new scalar value: in the arena when parsing; on its own for a path, whose values
    // are few and seldom kept.
    template <typename... Args> IJsonValue makeScalar(Args&&... args) {
        if (pathMode()) return NewJsonValue(std::forward<Args>(args)...);
        return NewArenaValue(arena(), std::forward<Args>(args)...);
    }
    // A new string value holding `units`.
    IJsonValue makeString(std::u16string_view units);
    // A member name kept in the arena: the names of a reply repeat, so each is kept
    // once (as far as a small table of the names met reaches).
    std::u16string_view keepName(std::u16string_view name, uint32_t hash);
    std::u16string_view keepName(std::u16string_view name) {
        return keepName(name, NameHash(name));
    }

    // Parse mode: runs of plain members / elements read in one go (json_run_states.cpp).
    // Each gives false when it read nothing, else the step to take and the level left
    // as the state machine would leave it.
    bool readMembers(Step& step);
    bool readItems(Step& step);
    // A quoted text, a number or one of the words at `at`, as a value;
    // `at` moves past it. False (nothing moved) for anything else.
    bool readScalar(size_t& at, IJsonValue& value);
    // The escape whose backslash is at `at`, appended to the accumulator; `at` moves past
    // it. False when it is malformed or cut off by the end of the text.
    bool readEscape(size_t& at);
    // Where the whitespace from `from` on ends.
    size_t spaceEnd(size_t from) const noexcept;
    // The code unit at `at`; U+0000 at the end of the text.
    char16_t unitAt(size_t at) const noexcept;
    // Position := at, state := SkipSpace before `resume`, redo.
    Step resumeAt(size_t at, JsonParseState resume) noexcept;

    // Current value := value, then skip space and finish the level.
    void finishWith(IJsonValue value) noexcept;
    // The character `c` comes to a level that skips space before `resume`: when it is no
    // space (nor the start of a comment), the level goes on to `resume` at once. These
    // shortcuts take the same steps as the main loop would, without a round through it.
    bool spaceSkipped(JsonParseState resume, char16_t c) noexcept;
    // After finishWith on `c`: the level may finish at once.
    Step finishedOn(char16_t c);
    Step fail(JsonParseFailure failure) noexcept;
    // Resume state := resume, state := SkipSpace; `step` says what becomes of the character.
    Step skipSpaceThen(JsonParseState resume, Step step) noexcept;

    TJsonParseLevel& level() noexcept { return levelAt(m_depth); }
    TJsonParseLevel& levelAt(int32_t depth) noexcept {
        return *std::launder(reinterpret_cast<TJsonParseLevel*>(&m_levels[depth]));
    }
    const TJsonParseLevel& levelAt(int32_t depth) const noexcept {
        return *std::launder(reinterpret_cast<const TJsonParseLevel*>(&m_levels[depth]));
    }
    bool pathMode() const noexcept { return m_root != nullptr; }
    bool atEnd() const noexcept { return m_position >= m_text.size(); }

    const TJsonValue* m_root;
    TJsonArena* m_arena = nullptr;
    // The members and elements of the open containers, innermost last.
    std::vector<TJsonMember> m_members;
    TJsonMemberOrder m_memberOrder;
    std::vector<IJsonValue> m_items;
    // The names kept, by hash (open addressing); made with the first name.
    struct KeptName {
        uint32_t hash;
        std::u16string_view name;
    };
    std::vector<KeptName> m_keptNames;
    // The levels, each made when the parse first reaches it (most paths need one).
    struct alignas(TJsonParseLevel) LevelStorage {
        unsigned char bytes[sizeof(TJsonParseLevel)];
    };
    LevelStorage m_levels[kLevels];
    int32_t m_built = 0;
    int32_t m_depth = 0;
    IJsonValue m_child;
    TJsonTextBuffer m_accumulator;
    // Numbers: whether a fraction or exponent was seen, and the decimals counted
    // (-1: no longer counted). The token is the text from m_numberStart on.
    bool m_fraction = false;
    int32_t m_decimals = -1;
    size_t m_numberStart = 0;
    // Characters matched of null/true/false, or hex digits read of an escape.
    int32_t m_literalPosition = 0;
    uint16_t m_escape = 0;
    char16_t m_quote = u'"';
    JsonParseFailure m_failure = JsonParseFailure::None;
    std::u16string_view m_text;
    size_t m_position = 0;
};

} // namespace melvanto
