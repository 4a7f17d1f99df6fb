/*
 * Reads just enough of a PE/COFF image through a ByteSource to find where the image's bytes end in
 * the file and to copy out the section holding the resource table. ReadHeaders checks the "MZ" and
 * "PE" signatures and yields the optional header's place and the section and symbol counts, and
 * ImageFileEnd, IsBareProgram and ReadResourceSection all start from it. Every fixed-size read
 * first checks its end against a limit, so a header pointing past the file or past imageLimit ends
 * in nullopt or a Damaged status. ReadResourceSection then finds the resource entry among the data
 * directories of the 32- or 64-bit optional header and scans the section table for the section
 * whose range holds that address.
 */
#include "common/version/pe_image.h"

#include <algorithm>
#include <array>

#include "common/package/le.h"

namespace version {

namespace {

constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
// The optional header's first two bytes: 0x10b for a 32-bit (PE32) header, 0x20b for a 64-bit
// (PE32+) one.
constexpr uint16_t kOptionalMagic32 = 0x10b;
constexpr uint16_t kOptionalMagic64 = 0x20b;
// The resource table is the third data directory, index 2.
constexpr uint32_t kResourceDirectoryIndex = 2;
// The COFF file header that follows the 4-byte "PE" signature; each section header is 40 bytes.
constexpr size_t kCoffHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
// Resource tables of real programs are kilobytes; a bigger claim is a damaged header, and reading
// it whole would let a hostile file ask for any amount of memory.
constexpr uint32_t kMaxResourceSection = 64u << 20;

// The signed load is cast back, so fields above 0x7fffffff keep their bit pattern.
uint32_t LoadU32(std::span<const uint8_t> bytes, size_t at) { return uint32_t(package::LoadI32(bytes, at)); }

// The section stays empty; a problem text is only passed for Damaged.
ImageLookup Fail(ImageStatus status, std::string problem = {}) {
    ImageLookup r;
    r.status = status;
    r.problem = std::move(problem);
    return r;
}

// Refuses a read whose end passes imageLimit before asking the source. For example, imageLimit
// 1000, at 990 and N 20 give 1010 > 1000, so it returns false without reading.
template <size_t N>
bool ReadFixed(const package::ByteSource& source, uint64_t imageLimit, uint64_t at, std::array<uint8_t, N>& out) {
    return at + N <= imageLimit && package::ReadExact(source, at, out);
}

// The section table's place and length, after the signatures are checked.
struct Headers {
    // The optional header's file offset: the PE offset plus the 4-byte signature and the 20-byte
    // COFF header.
    uint64_t optionalAt = 0;
    uint16_t optionalSize = 0;
    uint16_t sectionCount = 0;
    uint32_t symbolTableAt = 0;  // 0 when the symbols are stripped
    uint32_t symbolCount = 0;
};

std::optional<Headers> ReadHeaders(const package::ByteSource& source, uint64_t imageLimit) {
    std::array<uint8_t, 64> dos{};
    if (!ReadFixed(source, imageLimit, 0, dos) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
    // Offset 0x3c of the DOS header holds the file offset of the "PE" signature.
    const uint64_t peAt = LoadU32(dos, 0x3c);
    std::array<uint8_t, 4 + kCoffHeaderSize> coff{};
    if (!ReadFixed(source, imageLimit, peAt, coff) || LoadU32(coff, 0) != kPeSignature) return std::nullopt;
    // COFF fields after the signature: section count at +2, symbol table offset at +8, symbol
    // count at +12, optional header size at +16.
    return Headers{peAt + 4 + kCoffHeaderSize, package::LoadU16(coff, 4 + 16), package::LoadU16(coff, 4 + 2),
                   LoadU32(coff, 4 + 8), LoadU32(coff, 4 + 12)};
}

}  // namespace

std::optional<uint64_t> ImageFileEnd(const package::ByteSource& source) {
    const uint64_t size = source.Size();
    const std::optional<Headers> headers = ReadHeaders(source, size);
    if (!headers) return std::nullopt;
    // The end starts at the section table's end, so an image whose sections hold no raw data still
    // covers its headers.
    uint64_t end = headers->optionalAt + headers->optionalSize + uint64_t(headers->sectionCount) * kSectionHeaderSize;
    for (uint16_t i = 0; i < headers->sectionCount; ++i) {
        std::array<uint8_t, kSectionHeaderSize> header{};
        if (!ReadFixed(source, size, headers->optionalAt + headers->optionalSize + uint64_t(i) * kSectionHeaderSize,
                       header)) {
            return std::nullopt;
        }
        const uint32_t rawSize = LoadU32(header, 16);
        const uint32_t rawAt = LoadU32(header, 20);
        // A section with no raw bytes (zero-filled data only) occupies nothing in the file, so its
        // raw offset is ignored. A section at 0x400 with 0x200 bytes makes the end at least 0x600.
        if (rawSize != 0) end = std::max(end, uint64_t(rawAt) + rawSize);
    }
    // A program linked with its symbols keeps their table, and the names after it, past the
    // sections: 18 bytes a symbol, then the names' total length.
    if (headers->symbolTableAt != 0) {
        // For example, a table at 0x1000 with 10 symbols puts the names' size at 0x10B4. That size
        // counts its own 4 bytes, so the end is namesAt plus it.
        const uint64_t namesAt = uint64_t(headers->symbolTableAt) + uint64_t(headers->symbolCount) * 18;
        std::array<uint8_t, 4> namesSize{};
        if (!ReadFixed(source, size, namesAt, namesSize)) return std::nullopt;
        end = std::max(end, namesAt + LoadU32(namesSize, 0));
    }
    return end;
}

bool IsBareProgram(const package::ByteSource& source) {
    const std::optional<uint64_t> end = ImageFileEnd(source);
    // Only an exact match counts: bytes appended after the image make the size larger than the
    // end, and sections claiming more than the file holds make it smaller.
    return end && source.Size() == *end;
}

ImageLookup ReadResourceSection(const package::ByteSource& source, uint64_t imageLimit) {
    // A caller's limit beyond the source never lets a read pass the real end of the bytes.
    imageLimit = std::min(imageLimit, source.Size());
    const std::optional<Headers> headers = ReadHeaders(source, imageLimit);
    if (!headers) return Fail(ImageStatus::NotAnImage);
    const uint16_t sectionCount = headers->sectionCount;
    const uint16_t optionalSize = headers->optionalSize;
    const uint64_t optionalAt = headers->optionalAt;

    std::array<uint8_t, 2> magicBytes{};
    if (!ReadFixed(source, imageLimit, optionalAt, magicBytes)) return Fail(ImageStatus::Damaged, "the header is cut short");
    const uint16_t magic = package::LoadU16(magicBytes, 0);
    if (magic != kOptionalMagic32 && magic != kOptionalMagic64) {
        return Fail(ImageStatus::Damaged, "unknown optional header kind " + std::to_string(magic));
    }
    // Where the count of data directories and the directories themselves sit differs between the
    // 32-bit and the 64-bit header.
    const size_t countAt = magic == kOptionalMagic64 ? 108 : 92;
    // Each directory is 8 bytes (address, size), after a 4-byte count. For a 64-bit header that
    // puts the resource entry at 108 + 4 + 16 = 128, for a 32-bit one at 112.
    const size_t resourceAt = countAt + 4 + kResourceDirectoryIndex * 8;
    // A header too short to hold the resource entry has no resource directory; this is
    // NoResources, not damage.
    if (optionalSize < resourceAt + 8) return Fail(ImageStatus::NoResources);
    std::array<uint8_t, 4> count{};
    std::array<uint8_t, 8> directory{};
    if (!ReadFixed(source, imageLimit, optionalAt + countAt, count) ||
        !ReadFixed(source, imageLimit, optionalAt + resourceAt, directory)) {
        return Fail(ImageStatus::Damaged, "the header is cut short");
    }
    // The stated count must reach past index 2 for the resource entry to be real.
    if (LoadU32(count, 0) <= kResourceDirectoryIndex) return Fail(ImageStatus::NoResources);
    const uint32_t tableAddress = LoadU32(directory, 0);
    const uint32_t tableSize = LoadU32(directory, 4);
    // A zero address or size marks the directory as unused.
    if (tableAddress == 0 || tableSize == 0) return Fail(ImageStatus::NoResources);

    // The section table follows the optional header at its stated size, not at a fixed size per
    // header kind.
    const uint64_t sectionsAt = optionalAt + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        std::array<uint8_t, kSectionHeaderSize> header{};
        if (!ReadFixed(source, imageLimit, sectionsAt + uint64_t(i) * kSectionHeaderSize, header)) {
            return Fail(ImageStatus::Damaged, "the section table is cut short");
        }
        const uint32_t virtualSize = LoadU32(header, 8);
        const uint32_t virtualAddress = LoadU32(header, 12);
        const uint32_t rawSize = LoadU32(header, 16);
        const uint32_t rawAt = LoadU32(header, 20);
        // The bytes the file holds; the rest of a section's memory is zeros the table cannot use.
        const uint32_t length = virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
        // Only the section whose file-backed range holds the table's address is taken. A section
        // at 0x3000 with length 0x800 holds 0x3000..0x37FF; 0x3800 skips it. The 64-bit sum keeps
        // the range from wrapping.
        if (tableAddress < virtualAddress || uint64_t(tableAddress) >= uint64_t(virtualAddress) + length) continue;
        // Checked before the resize below, so a damaged header cannot make the vector huge.
        if (length > kMaxResourceSection) return Fail(ImageStatus::Damaged, "the resource section claims to be huge");
        if (uint64_t(rawAt) + length > imageLimit) {
            return Fail(ImageStatus::Damaged, "the resource section lies past the end of the program");
        }
        ImageLookup r;
        r.status = ImageStatus::Found;
        r.section.virtualAddress = virtualAddress;
        r.section.tableAddress = tableAddress;
        // Only the first matching section is returned; the loop ends here.
        r.section.bytes.resize(length);
        if (!package::ReadExact(source, rawAt, r.section.bytes)) {
            return Fail(ImageStatus::Damaged, "the resource section cannot be read");
        }
        return r;
    }
    // The directory names an address that no section covers.
    return Fail(ImageStatus::Damaged, "no section holds the resource table");
}

}  // namespace version
