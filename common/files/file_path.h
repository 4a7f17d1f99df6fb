#pragma once
// A file or folder name in the system's own form: UTF-16 on Windows, bytes elsewhere.
//
// The programs that ship use this instead of std::filesystem::path: in a static Windows build,
// the standard path's out-of-line code brings in the whole locale and stream library (about
// 600 KiB of each program) for conversions they never make. The conversions to and from the
// standard path are inline, so only the code that uses them (the builder, the tests) has them.
#include <compare>
#include <filesystem>
#include <string>
#include <string_view>

namespace common {

#ifdef _WIN32
using PathChar = wchar_t;
#else
using PathChar = char;
#endif
using PathString = std::basic_string<PathChar>;
using PathStringView = std::basic_string_view<PathChar>;

// UTF-8 to and from UTF-16; a malformed sequence or a lone surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

class FilePath {
public:
    FilePath() = default;
    FilePath(PathString native) : text_(std::move(native)) {}
    FilePath(PathStringView native) : text_(native) {}
    FilePath(const PathChar* native) : text_(native) {}
#ifdef _WIN32
    // Narrow names are UTF-8, as the standard path takes them on Windows.
    FilePath(std::string_view utf8) : text_(FromUtf8(utf8)) {}
    FilePath(const std::string& utf8) : text_(FromUtf8(utf8)) {}
    FilePath(const char* utf8) : text_(FromUtf8(utf8)) {}
#endif
    FilePath(const std::filesystem::path& path) : text_(path.native()) {}
    operator std::filesystem::path() const { return std::filesystem::path(text_); }

    const PathString& native() const { return text_; }
    const PathChar* c_str() const { return text_.c_str(); }
#ifdef _WIN32
    const std::wstring& wstring() const { return text_; }
#endif
    std::string Utf8() const;
    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }

    // The standard path's rules for the parts the programs use: the file name is what follows
    // the last separator ("" for a name ending in one), the extension its last dot onwards (not
    // for "." and "..", nor a leading dot), the parent everything before the file name without
    // the separators between (but keeping a root: "C:\", "/").
    FilePath filename() const;
    FilePath extension() const;
    FilePath parent_path() const;
    bool is_absolute() const;

    // Joins with one separator; a name with a root of its own replaces this one, as with the
    // standard path. An empty `name` leaves a trailing separator.
    FilePath& operator/=(const FilePath& name);
    friend FilePath operator/(FilePath folder, const FilePath& name) { return folder /= name; }
    // Plain concatenation, for a suffix such as ".part".
    FilePath& operator+=(const FilePath& suffix) {
        text_ += suffix.text_;
        return *this;
    }

    friend bool operator==(const FilePath&, const FilePath&) = default;
    // Beside the conversions both ways, so that comparing with a standard path is not ambiguous.
    friend bool operator==(const FilePath& a, const std::filesystem::path& b) { return a.text_ == b.native(); }
    friend std::strong_ordering operator<=>(const FilePath&, const FilePath&) = default;

private:
    static PathString FromUtf8(std::string_view utf8);
    PathString text_;
};

}  // namespace common
