#pragma once
// Camera RAW files laid out as cameras write them, around a preview JPEG made by the test, with a
// few bytes standing in for the sensor data: small enough to build in a test.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct TiffEntry {
    uint16_t tag, type;
    uint32_t count, value;  // the value, or the offset of the values
};

// A little-endian TIFF structure: each IFD's entries in the order given, the IFDs one after the
// other from offset 8 (each chained to the next when `chain`), then `data` at `dataAt` (the
// offset the entries refer to).
struct TiffLayout {
    std::vector<std::vector<TiffEntry>> ifds;
    bool chain = false;
};

inline size_t TiffHeaderSize(const TiffLayout& layout) {
    size_t size = 8;
    for (const auto& ifd : layout.ifds) size += 2 + 12 * ifd.size() + 4;
    return size;
}

// Offset of IFD `n` in the structure.
inline uint32_t TiffIfdOffset(const TiffLayout& layout, size_t n) {
    size_t at = 8;
    for (size_t i = 0; i < n; ++i) at += 2 + 12 * layout.ifds[i].size() + 4;
    return uint32_t(at);
}

inline std::vector<uint8_t> WriteTiff(const TiffLayout& layout, const std::vector<uint8_t>& data,
                                      const char magic[4] = "II*") {
    std::vector<uint8_t> out;
    const auto u16 = [&](uint32_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    const auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(magic[i]));
    u32(8);
    for (size_t n = 0; n < layout.ifds.size(); ++n) {
        u16(uint32_t(layout.ifds[n].size()));
        for (const TiffEntry& e : layout.ifds[n]) {
            u16(e.tag), u16(e.type), u32(e.count);
            if (e.type == 3 && e.count == 1) {
                u16(e.value), u16(0);
            } else {
                u32(e.value);
            }
        }
        u32(layout.chain && n + 1 < layout.ifds.size() ? TiffIfdOffset(layout, n + 1) : 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A DNG: IFD0 is the preview (reduced-resolution, JPEG in one strip) with the RAW's orientation,
// and its SubIFD the sensor data as a lossless JPEG frame (a header is enough: nothing decodes it).
// Without a preview, IFD0 holds only the orientation and the SubIFD.
inline std::vector<uint8_t> Dng(const std::vector<uint8_t>& preview, int orientation) {
    static const std::vector<uint8_t> kLosslessFrame = {0xFF, 0xD8, 0xFF, 0xC3, 0x00, 0x0B, 0x10, 0x0B, 0xB8,
                                                        0x0F, 0xA0, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9};
    TiffLayout layout;
    const bool hasPreview = !preview.empty();
    layout.ifds.resize(2);
    const uint32_t dataAt = uint32_t(8 + (2 + 12 * (hasPreview ? 6 : 2) + 4) + (2 + 12 * 4 + 4));
    const uint32_t rawAt = dataAt + uint32_t(preview.size());
    if (hasPreview) {
        layout.ifds[0] = {{0x00FE, 4, 1, 1},
                          {0x0103, 3, 1, 7},
                          {0x0111, 4, 1, dataAt},
                          {0x0112, 3, 1, uint32_t(orientation)},
                          {0x0117, 4, 1, uint32_t(preview.size())},
                          {0x014A, 4, 1, 0}};
    } else {
        layout.ifds[0] = {{0x0112, 3, 1, uint32_t(orientation)}, {0x014A, 4, 1, 0}};
    }
    layout.ifds[0].back().value = TiffIfdOffset(layout, 1);
    layout.ifds[1] = {{0x00FE, 4, 1, 0}, {0x0103, 3, 1, 7}, {0x0111, 4, 1, rawAt}, {0x0117, 4, 1, uint32_t(kLosslessFrame.size())}};
    std::vector<uint8_t> data = preview;
    data.insert(data.end(), kLosslessFrame.begin(), kLosslessFrame.end());
    return WriteTiff(layout, data);
}

// A RAF: its header names the JPEG's offset and length (big-endian at 84 and 88).
inline std::vector<uint8_t> Raf(const std::vector<uint8_t>& preview) {
    std::vector<uint8_t> out(100, 0);
    const std::string magic = "FUJIFILMCCD-RAW 0201FF383501";
    std::copy(magic.begin(), magic.end(), out.begin());
    const auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    be32(84, uint32_t(out.size()));
    be32(88, uint32_t(preview.size()));
    out.insert(out.end(), preview.begin(), preview.end());
    return out;
}

// A CR3: an ISO-BMFF "ftyp" box of brand "crx ", then Canon's preview "uuid" box holding, after 8
// bytes, the "PRVW" box with the JPEG.
inline std::vector<uint8_t> Cr3(const std::vector<uint8_t>& preview, int width, int height) {
    std::vector<uint8_t> out;
    const auto be = [&](uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    };
    const auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    be(24, 4), text("ftyp"), text("crx "), be(1, 4), text("crx "), text("isom");
    const uint32_t prvwSize = uint32_t(24 + preview.size());
    be(8 + 16 + 8 + prvwSize, 4), text("uuid");
    for (const uint8_t b : {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88, 0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16}) {
        out.push_back(b);
    }
    be(0, 4), be(1, 4);
    be(prvwSize, 4), text("PRVW"), be(0, 4), be(1, 2), be(uint32_t(width), 2), be(uint32_t(height), 2), be(1, 2);
    be(uint32_t(preview.size()), 4);
    out.insert(out.end(), preview.begin(), preview.end());
    return out;
}

}  // namespace test_support
