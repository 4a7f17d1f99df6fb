/*
 * Describes a parsed package in two parallel forms. DescribeText writes aligned name-value lines.
 * DescribeJson writes the same sections, trailer, strings and record tables through JsonWriter,
 * and adds per-item photo data and verify problems when given. Both walk records through FieldsOf,
 * so each field's text or number accessor decides how it is shown. Effect sets are printed as
 * lists of byte values, and other texts are converted from the given code page to UTF-8.
 * PackageEntries names every stored entry, and VerifyEntries extracts each into a counting sink to
 * find those that do not come out whole.
 */
#include "inspect.h"

#include <cmath>
#include <cstdio>

#include "common/codepage/code_page.h"
#include "common/effects/effect_catalogue.h"
#include "common/package/extract.h"
#include "tools/scrpack/common/engine_version.h"
#include "tools/scrpack/common/json_writer.h"
#include "tools/scrpack/inspect/item_photos.h"

namespace scrpack {

namespace {

using namespace package;

// Texts that hold effect numbers rather than characters; shown as number lists.
bool IsEffectSet(std::string_view field) { return field == "EffectList" || field == "ItemEffects"; }

// Bytes are read as unsigned, so 0xC8 is effect 200, not a negative number.
std::vector<int> EffectNumbers(std::string_view set) {
    std::vector<int> numbers;
    for (const char c : set) numbers.push_back(static_cast<unsigned char>(c));
    return numbers;
}

// Quoting goes through JsonWriter so the text view shows the same escapes as the JSON output.
std::string Quoted(std::string_view bytes, const common::CodePage& page) {
    JsonWriter w;
    w.String(page.ToUtf8(bytes));
    return w.text();
}

std::string NumberList(std::string_view set) {
    std::string out = "[";
    // A size above 1 means a number already follows "[", so every number but the first gets a
    // separator: bytes 1 and 5 give "[1, 5]".
    for (int n : EffectNumbers(set)) out += (out.size() > 1 ? ", " : "") + std::to_string(n);
    return out + "]";
}

std::string Hex(int64_t v) {
    char buf[16];
    // Keeps the low 32 bits as eight hex digits, so 255 prints as "0x000000FF".
    std::snprintf(buf, sizeof buf, "0x%08X", unsigned(uint32_t(v)));
    return buf;
}

void Line(std::string& out, int indent, std::string_view name, const std::string& value) {
    out.append(size_t(indent), ' ');
    out += name;
    // Values line up at column 24 after the indent, so "file" gets 20 spaces. Names of 24 or more
    // characters get a single space.
    out.append(name.size() < 24 ? 24 - name.size() : 1, ' ');
    out += value;
    out += '\n';
}

template <class Record>
void TextRecord(std::string& out, int indent, const Record& r, const common::CodePage& page) {
    // A field with a text accessor is text. Otherwise it is a number, printed in hex when marked
    // as a colour.
    for (const Field<Record>& f : FieldsOf<Record>()) {
        if (f.text) {
            Line(out, indent, f.name, IsEffectSet(f.name) ? NumberList(f.text(r)) : Quoted(f.text(r), page));
        } else {
            Line(out, indent, f.name, f.colour ? Hex(f.number(r)) : std::to_string(f.number(r)));
        }
    }
}

template <class Record>
void TextTable(std::string& out, std::string_view title, std::string_view one, const std::vector<Record>& records,
               const common::CodePage& page) {
    // The heading carries the count and appears even for an empty table.
    out += "\n" + std::string(title) + " (" + std::to_string(records.size()) + ")\n";
    for (size_t i = 0; i < records.size(); ++i) {
        out += "  " + std::string(one) + " " + std::to_string(i) + "\n";
        TextRecord(out, 4, records[i], page);
    }
}

template <class Record>
void JsonRecord(JsonWriter& w, const Record& r, const common::CodePage& page,
                const gfx::codec::meta::PhotoMeta* photo = nullptr) {
    w.BeginObject();
    for (const Field<Record>& f : FieldsOf<Record>()) {
        w.Key(f.name);
        if (f.text && IsEffectSet(f.name)) {
            w.BeginArray();
            for (int n : EffectNumbers(f.text(r))) w.Number(n);
            w.EndArray();
        } else if (f.text) {
            w.String(page.ToUtf8(f.text(r)));
        } else {
            w.Number(f.number(r));
        }
    }
    // The photo key comes after all fields, and only when a photo is passed.
    if (photo) {
        w.Key("photo");
        PhotoJson(w, *photo);
    }
    w.EndObject();
}

template <class Record>
void JsonTable(JsonWriter& w, std::string_view key, const std::vector<Record>& records, const common::CodePage& page) {
    w.Key(key);
    w.BeginArray();
    for (const Record& r : records) JsonRecord(w, r, page);
    w.EndArray();
}

struct SingleEntry {
    const char* name;
    Section section;
};
// This order is the order of the single entries in PackageEntries.
constexpr SingleEntry kSingles[] = {
    {"flash-control", Section::FlashControl}, {"preview", Section::Preview}, {"config-banner", Section::ConfigBanner},
    {"exit-banner", Section::ExitBanner},     {"logo", Section::Logo},       {"background", Section::Background},
};

// An item's own photo-frame choice: its name, or "show" when it follows the show's.
std::string OwnChoice(uint8_t value, bool drift) {
    // Which name table applies depends on `drift`; kFollowShow takes precedence over both.
    if (value == kFollowShow) return "show";
    return drift ? DriftName(DriftStrength(value)) : FillName(FillMode(value));
}

std::string FocusText(const ItemFrameInfo& item) {
    if (!item.hasFocus) return "none";
    char buf[32];
    // Focus is stored as a fraction in 65535ths: 32768 prints as "0.500".
    std::snprintf(buf, sizeof buf, "%.3f, %.3f", item.focusX / 65535.0, item.focusY / 65535.0);
    return buf;
}

void FrameText(std::string& out, const FrameOptions& f) {
    out += "\nphoto frame\n";
    Line(out, 2, "drift", DriftName(f.drift));
    Line(out, 2, "fill", FillName(f.fill));
    Line(out, 2, "portrait pairs", f.portraitPairs ? "on" : "off");
    Line(out, 2, "same day only", f.pairsSameDayOnly ? "on" : "off");
    for (size_t i = 0; i < f.items.size(); ++i) {
        const ItemFrameInfo& it = f.items[i];
        out += "  item " + std::to_string(i) + "\n";
        Line(out, 4, "drift", OwnChoice(it.drift, true));
        Line(out, 4, "fill", OwnChoice(it.fill, false));
        Line(out, 4, "focus", FocusText(it));
        Line(out, 4, "size", std::to_string(it.width) + " x " + std::to_string(it.height));
        Line(out, 4, "day", std::to_string(it.dayNumber));
    }
}

void FrameJson(JsonWriter& w, const FrameOptions& f) {
    w.Key("photoFrame");
    w.BeginObject();
    w.Key("drift");
    w.String(DriftName(f.drift));
    w.Key("fill");
    w.String(FillName(f.fill));
    w.Key("portraitPairs");
    w.Bool(f.portraitPairs);
    w.Key("pairsSameDayOnly");
    w.Bool(f.pairsSameDayOnly);
    w.Key("items");
    w.BeginArray();
    for (const ItemFrameInfo& it : f.items) {
        w.BeginObject();
        w.Key("drift");
        w.String(OwnChoice(it.drift, true));
        w.Key("fill");
        w.String(OwnChoice(it.fill, false));
        if (it.hasFocus) {
            // Fractions to 1/65535, written as whole numbers of millionths so that JSON readers agree.
            w.Key("focusMillionths");
            w.BeginArray();
            // 32768 / 65535 × 1e6 rounds to 500008.
            w.Number(int64_t(std::lround(it.focusX / 65535.0 * 1e6)));
            w.Number(int64_t(std::lround(it.focusY / 65535.0 * 1e6)));
            w.EndArray();
        }
        w.Key("width");
        w.Number(it.width);
        w.Key("height");
        w.Number(it.height);
        w.Key("day");
        w.Number(it.dayNumber);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::vector<NamedEntry> PackageEntries(const Package& p) {
    std::vector<NamedEntry> entries;
    for (const SingleEntry& s : kSingles) {
        // Sections of size 0 are absent from the package and get no entry.
        if (SectionSize(p.Trailer, s.section) > 0) entries.push_back({s.name, SectionEntry(p, s.section)});
    }
    // Names follow the index: "item 0", "item 1" and so on, then masks, sounds and melodies in the
    // same way.
    for (size_t i = 0; i < p.ItemInfos.size(); ++i) entries.push_back({"item " + std::to_string(i), ItemEntry(p, i)});
    for (size_t i = 0; i < p.MaskInfos.size(); ++i) entries.push_back({"mask " + std::to_string(i), MaskEntry(p, i)});
    for (size_t i = 0; i < p.SoundInfos.size(); ++i) entries.push_back({"sound " + std::to_string(i), SoundEntry(p, i)});
    for (size_t i = 0; i < p.MelodyInfos.size(); ++i) {
        entries.push_back({"melody " + std::to_string(i), MelodyEntry(p, i)});
    }
    return entries;
}

std::vector<std::string> VerifyEntries(const ByteSource& source, const Package& p) {
    std::vector<std::string> problems;
    for (const NamedEntry& e : PackageEntries(p)) {
        CountingSink sink;
        const ExtractResult r = ExtractEntry(source, e.location, sink);
        // An entry that extracts short is reported with both counts, such as "item 3: 100 of 200
        // bytes come out". Complete entries add nothing, so an empty result means every entry came
        // out whole.
        if (!r.complete) {
            problems.push_back(e.name + ": " + std::to_string(r.written) + " of " + std::to_string(e.location.size) +
                               " bytes come out");
        }
    }
    return problems;
}

version::VersionLookup EngineVersion(const ByteSource& source, const Package& p) {
    // Passes the package's start offset with the source.
    return version::ReadVersionResource(source, uint64_t(p.PackageStart));
}

std::string DescribeText(const Package& p, std::string_view fileName, const version::VersionLookup& engine,
                         const common::CodePage& page, const FrameOptions* frame) {
    std::string out;
    Line(out, 0, "file", std::string(fileName));
    Line(out, 0, "file size", std::to_string(p.FileSize));
    Line(out, 0, "package start", std::to_string(p.PackageStart));
    Line(out, 0, "engine version", version::DescribeVersion(engine));
    out += "\nsections\n";
    for (Section s : kSections) {
        char buf[96];
        // Fixed-width fields keep the section table aligned for any start and size.
        std::snprintf(buf, sizeof buf, "  %2d %-14s start %12lld  size %11d\n", int(s), std::string(SectionName(s)).c_str(),
                      static_cast<long long>(p.SectionStart(s)), SectionSize(p.Trailer, s));
        out += buf;
    }
    out += "\ntrailer\n";
    TextRecord(out, 2, p.Trailer, page);
    out += "\nstrings\n";
    const auto names = StringNames();
    const auto slots = StringSlots(p.Strings);
    // Names and slots are matched by index, so StringNames must have a name for every slot.
    for (size_t i = 0; i < slots.size(); ++i) {
        Line(out, 2, names[i], IsEffectSet(names[i]) ? NumberList(*slots[i]) : Quoted(*slots[i], page));
    }
    TextTable(out, "items", "item", p.ItemInfos, page);
    TextTable(out, "masks", "mask", p.MaskInfos, page);
    TextTable(out, "enter sounds", "sound", p.SoundInfos, page);
    TextTable(out, "melodies", "melody", p.MelodyInfos, page);
    if (frame) FrameText(out, *frame);
    return out;
}

std::string DescribeJson(const Package& p, std::string_view fileName, const version::VersionLookup& engine,
                         const common::CodePage& page, const std::vector<std::string>* problems,
                         const FrameOptions* frame, const std::vector<gfx::codec::meta::PhotoMeta>* photos) {
    JsonWriter w;
    w.BeginObject();
    w.Key("file");
    w.String(fileName);
    w.Key("fileSize");
    w.Number(p.FileSize);
    w.Key("packageStart");
    w.Number(p.PackageStart);
    w.Key("engine");
    JsonVersion(w, engine);
    w.Key("sections");
    w.BeginArray();
    for (Section s : kSections) {
        w.BeginObject();
        w.Key("number");
        w.Number(int(s));
        w.Key("name");
        w.String(SectionName(s));
        w.Key("start");
        w.Number(p.SectionStart(s));
        w.Key("size");
        w.Number(SectionSize(p.Trailer, s));
        w.EndObject();
    }
    w.EndArray();
    w.Key("trailer");
    JsonRecord(w, p.Trailer, page);
    w.Key("strings");
    w.BeginObject();
    const auto names = StringNames();
    const auto slots = StringSlots(p.Strings);
    for (size_t i = 0; i < slots.size(); ++i) {
        w.Key(names[i]);
        if (IsEffectSet(names[i])) {
            w.BeginArray();
            for (int n : EffectNumbers(*slots[i])) w.Number(n);
            w.EndArray();
        } else {
            w.String(page.ToUtf8(*slots[i]));
        }
    }
    w.EndObject();
    w.Key("items");
    w.BeginArray();
    for (size_t i = 0; i < p.ItemInfos.size(); ++i) {
        // Photo data is optional and may be shorter than the item list. Items beyond its end get
        // no photo key.
        JsonRecord(w, p.ItemInfos[i], page, photos && i < photos->size() ? &(*photos)[i] : nullptr);
    }
    w.EndArray();
    JsonTable(w, "masks", p.MaskInfos, page);
    JsonTable(w, "sounds", p.SoundInfos, page);
    JsonTable(w, "melodies", p.MelodyInfos, page);
    if (frame) FrameJson(w, *frame);
    // The verify key appears only when problems were given. An empty list still writes an empty
    // array, which tells a run with no problems apart from one that did not verify.
    if (problems) {
        w.Key("verify");
        w.BeginArray();
        for (const std::string& line : *problems) w.String(line);
        w.EndArray();
    }
    w.EndObject();
    // The trailing newline ends the output as a text line.
    return w.text() + "\n";
}

}  // namespace scrpack
