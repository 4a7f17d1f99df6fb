/*
 * Parses a caption template once into literal and field parts, throwing CaptionTemplateError on
 * bad syntax, and expands it later for any CaptionSubject. A field part may carry a fallback after
 * "|", and a date field may carry a format after ":". The format is checked at parse time, so
 * FormatDate only meets known letters. ToPageReplacing then turns the expanded UTF-8 into the code
 * page's bytes, writing "?" for what the page cannot hold.
 */
#include "tools/scrpack/manifest/caption_template.h"

#include <cstdio>

namespace scrpack {

namespace {

using gfx::codec::meta::DateTime;

// These are the only letters accepted after "%"; the last one lets "%%" write a percent sign.
constexpr std::string_view kDateFormatLetters = "YymdeBbAaHIMSp%";
constexpr std::string_view kDefaultDateFormat = "%e %B %Y";

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count) {
    // Counts code points rather than bytes, so "März" cut to 3 gives "Mär" without splitting the
    // "ä".
    size_t at = 0;
    while (at < text.size() && count > 0) {
        // Text from an invalid sequence onward is dropped; what decoded before it is kept.
        if (!common::DecodeUtf8(text, at)) break;
        --count;
    }
    return text.substr(0, at);
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

void CheckDateFormat(std::string_view format) {
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // A trailing "%" or an unknown letter is rejected: "%Q" is quoted as "%Q", and a lone
        // final "%" is quoted as "%".
        if (i + 1 >= format.size() || kDateFormatLetters.find(format[i + 1]) == std::string_view::npos) {
            throw CaptionTemplateError("unknown date format \"" + std::string(format.substr(i, 2)) +
                                       "\" (known: %Y %y %m %d %e %B %b %A %a %H %I %M %S %p %%)");
        }
        // Skips the letter already checked, so "%%Y" reads as "%%" followed by a literal "Y".
        ++i;
    }
}

}  // namespace

DateNames DateNames::English() {
    return {{"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
             "November", "December"},
            {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}};
}

std::string FormatDate(const DateTime& d, std::string_view format, const DateNames& names) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // A lone "%" at the end is copied as written; parsed templates never contain one, because
        // CheckDateFormat rejects it.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i]) {
            case 'Y': out += std::to_string(d.year); break;
            // 2024 gives "24".
            case 'y': out += TwoDigits(d.year % 100); break;
            case 'm': out += TwoDigits(d.month); break;
            case 'd': out += TwoDigits(d.day); break;
            case 'e': out += std::to_string(d.day); break;
            // Months run 1 to 12 and index names.months from 0 to 11.
            case 'B': out += names.months[size_t(d.month - 1)]; break;
            case 'b': out += FirstCharacters(names.months[size_t(d.month - 1)], 3); break;
            case 'A': out += names.days[size_t(d.Weekday())]; break;
            case 'a': out += FirstCharacters(names.days[size_t(d.Weekday())], 3); break;
            case 'H': out += TwoDigits(d.hour); break;
            // Converts to a 12-hour clock: hour 0 gives 12, 12 gives 12 and 13 gives 1.
            case 'I': out += TwoDigits((d.hour + 11) % 12 + 1); break;
            case 'M': out += TwoDigits(d.minute); break;
            case 'S': out += TwoDigits(d.second); break;
            case 'p': out += d.hour < 12 ? "AM" : "PM"; break;
            // Every other checked letter has its own case, so only "%%" reaches here and writes
            // "%".
            default: out += format[i]; break;  // "%%"
        }
    }
    return out;
}

CaptionTemplate::Field CaptionTemplate::FieldNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Field> kNames[] = {
        {"date", Field::kDate},         {"title", Field::kTitle}, {"description", Field::kDescription},
        {"keywords", Field::kKeywords}, {"camera", Field::kCamera}, {"gps", Field::kGps},
        {"file", Field::kFile},         {"folder", Field::kFolder},
    };
    // Names match exactly, so "{Date}" is rejected as unknown.
    for (const auto& [n, field] : kNames) {
        if (n == name) return field;
    }
    throw CaptionTemplateError("unknown field {" + std::string(name) +
                               "} (known: date, title, description, keywords, camera, gps, file, folder; {{ writes a brace)");
}

CaptionTemplate::Part CaptionTemplate::Literal(std::string text) {
    Part part;
    part.literal = std::move(text);
    return part;
}

