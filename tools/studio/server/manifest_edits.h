#pragma once
// The edits of `POST /api/edit` (docs/studio-api.md) turned into changes of the manifest's text.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace studio {

class FolderScope;

// An edit the API does not know, or one that lacks a field (400).
class BadEdit : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct EditContext {
    std::filesystem::path manifest;
    // Files and folders to add must be in it; their folders become readable.
    FolderScope* scope = nullptr;
};

// Applies `edits` (a JSON array) in order. Throws BadEdit, EditError (the edit cannot be made on
// this text) or PathRefused; the text is returned only when every edit was made.
std::string ApplyEdits(std::string text, const nlohmann::json& edits, const EditContext& context);

// A file or folder outside what the studio may touch (403).
class PathRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value as a TOML value's text: strings, numbers, booleans and arrays of them.
std::string TomlLiteral(const nlohmann::json& value);

}  // namespace studio
