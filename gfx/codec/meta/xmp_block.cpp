// XMP is RDF/XML: properties are elements (or attributes) of rdf:Description, named by namespace
// URI rather than by prefix, so the reader resolves prefixes as XML does. It knows only as much
// XML as XMP packets use: elements, attributes, character and entity references, CDATA; comments,
// processing instructions and the DOCTYPE are passed over.

#include <cstdlib>

#include "common/codepage/code_page.h"
#include "gfx/codec/meta/meta_blocks.h"

namespace gfx::codec::meta::detail {

namespace {

// Namespace URIs the reader compares resolved names against; a property counts only when its
// prefix resolves to one of these, whatever prefix the packet uses.
constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kDc = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kExif = "http://ns.adobe.com/exif/1.0/";
constexpr std::string_view kTiff = "http://ns.adobe.com/tiff/1.0/";
constexpr std::string_view kXmpBasic = "http://ns.adobe.com/xap/1.0/";
constexpr std::string_view kPhotoshop = "http://ns.adobe.com/photoshop/1.0/";
constexpr std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";

// Elements nested deeper than this end the reading: no packet needs it.
constexpr size_t kMaxDepth = 64;


// Character data with its references resolved; an unknown reference stays as written.
std::string Unescape(std::string_view text) {
    // Entities and numeric references become UTF-8. For example, "&#65;" and "&#x41;" both give
    // "A", while "&copy;" is copied through unchanged.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(';', i);
        // With no ';' at all, or one more than ten characters past the '&', the '&' is taken as a
        // plain character and the scan goes on from the next one.
        if (end == std::string_view::npos || end - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        uint32_t c = 0;
        if (name == "lt") c = '<';
        else if (name == "gt") c = '>';
        else if (name == "amp") c = '&';
        else if (name == "quot") c = '"';
        else if (name == "apos") c = '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // The value must be all digits in its base, nonzero, within Unicode and not a
            // surrogate. Anything else leaves c at 0 and the reference as written.
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits(name.substr(hex ? 2 : 1));
            char* stop = nullptr;
            const unsigned long v = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            if (!digits.empty() && *stop == '\0' && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) c = uint32_t(v);
        }
        // Zero marks a rejected reference. That is why "&#0;" is also kept as text.
        if (c == 0) {
            out += '&';
            continue;
        }
        common::AppendUtf8(char32_t(c), out);
        // Jumps to the ';' so the loop's increment resumes just after the reference.
        i = end;
    }
    return out;
}

// A namespace-resolved name. `local` views the XML text passed to Read, so it stays valid for the
// whole reading.
struct Name {
    std::string uri;  // a copy: the declaration it came from moves with its frame
    std::string_view local;
};

// kDescription is rdf:Description directly in rdf:RDF, and kProperty is any element directly in a
// description. kItem is an rdf:li whose parent is an rdf element inside a property. Everything
// else, including rdf:Alt, Bag and Seq, is kOther.
enum class Role { kOther, kRdf, kDescription, kProperty, kItem };

struct Frame {
    Role role = Role::kOther;
    std::string_view qname;  // as written, to match its end tag
    Name name;
    std::vector<std::pair<std::string, std::string>> namespaces;  // declared here: prefix, URI
    std::string lang;                                              // of an rdf:li
    // Character data gathered only while this is a property or an item.
    std::string text;
};

// One value: an rdf:li with its xml:lang, or a simple property's text with an empty language.
struct Item {
    std::string lang, text;
};

// "48,51.4N" or "48,51,24N": degrees, minutes (seconds), a direction letter.
std::optional<double> XmpDegrees(const std::string& text, char positive, char negative) {
    // "1,2N" is the shortest form accepted. "48,51.4N" gives 48 + 51.4 / 60 = 48.8567. "48,51,24S"
    // gives -(48 + 51/60 + 24/3600) = -48.8567.
    if (text.size() < 4) return std::nullopt;
    const char direction = text.back();
    if (direction != positive && direction != negative) return std::nullopt;
    double parts[3] = {0, 0, 0};
    size_t count = 0, from = 0;
    const std::string body = text.substr(0, text.size() - 1);
    // Letting `from` equal the body's size still reads the last part after the final comma; an
    // empty part such as "48,,N" is then rejected.
    while (from <= body.size() && count < 3) {
        const size_t end = std::min(body.find(',', from), body.size());
        const std::string part = body.substr(from, end - from);
        char* stop = nullptr;
        parts[count++] = std::strtod(part.c_str(), &stop);
        if (part.empty() || *stop != '\0' || parts[count - 1] < 0) return std::nullopt;
        from = end + 1;
    }
    // Fewer than two parts, or text left over after three (from still inside the body), rejects
    // the value.
    if (count < 2 || from <= body.size()) return std::nullopt;
    const double degrees = parts[0] + parts[1] / 60 + parts[2] / 3600;
    return direction == negative ? -degrees : degrees;
}

// Single pass over the packet with a stack of open elements. Text feeds the innermost property or
// item, rdf:li values gather in items_ until their property closes, and each finished property
// goes to Property, which fills facts_.
class XmpReader {
public:
    explicit XmpReader(BlockFacts& facts) : facts_(facts) {}

