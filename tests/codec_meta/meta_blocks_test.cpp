// The readers of single blocks: XMP as different writers lay it out, IPTC datasets, dates in their
// written forms, and blocks damaged every way a camera or a stray byte can damage them.
#include "gfx/codec/meta/meta_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gfx::codec::meta;
using namespace gfx::codec::meta::detail;
using Bytes = std::vector<uint8_t>;

// Most cases build their packets from these; the cut-off case uses kRdfOpen alone, so it has no
// closing tags and no trailer.
constexpr const char* kRdfOpen =
    R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)";
constexpr const char* kRdfClose = "</rdf:RDF></x:xmpmeta>";

// Wraps the descriptions in the RDF wrapper and the xpacket begin and end instructions, giving a
// complete packet.
std::string Packet(const std::string& descriptions) {
    return std::string("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>") + kRdfOpen + descriptions +
           kRdfClose + "<?xpacket end=\"w\"?>";
}

// Holds one packet and what ReadXmp should leave in Findings::xmp; an empty string or an empty
// keyword list means the property must not be found.
struct XmpCase {
    const char* what;
    std::string packet;
    std::string title, description;
    std::vector<std::string> keywords;
    std::string date;  // as FormatIsoDate gives it; empty for none
    std::string make;
};

TEST(Xmp, ReadsPropertiesAsWritersLayThemOut) {
    // In the zone case the .25 fraction is dropped and +02:00 is kept; in the dates case
    // photoshop:DateCreated wins and gains midnight, even though xmp:CreateDate holds the earlier
    // 2001 date.
    const XmpCase cases[] = {
        {"elements, language alternatives, a bag",
         Packet(R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
             <dc:title><rdf:Alt><rdf:li xml:lang="de-DE">Hafen</rdf:li><rdf:li xml:lang="x-default">Harbour</rdf:li></rdf:Alt></dc:title>
             <dc:description><rdf:Alt><rdf:li xml:lang="x-default">Boats at dawn</rdf:li></rdf:Alt></dc:description>
             <dc:subject><rdf:Bag><rdf:li>sea</rdf:li><rdf:li>boats</rdf:li></rdf:Bag></dc:subject>
           </rdf:Description>)"),
         "Harbour", "Boats at dawn", {"sea", "boats"}, "", ""},
        {"attributes, other prefixes, a date with its zone",
         Packet(R"(<rdf:Description rdf:about="" xmlns:e="http://ns.adobe.com/exif/1.0/" xmlns:t="http://ns.adobe.com/tiff/1.0/"
             e:DateTimeOriginal="2019-07-14T21:05:09.25+02:00" t:Make="FUJIFILM"/>
           <rdf:Description xmlns:purl="http://purl.org/dc/elements/1.1/"><purl:title><rdf:Alt><rdf:li>Fireworks</rdf:li></rdf:Alt></purl:title></rdf:Description>)"),
         "Fireworks", "", {}, "2019-07-14T21:05:09+02:00", "FUJIFILM"},
        {"references, CDATA, a default namespace",
         Packet(R"(<rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title><rdf:Alt><rdf:li xml:lang="x-default">Caf&#xE9; &amp; friends</rdf:li></rdf:Alt></dc:title>
             <description xmlns="http://purl.org/dc/elements/1.1/"><rdf:Alt><rdf:li><![CDATA[a <b> c]]></rdf:li></rdf:Alt></description></rdf:Description>)"),
         "Caf\xC3\xA9 & friends", "a <b> c", {}, "", ""},
        {"the earliest of the dates XMP may carry wins by kind, not by place",
         Packet(R"(<rdf:Description xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
             xmp:CreateDate="2001-01-01T00:00:00" photoshop:DateCreated="2002-02-02"/>)"),
         "", "", {}, "2002-02-02T00:00:00", ""},
        {"a title inside a structure or under a foreign prefix is not the photo's title",
         Packet(R"(<rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:o="urn:other/">
             <o:thing rdf:parseType="Resource"><dc:title>Inner</dc:title></o:thing><o:title>Other</o:title></rdf:Description>)"),
         "", "", {}, "", ""},
        {"cut off inside a tag: the properties before it are kept, the one it cuts is not",
         std::string(kRdfOpen) + R"(<rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Kept</dc:title>)"
             R"(<dc:subject><rdf:Bag><rdf:li>lost</rdf:li><rdf:li attr=")",
         "Kept", "", {}, "", ""},
        {"end tags that do not match end the reading",
         Packet(R"(<rdf:Description xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:subject><rdf:Bag><rdf:li>lost</rdf:li></dc:subject></rdf:Bag>)"
                R"(<dc:title>After</dc:title></rdf:Description>)"),
         "", "", {}, "", ""},
    };
    for (const XmpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets fresh Findings, so nothing read from one packet carries into the next.
        Findings f;
        ReadXmp(c.packet, f);
        EXPECT_EQ(f.xmp.title, c.title);
        EXPECT_EQ(f.xmp.description, c.description);
        EXPECT_EQ(f.xmp.keywords, c.keywords);
        // An unset date compares as the empty string, so an empty expected date requires taken to
        // stay unset.
        EXPECT_EQ(f.xmp.taken ? FormatIsoDate(*f.xmp.taken) : "", c.date);
        EXPECT_EQ(f.xmp.make, c.make);
    }
}

