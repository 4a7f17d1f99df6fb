/*
 * Finds the version resource inside the section ReadResourceSection returns and parses it into
 * VersionInfo. FindVersionData walks the resource directory tree through its three levels to a
 * data entry and returns that entry's bytes as a span into the section. ParseVersionInfo walks the
 * VS_VERSION_INFO node tree with ReadNode and ForEachChild, taking the fixed file and product
 * versions and the strings of the first table under StringFileInfo. Inconsistencies are thrown as
 * Damage from any depth and turned into a Damaged status only in ReadVersionResource.
 * DescribeVersion turns the resulting lookup into one line of text.
 */
#include "common/version/version_resource.h"

#include <optional>
#include <span>

#include "common/package/le.h"
#include "common/version/pe_image.h"

namespace version {

namespace {

constexpr uint32_t kVersionType = 16;  // RT_VERSION
// The high bit of an entry's target marks a subdirectory; the low 31 bits give the position read
// next.
constexpr uint32_t kSubdirectoryFlag = 0x80000000u;
// The signature that opens the fixed version block, whose 52 bytes are thirteen 32-bit fields.
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr size_t kFixedInfoSize = 52;
constexpr int kMaxDepth = 3;  // type, name, language

uint32_t LoadU32(std::span<const uint8_t> bytes, size_t at) { return uint32_t(package::LoadI32(bytes, at)); }

// Carries the reason up to ReadVersionResource, the only place it is caught.
struct Damage {
    std::string what;
};

// Walks the three-level resource tree (type, name, language) to the version resource's bytes: the
// type by number, then the first name and the first language under it.
std::optional<std::span<const uint8_t>> FindVersionData(const ResourceSection& section) {
    const std::span<const uint8_t> bytes = section.bytes;
    // A position in the section's bytes. ReadResourceSection only returns a section whose range
    // holds the table's address, so this cannot go below zero.
    size_t directory = section.tableAddress - section.virtualAddress;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        // A directory has a 16-byte header with its named and numbered entry counts at 12 and 14.
        if (directory + 16 > bytes.size()) throw Damage{"a resource directory lies outside its section"};
        const size_t named = package::LoadU16(bytes, directory + 12);
        const size_t numbered = package::LoadU16(bytes, directory + 14);
        const size_t entries = directory + 16;
        // Each entry is 8 bytes: 1 named and 2 numbered entries need 24 bytes after the header.
        if (entries + (named + numbered) * 8 > bytes.size()) throw Damage{"a resource directory is cut short"};
        std::optional<uint32_t> target;
        if (depth == 0) {
            // Numbered entries follow the named ones and are sorted; a short scan is enough.
            for (size_t i = named; i < named + numbered && !target; ++i) {
                if (LoadU32(bytes, entries + i * 8) == kVersionType) target = LoadU32(bytes, entries + i * 8 + 4);
            }
            if (!target) return std::nullopt;
        } else {
            // At the name and language levels the first entry, named or numbered, is taken.
            if (named + numbered == 0) return std::nullopt;
            target = LoadU32(bytes, entries + 4);
        }
        const bool subdirectory = (*target & kSubdirectoryFlag) != 0;
        const size_t offset = *target & ~kSubdirectoryFlag;
        // The type and name levels must lead to subdirectories; only the language level leads to a
        // data entry.
        if (depth < kMaxDepth - 1) {
            if (!subdirectory) throw Damage{"the resource tree is shallower than three levels"};
            directory = offset;
            continue;
        }
        // A data entry is 16 bytes: the data's address as loaded, its size, a code page and a
        // reserved field.
        if (subdirectory || offset + 16 > bytes.size()) throw Damage{"the version resource's entry is out of place"};
        const uint32_t address = LoadU32(bytes, offset);
        const uint32_t size = LoadU32(bytes, offset + 4);
        // The loaded address is turned back into a section position. With the section at 0x3000,
        // address 0x3100 and size 0x300 give bytes 0x100..0x3FF, so the section must hold at least
        // 0x400 bytes.
        if (address < section.virtualAddress || uint64_t(address - section.virtualAddress) + size > bytes.size()) {
            throw Damage{"the version resource lies outside its section"};
        }
        return bytes.subspan(address - section.virtualAddress, size);
    }
    return std::nullopt;
}

// Rounds up to a multiple of 4: 13 gives 16, 16 stays 16.
size_t Align4(size_t at) { return (at + 3) & ~size_t(3); }

// One node of the version resource: a key, a value and the nodes inside it. Offsets are from the
// start of the resource, which is where the format's 32-bit alignment counts from.
struct Node {
    std::u16string key;
    size_t valueAt = 0;
    size_t valueLength = 0;  // as the node states it (bytes for binary values, characters for text)
    bool text = false;
    size_t childrenAt = 0;
    // The node's own stated length from its start; its children lie before this.
    size_t end = 0;
};

Node ReadNode(std::span<const uint8_t> data, size_t at, size_t limit) {
    if (at + 6 > limit) throw Damage{"a version entry is cut short"};
    Node n;
    // A node opens with three 16-bit fields: total length, value length, and type (1 for text).
    const size_t length = package::LoadU16(data, at);
    n.valueLength = package::LoadU16(data, at + 2);
    n.text = package::LoadU16(data, at + 4) == 1;
    n.end = at + length;
    // A length of at least 6 also keeps ForEachChild advancing, since the next child starts at
    // this end.
    if (length < 6 || n.end > limit) throw Damage{"a version entry's length does not fit"};
    size_t p = at + 6;
    for (;; p += 2) {
        // The key is UTF-16 up to a zero character that must lie inside the node.
        if (p + 2 > n.end) throw Damage{"a version entry's name is not terminated"};
        const char16_t c = char16_t(package::LoadU16(data, p));
        if (c == 0) break;
        n.key.push_back(c);
    }
    // Clamping to the end gives a short node an empty value rather than positions past it.
    n.valueAt = std::min(Align4(p + 2), n.end);
    const size_t valueBytes = n.text ? n.valueLength * 2 : n.valueLength;
    // For example, the 15-character key "VS_VERSION_INFO" at 0 ends its terminator at 38, so the
    // value starts at 40; its 52 bytes put the children at 92.
    n.childrenAt = std::min(Align4(n.valueAt + valueBytes), n.end);
    return n;
}

// Calls visit(node) for each node from `at` to `end`.
template <class Visit>
void ForEachChild(std::span<const uint8_t> data, size_t at, size_t end, Visit visit) {
    // Padding shorter than a node header at the end stops the walk.
    while (Align4(at) + 6 <= end) {
        const Node child = ReadNode(data, Align4(at), end);
        visit(child);
        at = child.end;
    }
}

void AppendUtf8(std::string& out, uint32_t c) {
    // Encodes one code point of at most 0x10FFFF; U+00E9 becomes C3 A9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        AppendUtf8(out, c);
    }
    return out;
}