    void Read(std::string_view xml) {
        size_t at = 0;
        while (at < xml.size()) {
            const size_t open = xml.find('<', at);
            // Text before each '<' goes to the innermost open element with its references
            // resolved.
            Text(xml.substr(at, (open == std::string_view::npos ? xml.size() : open) - at), true);
            if (open == std::string_view::npos) return;
            const std::string_view rest = xml.substr(open);
            size_t end;
            if (rest.starts_with("<!--")) {
                end = Skip(xml, open, "-->");
            } else if (rest.starts_with("<![CDATA[")) {
                end = Skip(xml, open, "]]>");
                // CDATA content is passed without unescaping: open + 9 skips "<![CDATA[" and end -
                // 3 drops "]]>".
                if (end != std::string_view::npos) Text(xml.substr(open + 9, end - 3 - open - 9), false);
            } else if (rest.starts_with("<?")) {
                end = Skip(xml, open, "?>");
            } else if (rest.starts_with("<!")) {
                end = Skip(xml, open, ">");
            } else {
                end = Skip(xml, open, ">");
                if (end == std::string_view::npos) return;
                // Passes only what lies between '<' and '>'.
                if (!Tag(xml.substr(open + 1, end - 2 - open))) return;
            }
            // An unclosed comment, CDATA section or declaration ends the reading; whatever was
            // already stored in facts_ is kept.
            if (end == std::string_view::npos) return;
            at = end;
        }
    }

private:
    static size_t Skip(std::string_view xml, size_t from, std::string_view close) {
        const size_t at = xml.find(close, from);
        return at == std::string_view::npos ? at : at + close.size();
    }

    // Text outside properties and items is dropped, such as whitespace between elements or text
    // directly in a description.
    void Text(std::string_view raw, bool escaped) {
        if (raw.empty() || stack_.empty()) return;
        Frame& top = stack_.back();
        if (top.role == Role::kItem || top.role == Role::kProperty) top.text += escaped ? Unescape(raw) : std::string(raw);
    }

    // Checks the element's own declarations first, then open ancestors from the innermost outward.
    // An undeclared prefix yields an empty URI, which matches no known namespace.
    std::string_view Resolve(std::string_view prefix, const std::vector<std::pair<std::string, std::string>>& own) const {
        if (prefix == "xml") return kXmlNs;
        for (const auto& [p, uri] : own) {
            if (p == prefix) return uri;
        }
        for (auto frame = stack_.rbegin(); frame != stack_.rend(); ++frame) {
            for (const auto& [p, uri] : frame->namespaces) {
                if (p == prefix) return uri;
            }
        }
        return {};
    }

