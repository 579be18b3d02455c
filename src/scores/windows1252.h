// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names are stored as Windows-1252 bytes, one byte per character, the code
// page the game was made for: the characters it has, to it and back.

#include <cstdint>
#include <string>
#include <string_view>

// The character a byte stands for. The five bytes Windows-1252 leaves
// unassigned (81, 8D, 8F, 90, 9D) stand for the C1 controls of the same
// number, as Windows itself decodes them.
char32_t decodeWindows1252(std::uint8_t byte);

// The byte for a character, or '?' for one outside Windows-1252.
std::uint8_t encodeWindows1252(char32_t character);

// Bytes to UTF-8, for showing a name.
std::string windows1252ToUtf8(std::string_view bytes);
