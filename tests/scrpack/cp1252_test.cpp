/*
 * Tests the Windows-1252 text helpers. Utf8ToCp1252 turns UTF-8 into single bytes, or refuses and
 * reports the code point it cannot store. Cp1252ToUtf8 converts the other way, and WithCrLf widens
 * bare line feeds into CR LF pairs.
 */
#include "tools/scrpack/cp1252.h"

#include <gtest/gtest.h>

namespace {

using scrpack::Cp1252ToUtf8;
using scrpack::Utf8ToCp1252;
using scrpack::WithCrLf;

TEST(Cp1252, StoresWesternTextAndRefusesTheRestWithTheCodePoint) {
    // want is nullopt for input that must be refused. bad is the code point the call reports, or
    // -1 when the bytes are not valid UTF-8 at all: a cut sequence, an overlong form, a surrogate
    // or a lone 0xFF.
    struct Row {
        std::string utf8;
        std::optional<std::string> want;
        long bad;
    };
    const Row rows[] = {
        {"Ocean Waves", "Ocean Waves", 0},
        {"caf\xc3\xa9", "caf\xe9", 0},                 // é
        {"\xe2\x82\xac 5", "\x80 5", 0},               // euro sign
        {"a\xe2\x80\x94" "b", "a\x97" "b", 0},         // em dash
        {"\xc5\xb8", "\x9f", 0},                       // Y with diaeresis
        {"\xe4\xb8\xad", std::nullopt, 0x4E2D},        // CJK
        {"\xf0\x9f\x8c\x8a", std::nullopt, 0x1F30A},  // emoji
        {"\xc3", std::nullopt, -1},                    // cut sequence
        {"\xc0\x80", std::nullopt, -1},                // overlong NUL
        {"\xed\xa0\x80", std::nullopt, -1},            // surrogate
        {"\xff", std::nullopt, -1},
    };
    for (const Row& r : rows) {
        long bad = 0;
        EXPECT_EQ(Utf8ToCp1252(r.utf8, &bad), r.want) << r.utf8;
        // bad is compared only for refused rows; for accepted ones its value is not part of the
        // contract.
        if (!r.want) {
            EXPECT_EQ(bad, r.bad) << r.utf8;
        }
    }
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // Every byte value from 1 to 255 must come back unchanged after a trip through UTF-8.
    for (int b = 1; b < 256; ++b) all.push_back(char(b));
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xe2\x82\xac");
}

TEST(Cp1252, LoneLineFeedsBecomeCrLf) {
    EXPECT_EQ(WithCrLf("a\nb"), "a\r\nb");
    EXPECT_EQ(WithCrLf("a\r\nb\n\n"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(WithCrLf("\n"), "\r\n");
    // An existing CR LF is not doubled, and a carriage return with no line feed after it is left
    // as it is.
    EXPECT_EQ(WithCrLf("no break\r"), "no break\r");
}

}  // namespace
