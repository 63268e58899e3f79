// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace arb::cli {

// Whether the stream writes to a terminal (a console window on Windows) rather than a file or pipe.
bool IsTerminal(std::FILE* stream);

// The width in columns of the terminal the stream writes to, or 0 when it is none or will not
// say.
std::size_t TerminalColumns(std::FILE* stream);
// Every byte of standard input up to its end, unchanged (Windows would otherwise turn CR LF into
// LF and stop at a Ctrl+Z), but no more than `limit` bytes and one: a longer input is too large
// to load anyway. Throws std::runtime_error with the system's words when it cannot be read.
std::string ReadStandardInput(std::size_t limit);

// The arguments after the program's name, as UTF-8. Windows hands main() its arguments in the
// ANSI code page, which cannot hold every file name, so there they are read in UTF-16 instead.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes `stream` byte for byte: Windows would turn every LF into CR LF on a text stream.
void UseBinaryMode(std::FILE* stream);

} // namespace arb::cli
