#pragma once
// Captions written as templates, filled in per file from what the photo says about itself:
//
//   text = "{date:%e %B %Y} · {title|Untitled}"
//
// A field is {name}, {name:format} (dates only) or either with "|fallback", the text shown when
// the field is empty. Names: date, title, description, keywords, camera, gps, file (the file's name
// without its extension), folder (the name of the folder holding it). Date formats take %Y %y %m
// %d %e %B %b %A %a %H %I %M %S %p %%; %e is the day without a leading zero or blank, %b and %a the
// first three letters of the month's and day's names. "{{" and "}}" write a brace.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/codepage/code_page.h"
#include "gfx/codec/meta/photo_meta.h"

namespace scrpack {

class CaptionTemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The names date fields write, as UTF-8: months from January, days from Monday.
struct DateNames {
    std::array<std::string, 12> months;
    std::array<std::string, 7> days;
    static DateNames English();
};

// What one file offers its caption.
struct CaptionSubject {
    const gfx::codec::meta::PhotoMeta& meta;
    std::string file;    // its name without the extension
    std::string folder;  // the name of the folder holding it
};

class CaptionTemplate {
public:
    // Throws CaptionTemplateError saying what is wrong: an unknown field or date format, a brace
    // that opens or closes nothing.
    explicit CaptionTemplate(std::string_view text);

    bool HasFields() const;
    // The caption of one file, as UTF-8.
    std::string Expand(const CaptionSubject& subject, const DateNames& names) const;

private:
    enum class Field { kNone, kDate, kTitle, kDescription, kKeywords, kCamera, kGps, kFile, kFolder };
    struct Part {
        std::string literal;  // with kNone
        Field field = Field::kNone;
        std::string format;
        std::string fallback;
    };
    static Field FieldNamed(std::string_view name);
    static Part Literal(std::string text);
    std::string Value(const Part& part, const CaptionSubject& subject, const DateNames& names) const;

    std::vector<Part> parts_;
};

// A date in the format's words; the format was checked by CaptionTemplate.
std::string FormatDate(const gfx::codec::meta::DateTime& date, std::string_view format, const DateNames& names);

// UTF-8 text in a code page's characters, each character the page cannot hold written as "?" so
// that it shows; `replaced` counts them and `first` is the first of them.
struct PageText {
    std::string bytes;
    size_t replaced = 0;
    char32_t first = 0;
};
PageText ToPageReplacing(std::string_view utf8, const common::CodePage& page);

}  // namespace scrpack
