/*
 * Builds output lines from rows. A tab-separated line escapes each text field and joins the fields
 * with tabs. A JSON line builds an object through the value model, then escapes the control
 * characters in its text. Both build the line as wide text and convert it to the ANSI code page
 * once, at the end, adding the newline.
 */
#include "cli/row_output.h"

#include "platform/codepage/codepage.h"
#include "json/json_value.h"

namespace melvanto {

namespace {

std::u16string escapedField(std::u16string_view text) {
    std::u16string out;
    // The escaped text is at least as long as the field, so the field's length is a floor.
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
        case u'\t':
            out += u"\\t";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        default:
            // Characters other than these four, including other control characters, pass
            // unchanged.
            out += c;
        }
    }
    return out;
}

std::u16string fieldText(const OutputField& field) {
    if (const auto* number = std::get_if<int64_t>(&field.value)) {
        const std::string digits = std::to_string(*number);
        // Decimal digits and the minus sign are ASCII, so each byte widens to one code unit: -42
        // gives u"-42".
        return std::u16string(digits.begin(), digits.end());
    }
    return escapedField(std::get<std::u16string>(field.value));
}

} // namespace

std::string TsvHeaderLine(const OutputRow& row) {
    std::u16string line;
    for (const OutputField& field : row) {
        if (!line.empty()) line += u'\t';
        line += field.name;
    }
    return WideToAnsi(line) + "\n";
}

std::string TsvLine(const OutputRow& row) {
    std::u16string line;
    for (size_t i = 0; i < row.size(); ++i) {
        if (i != 0) line += u'\t';
        line += fieldText(row[i]);
    }
    return WideToAnsi(line) + "\n";
}

std::string JsonLine(const OutputRow& row) {
    const IJsonValue object = NewJsonValue(JsonKind::Object);
    for (const OutputField& field : row) {
        IJsonValue value =
            std::holds_alternative<int64_t>(field.value)
                ? NewJsonValue(std::get<int64_t>(field.value))
                : NewJsonValue(std::u16string_view(std::get<std::u16string>(field.value)));
        object->ObjectView()->StoreMember(field.name, std::move(value));
    }
    // The value model's writer leaves control characters in strings as they are; written
    // as \u00XX escapes they keep each object on its one line. The compact text has no
    // whitespace of its own, so every such character is inside a string.
    std::u16string text;
    for (char16_t c : object->JsonText()) {
        // Only code units below 0x20 are escaped; everything else, non-ASCII text included, is
        // copied as is.
        if (c >= 0x20) {
            text += c;
            continue;
        }
        static constexpr char16_t kHex[] = u"0123456789abcdef";
        text += u"\\u00";
        text += kHex[c >> 4];
        text += kHex[c & 0x0F];
    }
    return WideToAnsi(text) + "\n";
}

} // namespace melvanto