TEST(Xmp, GpsInItsOwnNotation) {
    Findings f;
    // 48,51.4N is degrees and decimal minutes, 48 + 51.4/60 ≈ 48.8567; 2,17,24W is degrees,
    // minutes and seconds, 2 + 0.2833 + 0.0067 = 2.29, made negative by the W.
    ReadXmp(Packet(R"(<rdf:Description xmlns:exif="http://ns.adobe.com/exif/1.0/" exif:GPSLatitude="48,51.4N" exif:GPSLongitude="2,17,24W"/>)"), f);
    ASSERT_TRUE(f.xmp.position);
    EXPECT_NEAR(f.xmp.position->latitude, 48 + 51.4 / 60, 1e-9);
    EXPECT_NEAR(f.xmp.position->longitude, -(2 + 17 / 60.0 + 24 / 3600.0), 1e-9);
}

TEST(Dates, WrittenForms) {
    // In ISO form a time without seconds gets :00 and keeps its zone, and a bare date gets
    // midnight; the colon form without seconds, 2021:02:29 (2021 is not a leap year), hour 24, a
    // +25:00 zone and blank fields give no date at all.
    const std::pair<const char*, const char*> cases[] = {
        {"2021:03:04 05:06:07", "2021-03-04T05:06:07"},
        {"2021:03:04 05:06:07\0", "2021-03-04T05:06:07"},
        {"2021-03-04T05:06:07Z", "2021-03-04T05:06:07Z"},
        {"2021-03-04T05:06-05:30", "2021-03-04T05:06:00-05:30"},
        {"2021-03-04", "2021-03-04T00:00:00"},
        {"0000:00:00 00:00:00", ""},      // cameras write this for "unknown"
        {"2021:02:29 10:00:00", ""},      // no such day
        {"2021:03:04 24:00:00", ""},
        {"2021-03-04T05:06:07+25:00", ""},
        {"2021:03:04 05:06", ""},
        {"    :  :     :  :  ", ""},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<DateTime> d = ParseDate(text);
        EXPECT_EQ(d ? FormatIsoDate(*d) : "", expected) << text;
    }
}

// Writes a leading 0x1C byte, the record and dataset numbers, then the value length in two bytes
// with the high byte first ("caption" gives 0 and 7), then the value itself.
Bytes Dataset(uint8_t record, uint8_t dataset, const std::string& value) {
    Bytes b = {0x1C, record, dataset, uint8_t(value.size() >> 8), uint8_t(value.size())};
    for (const char c : value) b.push_back(uint8_t(c));
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Iptc, CaptionTitleKeywordsAndDateThroughPhotoshopResources) {
    // The seven datasets come to 8 + 13 + 11 + 10 + 25 + 13 + 16 = 96 bytes, so the second
    // resource's size fits in the single low byte it sets.
    const Bytes iim = Join({Dataset(1, 90, "\x1B%G"), Dataset(2, 5, "Old town"), Dataset(2, 25, "street"),
                            Dataset(2, 25, "night"), Dataset(2, 120, "Lanterns in the rain"), Dataset(2, 55, "20180910"),
                            Dataset(2, 60, "193000+0100")});
    // A resource before the IPTC one, with an odd-length name and odd-length data to step over.
    Bytes resources = Join({{'8', 'B', 'I', 'M', 0x04, 0x25, 1, 'x', 0, 0, 0, 3, 1, 2, 3, 0},
                            {'8', 'B', 'I', 'M', 0x04, 0x04, 0, 0, 0, 0, 0, uint8_t(iim.size())}, iim});
    Findings f;
    // The first resource's 3 data bytes are followed by one pad byte, so the reader has to round
    // the data length up to even to reach the second 8BIM.
    ReadPhotoshopResources(resources, f);
    EXPECT_EQ(f.iptc.title, "Old town");
    EXPECT_EQ(f.iptc.description, "Lanterns in the rain");
    EXPECT_EQ(f.iptc.keywords, (std::vector<std::string>{"street", "night"}));
    ASSERT_TRUE(f.iptc.taken);
    // The date dataset 20180910 and the time dataset 193000+0100 combine into a single value with
    // its zone.
    EXPECT_EQ(FormatIsoDate(*f.iptc.taken), "2018-09-10T19:30:00+01:00");

    // Latin-1 text (no UTF-8 marker, bytes that are no UTF-8) comes out as UTF-8.
    Findings latin;
    // Bare datasets, with no resource block around them, are read too; the single byte 0xE9
    // becomes the two bytes C3 A9.
    ReadIptc(Dataset(2, 120, "Caf\xE9"), latin);
    EXPECT_EQ(latin.iptc.description, "Caf\xC3\xA9");
}

TEST(Iptc, DamagedBlocksStopWithoutReadingPast) {
    const Bytes good = Join({Dataset(2, 120, "caption"), Dataset(2, 5, "title")});
    // Cut 0 is empty input; the title dataset comes last, so no cut shorter than the whole block
    // holds it complete, and each cut must be read without going past its end.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        Findings f;
        ReadIptc(std::span(good).first(cut), f);
        EXPECT_EQ(f.iptc.title, "") << cut;  // the second dataset is never whole before the end
    }
    Bytes huge = Dataset(2, 120, "caption");
    // The length becomes 0x7F07 = 32519 bytes while only 7 follow, so the dataset gives no
    // description.
    huge[3] = 0x7F;  // claims 32 K
    Findings f;
    ReadIptc(huge, f);
    EXPECT_EQ(f.iptc.description, "");
    // The 0xFF name length promises 255 name bytes where only 6 follow; the same f is reused, so
    // its description must still be empty after both damaged reads.
    Bytes resources = {'8', 'B', 'I', 'M', 0x04, 0x04, 0xFF, 0, 0, 0, 0, 9};  // name longer than the block
    ReadPhotoshopResources(resources, f);
    EXPECT_EQ(f.iptc.description, "");
}

TEST(Texts, WindowsTagsAndCameraBytes) {
    // Read as little-endian units, 3D D8 and then 00 DE form a surrogate pair that gives one
    // four-byte UTF-8 character, and the 0 unit ends the text, so the x after it is not kept.
    const Bytes utf16 = {'S', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 'x', 0};  // "Sé😀", NUL, junk
    EXPECT_EQ(TextFromUtf16Le(utf16), "S\xC3\xA9\xF0\x9F\x98\x80");
    // A high surrogate with no low one after it becomes EF BF BD, and reading goes on with the
    // next unit.
    const Bytes lone = {0x00, 0xD8, 'a', 0};  // a lone surrogate
    EXPECT_EQ(TextFromUtf16Le(lone), "\xEF\xBF\xBD" "a");
    // Leading and trailing spaces are trimmed and the text ends at the 0 byte, so the z after it
    // is dropped.
    const Bytes padded = {' ', 'N', 'I', 'K', 'O', 'N', ' ', ' ', 0, 'z'};
    EXPECT_EQ(TextFromBytes(padded), "NIKON");
}

}  // namespace
