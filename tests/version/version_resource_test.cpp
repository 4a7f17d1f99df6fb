/*
 * Builds small PE program images byte by byte and checks what the version reader finds in them and
 * how it answers when the image is damaged. Bytes writes little-endian values, Emit lays out a
 * tree of Node values as a version resource, ResourceSection wraps resources in a three-level
 * resource directory, and MakeImage puts that section after DOS, PE and section headers at file
 * offset 0x400. The damage cases patch single fields of a built image, so their offsets depend on
 * the exact layout these helpers produce. The last tests check how an image limit and trailing
 * bytes decide between a found version, damage and a bare program.
 */
#include "common/version/version_resource.h"
#include "common/version/pe_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using version::ReadVersionResource;
using version::VersionLookup;
using version::VersionStatus;

// Little-endian byte building for the small program images below.
struct Bytes {
    // Every writer appends to the end of this buffer; the Patch methods rewrite bytes already
    // written.
    std::vector<uint8_t> v;
    void U16(uint16_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
    void U32(uint32_t x) { U16(uint16_t(x)), U16(uint16_t(x >> 16)); }
    // Rounds the size up to a multiple of 4 with zero bytes: 37 becomes 40, and 40 stays 40.
    void Pad4() { v.resize((v.size() + 3) & ~size_t(3)); }
    // Writes UTF-16 code units and then a zero unit, so u"2.3.4" takes 12 bytes.
    void Text(std::u16string_view s) {
        for (char16_t c : s) U16(c);
        U16(0);
    }
    // Never grows the buffer, so `at` must point at bytes already written; used to fill in lengths
    // and header fields after the fact.
    void Patch16(size_t at, uint16_t x) { v[at] = uint8_t(x), v[at + 1] = uint8_t(x >> 8); }
    void Patch32(size_t at, uint32_t x) { Patch16(at, uint16_t(x)), Patch16(at + 2, uint16_t(x >> 16)); }
};

// One node of a version resource: wLength, wValueLength, wType, key, value, children. How the
// text value's length is stated varies between resource compilers, so the test can choose.
struct Node {
    std::u16string key;
    std::vector<uint8_t> binary;
    std::u16string text;
    bool isText = false;
    // Used only for text values: whether wValueLength counts bytes rather than UTF-16 units.
    bool lengthInBytes = false;
    std::vector<Node> children;
};

// Writes the node and then its children, depth first, each starting on a 4-byte boundary.
void Emit(Bytes& b, const Node& n) {
    b.Pad4();
    const size_t start = b.v.size();
    // Placeholder for wLength, patched at the end once the children are written.
    b.U16(0);
    // Text lengths count the terminator: u"2.3.4" has 5 units, so 6, or 12 in bytes; the emoji in
    // ProductName is two units, so that value counts 8 units.
    const uint16_t valueLength = n.isText ? uint16_t((n.text.size() + 1) * (n.lengthInBytes ? 2 : 1))
                                          : uint16_t(n.binary.size());
    b.U16(valueLength);
    b.U16(n.isText ? 1 : 0);
    b.Text(n.key);
    b.Pad4();
    if (n.isText) {
        b.Text(n.text);
    } else {
        b.v.insert(b.v.end(), n.binary.begin(), n.binary.end());
    }
    for (const Node& c : n.children) Emit(b, c);
    // wLength covers the header, key, value and children with their inner padding, but not padding
    // after the node's own end.
    b.Patch16(start, uint16_t(b.v.size() - start));
}

Node Str(std::u16string key, std::u16string value, bool inBytes = false) {
    return Node{std::move(key), {}, std::move(value), true, inBytes, {}};
}

std::vector<uint8_t> FixedInfo(uint32_t fileMs, uint32_t fileLs, uint32_t productMs, uint32_t productLs) {
    Bytes b;
    // Thirteen 32-bit fields in fixed-info order: signature and structure version first, then the
    // file and product versions, each as a most- and a least-significant part holding two 16-bit
    // numbers, high half first, so 0x00020003 and 0x00040005 read 2.3.4.5.
    for (uint32_t x : {0xFEEF04BDu, 0x00010000u, fileMs, fileLs, productMs, productLs, 0x3Fu, 0u, 4u, 1u, 0u, 0u, 0u}) b.U32(x);
    return b.v;
}

std::vector<uint8_t> VersionBlob(bool lengthInBytes = false) {
    Node table{u"040904B0", {}, {}, false, false,
               {Str(u"FileDescription", u"Slideshow engine", lengthInBytes), Str(u"ProductVersion", u"2.3.4", lengthInBytes),
                Str(u"ProductName", u"Caf\u00e9 \U0001F600", lengthInBytes)}};
    Node strings{u"StringFileInfo", {}, {}, false, false, {table}};
    Bytes translation;
    // As one 32-bit value the low half 0x0409 is written first and 0x04B0 second: the two halves
    // of the table key, in the other order.
    translation.U32(0x04B00409);
    Node var{u"VarFileInfo", {}, {}, false, false, {Node{u"Translation", translation.v, {}, false, false, {}}}};
    // VarFileInfo first: readers must look for StringFileInfo by name, not by place.
    Node root{u"VS_VERSION_INFO", FixedInfo(0x00020003, 0x00040005, 0x00020003, 0x00040000), {}, false, false, {var, strings}};
    Bytes b;
    Emit(b, root);
    return b.v;
}

struct Resource {
    // Numeric type id; the directories hold only ID entries, never named ones.
    uint32_t type;
    std::vector<uint8_t> data;
};

// The resource section for `resources` placed at virtual address `va`: one directory per level
// (type, name 1, language 0x409), then the data entries, then the data.
std::vector<uint8_t> ResourceSection(const std::vector<Resource>& resources, uint32_t va) {
    Bytes b;
    const auto directory = [&](size_t entries) {
        // A 16-byte directory header whose last field counts the ID entries; the other fields, the
        // count of named entries among them, stay zero.
        b.U32(0), b.U32(0), b.U16(0), b.U16(0), b.U16(0), b.U16(uint16_t(entries));
    };
    const size_t n = resources.size();
    // Offsets: root (16 + 8n), then per resource a name directory (24) and a language directory (24),
    // then the data entries (16 each), then the data.
    const size_t nameDirs = 16 + 8 * n;
    // With three resources: root 40 bytes, name directories at 40, language directories at 112,
    // data entries at 184, data at 232.
    const size_t langDirs = nameDirs + 24 * n;
    const size_t dataEntries = langDirs + 24 * n;
    size_t dataAt = dataEntries + 16 * n;
    directory(n);
    // The high bit marks the offset as leading to a subdirectory.
    for (size_t i = 0; i < n; ++i) b.U32(resources[i].type), b.U32(0x80000000u | uint32_t(nameDirs + 24 * i));
    for (size_t i = 0; i < n; ++i) directory(1), b.U32(1), b.U32(0x80000000u | uint32_t(langDirs + 24 * i));
    // No high bit here, so the language entry leads straight to a data entry.
    for (size_t i = 0; i < n; ++i) directory(1), b.U32(0x409), b.U32(uint32_t(dataEntries + 16 * i));
    for (size_t i = 0; i < n; ++i) {
        // The data entry holds the section's virtual address plus the offset, not a section
        // offset, so the reader has to map it back through the section header.
        b.U32(uint32_t(va + dataAt)), b.U32(uint32_t(resources[i].data.size())), b.U32(0), b.U32(0);
        // Advances in step with the Pad4 below so each address matches where its data lands: a
        // 37-byte manifest moves the next start by 40.
        dataAt = (dataAt + resources[i].data.size() + 3) & ~size_t(3);
    }
    for (const Resource& r : resources) {
        b.v.insert(b.v.end(), r.data.begin(), r.data.end());
        b.Pad4();
    }
    return b.v;
}

// The resource section's virtual address; the data directory and the data entries refer to it, not
// to the file offset below.
constexpr uint32_t kRsrcVa = 0x3000;
constexpr size_t kRsrcRaw = 0x400;

// A 64-bit program image: headers, a code section and a resource section at file offset 0x400.
// Offsets of a few header fields are returned for the damage cases.
struct Image {
    Bytes b;
    // File offset of the resource entry of the data directories: address, then size.
    size_t resourceDirectoryAt = 0;
    // File offset of the .rsrc section header, for patching its sizes.
    size_t rsrcHeaderAt = 0;
};

Image MakeImage(const std::vector<Resource>& resources, bool pe32 = false) {
    Image img;
    Bytes& b = img.b;
    b.v.assign(0x40, 0);
    b.v[0] = 'M', b.v[1] = 'Z';
    // The PE header offset at 0x3c points to 0x80, where the signature follows.
    b.Patch32(0x3c, 0x80);
    b.v.resize(0x80);
    b.U32(0x00004550);
    const uint16_t optionalSize = pe32 ? 224 : 240;
    // File header: machine, two sections, zero time stamp, no symbol table, the optional header
    // size and flags.
    b.U16(pe32 ? 0x14c : 0x8664), b.U16(2), b.U32(0), b.U32(0), b.U32(0), b.U16(optionalSize), b.U16(0x22);
    const size_t optional = b.v.size();
    b.v.resize(optional + optionalSize);
    b.Patch16(optional, pe32 ? 0x10b : 0x20b);
    // The data directory count sits 92 bytes into a PE32 optional header and 108 into a PE32+ one;
    // 16 directories of 8 bytes follow it.
    const size_t count = optional + (pe32 ? 92 : 108);
    b.Patch32(count, 16);
    // Directory index 2, 8 bytes each, is the resource table.
    img.resourceDirectoryAt = count + 4 + 2 * 8;
    const std::vector<uint8_t> rsrc = ResourceSection(resources, kRsrcVa);
    // Without resources the entry stays zero, which gives the "no resource table" case.
    if (!resources.empty()) {
        b.Patch32(img.resourceDirectoryAt, kRsrcVa);
        b.Patch32(img.resourceDirectoryAt + 4, uint32_t(rsrc.size()));
    }
    const auto section = [&](const char* name, uint32_t va, uint32_t size, uint32_t raw) {
        const size_t at = b.v.size();
        b.v.resize(at + 8);
        // Copies without the terminator, so names must fit in the 8-byte field.
        std::memcpy(b.v.data() + at, name, std::strlen(name));
        b.U32(size), b.U32(va), b.U32(size), b.U32(raw);
        b.v.resize(at + 40);
    };
    // Headers end at 0x1D8 for PE32+ and at 0x1C8 for PE32, before this section's raw data at
    // 0x200, which is the zero fill up to 0x400.
    section(".text", 0x1000, 0x200, 0x200);
    img.rsrcHeaderAt = b.v.size();
    section(".rsrc", kRsrcVa, uint32_t(rsrc.size()), uint32_t(kRsrcRaw));
    b.v.resize(kRsrcRaw);
    b.v.insert(b.v.end(), rsrc.begin(), rsrc.end());
    return img;
}

VersionLookup Read(const std::vector<uint8_t>& bytes, uint64_t limit = UINT64_MAX) {
    package::MemorySource source(bytes);
    return ReadVersionResource(source, limit);
}

TEST(VersionResource, ReadsTheFixedVersionAndTheStringsOfBothHeaderKinds) {
    // An odd length, so the resource placed after it needs padding.
    const std::vector<uint8_t> manifest(37, 'x');
    for (bool pe32 : {false, true}) {
        for (bool lengthInBytes : {false, true}) {
            SCOPED_TRACE(testing::Message() << "pe32 " << pe32 << " lengthInBytes " << lengthInBytes);
            // The version resource after another type, as a resource compiler sorts them.
            const Image img = MakeImage({{3, manifest}, {16, VersionBlob(lengthInBytes)}, {24, manifest}}, pe32);
            const VersionLookup r = Read(img.b.v);
            ASSERT_EQ(r.status, VersionStatus::Found) << r.problem;
            EXPECT_EQ(r.info.fileVersion, (std::array<uint16_t, 4>{2, 3, 4, 5}));
            EXPECT_EQ(r.info.productVersion, (std::array<uint16_t, 4>{2, 3, 4, 0}));
            EXPECT_EQ(r.info.strings.at("FileDescription"), "Slideshow engine");
            // The surrogate pair must come out as one four-byte UTF-8 sequence and é as two bytes.
            EXPECT_EQ(r.info.strings.at("ProductName"), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
            // Only the table's three strings; Translation under VarFileInfo does not count.
            EXPECT_EQ(r.info.strings.size(), 3u);
            // The ProductVersion text is used, not the fixed product version, which would read
            // 2.3.4.0.
            EXPECT_EQ(version::DescribeVersion(r), "2.3.4");
        }
    }
}

TEST(VersionResource, FallsBackToTheFixedProductVersionWithoutTheText) {
    Node root{u"VS_VERSION_INFO", FixedInfo(0x00010002, 0x00030004, 0x00070008, 0x00090000), {}, false, false, {}};
    Bytes blob;
    Emit(blob, root);
    const VersionLookup r = Read(MakeImage({{16, blob.v}}).b.v);
    ASSERT_EQ(r.status, VersionStatus::Found) << r.problem;
    EXPECT_TRUE(r.info.strings.empty());
    EXPECT_EQ(version::DescribeVersion(r), "7.8.9.0");
}

// Everything that is not a well-formed program with a version resource gets its own answer and
// never a read outside the bytes (the sanitizer build runs these too).
TEST(VersionResource, AnswersForFilesWithoutAUsableVersion) {
    const std::vector<uint8_t> manifest(20, 'm');
    struct Row {
        const char* what;
        std::function<std::vector<uint8_t>()> bytes;
        uint64_t limit;
        VersionStatus want;
    };
    // With one resource the section holds the root directory and its entry (24 bytes) and the name
    // and language directories (48), then the data entry at 72 and the blob at 88; so kRsrcRaw +
    // 14 is the root's entry count, + 72 the data entry's address, + 88 the blob's wLength and +
    // 94 the first key character.
    const Row rows[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }, UINT64_MAX, VersionStatus::NotAProgram},
        {"text", [] { return std::vector<uint8_t>(200, 'a'); }, UINT64_MAX, VersionStatus::NotAProgram},
        {"MZ without PE", [] { std::vector<uint8_t> v(200, 0); v[0] = 'M', v[1] = 'Z'; return v; }, UINT64_MAX,
         VersionStatus::NotAProgram},
        {"PE signature past the end", [] { auto v = MakeImage({}).b.v; v[0x3c] = 0xF0, v[0x3d] = 0xFF; return v; },
         UINT64_MAX, VersionStatus::NotAProgram},
        {"no resource table", [] { return MakeImage({}).b.v; }, UINT64_MAX, VersionStatus::NoVersionResource},
        {"resources but no version", [&] { return MakeImage({{24, manifest}}).b.v; }, UINT64_MAX,
         VersionStatus::NoVersionResource},
        {"image cut before the resource section", [] { return MakeImage({{16, VersionBlob()}}).b.v; }, kRsrcRaw + 8,
         VersionStatus::Damaged},
        {"resource table in no section",
         [] { Image i = MakeImage({{16, VersionBlob()}}); i.b.Patch32(i.resourceDirectoryAt, 0x9000); return i.b.v; },
         UINT64_MAX, VersionStatus::Damaged},
        {"huge resource section",
         [] { Image i = MakeImage({{16, VersionBlob()}}); i.b.Patch32(i.rsrcHeaderAt + 8, 0x7FFFFFF0);
              // In the section header, + 8 is the virtual size and + 16 the raw data size.
              i.b.Patch32(i.rsrcHeaderAt + 16, 0x7FFFFFF0); return i.b.v; },
         UINT64_MAX, VersionStatus::Damaged},
        {"directory count past the section",
         [] { Image i = MakeImage({{16, VersionBlob()}}); i.b.Patch16(kRsrcRaw + 14, 0xFFFF); return i.b.v; },
         UINT64_MAX, VersionStatus::Damaged},
        {"data entry pointing past the section",
         [] { Image i = MakeImage({{16, VersionBlob()}}); i.b.Patch32(kRsrcRaw + 16 + 8 + 48, 0xFFFF0000); return i.b.v; },
         UINT64_MAX, VersionStatus::Damaged},
        {"version node longer than its resource",
         [] { Image i = MakeImage({{16, VersionBlob()}}); i.b.Patch16(kRsrcRaw + 16 + 8 + 48 + 16, 0xFFF0); return i.b.v; },
         UINT64_MAX, VersionStatus::Damaged},
        {"wrong root name",
         [] { Image i = MakeImage({{16, VersionBlob()}}); i.b.v[kRsrcRaw + 16 + 8 + 48 + 16 + 6] = 'X'; return i.b.v; },
         UINT64_MAX, VersionStatus::Damaged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const VersionLookup r = Read(row.bytes(), row.limit);
        EXPECT_EQ(r.status, row.want) << r.problem;
        if (r.status == VersionStatus::Damaged) {
            // Damaged answers must also say what was wrong.
            EXPECT_FALSE(r.problem.empty());
        }
    }
}

// A screen saver is the engine followed by its package: the limit keeps the reader to the engine.
TEST(VersionResource, ReadsOnlyUpToTheImageLimit) {
    Image img = MakeImage({{16, VersionBlob()}});
    // The image ends with the resource section: kRsrcRaw plus its size.
    const size_t imageSize = img.b.v.size();
    img.b.v.insert(img.b.v.end(), 5000, 0xEE);
    EXPECT_EQ(Read(img.b.v, imageSize).status, VersionStatus::Found);
    // One byte short of the image, and the resource data no longer fits.
    EXPECT_EQ(Read(img.b.v, imageSize - 1).status, VersionStatus::Damaged);
}

TEST(VersionResource, DescribesEveryOutcome) {
    VersionLookup none;
    none.status = VersionStatus::NoVersionResource;
    EXPECT_EQ(version::DescribeVersion(none), "none (no version resource)");
    VersionLookup notProgram;
    // A default VersionLookup is expected to read as not a program.
    EXPECT_EQ(version::DescribeVersion(notProgram), "none (not a Windows program)");
    VersionLookup damaged;
    damaged.status = VersionStatus::Damaged;
    damaged.problem = "cut short";
    EXPECT_EQ(version::DescribeVersion(damaged), "unreadable (cut short)");
}

}  // namespace