    Name Qualified(std::string_view qname, const std::vector<std::pair<std::string, std::string>>& own) const {
        const size_t colon = qname.find(':');
        if (colon == std::string_view::npos) return {std::string(Resolve("", own)), qname};
        return {std::string(Resolve(qname.substr(0, colon), own)), qname.substr(colon + 1)};
    }

    // One tag's text between '<' and '>'; false ends the reading.
    bool Tag(std::string_view tag) {
        if (tag.starts_with('/')) {
            std::string_view name = tag.substr(1);
            while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
            // An end tag must name the innermost open element exactly as written; any mismatch
            // stops the reading.
            if (stack_.empty() || stack_.back().qname != name) return false;
            End();
            return true;
        }
        // A self-closing element is pushed and closed at once, so it is handled like an empty
        // start and end pair.
        const bool empty = tag.ends_with('/');
        if (empty) tag.remove_suffix(1);
        size_t at = 0;
        while (at < tag.size() && !IsSpace(tag[at])) ++at;
        const std::string_view qname = tag.substr(0, at);
        std::vector<std::pair<std::string_view, std::string>> attributes;
        while (at < tag.size()) {
            while (at < tag.size() && IsSpace(tag[at])) ++at;
            const size_t eq = tag.find('=', at);
            // An attribute without '=' ends attribute parsing; the element itself is still opened.
            if (eq == std::string_view::npos) break;
            std::string_view key = tag.substr(at, eq - at);
            while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
            size_t q = eq + 1;
            while (q < tag.size() && IsSpace(tag[q])) ++q;
            if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return false;
            // The closing quote is the same character as the opening one, so a value in single
            // quotes may contain double quotes.
            const size_t close = tag.find(tag[q], q + 1);
            if (close == std::string_view::npos) return false;
            attributes.emplace_back(key, Unescape(tag.substr(q + 1, close - q - 1)));
            at = close + 1;
        }
        // Checked before pushing, so the stack never holds more than kMaxDepth frames.
        if (stack_.size() >= kMaxDepth) return false;

        Frame frame;
        for (const auto& [key, value] : attributes) {
            // Declarations are collected before the element is named, so a prefix declared on the
            // element itself resolves, as in rdf:RDF declaring rdf.
            if (key == "xmlns") frame.namespaces.emplace_back("", value);
            else if (key.starts_with("xmlns:")) frame.namespaces.emplace_back(std::string(key.substr(6)), value);
        }
        frame.qname = qname;
        frame.name = Qualified(qname, frame.namespaces);
        const Role parent = stack_.empty() ? Role::kOther : stack_.back().role;
        // rdf:RDF is recognised at any depth, for example inside x:xmpmeta.
        if (frame.name.uri == kRdf && frame.name.local == "RDF") {
            frame.role = Role::kRdf;
        } else if (frame.name.uri == kRdf && frame.name.local == "Description" && parent == Role::kRdf) {
            frame.role = Role::kDescription;
            // Attribute-form properties such as exif:DateTimeOriginal="…" are stored immediately
            // as one item without a language. Declarations, rdf and xml attributes, and values
            // empty after conversion are skipped.
            for (const auto& [key, value] : attributes) {
                if (key == "xmlns" || key.starts_with("xmlns:")) continue;
                const Name n = Qualified(key, frame.namespaces);
                if (n.uri.empty() || n.uri == kRdf || n.uri == kXmlNs) continue;
                if (std::string text = Utf8Text(value); !text.empty()) Property(n, {Item{"", std::move(text)}});
            }
        } else if (parent == Role::kDescription) {
            frame.role = Role::kProperty;
        } else if (frame.name.uri == kRdf && frame.name.local == "li" && Owner() != nullptr) {
            frame.role = Role::kItem;
            for (const auto& [key, value] : attributes) {
                const Name n = Qualified(key, frame.namespaces);
                // Kept so Default can pick the x-default entry.
                if (n.uri == kXmlNs && n.local == "lang") frame.lang = value;
            }
        }
        stack_.push_back(std::move(frame));
        if (empty) End();
        return true;
    }

