// SPDX-License-Identifier: MIT
#include "gen/table_file.h"

#include "files/whole_file_writer.h"
#include "gen/table_text.h"

#include <cerrno>
#include <cstring>

namespace arb::gen {

namespace {

// This carries errno out of the void sink, through WriteTableText, to the catch below. Other
// exceptions, such as std::bad_alloc, pass through unchanged.
struct WriteFailed {
    int error;
};

} // namespace

int WriteTableStream(std::FILE* stream, const LoopPlan& plan, const WaveTable& table,
                     std::uint64_t seed, bool header) {
    try {
        WriteTableText(plan, table, seed, header, [&](std::string_view piece) {
            // A short write throws at once, so no further rows are formatted or written.
            if (std::fwrite(piece.data(), 1, piece.size(), stream) != piece.size())
                throw WriteFailed{errno};
        });
        if (std::fflush(stream) != 0)
            throw WriteFailed{errno};
    } catch (const WriteFailed& failure) {
        // An errno of 0 becomes EIO, so a failed write never returns 0, which means success.
        return failure.error != 0 ? failure.error : EIO;
    }
    return 0;
}

std::optional<TableFileError> WriteTableFile(const std::string& path, const LoopPlan& plan,
                                             const WaveTable& table, std::uint64_t seed,
                                             bool header, char quote) {
    files::WholeFileWriter file(path, "part", quote);
    // A null stream means the file could not be created; the writer supplies the reason.
    if (file.stream() == nullptr)
        return TableFileError{"create", file.reason()};
    if (const int error = WriteTableStream(file.stream(), plan, table, seed, header); error != 0)
        return TableFileError{"write", std::strerror(error)};
    // The file is put in place only after every row was written and flushed. An earlier failure
    // returns before this step.
    if (!file.putInPlace())
        return TableFileError{"write", file.reason()};
    return std::nullopt;
}

} // namespace arb::gen
