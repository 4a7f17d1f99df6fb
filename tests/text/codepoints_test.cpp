#include "gfx/text/codepoints.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(DecodeText, ReadsUtf8AndFallsBackToWindows1252PerByte) {
    struct Case {
        const char* bytes;
        std::u32string chars;
    };
    const Case cases[] = {
        {"Abc", U"Abc"},
        {"caf\xC3\xA9", U"caf\u00E9"},              // UTF-8 e-acute
        {"caf\xE9", U"caf\u00E9"},                  // the same letter in the ANSI code page
        {"\x80 \x9F", U"\u20AC \u0178"},            // 1252 specials: euro sign, Y diaeresis
        {"\xE2\x82\xAC", U"\u20AC"},                // UTF-8 euro sign
        {"\xF0\x9F\x98\x80", U"\U0001F600"},        // four-byte sequence
        {"\xC0\x80", U"\u00C0\u20AC"},              // overlong NUL is not UTF-8
        {"\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},    // an encoded surrogate is not UTF-8
        {"\xE2\x82", U"\u00E2\u201A"},              // truncated sequence at the end
        {"", U""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.chars) << c.bytes;
}

TEST(ToUtf16, UsesSurrogatePairsAboveTheBasicPlane) {
    EXPECT_EQ(ToUtf16(U"a\u00E9\U0001F600"), (std::u16string{u'a', 0x00E9, 0xD83D, 0xDE00}));
}

}  // namespace
}  // namespace text