namespace {

// The saver tells the engine on its own (a bare program) from a screen saver whose package is
// damaged: only the first gets the "how to make a screen saver" message.
TEST(BareProgram, OnlyAProgramWithNothingAfterItsImage) {
    const std::vector<uint8_t> image = MakeImage({{16, VersionBlob()}}).b.v;
    std::vector<uint8_t> withPackage = image;
    withPackage.insert(withPackage.end(), 300, 0x51);
    std::vector<uint8_t> cut(image.begin(), image.end() - 1);
    // Symbols kept: 2 symbols of 18 bytes and a names table of 10 bytes after the sections.
    Image symbols = MakeImage({{16, VersionBlob()}});
    const size_t symbolsAt = symbols.b.v.size();
    // 8 and 12 bytes past the PE signature are the symbol table's file offset and the symbol
    // count.
    symbols.b.Patch32(0x80 + 4 + 8, uint32_t(symbolsAt));
    symbols.b.Patch32(0x80 + 4 + 12, 2);
    symbols.b.v.resize(symbolsAt + 36);
    // The names table starts with its own size, 10, counting these 4 bytes; the resize adds the
    // other 6.
    symbols.b.U32(10);
    symbols.b.v.resize(symbols.b.v.size() + 6);
    std::vector<uint8_t> symbolsAndPackage = symbols.b.v;
    // One byte beyond the names table is enough for the file not to count as bare.
    symbolsAndPackage.push_back(0);
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
        bool bare;
    };
    const Row rows[] = {
        {"image", image, true},
        {"image with package", withPackage, false},
        {"image cut short", cut, false},
        {"image with symbols", symbols.b.v, true},
        {"image with symbols and more", symbolsAndPackage, false},
        {"not a program", std::vector<uint8_t>(2000, 'x'), false},
    };
    for (const Row& row : rows) {
        package::MemorySource source(row.bytes);
        EXPECT_EQ(version::IsBareProgram(source), row.bare) << row.what;
    }
    package::MemorySource source(image);
    // For the plain image, the end of the resource section's raw data is the file size.
    EXPECT_EQ(version::ImageFileEnd(source), image.size());
}

}  // namespace
