#pragma once
// The manifest's tables and keys as data: what `scrpack schema` turns into a JSON Schema for
// editors (completion and checks while typing), and what the tests hold against the parser. A new
// table joins by adding its key list to the table list in manifest_schema.cpp.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace scrpack {

enum class ValueKind {
    kText,      // a string stored in the package
    kFile,      // a file name, relative to the manifest
    kBool,
    kInteger,   // min .. max
    kChoice,    // one of `names`, or its number min .. max
    kColour,    // "#RRGGBB", "none", "system:N" or a 32-bit value
    kEffects,   // "all", "none" or a list of effect numbers and names
    kFit,       // "WIDTHxHEIGHT" or "none"
    kPatterns,  // a list of file patterns
    kIndex,     // a position in another array of tables, from 0
    kNames,     // a list of `names`
    kTexts,     // a list of min .. max texts stored in the package
    kTable,     // a sub-table with the keys `sub`
    kPoint,     // [x, y], fractions 0..1
};

struct KeySpec {
    std::string_view key;
    ValueKind kind;
    std::string_view help;
    std::string_view example;  // a valid TOML value, for tests and documentation
    int64_t min = 0;
    int64_t max = 0;
    std::span<const std::string_view> names = {};
    std::span<const KeySpec> sub = {};
};

struct TableSpec {
    std::string_view name;
    bool array;  // [[name]] rather than [name]
    std::string_view help;
    std::span<const KeySpec> keys;
    bool required = false;
    std::span<const KeySpec> shared = {};  // keys several tables have alike (the item fields)
};

std::span<const TableSpec> ManifestTables();

// JSON Schema (draft-07) of a whole manifest.
std::string ManifestJsonSchema();

}  // namespace scrpack
