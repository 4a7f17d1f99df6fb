/*
 * Tests for the fixed-layout record types and the string block. They check that each record's
 * field table lists its fields in order without overlap, and that the bytes left uncovered are
 * exactly the expected runs. Every record must survive SerializeRecord followed by ParseRecord,
 * and key fields must sit at their byte offsets in little-endian order. Further tests show how
 * texts are cut when read and refused when too long, and how the 18 length-prefixed strings are
 * laid out.
 */
#include "common/package/records.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "common/package/le.h"

namespace {

using namespace package;

// Bytes not covered by any field, as runs [first, last].
template <class Record>
std::vector<std::pair<uint32_t, uint32_t>> Gaps() {
    // used.at throws if a field reaches past kSize, so a bad field table fails here instead of
    // writing outside the vector.
    std::vector<bool> used(Record::kSize, false);
    for (const Field<Record>& f : FieldsOf<Record>()) {
        for (uint32_t i = 0; i < f.width; ++i) used.at(f.offset + i) = true;
    }
    std::vector<std::pair<uint32_t, uint32_t>> gaps;
    for (uint32_t i = 0; i < Record::kSize; ++i) {
        if (used[i]) continue;
        // A byte right after the last run extends it; for example uncovered bytes 17, 18 and 19
        // become the single run {17, 19}.
        if (!gaps.empty() && gaps.back().second + 1 == i) gaps.back().second = i;
        else gaps.emplace_back(i, i);
    }
    return gaps;
}

template <class Record>
void ExpectFieldsDisjointAndOrdered() {
    // next is where the previous field ended, so an overlap or a field listed out of offset order
    // trips the first check.
    uint32_t next = 0;
    for (const Field<Record>& f : FieldsOf<Record>()) {
        EXPECT_GE(f.offset, next) << f.name << " overlaps the field before it";
        EXPECT_LE(f.offset + f.width, Record::kSize) << f.name;
        // Each field has exactly one accessor: a numeric one or a text one.
        EXPECT_EQ(f.number == nullptr, f.text != nullptr) << f.name;
        next = f.offset + f.width;
    }
}

using Gap = std::pair<uint32_t, uint32_t>;

TEST(RecordLayout, FieldsCoverEverythingButPaddingAndReservedBytes) {
    ExpectFieldsDisjointAndOrdered<TSCFixedSizeInfo>();
    ExpectFieldsDisjointAndOrdered<TSCItemInfo>();
    ExpectFieldsDisjointAndOrdered<TSCMelodyInfo>();
    ExpectFieldsDisjointAndOrdered<TSCMaskInfo>();
    ExpectFieldsDisjointAndOrdered<TSCSoundInfo>();
    // The fixed info leaves byte 0x83, the 49 bytes 0x97–0xC7 and the bytes 0xD9–0xDB uncovered.
    EXPECT_EQ(Gaps<TSCFixedSizeInfo>(), (std::vector<Gap>{{0x83, 0x83}, {0x97, 0xC7}, {0xD9, 0xDB}}));
    EXPECT_EQ(Gaps<TSCItemInfo>(), (std::vector<Gap>{{17, 19}}));
    // A melody record uses only its first 17 bytes of 840.
    EXPECT_EQ(Gaps<TSCMelodyInfo>(), (std::vector<Gap>{{17, 839}}));
    EXPECT_EQ(Gaps<TSCMaskInfo>(), (std::vector<Gap>{{13, 15}}));
    EXPECT_EQ(Gaps<TSCSoundInfo>(), (std::vector<Gap>{}));
}

// Gives every numeric field a value derived from its position so a swapped or shifted field shows.
template <class Record>
Record Distinct() {
    Record r;
    // n counts fields from 1, so the third field gets -3000009 if it is I32; U8 fields take 200 to
    // 249, and neighbouring fields of one kind never share a value.
    int64_t n = 0;
    for (const Field<Record>& f : FieldsOf<Record>()) {
        ++n;
        if (f.kind == FieldKind::I32) f.setNumber(r, -1000003 * n);
        if (f.kind == FieldKind::U8) f.setNumber(r, 200 + n % 50);
        // Chars fields are filled to their full width, other text fields to width - 1, leaving one
        // byte for the length prefix.
        if (f.text) f.setText(r) = std::string(f.kind == FieldKind::Chars ? f.width : f.width - 1, char('a' + n % 26));
    }
    return r;
}

TEST(RecordLayout, EveryRecordRoundTrips) {
    const auto roundTrip = [](const auto& record) {
        using R = std::decay_t<decltype(record)>;
        // Prefilling with 0xEE leaves the uncovered bytes non-zero, so an equal result shows the
        // parser reads only field bytes.
        std::vector<uint8_t> bytes(R::kSize, 0xEE);
        SerializeRecord(record, bytes);
        EXPECT_EQ(ParseRecord<R>(bytes), record);
    };
    roundTrip(Distinct<TSCFixedSizeInfo>());
    roundTrip(Distinct<TSCItemInfo>());
    roundTrip(Distinct<TSCMelodyInfo>());
    roundTrip(Distinct<TSCMaskInfo>());
    roundTrip(Distinct<TSCSoundInfo>());
}

TEST(RecordLayout, KeyFieldsSitAtTheirOffsetsLittleEndian) {
    TSCFixedSizeInfo t;
    t.PackageSize = 0x01020304;
    t.ItemCount = -2;
    t.EffectSpeed = 7;
    t.LogoExt = ".png";
    t.LogoTransparentColor = kNoColor;
    t.AllowStandalone = 1;
    std::vector<uint8_t> b(TSCFixedSizeInfo::kSize);
    SerializeRecord(t, b);
    // 0x01020304 stored little-endian comes out as 4, 3, 2, 1.
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 4)), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(LoadI32(b, 0x08), -2);
    EXPECT_EQ(LoadI32(b, 0x84), 7);
    EXPECT_EQ(std::string(b.begin() + 0x92, b.begin() + 0x97), std::string(".png\0", 5));
    EXPECT_EQ(LoadI32(b, 0xD4), 0x1FFFFFFF);
    EXPECT_EQ(b[0xD8], 1);
    for (size_t i = 0x97; i < 0xC8; ++i) EXPECT_EQ(b[i], 0) << i;

    TSCItemInfo item;
    item.Caption = "Hi\r\nthere";
    item.ItemEffectSpeed = 3;
    std::vector<uint8_t> ib(TSCItemInfo::kSize);
    SerializeRecord(item, ib);
    // The caption's length byte at 300 holds 9, the character count of "Hi\r\nthere", and the text
    // follows from 301.
    EXPECT_EQ(ib[300], 9);
    EXPECT_EQ(std::string(ib.begin() + 301, ib.begin() + 310), "Hi\r\nthere");
    EXPECT_EQ(LoadI32(ib, 572), -1);  // MaskIndex defaults to none
    EXPECT_EQ(LoadI32(ib, 836), 3);

    TSCSoundInfo sound;
    sound.Ext = ".wave12";
    std::vector<uint8_t> sb(TSCSoundInfo::kSize);
    SerializeRecord(sound, sb);
    // The sound ext's length byte at 12 holds 7, and its text fills bytes 13 to 19, the last bytes
    // of the record.
    EXPECT_EQ(sb[12], 7);
    EXPECT_EQ(std::string(sb.begin() + 13, sb.begin() + 20), ".wave12");
}

