/*
 * Builds compact JSON by appending to one string. Every value passes through BeforeValue, which
 * puts a comma between siblings. A stack of flags, one per open object or array, records whether a
 * member was already written. Key sets afterKey_ so that the value after it takes no comma. Begin
 * and End calls must pair up, and each Key must be followed by exactly one value.
 */
#include "json_writer.h"

#include <cstdio>

namespace jsonout {
namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Picks the byte count from the code point's range; e.g. U+00E9 gives 0xC0|0x03 = 0xC3, then
// 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUnicodeEscape(std::string& out, unsigned unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

}  // namespace

void AppendJsonString(std::string& out, std::wstring_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        switch (c) {
            case L'"': out += "\\\""; continue;
            case L'\\': out += "\\\\"; continue;
            case L'\n': out += "\\n"; continue;
            case L'\r': out += "\\r"; continue;
            case L'\t': out += "\\t"; continue;
            case L'\b': out += "\\b"; continue;
            case L'\f': out += "\\f"; continue;
            default: break;
        }
        if (c < 0x20) {
            AppendUnicodeEscape(out, static_cast<unsigned>(c));
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Example: U+1F600 arrives as D83D DE00. The high part is 0x3D and the low part is
            // 0x200, giving 0x10000 + 0xF400 + 0x200 = 0x1F600, which is written as four bytes.
            const char32_t high = static_cast<char32_t>(c) - 0xD800;
            const char32_t low = static_cast<char32_t>(text[i + 1]) - 0xDC00;
            AppendUtf8(out, 0x10000 + (high << 10) + low);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUnicodeEscape(out, static_cast<unsigned>(c));
        } else {
            AppendUtf8(out, static_cast<char32_t>(c));
        }
    }
    out += '"';
}

// A value right after its key needs no separator. Otherwise a comma goes before each member of the
// innermost container except its first. At top level, with nothing open, nothing is added.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMembers_.empty()) {
        if (hasMembers_.back()) out_ += ',';
        hasMembers_.back() = true;
    }
}

// The new container counts as a member of its parent before its own flag is pushed.
void JsonWriter::Open(char bracket) {
    BeforeValue();
    out_ += bracket;
    hasMembers_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    hasMembers_.pop_back();
    out_ += bracket;
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    out_ += '"';
    out_ += name;
    out_ += "\":";
    afterKey_ = true;
    return *this;
}

void JsonWriter::String(std::wstring_view text) {
    BeforeValue();
    AppendJsonString(out_, text);
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

}  // namespace jsonout
