/*
 * Builds one XMP packet from a PhotoMeta and splices it into an encoded JPEG or PNG without
 * re-encoding. MakeXmpPacket writes date, camera and GPS as attributes of a single
 * rdf:Description, and title, description and keywords as elements. These are the properties and
 * namespaces the XMP reader looks for. WithXmp picks the container from its leading signature
 * bytes and inserts the packet as an APP1 segment or an iTXt chunk. An empty packet leaves the
 * picture as it was.
 */
#include "gfx/codec/meta/xmp_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <zlib.h>

namespace gfx::codec::meta {

namespace {

constexpr char kXmpHeader[] = "http://ns.adobe.com/xap/1.0/";  // with its NUL: the APP1 signature
constexpr size_t kMaxJpegSegment = 65533;                         // length field's bytes excluded

// Apostrophes pass through because every value lands in double-quoted attributes or element text.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// XMP's GPS notation: "48,51.396000N".
std::string Coordinate(double degrees, char positive, char negative) {
    const double a = std::abs(degrees);
    const double whole = std::floor(a);
    char text[48];
    std::snprintf(text, sizeof text, "%d,%.6f%c", int(whole), (a - whole) * 60, degrees < 0 ? negative : positive);
    return text;
}

// A language alternative with just the x-default entry, which the reader's Default picks.
void Alternative(std::string& out, const char* property, const std::string& value) {
    if (value.empty()) return;
    out += std::string("   <") + property + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + Escaped(value) +
           "</rdf:li></rdf:Alt></" + property + ">\n";
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

std::vector<uint8_t> IntoJpeg(std::vector<uint8_t> jpeg, const std::string& packet) {
    const size_t body = sizeof kXmpHeader + packet.size();
    // The length field counts itself, so body + 2 must fit in 16 bits. A larger packet leaves the
    // JPEG unchanged.
    if (body > kMaxJpegSegment) return jpeg;
    size_t at = 2;
    // Right after SOI by default. If an APP0 follows, the insertion point moves past it: its end
    // is 4 plus its length field, e.g. length 16 puts the segment at byte 20.
    if (jpeg.size() >= 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
    // An APP0 length running past the data leaves the JPEG unchanged.
    if (at > jpeg.size()) return jpeg;
    std::vector<uint8_t> segment = {0xFF, 0xE1, uint8_t((body + 2) >> 8), uint8_t(body + 2)};
    segment.insert(segment.end(), kXmpHeader, kXmpHeader + sizeof kXmpHeader);
    segment.insert(segment.end(), packet.begin(), packet.end());
    jpeg.insert(jpeg.begin() + ptrdiff_t(at), segment.begin(), segment.end());
    return jpeg;
}

std::vector<uint8_t> IntoPng(std::vector<uint8_t> png, const std::string& packet) {
    // 8 signature bytes, then IHDR's 4-byte length, 4-byte type, 13 data bytes and 4-byte CRC: 33.
    constexpr size_t kAfterHeader = 8 + 8 + 13 + 4;  // signature, IHDR
    // IHDR must be the first chunk, whose type sits at offset 12.
    if (png.size() < kAfterHeader || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return png;
    // 17 keyword characters, then five zero bytes: the keyword terminator, compression flag,
    // compression method, and empty language tag and translated keyword, each with its terminator.
    const std::string_view keyword("XML:com.adobe.xmp\0\0\0\0\0", 22);  // no compression, no language
    std::vector<uint8_t> chunk;
    PutBe32(chunk, uint32_t(keyword.size() + packet.size()));
    const size_t typeAt = chunk.size();
    chunk.insert(chunk.end(), {'i', 'T', 'X', 't'});
    chunk.insert(chunk.end(), keyword.begin(), keyword.end());
    chunk.insert(chunk.end(), packet.begin(), packet.end());
    // The CRC covers the chunk type and data but not the length, hence the offset typeAt.
    PutBe32(chunk, uint32_t(crc32(0, chunk.data() + typeAt, uInt(chunk.size() - typeAt))));
    png.insert(png.begin() + ptrdiff_t(kAfterHeader), chunk.begin(), chunk.end());
    return png;
}

}  // namespace

std::string MakeXmpPacket(const PhotoMeta& m) {
    std::string attributes;
    // A file-time date is not written. A QuickTime date becomes xmp:CreateDate and any other
    // becomes exif:DateTimeOriginal, which the reader ranks third and first.
    if (m.taken && m.dateSource != DateSource::kFileTime) {
        const char* property = m.dateSource == DateSource::kQuickTime ? "xmp:CreateDate" : "exif:DateTimeOriginal";
        attributes += std::string("\n   ") + property + "=\"" + FormatIsoDate(*m.taken) + "\"";
    }
    if (!m.make.empty()) attributes += "\n   tiff:Make=\"" + Escaped(m.make) + "\"";
    if (!m.model.empty()) attributes += "\n   tiff:Model=\"" + Escaped(m.model) + "\"";
    if (m.position) {
        attributes += "\n   exif:GPSLatitude=\"" + Coordinate(m.position->latitude, 'N', 'S') + "\"";
        attributes += "\n   exif:GPSLongitude=\"" + Coordinate(m.position->longitude, 'E', 'W') + "\"";
    }
    std::string elements;
    Alternative(elements, "dc:title", m.title);
    Alternative(elements, "dc:description", m.description);
    if (!m.keywords.empty()) {
        elements += "   <dc:subject><rdf:Bag>";
        for (const std::string& k : m.keywords) elements += "<rdf:li>" + Escaped(k) + "</rdf:li>";
        elements += "</rdf:Bag></dc:subject>\n";
    }
    // With nothing to write the packet is empty, which WithXmp takes as leave unchanged.
    if (attributes.empty() && elements.empty()) return {};
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\"\n"
           "   xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           "   xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"\n"
           "   xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"\n"
           "   xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"" +
           attributes + ">\n" + elements +
           "  </rdf:Description>\n"
           " </rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end=\"r\"?>";
}

std::vector<uint8_t> WithXmp(std::vector<uint8_t> picture, const std::string& packet) {
    if (packet.empty()) return picture;
    // FF D8 is the JPEG start-of-image marker, and the next check compares the 8-byte PNG
    // signature.
    if (picture.size() >= 2 && picture[0] == 0xFF && picture[1] == 0xD8) return IntoJpeg(std::move(picture), packet);
    if (picture.size() >= 8 && std::memcmp(picture.data(), "\x89PNG\r\n\x1A\n", 8) == 0) return IntoPng(std::move(picture), packet);
    return picture;
}

}  // namespace gfx::codec::meta
