#pragma once
// A small streaming JSON writer for scrpack's machine-readable output.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrpack {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view utf8);
    void Number(int64_t value);
    // A fraction with `digits` places after the point (a value that is no number writes 0).
    void Decimal(double value, int digits);
    void Bool(bool value);
    void Null();

    // The document so far; complete once every object and array is closed.
    const std::string& text() const { return out_; }

private:
    void BeforeValue();
    void Newline();
    void Open(char bracket);
    void Close(char bracket);
    void Quote(std::string_view utf8);

    std::string out_;
    std::vector<bool> hasMembers_;  // per open container
    bool afterKey_ = false;
};

}  // namespace scrpack