TEST(RecordLayout, TextsReadTheWayTheReaderDoes) {
    std::vector<uint8_t> item(TSCItemInfo::kSize, 0);
    item[12] = '.';
    item[13] = 'g';
    item[14] = 0;  // a zero ends a char field early
    item[15] = 'x';
    item[40] = 255;  // a length byte beyond the 252-byte field is cut to 251 characters
    for (size_t i = 41; i < 292; ++i) item[i] = 'F';
    const TSCItemInfo r = ParseRecord<TSCItemInfo>(item);
    EXPECT_EQ(r.Ext, ".g");
    EXPECT_EQ(r.CaptionFont, std::string(251, 'F'));

    std::vector<uint8_t> sound(TSCSoundInfo::kSize, 0);
    // A length of 200 in the sound's 8-byte ext field is cut to 7 characters, the most the field
    // holds after its length byte.
    sound[12] = 200;
    EXPECT_EQ(ParseRecord<TSCSoundInfo>(sound).Ext.size(), 7u);
    // A 19-byte span is one short of the 20-byte sound record, and parsing it throws out_of_range.
    EXPECT_THROW(ParseRecord<TSCSoundInfo>(std::span(sound).first(19)), std::out_of_range);
}

TEST(RecordLayout, TextTooLongForItsFieldIsRefusedByName) {
    TSCItemInfo item;
    // 252 characters exceed the 251 that the 252-byte field holds after its length byte; the error
    // message must name the field.
    item.Caption = std::string(252, 'x');
    std::vector<uint8_t> b(TSCItemInfo::kSize);
    try {
        SerializeRecord(item, b);
        FAIL() << "no error";
    } catch (const std::length_error& e) {
        EXPECT_NE(std::string(e.what()).find("Caption"), std::string::npos) << e.what();
    }
    item.Caption = std::string(251, 'x');
    EXPECT_NO_THROW(SerializeRecord(item, b));

    TSCFixedSizeInfo t;
    t.BackgroundExt = ".jpeg2";
    std::vector<uint8_t> tb(TSCFixedSizeInfo::kSize);
    EXPECT_THROW(SerializeRecord(t, tb), std::length_error);
}

TEST(StringBlock, EighteenLengthPrefixedStringsInOrder) {
    TSCVarSizeInfo s;
    s.Title = "Ocean";
    s.Reserved4To11[7] = "r11";
    s.ExitLink = "x";
    s.EffectList = std::string{char(1), char(120)};
    s.LanguageText = "a=b";
    const std::vector<uint8_t> block = SerializeStrings(s);
    ASSERT_EQ(block.size(), StringBlockSize(s));
    // 18 two-byte lengths give 36, plus 5 + 3 + 1 + 2 + 3 text bytes, for 50 in all.
    EXPECT_EQ(block.size(), 36u + 5 + 3 + 1 + 2 + 3);
    // Walk the block: lengths and texts in the order of the names.
    size_t at = 0;
    std::vector<std::string> texts;
    for (size_t i = 0; i < TSCVarSizeInfo::kCount; ++i) {
        const uint16_t n = LoadU16(block, at);
        texts.emplace_back(block.begin() + ptrdiff_t(at + 2), block.begin() + ptrdiff_t(at + 2 + n));
        at += 2 + n;
    }
    EXPECT_EQ(at, block.size());
    EXPECT_EQ(texts[0], "Ocean");
    // Reserved4To11[7] lands at position 10, just before ExitLink at 11.
    EXPECT_EQ(texts[10], "r11");
    EXPECT_EQ(texts[11], "x");
    EXPECT_EQ(texts[16], s.EffectList);
    EXPECT_EQ(texts[17], "a=b");
    EXPECT_EQ(StringNames()[11], "ExitLink");
    EXPECT_EQ(StringNames()[16], "EffectList");

    // 65536 does not fit the 16-bit length prefix, so sizing the block throws.
    s.AboutText = std::string(65536, 'a');
    EXPECT_THROW(StringBlockSize(s), std::length_error);
}

}  // namespace
