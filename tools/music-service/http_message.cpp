/*
 * Implements the request and reply helpers: header lookup by ASCII case-insensitive name, and two
 * in-memory Body kinds handed out behind shared pointers. TextBody's kind owns its string, and
 * ViewBody's kind only views text held elsewhere.
 */
#include "http_message.h"

#include <algorithm>
#include <cstring>

namespace melvanto::music_service {

namespace {

class OwnedText final : public Body {
public:
    explicit OwnedText(std::string text) : m_text(std::move(text)) {}
    uint64_t Size() const override { return m_text.size(); }
    std::optional<std::string_view> Whole() const override { return m_text; }
    void Read(uint64_t offset, size_t count, char* out) const override {
        // No bounds check here: offset plus count must stay within Size(), and the server's writer
        // keeps to that.
        std::memcpy(out, m_text.data() + offset, count);
    }

private:
    std::string m_text;
};

class BorrowedText final : public Body {
public:
    explicit BorrowedText(std::string_view text) : m_text(text) {}
    uint64_t Size() const override { return m_text.size(); }
    std::optional<std::string_view> Whole() const override { return m_text; }
    void Read(uint64_t offset, size_t count, char* out) const override {
        std::memcpy(out, m_text.data() + offset, count);
    }

private:
    std::string_view m_text;
};

char lower(char c) {
    // ASCII only: bytes outside A to Z, UTF-8 bytes included, must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    // Sizes are compared first, so names of different lengths never reach the per-character
    // compare.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::string Request::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

bool Request::HasHeader(std::string_view name) const {
    // Unlike Header, this tells a line with an empty value apart from no line at all.
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& line) { return SameName(line.first, name); });
}

std::shared_ptr<const Body> TextBody(std::string text) {
    return std::make_shared<OwnedText>(std::move(text));
}

std::shared_ptr<const Body> ViewBody(std::string_view text) {
    return std::make_shared<BorrowedText>(text);
}

void Reply::SetHeader(std::string name, std::string value) {
    // Every line of that name, in any case, is removed before the new one is appended last, so
    // replacing a header moves it to the end of the order.
    RemoveHeader(name);
    headers.emplace_back(std::move(name), std::move(value));
}

void Reply::RemoveHeader(std::string_view name) {
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [name](const auto& line) { return SameName(line.first, name); }),
                  headers.end());
}

std::string Reply::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

void Reply::SetContent(std::shared_ptr<const Body> content, std::string type) {
    body = std::move(content);
    // A byte range chosen for the old body might not fit the new one, so it is dropped.
    part.reset();
    SetHeader("Content-Type", std::move(type));
}

} // namespace melvanto::music_service
