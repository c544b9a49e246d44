/*
 * Builds JSON text by appending to strings. AppendJsonString escapes one string. JsonObject keeps
 * its fields as one growing string of "key": value pairs and wraps it in braces only when Str is
 * asked for. Every field method goes through Key, which adds the separator and the quoted key and
 * returns the buffer for the value. A field is therefore written once, in call order, and never
 * revised.
 */
#include "base/json_text.h"

namespace tavlon {

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    out += '"';
}

std::string& JsonObject::Key(std::string_view key) {
    // The separator goes only before a second or later field, so an object with no fields stays
    // "{}".
    if (!fields_.empty())
        fields_ += ", ";
    AppendJsonString(fields_, key);
    fields_ += ": ";
    return fields_;
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
    AppendJsonString(Key(key), value);
    return *this;
}

JsonObject& JsonObject::Number(std::string_view key, std::int64_t value) {
    Key(key) += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Null(std::string_view key) {
    Key(key) += "null";
    return *this;
}

JsonObject& JsonObject::Object(std::string_view key, const JsonObject& value) {
    // The nested object is copied in as its finished text at the time of the call; later changes
    // to value do not reach this object.
    Key(key) += value.Str();
    return *this;
}

JsonObject& JsonObject::Objects(std::string_view key, const std::vector<JsonObject>& values) {
    std::string& out = Key(key);
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + values[i].Str();
    out += ']';
    return *this;
}

JsonObject& JsonObject::Texts(std::string_view key, const std::vector<std::string>& values) {
    std::string& out = Key(key);
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        AppendJsonString(out, values[i]);
    }
    out += ']';
    return *this;
}

} // namespace tavlon
