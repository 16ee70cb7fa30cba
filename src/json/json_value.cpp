#include "json/json_value.h"

#include "base/errors.h"
#include "json/json_compact_writer.h"
#include "json/json_number_text.h"
#include "json/json_tokenizer.h"

#include <array>
#include <cstring>
#include <vector>

namespace melvanto {

TJsonValue::TJsonValue(JsonKind kind) : m_kind(kind), m_integer(0) {
    if (kind == JsonKind::Object) new (&m_object) TJsonMemberTable;
    if (kind == JsonKind::Array) new (&m_array) TJsonArray;
    if (kind == JsonKind::String) m_string = Characters{nullptr, 0};
}

TJsonValue::TJsonValue(bool value) : m_kind(JsonKind::Boolean), m_integer(0) {
    m_boolean = value;
}

TJsonValue::TJsonValue(double value) : m_kind(JsonKind::Double), m_double(value) {}

TJsonValue::TJsonValue(JsonCurrency value)
    : m_kind(JsonKind::Currency), m_currency(value.tenThousandths) {}

TJsonValue::TJsonValue(int64_t value) : m_kind(JsonKind::Integer), m_integer(value) {}

TJsonValue::TJsonValue(std::u16string_view value)
    : m_kind(JsonKind::String), m_string{nullptr, value.size()} {
    if (value.empty()) return;
    auto* units = static_cast<char16_t*>(TJsonNodePool::Allocate(value.size() * sizeof(char16_t)));
    std::memcpy(units, value.data(), value.size() * sizeof(char16_t));
    m_string.units = units;
}

TJsonValue::~TJsonValue() {
    if (m_kind == JsonKind::Object) m_object.~TJsonMemberTable();
    if (m_kind == JsonKind::Array) m_array.~TJsonArray();
    if (m_kind == JsonKind::String && !m_inArena && m_string.units)
        TJsonNodePool::Release(const_cast<char16_t*>(m_string.units),
                               m_string.length * sizeof(char16_t));
}

int32_t TJsonValue::Acquire() noexcept {
    return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

// Drops one reference; true when it was the last. A count of 1 is the caller's own
// reference alone: no other thread can hold or take one, so no atomic step is needed.
bool dropReference(std::atomic<int32_t>& count) noexcept {
    return count.load(std::memory_order_acquire) == 1 ||
           count.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

} // namespace

int32_t TJsonValue::Release() noexcept {
    if (dropReference(m_refCount)) {
        destroyTree(this);
        return 0;
    }
    return m_refCount.load(std::memory_order_relaxed);
}

void TJsonValue::Free() {
    if (RefCount() != 0) throw EInvalidPointer("Invalid pointer");
    destroyTree(this);
}

void TJsonValue::destroyTree(TJsonValue* value) noexcept {
    // Deaths of arena values are told to their arena in one step per run of them.
    TJsonArena* arena = nullptr;
    int64_t died = 0;
    auto bury = [&arena, &died](TJsonValue* dead) {
        if (!dead->m_inArena) {
            delete dead;
            return;
        }
        // Nothing in an arena value needs freeing: its memory goes with the arena.
        TJsonArena* home = TJsonArena::Of(dead);
        if (home != arena) {
            if (arena) arena->ValuesDied(died);
            arena = home;
            died = 0;
        }
        ++died;
    };
    // Containers that lose their last reference wait here instead of being emptied from
    // inside their parent's destruction; other values go at once.
    std::vector<TJsonValue*> pending;
    auto orphan = [&pending, &bury](TJsonValue* child) {
        if (!child || !dropReference(child->m_refCount)) return;
        if (child->m_kind == JsonKind::Array || child->m_kind == JsonKind::Object)
            pending.push_back(child);
        else
            bury(child);
    };
    for (;;) {
        if (value->m_kind == JsonKind::Array) value->m_array.DrainItems(orphan);
        if (value->m_kind == JsonKind::Object) value->m_object.DrainValues(orphan);
        bury(value);
        if (pending.empty()) break;
        value = pending.back();
        pending.pop_back();
    }
    if (arena) arena->ValuesDied(died);
}

namespace {

// Letters, digits and `_`, by code unit below U+0080.
constexpr auto kNameCharacters = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] = c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'a' && c <= u'z');
    return table;
}();

bool isNameCharacter(char16_t c) noexcept {
    return c < 128 && kNameCharacters[c];
}

// Whether the path machine reads `path` on an object as one member name and nothing
// else: letters, digits and `_` only, and not one of the words null, true or false (which,
// followed by the end or a digit, are literals). Gives the name's hash along the way.
bool isPlainName(std::u16string_view path, uint32_t& hash) noexcept {
    for (char16_t c : path) {
        if (!isNameCharacter(c)) return false;
    }
    if (!path.empty() && (path[0] == u'n' || path[0] == u't' || path[0] == u'f')) {
        for (std::u16string_view word : {u"null", u"true", u"false"}) {
            if (path.starts_with(word) &&
                (path.size() == word.size() ||
                 (path[word.size()] >= u'0' && path[word.size()] <= u'9')))
                return false;
        }
    }
    hash = NameHash(path);
    return true;
}

} // namespace

IJsonValue TJsonValue::Lookup(std::u16string_view path) const {
    // The commonest path, a plain member name, needs no run of the machine.
    uint32_t hash = 0;
    if (m_kind == JsonKind::Object && isPlainName(path, hash)) {
        const TJsonMember* entry = m_object.Find(hash, path);
        return entry ? entry->value : IJsonValue();
    }
    TJsonTokenizer tokenizer(this);
    return tokenizer.Run(path);
}

void TJsonValue::WriteTo(TJsonWriter& writer) const {
    TJsonCompactWriter(writer).Write(*this);
}

std::u16string TJsonValue::ValueText() const {
    switch (m_kind) {
    case JsonKind::Null:
        return u"null";
    case JsonKind::Boolean:
        return m_boolean ? u"true" : u"false";
    case JsonKind::Double:
        return std::u16string(DoubleText(m_double).View());
    case JsonKind::Currency:
        return std::u16string(CurrencyText(m_currency).View());
    case JsonKind::Integer:
        return std::u16string(IntegerText(m_integer).View());
    case JsonKind::Object:
    case JsonKind::Array:
        return JsonText();
    case JsonKind::String:
        return std::u16string(m_string.View());
    case JsonKind::Method:
        break;
    }
    return {};
}

namespace {

// A writer into a string, which is handed back as it is: a large text is not copied
// once more on its way out.
class TStringWriter final : public TJsonWriter {
public:
    explicit TStringWriter(std::u16string& text) noexcept : m_text(text) {}
    int32_t Emit(const char16_t* units, int32_t count) override {
        if (count > 0) m_text.append(units, static_cast<size_t>(count));
        return count;
    }

private:
    std::u16string& m_text;
};

} // namespace

std::u16string TJsonValue::JsonText() const {
    // The compact text holds no U+0000 (it is written as an escape), so the whole text
    // is the content up to the first one.
    std::u16string text;
    TStringWriter writer(text);
    WriteTo(writer);
    return text;
}

} // namespace melvanto
