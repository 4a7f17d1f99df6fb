/*
 * Checks the single-byte code pages. FromUtf8 turns UTF-8 into a page's bytes, or refuses and
 * reports the code point the page cannot store, or -1 for malformed UTF-8. ToUtf8 and Decode read
 * every byte as a character of the page. Every known page must carry bytes 1 to 255 through UTF-8
 * and back, and the file also covers UTF-16 surrogates and CR LF line breaks.
 */
#include "common/codepage/code_page.h"

#include <gtest/gtest.h>

namespace {

using common::CodePage;

TEST(CodePage, StoresTextOfItsPageAndRefusesTheRestWithTheCodePoint) {
    // An empty want means FromUtf8 must refuse. In that case bad is the code point it must report,
    // or -1 for broken UTF-8.
    struct Row {
        int page;
        std::string utf8;
        std::optional<std::string> want;
        long bad;
    };
    const Row rows[] = {
        {1252, "Ocean Waves", "Ocean Waves", 0},
        {1252, "caf\xc3\xa9", "caf\xe9", 0},                 // é
        {1252, "\xe2\x82\xac 5", "\x80 5", 0},               // euro sign
        {1252, "a\xe2\x80\x94" "b", "a\x97" "b", 0},         // em dash
        {1252, "\xc5\xb8", "\x9f", 0},                       // Y with diaeresis
        {1252, "\xe4\xb8\xad", std::nullopt, 0x4E2D},        // CJK
        {1252, "\xf0\x9f\x8c\x8a", std::nullopt, 0x1F30A},  // emoji
        {1252, "\xd0\x96", std::nullopt, 0x0416},            // Cyrillic Zhe
        {1251, "\xd0\x96", "\xc6", 0},
        {1250, "\xc5\x99", "\xf8", 0},                       // r with caron
        {1253, "\xce\xa9", "\xd9", 0},                       // Greek Omega
        {1252, "\xc3", std::nullopt, -1},                    // cut sequence
        {1252, "\xc0\x80", std::nullopt, -1},                // overlong NUL
        {1252, "\xed\xa0\x80", std::nullopt, -1},            // surrogate
        {1252, "\xff", std::nullopt, -1},
    };
    for (const Row& r : rows) {
        long bad = 0;
        // The dereference assumes every page number in the rows is one Find knows.
        const CodePage page = *CodePage::Find(r.page);
        EXPECT_EQ(page.FromUtf8(r.utf8, &bad), r.want) << r.page << ": " << r.utf8;
        if (!r.want) {
            EXPECT_EQ(bad, r.bad) << r.utf8;
        }
    }
}

TEST(CodePage, EveryByteOfEveryPageRoundTripsThroughUtf8) {
    std::string all;
    // These are all 255 non-zero byte values. A page that mapped two bytes to one character, or a
    // byte to none, would fail the round trip below.
    for (int b = 1; b < 256; ++b) all.push_back(char(b));
    for (int number : CodePage::KnownNumbers()) {
        const CodePage page = *CodePage::Find(number);
        EXPECT_EQ(page.number(), number);
        EXPECT_EQ(page.FromUtf8(page.ToUtf8(all)), all) << number;
        EXPECT_EQ(page.Decode(all).size(), all.size()) << number;
    }
    EXPECT_EQ(CodePage::Windows1252().ToUtf8("\x80"), "\xe2\x82\xac");
    EXPECT_FALSE(CodePage::Find(932));
    EXPECT_FALSE(CodePage::Find(0));
}

TEST(CodePage, BytesAreAlwaysCharactersOfThePageNeverUtf8) {
    // Caption bytes that happen to form UTF-8 stay the page's characters.
    EXPECT_EQ(CodePage::Windows1252().Decode("caf\xC3\xA9"), U"caf\u00C3\u00A9");
    EXPECT_EQ(CodePage::Windows1252().Decode("\x80 \x9F \x81"), U"\u20AC \u0178 \u0081");
    EXPECT_EQ(CodePage::Find(1251)->Decode("\xC0\xFF"), U"\u0410\u044F");
}

TEST(CodePage, Utf16UsesSurrogatePairsAboveTheBasicPlane) {
    // U+1F600 minus 0x10000 is 0xF600. Its top ten bits, 0x3D, give D83D and its low ten bits,
    // 0x200, give DE00.
    EXPECT_EQ(common::ToUtf16(U"a\u00E9\U0001F600"), (std::u16string{u'a', 0x00E9, 0xD83D, 0xDE00}));
}

TEST(CodePage, LoneLineFeedsBecomeCrLf) {
    using common::WithCrLf;
    // Only a LF with no CR before it gains one. An existing CR LF and a bare CR stay as they are.
    EXPECT_EQ(WithCrLf("a\nb"), "a\r\nb");
    EXPECT_EQ(WithCrLf("a\r\nb\n\n"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(WithCrLf("\n"), "\r\n");
    EXPECT_EQ(WithCrLf("no break\r"), "no break\r");
}

}  // namespace
