// SPDX-License-Identifier: MIT
#pragma once

// Small tables as the tools that lab engineers use write them, byte for byte, and what each must
// play on "±10V" with one channel per column: through the window and through arbplay, which read
// them with the same loader. Each is saved as "table.csv".

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace arb::test {

struct ToolTable {
    ToolTable(const char* name_, std::string bytes_, int columns_, std::vector<double> volts_,
              std::string separator_ = {}, std::string refusal_ = {}, std::string beyondRange_ = {})
        : name(name_), bytes(std::move(bytes_)), columns(columns_), volts(std::move(volts_)),
          separator(std::move(separator_)), refusal(std::move(refusal_)),
          beyondRange(std::move(beyondRange_)) {}

    const char* name;          // who writes it, and how
    std::string bytes;         // the file, exactly
    int columns = 0;           // channels to play: the file's columns
    std::vector<double> volts; // every scan of one loop, channel after channel
    std::string separator;     // the separator the program says it found ("" when it says none)
    std::string refusal;       // for a file that cannot play: the load's reason, after "Cannot
                               // load 'table.csv': "
    std::string beyondRange;   // what playing says of cells beyond the range, or ""
};

// The code of `volts` on "±10V": (v / 10 + 1) / 2 of 65536 steps, clamped to the codes. The
// volts below are all exact in binary, so this plain reckoning gives the conversion's codes.
inline std::uint16_t CodeOnTenVolts(double volts) {
    const double code = std::nearbyint((volts / 10.0 + 1.0) * 32768.0);
    return static_cast<std::uint16_t>(std::fmin(std::fmax(code, 0.0), 65535.0));
}

inline std::vector<std::uint16_t> CodesOnTenVolts(const std::vector<double>& volts) {
    std::vector<std::uint16_t> codes;
    for (const double v : volts)
        codes.push_back(CodeOnTenVolts(v));
    return codes;
}

inline const std::string kNoColumnOfNumbers =
    "no column of numbers: the lines hold no TAB, comma, semicolon or space between numbers.";

// pandas' to_csv with its index column, past 10 V from row 11 on: the index plays as a channel.
inline ToolTable PandasIndexPastTenVolts() {
    ToolTable table{"pandas to_csv with its index column past 10 V", ",a\n", 2, {}, "comma"};
    for (int row = 0; row < 12; ++row) {
        table.bytes += std::to_string(row) + ",0.5\n";
        table.volts.insert(table.volts.end(), {static_cast<double>(row), 0.5});
    }
    table.beyondRange = "channel 1: 1 of 12 cells beyond \xC2\xB1"
                        "10V, first at line 13; they play as +9.9997 V; the column counts the "
                        "rows, like the index column pandas' to_csv writes unless given "
                        "index=False";
    return table;
}

inline std::vector<ToolTable> ToolTables() {
    std::vector<ToolTable> tables = {
        {"German spreadsheet CSV",
         "Spannung [V];Strom\r\n1,5;2,5\r\n-1,25;0,5\r\n",
         2,
         {1.5, 2.5, -1.25, 0.5},
         "semicolon, decimal comma"},
        {"German spreadsheet CSV, every cell quoted",
         "\"Spannung [V]\";\"Strom\"\r\n\"1,5\";\"2,5\"\r\n\"-1,25\";\"0,5\"\r\n",
         2,
         {1.5, 2.5, -1.25, 0.5},
         "semicolon, decimal comma"},
        {"semicolons with full stops",
         "1.5;2.5\r\n-1.25;0.5\r\n",
         2,
         {1.5, 2.5, -1.25, 0.5},
         "semicolon, decimal comma"},
        {"spreadsheet CSV UTF-8 with a sep= line",
         "\xEF\xBB\xBFsep=;\r\nU;I\r\n1,5;2,5\r\n",
         2,
         {1.5, 2.5},
         "semicolon, decimal comma (its sep= line)"},
        {"a sep= line naming a separator the program would not guess",
         "sep=|\n\"a|b\"|volts\n1.5|2.5\n-0.5|0\n",
         2,
         {1.5, 2.5, -0.5, 0},
         "'|' (its sep= line)"},
        {"numpy savetxt(f, M) defaults",
         "1.000000000000000000e+00 -2.500000000000000000e-01\n"
         "5.000000000000000000e-01 1.250000000000000000e+00\n",
         2,
         {1, -0.25, 0.5, 1.25},
         "spaces"},
        {"numpy savetxt with a header",
         "# volts amps\n1.500000000000000000e+00 -2.500000000000000000e+00\n",
         2,
         {1.5, -2.5},
         "spaces"},
        {"Octave save -ascii",
         " 1.00000000e+00 -2.50000000e-01\n 5.00000000e-01 1.25000000e+00\n",
         2,
         {1, -0.25, 0.5, 1.25},
         "spaces"},
        {"Octave dlmwrite(f, M, ' ')", "1 -0.25\n0.5 1.25\n", 2, {1, -0.25, 0.5, 1.25}, "spaces"},
        {"columns aligned by runs of spaces",
         "    1.0   -0.25  \n    0.5    1.25\n",
         2,
         {1, -0.25, 0.5, 1.25},
         "spaces"},
        {"Python csv.writer, QUOTE_ALL",
         "\"1.5\",\"-2.5\"\r\n\"0.5\",\"1.25\"\r\n",
         2,
         {1.5, -2.5, 0.5, 1.25},
         "comma"},
        {"Python csv.writer, QUOTE_NONNUMERIC, with a header",
         "\"time, s\",\"volts\"\r\n0.0,1.5\r\n0.5,-2.5\r\n",
         2,
         {0, 1.5, 0.5, -2.5},
         "comma"},
        {"pandas to_csv with its index column",
         ",a,b\n0,1.5,2.5\n1,-1.25,0.5\n",
         3,
         {0, 1.5, 2.5, 1, -1.25, 0.5},
         "comma"},
        {"a header line, then the numbers", "volts\n1.5\n2.5\n", 1, {1.5, 2.5}},
        {"blank lines at the end", "1.5\n2.5\n\n\n", 1, {1.5, 2.5}},
        {"text and blank lines at the end", "1.5\n2.5\n\nend of data\n", 1, {1.5, 2.5}},
        {"a blank line between numbers holds the last value", "1.5\n\n2.5\n", 1, {1.5, 1.5, 2.5}},
        {"values beyond the range",
         "12.5\n-15\n1.5\n",
         1,
         {12.5, -15, 1.5},
         "",
         "",
         "channel 1: 2 of 3 cells beyond \xC2\xB1"
         "10V, first at line 1; they play as +9.9997 V or -10 V"},
        // Files that played as they should before: they still do.
        {"TAB file with a comma inside a text cell",
         "note, first\t1.5\nsecond\t2.5\n",
         1,
         {1.5, 2.5}},
        {"comma CSV with a header",
         "time,volts\r\n0,1.5\r\n1,-2.5\r\n",
         2,
         {0, 1.5, 1, -2.5},
         "comma"},
        {"one column", "1.5\n-2.5\n", 1, {1.5, -2.5}},
        // Files that cannot play, and what the refusal says.
        {"TAB file with decimal commas",
         "1,5\t2,5\n-1,25\t0,5\n",
         0,
         {},
         "",
         kNoColumnOfNumbers + " Its numbers have a decimal comma, as in 1,5, which only a file "
                              "separated by semicolons can hold: write them with a full stop, or "
                              "separate the fields by semicolons."},
        {"numbers separated by a character that is no separator",
         "1.5|2.5\n-1|0\n",
         0,
         {},
         "",
         kNoColumnOfNumbers + " Its numbers are separated by '|', which is not a separator: make "
                              "the first line sep=|, or separate the fields by TAB, comma, "
                              "semicolon or spaces."},
        {"numbers in single quotes",
         "'1.5','2.5'\n",
         0,
         {},
         "",
         kNoColumnOfNumbers + " Its numbers stand in quotes that are not read as quotes, as in "
                              "'1.5': write them without quotes, or in double quotes that close "
                              "right before the next separator."},
        {"only a header", "time,volts\n", 0, {}, "", kNoColumnOfNumbers},
    };
    tables.insert(tables.begin() + 13, PandasIndexPastTenVolts());
    return tables;
}

} // namespace arb::test
