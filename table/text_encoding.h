// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace arb {

// Turns the bytes of a data file as spreadsheets write them into the text the loader cuts into
// lines: a leading UTF-8 byte-order mark is dropped ("CSV UTF-8"), and a file that starts with a
// UTF-16 mark, little-endian ("Unicode text") or big-endian, is decoded to UTF-8 without its mark.
// A code unit that is no character (an unpaired surrogate, an odd last byte) becomes U+FFFD. Any
// other file is left as it is. A character outside ASCII in a cell makes that cell text.
void DecodeByteOrderMark(std::string& text);

} // namespace arb
