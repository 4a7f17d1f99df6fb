/*
 * Builds an indented JSON document in a string. Each value call first runs BeforeValue, which
 * writes the comma and the newline a member needs. A stack of flags, one per open object or array,
 * records whether it has a member yet. Key sets afterKey_, so the value that follows stays on the
 * key's line. Callers must pair Begin and End calls and give each object member a Key first.
 */
#include "json_writer.h"

#include <cmath>
#include <cstdio>

namespace scrpack {

void JsonWriter::Newline() {
    out_.push_back('\n');
    // Two spaces per open container, so a member at depth 2 is indented by four.
    out_.append(hasMembers_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A top-level value needs no comma and no newline.
    if (hasMembers_.empty()) return;
    if (hasMembers_.back()) out_.push_back(',');
    hasMembers_.back() = true;
    Newline();
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    out_.push_back(bracket);
    hasMembers_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    const bool any = hasMembers_.back();
    hasMembers_.pop_back();
    // An empty container closes on the same line, giving {} or [].
    if (any) Newline();
    out_.push_back(bracket);
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    Quote(key);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    Quote(utf8);
}

void JsonWriter::Quote(std::string_view utf8) {
    out_.push_back('"');
    for (const char c : utf8) {
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            if (uint8_t(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(uint8_t(c)));
                out_ += buf;
            } else {
                out_.push_back(c);
            }
        }
    }
    out_.push_back('"');
}

void JsonWriter::Number(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Decimal(double value, int digits) {
    BeforeValue();
    char text[64];
    // NaN and infinities have no JSON form, so they are written as 0 with the requested places,
    // for example 0.00 when digits is 2.
    std::snprintf(text, sizeof text, "%.*f", digits, std::isfinite(value) ? value : 0.0);
    out_ += text;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

}  // namespace scrpack
