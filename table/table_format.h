// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace arb {

// How the separator of a file was found.
enum class SeparatorSource {
    TabInFile,     // the file holds a TAB
    SeparatorLine, // its first line is "sep=X", as spreadsheets write it
    NumberLines,   // the lines that hold numbers hold this separator
    NoneFound,     // no separator between numbers: one column, commas split any text lines
};

// The way a file writes its fields, decided once from the whole text before it is cut into rows.
// Every reading splits fields at `separator` outside double quotes; a field in double quotes is
// read without them ("" inside stands for ").
struct TableFormat {
    char separator = '\t';     // ' ' stands for a run of spaces, before and after which nothing
    bool decimalComma = false; // a comma inside a number is its decimal mark
    SeparatorSource source = SeparatorSource::TabInFile;

    bool operator==(const TableFormat&) const = default;
    // The first line only names the separator: it is kept as an empty row, so that row r stays
    // line r + 1, and holds no field.
    bool separatorLine() const { return source == SeparatorSource::SeparatorLine; }
};

// The rules, in order:
//   1. a first line "sep=X" names the separator X (a semicolon with a decimal comma, a space
//      meaning runs of spaces);
//   2. a file with a TAB anywhere is separated by TAB, as it always was;
//   3. otherwise only the lines that hold a digit count, read outside double quotes: semicolons
//      when at least as many of them hold a semicolon as hold a comma without one (a spreadsheet
//      in a comma-decimal setting, so a comma inside a number is its decimal mark); else commas
//      when any holds a comma; else runs of spaces when any is two or more numbers separated by
//      spaces alone (numpy, Octave);
//   4. else no separator was found and commas split, as they always did.
// `text` is the whole decoded file; its lines end at CR LF, CR or LF, and byte 0 ends them.
TableFormat DecideTableFormat(std::string_view text);

// What the program tells the user of a format it found rather than assumed: "fields separated by
// semicolons; a comma in a number is its decimal mark". Empty for a TAB file and for one without
// any separator between numbers, which are read as they always were.
std::string DescribeTableFormat(const TableFormat& format);

} // namespace arb
