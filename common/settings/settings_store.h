#pragma once
// Where the user's choices persist: a flat set of named integer and string values (one registry
// key on Windows, a map in tests).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

struct StoredValue {
    enum class Type { Integer, String, Other };
    Type type = Type::Other;
    int32_t integer = 0;
    std::string text;  // ANSI bytes

    static StoredValue Integer(int32_t v) { return {Type::Integer, v, {}}; }
    static StoredValue String(std::string v) { return {Type::String, 0, std::move(v)}; }
    bool operator==(const StoredValue&) const = default;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // nullopt when the value does not exist.
    virtual std::optional<StoredValue> Read(std::string_view name) const = 0;
    virtual void WriteInteger(std::string_view name, int32_t value) = 0;
    virtual void WriteString(std::string_view name, std::string_view value) = 0;
    // Removes the value; nothing happens when it does not exist.
    virtual void Delete(std::string_view name) = 0;
};

}  // namespace settings
