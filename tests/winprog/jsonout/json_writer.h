#pragma once
// Compact JSON text in UTF-8 built from the UTF-16 strings the Windows API hands out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jsonout {

// Appends `text` as a quoted JSON string. Surrogate pairs become UTF-8; a lone surrogate (window
// text may hold one) is kept as a \u escape so the reader gets back exactly what the window holds.
void AppendJsonString(std::string& out, std::wstring_view text);

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();

    // Names are ours and plain ASCII; values may be anything.
    JsonWriter& Key(std::string_view name);
    void String(std::wstring_view text);
    void Int(std::int64_t value);
    void Bool(bool value);
    void Null();

    void Field(std::string_view name, std::wstring_view text) { Key(name).String(text); }
    // Without this a string literal would take the bool overload (pointer to bool beats the
    // conversion to wstring_view).
    void Field(std::string_view name, const wchar_t* text) { Key(name).String(text); }
    void Field(std::string_view name, std::int64_t value) { Key(name).Int(value); }
    void Field(std::string_view name, bool value) { Key(name).Bool(value); }

    const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string out_;
    std::vector<bool> hasMembers_;  // one entry per open object or array
    bool afterKey_ = false;
};

}  // namespace jsonout
