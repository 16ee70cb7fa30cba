/*
 * Escapes text into JSON string literals and appends members or elements to an open "{" or "["
 * buffer, adding a comma before each but the first; Done returns a closed copy and leaves the
 * builder open.
 */
#include "json_text.h"

namespace melvanto::music_service {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`; 0 when there is none.
size_t sequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // The narrowed ranges reject overlong forms and out-of-range code points: after E0 the second
    // byte must be A0 to BF, after F0 it must be 90 to BF, and after F4 it must be 80 to 8F, so
    // nothing goes above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off at the end is rejected before byte 1 is
    // read.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

} // namespace

std::string JsonString(std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            // Bytes that are not UTF-8 (echoed from a request) become U+FFFD, so the text
            // stays what its charset says.
            const size_t length = sequenceLength(utf8.substr(i));
            // Only the first bad byte is replaced, and the loop then examines the next byte
            // afresh, so a cut "\xE2\x82" at the end yields two U+FFFD.
            if (length == 0) {
                out += "\xEF\xBF\xBD";
            } else {
                out += utf8.substr(i, length);
                i += length - 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

void JsonObject::name(std::string_view name) {
    // Names are not checked, so a repeated name is written twice.
    if (m_text.size() > 1) m_text += ',';
    m_text += JsonString(name);
    m_text += ':';
}

JsonObject& JsonObject::Text(std::string_view name, std::string_view value) {
    this->name(name);
    m_text += JsonString(value);
    return *this;
}

JsonObject& JsonObject::Number(std::string_view name, long long value) {
    this->name(name);
    m_text += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Raw(std::string_view name, std::string_view json) {
    this->name(name);
    m_text += json;
    return *this;
}

JsonArray& JsonArray::Raw(std::string_view json) {
    if (m_text.size() > 1) m_text += ',';
    m_text += json;
    return *this;
}

} // namespace melvanto::music_service
