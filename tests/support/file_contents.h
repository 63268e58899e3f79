// SPDX-License-Identifier: MIT
#pragma once

// What a test reads back of what a program wrote: a file's bytes and lines, and the names in a
// folder that show whether anything was left beside a file.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace arb::test {

// Every byte of the file, unchanged; nothing when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The names in `folder` that start with `start`, in order: a file and anything left beside it
// ("table.tsv", "table.tsv.part-1a2b3c4d").
inline std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder,
                                                  const std::string& start) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (std::string name = entry.path().filename().string(); name.starts_with(start))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace arb::test
