// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/windows1252.h"

namespace {
// 80..9F; the rest of the code page equals Latin-1.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // 0xE4 gives C3 A4: its upper bits are 3, its lower six 0x24.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {  // everything in the code page lies below U+10000
        // 0x20AC gives E2 82 AC, from the pieces 2, 0x02 and 0x2C.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

char32_t decodeWindows1252(std::uint8_t byte) {
    // The range check keeps the index within 0..31.
    return byte >= 0x80 && byte <= 0x9F ? HighControls[byte - 0x80] : char32_t{byte};
}

std::uint8_t encodeWindows1252(char32_t character) {
    // 80..9F are left to the search, since only five of these characters have a byte: 0x81 is
    // found at index 1, but 0x80 ends as '?'.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<std::uint8_t>(character);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == character) return static_cast<std::uint8_t>(0x80 + i);
    return '?';
}

// Each byte becomes one to three, so the result's size is no count of characters.
std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    for (char byte : bytes) appendUtf8(out, decodeWindows1252(static_cast<std::uint8_t>(byte)));
    return out;
}
