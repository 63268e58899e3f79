// SPDX-License-Identifier: MIT
#pragma once

// A file written whole, then put in place: how the recorder, `arbgen -o` and "New Table…" write.
//
// The bytes go to a new file beside the one named, "run.csv.<tag>-1a2b3c4d", which takes the
// named file's place in one step when it is whole, so that until then an existing file stays as
// it was, and a write given up, or a program stopped half-way, leaves it as it was too. The new
// file is given the owner and the permissions of the file it replaces.
//
// What the name stands for is written, not the name itself:
// - a symbolic link is followed: the file it names is the one replaced (or made, when it names
//   none yet), and the link stays a link;
// - a device or a pipe (/dev/null, /dev/stdout, a terminal, a named pipe) takes the bytes as
//   they come, and so does a file that a program holds open (/dev/stdout into a file): there is
//   nothing to put in its place, and a file put there would break it;
// - a folder is refused, and so is a file the user may not write: renaming over a file would
//   otherwise go round its protection;
// - a folder that allows no new file is named as the cause, since that is what to change.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace arb::files {

// What becomes of the written file when it cannot be put in place.
enum class IfNotPlaced {
    Remove, // it can be written again
    Keep,   // it holds what cannot be had again; reason() and writtenPath() say where it is
};

class WholeFileWriter {
  public:
    // Opens the file that will take the place of `path` (UTF-8). `tag` names the temporary file;
    // `quote` quotes a folder reason() names, as the caller quotes the file.
    WholeFileWriter(const std::string& path, std::string_view tag, char quote = '"');
    ~WholeFileWriter(); // without putInPlace(), as discard()
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // The stream to write, in binary; null when the file could not be opened, reason() says why.
    std::FILE* stream() const { return file_; }
    // Why the last step failed, in the system's words or the program's: "it is a folder".
    const std::string& reason() const { return reason_; }
    // The whole path of the file written: the temporary, or the device or pipe itself.
    const std::string& writtenPath() const { return writtenPath_; }

    // Cuts the file written back to its first `bytes` bytes, where it can be cut (a device or a
    // pipe cannot): a write that ended part-way leaves what the caller wants to keep.
    void cutTo(std::uint64_t bytes) noexcept;
    // Flushes and closes the stream. False when that failed (reason() says why) or the file was
    // never opened.
    bool close();
    // Closes the stream if still open, then puts the written file in the place of the one named.
    // False when any of this failed; the written file then goes as `ifNotPlaced` says.
    bool putInPlace(IfNotPlaced ifNotPlaced = IfNotPlaced::Remove);
    // Gives the write up: the temporary file is removed and a file at the path stays as it was.
    void discard() noexcept;

  private:
    void openInPlace();
    void createBeside(std::string_view tag, char quote);

    std::filesystem::path target_; // the file that ends up with the bytes: a link's followed
    std::filesystem::path written_;
    std::string writtenPath_;
    std::FILE* file_ = nullptr;
    bool opened_ = false;
    bool temporary_ = false; // written_ is a temporary of ours, to put in place or remove
    std::string reason_;
};

} // namespace arb::files