CaptionTemplate::CaptionTemplate(std::string_view text) {
    std::string literal;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled brace writes one literal brace, so "{{date}}" is the text "{date}".
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            literal += c;
            ++i;
            continue;
        }
        if (c == '}') throw CaptionTemplateError("a \"}\" closes no field (}} writes a brace)");
        if (c != '{') {
            literal += c;
            continue;
        }
        // A field's body runs to the first "}"; a "{" inside it is rejected just below, since
        // fields do not nest.
        const size_t close = text.find('}', i);
        if (close == std::string_view::npos) throw CaptionTemplateError("a \"{\" opens a field that never closes ({{ writes a brace)");
        const std::string_view body = text.substr(i + 1, close - i - 1);
        if (body.find('{') != std::string_view::npos) throw CaptionTemplateError("fields do not nest: \"{" + std::string(body) + "}\"");
        Part part;
        std::string_view spec = body;
        // The fallback is split off before the format, so it may contain ":": "{date:%Y|unknown}"
        // gives format "%Y" and fallback "unknown".
        if (const size_t bar = spec.find('|'); bar != std::string_view::npos) {
            part.fallback = std::string(spec.substr(bar + 1));
            spec = spec.substr(0, bar);
        }
        std::string_view name = spec;
        if (const size_t colon = spec.find(':'); colon != std::string_view::npos) {
            name = spec.substr(0, colon);
            part.format = std::string(spec.substr(colon + 1));
        }
        part.field = FieldNamed(name);
        if (part.field == Field::kDate) {
            // An empty format falls back to "%e %B %Y", e.g. "5 March 2024".
            if (part.format.empty()) part.format = kDefaultDateFormat;
            CheckDateFormat(part.format);
        } else if (spec.find(':') != std::string_view::npos) {
            throw CaptionTemplateError("only {date} takes a format: \"{" + std::string(body) + "}\"");
        }
        // Pending literal text is flushed before the field so parts keep their order; adjacent
        // literal characters share one part.
        if (!literal.empty()) parts_.push_back(Literal(std::move(literal)));
        literal.clear();
        parts_.push_back(std::move(part));
        // Moves to the closing brace; the loop's increment then steps past it.
        i = close;
    }
    if (!literal.empty()) parts_.push_back(Literal(std::move(literal)));
}

bool CaptionTemplate::HasFields() const {
    for (const Part& p : parts_) {
        if (p.field != Field::kNone) return true;
    }
    return false;
}

std::string CaptionTemplate::Value(const Part& part, const CaptionSubject& s, const DateNames& names) const {
    const gfx::codec::meta::PhotoMeta& m = s.meta;
    switch (part.field) {
        // A missing value becomes an empty string, which makes Expand use the fallback.
        case Field::kDate: return m.taken ? FormatDate(*m.taken, part.format, names) : "";
        case Field::kTitle: return m.title;
        case Field::kDescription: return m.description;
        case Field::kCamera: return m.Camera();
        case Field::kGps: return m.position ? gfx::codec::meta::FormatPosition(*m.position) : "";
        case Field::kFile: return s.file;
        case Field::kFolder: return s.folder;
        case Field::kKeywords: {
            std::string out;
            // Keywords are joined with ", ", and no keywords gives an empty string.
            for (const std::string& k : m.keywords) out += (out.empty() ? "" : ", ") + k;
            return out;
        }
        case Field::kNone: break;
    }
    // A literal part lands here and returns its own text; its fallback is empty.
    return part.literal;
}

std::string CaptionTemplate::Expand(const CaptionSubject& subject, const DateNames& names) const {
    std::string out;
    for (const Part& p : parts_) {
        const std::string value = Value(p, subject, names);
        // An empty value is replaced by the part's fallback, which may itself be empty.
        out += value.empty() ? p.fallback : value;
    }
    return out;
}

PageText ToPageReplacing(std::string_view utf8, const common::CodePage& page) {
    PageText out;
    size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> c = common::DecodeUtf8(utf8, at);
        if (!c) {
            // Skips one byte; that byte then falls through as undecodable and becomes a "?".
            ++at;  // metadata that is no UTF-8 was already read as Latin-1; a stray byte still shows
        }
        const std::optional<char> byte = c ? page.Encode(*c) : std::nullopt;
        if (byte) {
            out.bytes += *byte;
            continue;
        }
        // Records only the first character that could not be written, using U+FFFD for a byte that
        // was no UTF-8.
        if (out.replaced++ == 0) out.first = c ? *c : 0xFFFD;
        out.bytes += '?';
    }
    return out;
}

}  // namespace scrpack
