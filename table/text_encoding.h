// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace arb {

// Turns the bytes of a data file as spreadsheets write them into the text the loader cuts into
// lines: a leading UTF-8 byte-order mark is dropped ("CSV UTF-8"), and a file that starts with a
// UTF-16 mark, little-endian ("Unicode text") or big-endian, is decoded to UTF-8 without its mark.
// A code unit that is no character (an unpaired surrogate, an odd last byte) becomes U+FFFD. Any
// other file is left as it is. A character outside ASCII in a cell makes that cell text.
void DecodeByteOrderMark(std::string& text);

// The byte-order mark of UTF-32 that `bytes` start with, as a sentence's end: "UTF-32 text (it
// begins with FF FE 00 00)", or with 00 00 FE FF; empty when they start otherwise. UTF-32 is not
// read: a file in it is refused by name, rather than taken for UTF-16 whose first character is 0.
std::string Utf32MarkDescription(std::string_view bytes);

} // namespace arb
