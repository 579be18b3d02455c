// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_table.h"
#include "scores/windows1252.h"

#include <gtest/gtest.h>

// Checks the conversion between Windows-1252 bytes and Unicode in both directions: all 256 bytes
// must survive a round trip, and typed names must become exactly the bytes to be stored.
TEST(Windows1252, EveryByteDecodesAndEncodesBackToItself) {
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(encodeWindows1252(decodeWindows1252(static_cast<std::uint8_t>(byte))), byte) << byte;
    EXPECT_EQ(decodeWindows1252(0x80), U'€');
    EXPECT_EQ(decodeWindows1252(0x81), U'\u0081') << "unassigned: the C1 control of the same number";
    EXPECT_EQ(decodeWindows1252(0x9F), U'Ÿ');
    EXPECT_EQ(decodeWindows1252(0xFC), U'ü');
}

// Names are cut after 13 characters: the 20 letters A to T keep A to M, and the 14 umlauts and ß
// lose just the last one.
TEST(Windows1252, NamesAreStoredCharacterByCharacter) {
    const struct {
        std::u32string typed;
        std::string stored;
    } cases[] = {
        {U"Jürgen", "J\xFCrgen"},
        {U"Straße", "Stra\xDF" "e"},
        {U"5€", "5\x80"},
        {U"日本", "??"},
        {U"a😀b", "a?b"},  // one character outside the code page, one "?"
        {U"", ""},
        {U"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLM"},
        {U"ÄÖÜäöüßÄÖÜäöüß", "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xC4\xD6\xDC\xE4\xF6\xFC"},
    };
    for (const auto& c : cases) EXPECT_EQ(nameFromText(c.typed), c.stored);
    EXPECT_EQ(windows1252ToUtf8("Stra\xDF" "e \x80"), "Straße €");
}
