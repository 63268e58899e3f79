// SPDX-License-Identifier: MIT
#pragma once

// How a message quotes what came from outside: a cell of the file or a file's name. A cell may be
// millions of characters long (a file of one huge line), and a message box or a terminal line
// that holds all of it takes a minute to lay out and is of no use to read, so a long text is
// quoted in part, with an ellipsis where text was left out and its full length after the quote:
//
//     'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…' (5,000,000 characters)
//
// Characters are UTF-8 sequences, each byte that is not part of one counting as one character,
// and a quote is never cut inside a sequence.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace arb {

// Texts up to this many characters are quoted whole; a longer one keeps this many.
inline constexpr std::size_t kQuotedCharacters = 60;

// A cell: its start, which is what the user recognises it by.
std::string QuoteCell(std::string_view cell, char quote = '\'');

// A file's name: its start and its end, which holds the file's own name after the folders.
std::string QuoteFileName(std::string_view path, char quote = '\'');

// "5,000,000": the digits in groups of three.
std::string WithThousandsSeparators(std::uint64_t number);

} // namespace arb
