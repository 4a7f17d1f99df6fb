/*
 * Holds file paths in the platform's native form and splits and joins them by the standard path's
 * lexical rules, without touching the file system. RootNameLength finds a drive such as "C:"
 * (Windows only), RootLength adds the separators after it, and FileNameStart finds where the last
 * component begins. The path operations below are all built from these three offsets. Utf8ToUtf16
 * and Utf16ToUtf8 convert between UTF-8 and the wide form, turning undecodable input into U+FFFD.
 */
#include "common/files/file_path.h"

#include <algorithm>
#include <optional>

#include "common/codepage/code_page.h"

namespace common {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

#ifdef _WIN32
constexpr bool kDriveLetters = true;
bool IsSeparator(PathChar c) { return c == L'\\' || c == L'/'; }
constexpr PathChar kSeparator = L'\\';
#else
constexpr bool kDriveLetters = false;
bool IsSeparator(PathChar c) { return c == '/'; }
constexpr PathChar kSeparator = '/';
#endif

bool IsAsciiLetter(PathChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:" on Windows; nothing elsewhere.
size_t RootNameLength(PathStringView s) {
    return kDriveLetters && s.size() >= 2 && IsAsciiLetter(s[0]) && s[1] == ':' ? 2 : 0;
}

// The root name and the separators after it: "C:\", "\", "/".
size_t RootLength(PathStringView s) {
    size_t n = RootNameLength(s);
    while (n < s.size() && IsSeparator(s[n])) ++n;
    return n;
}

// Where the file name starts: after the last separator, or after the root name.
size_t FileNameStart(PathStringView s) {
    size_t at = s.size();
    while (at > 0 && !IsSeparator(s[at - 1])) --at;
    // The max keeps a drive from counting as a file name: for "C:a" the scan stops at 0, and the
    // name starts at 2.
    return std::max(at, RootNameLength(s));
}

void AppendUtf16(char32_t c, std::u16string& out) {
    // Above U+FFFF a surrogate pair is written: U+1F600 minus 0x10000 is 0xF600, which gives
    // 0xD800+0x3D and 0xDC00+0x200, that is D83D DE00.
    if (c < 0x10000) {
        out += char16_t(c);
        return;
    }
    c -= 0x10000;
    out += char16_t(0xD800 + (c >> 10));
    out += char16_t(0xDC00 + (c & 0x3FF));
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const size_t before = at;
        const std::optional<char32_t> c = DecodeUtf8(utf8, at);
        // After a failed decode the scan resumes one byte past where the sequence began, so each
        // bad byte yields one U+FFFD.
        if (!c) at = before + 1;
        AppendUtf16(c.value_or(kReplacement), out);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t c = unit;
        // A high surrogate followed by a low one is combined and both are consumed: D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[++i]) - 0xDC00);
        } else if (unit >= 0xD800 && unit < 0xE000) {
            c = kReplacement;
        }
        AppendUtf8(c, out);
    }
    return out;
}

PathString FilePath::FromUtf8(std::string_view utf8) {
#ifdef _WIN32
    const std::u16string wide = Utf8ToUtf16(utf8);
    return PathString(wide.begin(), wide.end());
#else
    return PathString(utf8);
#endif
}

std::string FilePath::Utf8() const {
#ifdef _WIN32
    return Utf16ToUtf8(std::u16string(text_.begin(), text_.end()));
#else
    return text_;
#endif
}

FilePath FilePath::filename() const { return PathString(PathStringView(text_).substr(FileNameStart(text_))); }

FilePath FilePath::extension() const {
    const PathStringView name = PathStringView(text_).substr(FileNameStart(text_));
    const size_t dot = name.rfind(PathChar('.'));
    const bool dots = name.find_first_not_of(PathChar('.')) == PathStringView::npos;
    // A name without a dot, with only a leading dot (".profile"), or "." or ".." has no extension;
    // "a.tar.gz" gives ".gz".
    if (dot == PathStringView::npos || dot == 0 || (dots && name.size() <= 2)) {
        return {};
    }
    return PathString(name.substr(dot));
}

FilePath FilePath::parent_path() const {
    const PathStringView s = text_;
    const size_t root = RootLength(s);
    size_t end = FileNameStart(s);
    if (end == s.size() && end > root) {
        // A name ending in a separator: its parent is the name without it.
        while (end > root && IsSeparator(s[end - 1])) --end;
        return PathString(s.substr(0, end));
    }
    // The file name starts inside the root: "C:\a" keeps "C:\", "/a" keeps "/", and a rootless "a"
    // gives an empty path.
    if (end <= root) return PathString(s.substr(0, end == 0 ? 0 : root));
    while (end > root && IsSeparator(s[end - 1])) --end;
    return PathString(s.substr(0, end));
}

bool FilePath::is_absolute() const {
    const size_t name = RootNameLength(text_);
    const bool rootDirectory = name < text_.size() && IsSeparator(text_[name]);
    // On Windows a leading separator alone is not enough: "\a" is relative to the current drive,
    // while "C:\a" and "\\server" are absolute.
    return rootDirectory && (!kDriveLetters || name > 0 || (text_.size() > 1 && IsSeparator(text_[1])));
}

FilePath& FilePath::operator/=(const FilePath& name) {
    const PathStringView n = name.text_;
    const size_t rootName = RootNameLength(n);
    const bool rootDirectory = rootName < n.size() && IsSeparator(n[rootName]);
    // A name on another drive replaces this path whole: "C:\a" joined with "D:b" gives "D:b".
    if (name.is_absolute() || (rootName > 0 && PathStringView(text_).substr(0, RootNameLength(text_)) != n.substr(0, rootName))) {
        text_ = name.text_;
        return *this;
    }
    if (rootDirectory) {
        // "\x" onto "C:\a" keeps the drive, as the standard path does.
        text_.resize(RootNameLength(text_));
        text_ += n.substr(rootName);
        return *this;
    }
    // No separator is added after an empty path, a trailing separator or a bare drive: "C:" joined
    // with "b" gives "C:b".
    const bool needsSeparator = !text_.empty() && !IsSeparator(text_.back()) && text_.size() != RootNameLength(text_);
    if (needsSeparator) text_ += kSeparator;
    text_ += n.substr(rootName);
    return *this;
}

}  // namespace common
