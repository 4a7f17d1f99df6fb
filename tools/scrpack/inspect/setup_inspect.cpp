/*
 * Describes an installer or uninstaller, given its parsed SetupTail, as aligned text or as one
 * JSON object. Both describe functions walk the same member-pointer tables and the same Pieces
 * list, so the two outputs name the same fields in the same order. For an installer, the
 * saver-file range is wrapped in a RangeSource and parsed as a package. A parse failure is
 * reported as "not valid" rather than thrown. Version resources come from the setup program itself
 * and from the engine at the front of the embedded saver.
 */
#include "setup_inspect.h"

#include <optional>

#include "common/codepage/code_page.h"
#include "common/package/reader.h"
#include "common/version/version_resource.h"
#include "tools/scrpack/common/engine_version.h"
#include "tools/scrpack/common/json_writer.h"

namespace scrpack {

namespace {

using setup::ByteRange;
using setup::SetupRecord;
using setup::SetupTail;

// A part of another source.
class RangeSource final : public package::ByteSource {
public:
    // Offsets given to this source are relative to the start of the range. The wrapped source is
    // held by reference and must outlive this object.
    RangeSource(const package::ByteSource& whole, ByteRange range) : whole_(whole), range_(range) {}
    uint64_t Size() const override { return range_.size; }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override {
        // Reads at or past the end of the range return zero bytes, as at the end of a file.
        if (offset >= range_.size) return 0;
        // Clamps the read to the range: with a range of 100 bytes, offset 90 and a 32-byte buffer,
        // n is 10 and the read starts at range.offset + 90.
        const uint64_t n = std::min<uint64_t>(out.size(), range_.size - offset);
        return whole_.ReadAt(range_.offset + offset, out.first(size_t(n)));
    }

private:
    const package::ByteSource& whole_;
    ByteRange range_;
};

// A pointer to a member lets one loop print any field by name through r.*f.field; the three
// structs differ only in the member's type.
struct TextField {
    const char* name;
    std::string SetupRecord::*field;
};
struct NumberField {
    const char* name;
    int32_t SetupRecord::*field;
};
struct FlagField {
    const char* name;
    uint8_t SetupRecord::*field;
};

// The order of these tables is the order in which the fields appear in both the text and the JSON
// output.
constexpr NumberField kNumbers[] = {
    {"EmbeddedSize", &SetupRecord::EmbeddedSize}, {"SetupDataSize", &SetupRecord::SetupDataSize},
    {"ReadmeSize", &SetupRecord::ReadmeSize},     {"LicenceSize", &SetupRecord::LicenceSize},
    {"LanguageSize", &SetupRecord::LanguageSize},
};
constexpr TextField kTexts[] = {
    {"FileName", &SetupRecord::FileName},           {"Title", &SetupRecord::Title},
    {"LinkText", &SetupRecord::LinkText},           {"BaseDirectory", &SetupRecord::BaseDirectory},
    {"SubDirectory", &SetupRecord::SubDirectory},
};
constexpr FlagField kFlags[] = {
    {"MakeUninstallEntry", &SetupRecord::MakeUninstallEntry},
    {"MakeProgramsGroup", &SetupRecord::MakeProgramsGroup},
    {"MakeDesktopShortcut", &SetupRecord::MakeDesktopShortcut},
    {"NeedsFlash", &SetupRecord::NeedsFlash},
};

const char* Kind(const SetupTail& tail) {
    // Any mode other than Installer is shown as an uninstaller.
    return tail.mode == setup::SetupMode::Installer ? "installer" : "uninstaller";
}

struct Piece {
    const char* name;
    ByteRange range;
};

std::vector<Piece> Pieces(const SetupTail& tail) {
    // Only an installer has a saver_file piece, so an installer lists five pieces and an
    // uninstaller four.
    std::vector<Piece> pieces{{"program_image", tail.image}};
    if (tail.mode == setup::SetupMode::Installer) pieces.push_back({"saver_file", tail.saverFile});
    pieces.push_back({"readme", tail.readme});
    pieces.push_back({"licence", tail.licence});
    pieces.push_back({"language", tail.language});
    return pieces;
}

std::optional<package::Package> EmbeddedSaver(const package::ByteSource& file, const SetupTail& tail) {
    // Uninstallers carry no saver, so nothing is parsed for them.
    if (tail.mode != setup::SetupMode::Installer) return std::nullopt;
    try {
        // Only PackageError is turned into "no saver"; any other exception still propagates to the
        // caller.
        return package::ReadPackage(RangeSource(file, tail.saverFile));
    } catch (const package::PackageError&) {
        return std::nullopt;
    }
}

// The installer's own program, in front of everything appended to it.
version::VersionLookup SetupVersion(const package::ByteSource& file, const SetupTail& tail) {
    // The second argument is the offset just past the program image: an image at offset 0 of
    // 300,000 bytes gives 300000.
    return version::ReadVersionResource(file, tail.image.offset + tail.image.size);
}

version::VersionLookup EmbeddedEngineVersion(const package::ByteSource& file, const SetupTail& tail,
                                             const package::Package& saver) {
    // Both offsets are inside the saver-file range: PackageStart is where the package begins in
    // the saver, and the engine's version resource is looked for in front of it.
    return version::ReadVersionResource(RangeSource(file, tail.saverFile), uint64_t(saver.PackageStart));
}

void Line(std::string& out, std::string_view name, const std::string& value) {
    out += "  ";
    out += name;
    // Pads names to a 22-character column, so "version" (7 characters) gets 15 spaces; a name of
    // 22 or more characters gets a single space.
    out.append(name.size() < 22 ? 22 - name.size() : 1, ' ');
    out += value + "\n";
}

// Texts are stored in Windows-1252; they are converted to UTF-8 and rendered as a JSON string, so
// an empty value still shows as a pair of quotes.
std::string Quoted(std::string_view cp1252) {
    JsonWriter w;
    w.String(common::CodePage::Windows1252().ToUtf8(cp1252));
    return w.text();
}

}  // namespace

std::string DescribeSetupText(const package::ByteSource& file, const SetupTail& tail, std::string_view fileName) {
    const SetupRecord& r = tail.record;
    std::string out = std::string(fileName) + ": " + Kind(tail) + ", " + std::to_string(file.Size()) + " bytes\n";
    out += "Program\n";
    Line(out, "version", version::DescribeVersion(SetupVersion(file, tail)));
    out += "SetupRecord\n";
    // Uses the same table order as the JSON record object.
    for (const NumberField& f : kNumbers) Line(out, f.name, std::to_string(r.*f.field));
    for (const TextField& f : kTexts) Line(out, f.name, Quoted(r.*f.field));
    for (const FlagField& f : kFlags) Line(out, f.name, std::to_string(int(r.*f.field)));
    out += "Layout\n";
    for (const Piece& p : Pieces(tail)) {
        Line(out, p.name, "offset " + std::to_string(p.range.offset) + ", " + std::to_string(p.range.size) + " bytes");
    }
    if (tail.mode == setup::SetupMode::Installer) {
        // The package is parsed here for the text output, and separately for the JSON output.
        const auto saver = EmbeddedSaver(file, tail);
        out += "Embedded saver\n";
        // The "no" wording relies on EmbeddedSaver failing exactly when ReadPackage throws
        // PackageError.
        Line(out, "valid", saver ? "yes" : "no (the saver would refuse it)");
        if (saver) {
            Line(out, "title", Quoted(saver->Strings.Title));
            Line(out, "items", std::to_string(saver->ItemInfos.size()));
            Line(out, "engine version", version::DescribeVersion(EmbeddedEngineVersion(file, tail, *saver)));
        }
    }
    return out;
}

std::string DescribeSetupJson(const package::ByteSource& file, const SetupTail& tail, std::string_view fileName) {
    const SetupRecord& r = tail.record;
    JsonWriter w;
    w.BeginObject();
    w.Key("file");
    w.String(fileName);
    w.Key("kind");
    w.String(Kind(tail));
    w.Key("file_size");
    w.Number(int64_t(file.Size()));
    w.Key("program");
    JsonVersion(w, SetupVersion(file, tail));
    w.Key("record");
    w.BeginObject();
    for (const NumberField& f : kNumbers) {
        w.Key(f.name);
        w.Number(r.*f.field);
    }
    for (const TextField& f : kTexts) {
        w.Key(f.name);
        w.String(common::CodePage::Windows1252().ToUtf8(r.*f.field));
    }
    for (const FlagField& f : kFlags) {
        w.Key(f.name);
        // The uint8_t flags are written as numbers, matching the 0/1 printed by the text output.
        w.Number(r.*f.field);
    }
    w.EndObject();
    w.Key("layout");
    w.BeginObject();
    for (const Piece& p : Pieces(tail)) {
        w.Key(p.name);
        w.BeginObject();
        w.Key("offset");
        w.Number(int64_t(p.range.offset));
        w.Key("size");
        w.Number(int64_t(p.range.size));
        w.EndObject();
    }
    w.EndObject();
    if (tail.mode == setup::SetupMode::Installer) {
        const auto saver = EmbeddedSaver(file, tail);
        w.Key("embedded_saver");
        w.BeginObject();
        w.Key("valid");
        w.Bool(saver.has_value());
        if (saver) {
            w.Key("title");
            w.String(common::CodePage::Windows1252().ToUtf8(saver->Strings.Title));
            w.Key("items");
            w.Number(int64_t(saver->ItemInfos.size()));
            w.Key("engine");
            JsonVersion(w, EmbeddedEngineVersion(file, tail, *saver));
        }
        w.EndObject();
    }
    w.EndObject();
    // A trailing newline makes the JSON output end its line, as the text output does.
    return w.text() + "\n";
}

}  // namespace scrpack
