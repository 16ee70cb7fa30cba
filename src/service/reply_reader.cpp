/*
 * Walks a parsed JSON reply with ReplyObject and ReplyArray readers. Each reader holds a value and
 * the dotted path that reached it, such as "data.rows[2].name". ReadReply accepts only non-blank
 * text that parses to a JSON object and returns a root reader with an empty path. Object, Array
 * and Item check the kind of what they find and throw EReplyUnreadable naming the path when it is
 * missing or of the wrong kind. Text does not check the kind.
 */
#include "service/reply_reader.h"

#include "base/errors.h"
#include "platform/codepage/codepage.h"
#include "json/json_parser.h"

namespace melvanto {

namespace {

[[noreturn]] void unreadable(const std::string& what) {
    throw EReplyUnreadable("Reply cannot be read: " + what);
}

std::string memberPath(const std::string& parent, std::u16string_view name) {
    std::string ansiName = WideToAnsi(name);
    // The root path is empty, so top-level members get no leading dot: "rows", not ".rows".
    return parent.empty() ? ansiName : parent + "." + ansiName;
}

// The four characters are JSON's whitespace, so a reply of only these is reported as empty rather
// than as not JSON.
bool isBlank(std::u16string_view text) {
    for (char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

} // namespace

ReplyObject::ReplyObject(IJsonValue value, std::string path)
    : m_value(std::move(value)), m_path(std::move(path)) {}

// The path of a member is made only where a failure or a nested reader needs it: a
// reply's rows read hundreds of members.
IJsonValue ReplyObject::member(std::u16string_view name) const {
    IJsonValue value = m_value->Lookup(name);
    if (!value) unreadable(memberPath(m_path, name) + " is missing");
    return value;
}

ReplyObject ReplyObject::Object(std::u16string_view name) const {
    IJsonValue value = member(name);
    std::string path = memberPath(m_path, name);
    if (value->Kind() != JsonKind::Object) unreadable(path + " is not an object");
    return ReplyObject(std::move(value), std::move(path));
}

ReplyArray ReplyObject::Array(std::u16string_view name) const {
    IJsonValue value = member(name);
    std::string path = memberPath(m_path, name);
    if (value->Kind() != JsonKind::Array) unreadable(path + " is not an array");
    return ReplyArray(std::move(value), std::move(path));
}

std::u16string ReplyObject::Text(std::u16string_view name) const {
    return member(name)->ValueText();
}

ReplyArray::ReplyArray(IJsonValue value, std::string path)
    : m_value(std::move(value)), m_path(std::move(path)) {}

int32_t ReplyArray::Count() const {
    return m_value->ArrayView()->ItemCount();
}

ReplyObject ReplyArray::Item(int32_t index) const {
    // Unlike member, the path is built before the lookup: path "rows" with index 2 gives
    // "rows[2]".
    std::string path = m_path + "[" + std::to_string(index) + "]";
    IJsonValue value = m_value->ArrayView()->ItemAt(index);
    if (!value) unreadable(path + " is missing");
    if (value->Kind() != JsonKind::Object) unreadable(path + " is not an object");
    return ReplyObject(std::move(value), std::move(path));
}

ReplyObject ReadReply(std::u16string_view replyText) {
    // Blankness is tested before parsing, so an empty reply gets its own message.
    if (isBlank(replyText)) unreadable("the reply is empty");
    IJsonValue root = ParseJson(replyText);
    if (!root) unreadable("the reply is not JSON");
    if (root->Kind() != JsonKind::Object) unreadable("the reply is not a JSON object");
    return ReplyObject(std::move(root), std::string());
}

} // namespace melvanto