    // The property element an rdf:li belongs to (through its rdf:Alt, Bag or Seq).
    Frame* Owner() {
        // Any rdf-namespace element counts as the container. The pointer is only tested against
        // null.
        if (stack_.size() < 2) return nullptr;
        Frame& container = stack_.back();
        Frame& property = stack_[stack_.size() - 2];
        if (container.name.uri != kRdf || property.role != Role::kProperty) return nullptr;
        return &property;
    }

    void End() {
        if (stack_.empty()) return;
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        if (frame.role == Role::kItem) {
            items_.push_back({frame.lang, Utf8Text(frame.text)});
        } else if (frame.role == Role::kProperty) {
            // Taking the items and clearing items_ lets the next property start with none, even if
            // items_ was moved from.
            std::vector<Item> items = std::move(items_);
            items_.clear();
            // When a property has items, its own text is ignored, since that is only whitespace
            // between the rdf:li elements. Items with empty text are still kept.
            if (items.empty()) {
                std::string text = Utf8Text(frame.text);
                if (!text.empty()) items.push_back({"", std::move(text)});
            }
            if (!items.empty()) Property(frame.name, items);
        }
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // A language alternative's default ("x-default"), else its first.
    static const std::string& Default(const std::vector<Item>& items) {
        for (const Item& i : items) {
            if (i.lang == "x-default") return i.text;
        }
        return items.front().text;
    }

    // A lower rank wins: exif:DateTimeOriginal 0, photoshop:DateCreated 1, xmp:CreateDate 2. For
    // example, a CreateDate read first gives rank 2, a later DateTimeOriginal replaces it, and a
    // second CreateDate is ignored. An unparsable date leaves the rank as it was.
    void Date(std::string_view text, int rank) {
        if (rank >= dateRank_) return;
        if (std::optional<DateTime> date = ParseDate(text)) {
            facts_.taken = date;
            dateRank_ = rank;
        }
    }

    void Property(const Name& n, const std::vector<Item>& items) {
        const std::string& value = Default(items);
        if (n.uri == kDc) {
            // A repeated title or description overwrites the earlier one. Keywords from every
            // dc:subject are appended, duplicates included.
            if (n.local == "title") facts_.title = value;
            else if (n.local == "description") facts_.description = value;
            else if (n.local == "subject") {
                for (const Item& i : items) {
                    if (!i.text.empty()) facts_.keywords.push_back(i.text);
                }
            }
        } else if (n.uri == kExif) {
            if (n.local == "DateTimeOriginal") Date(value, 0);
            else if (n.local == "GPSLatitude") latitude_ = XmpDegrees(value, 'N', 'S');
            else if (n.local == "GPSLongitude") longitude_ = XmpDegrees(value, 'E', 'W');
            // Rechecked after every EXIF property, so latitude and longitude may come in either
            // order. A later value that is invalid or out of range leaves the position already
            // set.
            if (latitude_ && longitude_ && std::abs(*latitude_) <= 90 && std::abs(*longitude_) <= 180) {
                facts_.position = GeoPosition{*latitude_, *longitude_};
            }
        } else if (n.uri == kPhotoshop && n.local == "DateCreated") {
            Date(value, 1);
        } else if (n.uri == kXmpBasic && n.local == "CreateDate") {
            Date(value, 2);
        } else if (n.uri == kTiff) {
            if (n.local == "Make") facts_.make = value;
            else if (n.local == "Model") facts_.model = value;
        }
    }

    BlockFacts& facts_;
    std::vector<Frame> stack_;
    std::vector<Item> items_;
    // 3 means no date yet, so any parsable date is taken first.
    int dateRank_ = 3;
    std::optional<double> latitude_, longitude_;
};

}  // namespace

// An empty packet leaves out.xmp untouched. Otherwise out.xmp is replaced, even when nothing was
// found.
void ReadXmp(std::string_view xml, Findings& out) {
    if (xml.empty()) return;
    BlockFacts facts;
    XmpReader(facts).Read(xml);
    out.xmp = std::move(facts);
}

}  // namespace gfx::codec::meta::detail