// A text value runs to its terminating zero. The stated length is not trusted: resource compilers
// disagree on whether it counts characters or bytes.
std::string TextValue(std::span<const uint8_t> data, const Node& n) {
    std::u16string value;
    // Bounded by the node's end, not by valueLength.
    for (size_t p = n.valueAt; p + 2 <= n.end; p += 2) {
        const char16_t c = char16_t(package::LoadU16(data, p));
        if (c == 0) break;
        value.push_back(c);
    }
    return Utf8(value);
}

std::array<uint16_t, 4> Quad(std::span<const uint8_t> data, size_t at) {
    // The high 16 bits of the first field are the first number: 0x00010002 and 0x00030004 give
    // 1.2.3.4.
    const uint32_t high = LoadU32(data, at);
    const uint32_t low = LoadU32(data, at + 4);
    return {uint16_t(high >> 16), uint16_t(high), uint16_t(low >> 16), uint16_t(low)};
}

VersionInfo ParseVersionInfo(std::span<const uint8_t> data) {
    // The whole resource must be one root node starting at offset 0.
    const Node root = ReadNode(data, 0, data.size());
    if (root.key != u"VS_VERSION_INFO") throw Damage{"the version resource does not start with VS_VERSION_INFO"};
    if (root.valueLength < kFixedInfoSize || root.valueAt + kFixedInfoSize > root.end ||
        LoadU32(data, root.valueAt) != kFixedInfoSignature) {
        throw Damage{"the version resource has no fixed version block"};
    }
    VersionInfo info;
    // The file version sits 8 bytes into the fixed block, the product version 16.
    info.fileVersion = Quad(data, root.valueAt + 8);
    info.productVersion = Quad(data, root.valueAt + 16);
    ForEachChild(data, root.childrenAt, root.end, [&](const Node& block) {
        // Blocks other than StringFileInfo (such as VarFileInfo) are skipped.
        if (block.key != u"StringFileInfo") return;
        // Only the first table inside each StringFileInfo block is read; the later tables hold the
        // same keys for other languages.
        bool first = true;
        ForEachChild(data, block.childrenAt, block.end, [&](const Node& table) {
            if (!first) return;
            first = false;
            ForEachChild(data, table.childrenAt, table.end,
                         [&](const Node& s) { info.strings.emplace(Utf8(s.key), TextValue(data, s)); });
        });
    });
    return info;
}

VersionLookup Failed(VersionStatus status, std::string problem = {}) {
    VersionLookup r;
    r.status = status;
    r.problem = std::move(problem);
    return r;
}

}  // namespace

std::string VersionInfo::ProductVersionText() const {
    const auto it = strings.find("ProductVersion");
    if (it != strings.end() && !it->second.empty()) return it->second;
    std::string out;
    for (size_t i = 0; i < productVersion.size(); ++i) {
        if (i) out += '.';
        out += std::to_string(productVersion[i]);
    }
    return out;
}

VersionLookup ReadVersionResource(const package::ByteSource& source, uint64_t imageLimit) {
    const ImageLookup image = ReadResourceSection(source, imageLimit);
    switch (image.status) {
        case ImageStatus::NotAnImage:
            return Failed(VersionStatus::NotAProgram);
        case ImageStatus::NoResources:
            return Failed(VersionStatus::NoVersionResource);
        case ImageStatus::Damaged:
            return Failed(VersionStatus::Damaged, image.problem);
        case ImageStatus::Found:
            break;
    }
    // Only Damage is turned into a status here; any other exception passes on to the caller.
    try {
        const std::optional<std::span<const uint8_t>> data = FindVersionData(image.section);
        if (!data) return Failed(VersionStatus::NoVersionResource);
        VersionLookup r;
        r.status = VersionStatus::Found;
        r.info = ParseVersionInfo(*data);
        return r;
    } catch (const Damage& d) {
        return Failed(VersionStatus::Damaged, d.what);
    }
}

std::string DescribeVersion(const VersionLookup& lookup) {
    switch (lookup.status) {
        case VersionStatus::Found:
            return lookup.info.ProductVersionText();
        case VersionStatus::NotAProgram:
            return "none (not a Windows program)";
        case VersionStatus::NoVersionResource:
            return "none (no version resource)";
        case VersionStatus::Damaged:
            break;
    }
    // Damaged falls out of the switch to carry its problem text.
    return "unreadable (" + lookup.problem + ")";
}

}  // namespace version
