// SPDX-License-Identifier: MIT
// Every writer of the program against every kind of thing a path can name. A row is a kind of
// target, a column a writer: the shared writer itself, the recorder, `arbgen -o` and "New
// Table…"'s save. Each cell says what must happen to the target.
#include "cli/arbgen.h"
#include "files/whole_file_writer.h"
#include "gen/table_file.h"
#include "gen/table_text.h"
#include "monitor/scan_recorder.h"
#include "tests/support/file_contents.h"
#include "tests/support/system_files.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include "tests/support/unprivileged_file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace arb {
namespace {

namespace fs = std::filesystem;
using test::NamesStartingWith;
using test::ReadFile;

// What must happen to the target.
enum class Outcome {
    Replaced,    // the file holds the new bytes
    ThroughLink, // the file the link names holds them, and the link stays a link
    ModeKept,    // the file holds them, with the old file's permissions and owner
    InPlace,     // the pipe, device or open file took them and is still there, not replaced
    Refused,     // the writer fails, saying why; the target is as it was
};

enum class Kind {
    PlainFile,
    LinkToFile,
    LinkToNoFileYet,
    LinkLoop,
    Mode600,
    WriteProtectedFile,
    NamedPipe,
    LinkToPipe,
    OutputIntoPipe, // /dev/stdout, /dev/fd/N: a file a program holds open, named through /proc
    OutputIntoFile,
    Device,
    Folder,
    FileInReadOnlyFolder,
};

// Why a row cannot run on Windows.
const char* const kLinks = "Windows lets only administrators make symbolic links";
const char* const kPermissionBits = "Windows has no owner or permission bits";
const char* const kPipes = "Windows has no named pipes among files";
const char* const kDevices = "Windows has no device files among files";
const char* const kOpenFiles = "Windows names no open file by a path";

enum Column { kWriter, kRecorder, kArbgen, kNewTable, kColumns };
constexpr std::array<const char*, kColumns> kColumnNames = {"writer", "recorder", "arbgen",
                                                            "new-table"};

struct Row {
    const char* name;
    Kind kind;
    const char* notOnWindows;            // why the row cannot run on Windows, or null
    std::array<Outcome, kColumns> cells; // writer, recorder, arbgen -o, New Table
    const char* says = "";               // what a refusal says
    bool namesFolder = false;            // a refusal names the folder as the cause
    bool asUser = false;                 // written with a user's rights, also by root
};

// Names the row in a failure's report.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

using enum Outcome;
const Row kRows[] = {
    {"plain file", Kind::PlainFile, nullptr, {Replaced, Replaced, Replaced, Replaced}},
    {"symbolic link to a file",
     Kind::LinkToFile,
     kLinks,
     {ThroughLink, ThroughLink, ThroughLink, ThroughLink}},
    {"symbolic link to no file yet",
     Kind::LinkToNoFileYet,
     kLinks,
     {ThroughLink, ThroughLink, ThroughLink, ThroughLink}},
    {"symbolic links in a loop",
     Kind::LinkLoop,
     kLinks,
     {Refused, Refused, Refused, Refused},
     "Too many levels of symbolic links"},
    {"mode-600 file", Kind::Mode600, kPermissionBits, {ModeKept, ModeKept, ModeKept, ModeKept}},
    {"write-protected file",
     Kind::WriteProtectedFile,
     kPermissionBits,
     {Refused, Refused, Refused, Refused},
     "Permission denied",
     /*namesFolder=*/false,
     /*asUser=*/true},
    {"named pipe", Kind::NamedPipe, kPipes, {InPlace, InPlace, InPlace, InPlace}},
    {"link to a named pipe", Kind::LinkToPipe, kPipes, {InPlace, InPlace, InPlace, InPlace}},
    {"standard output into a pipe",
     Kind::OutputIntoPipe,
     kOpenFiles,
     {InPlace, InPlace, InPlace, InPlace}},
    {"standard output into a file",
     Kind::OutputIntoFile,
     kOpenFiles,
     {InPlace, InPlace, InPlace, InPlace}},
    {"device", Kind::Device, kDevices, {InPlace, InPlace, InPlace, InPlace}},
    {"folder", Kind::Folder, nullptr, {Refused, Refused, Refused, Refused}, "it is a folder"},
    {"file in a read-only folder",
     Kind::FileInReadOnlyFolder,
     kPermissionBits,
     {Refused, Refused, Refused, Refused},
     "does not allow a new file in it (Permission denied)",
     /*namesFolder=*/true,
     /*asUser=*/true},
};

const std::string kOld = "the table of yesterday\n";

// One scan of one channel, code 7, as the recorder receives it.
ReceivedBlock OneScan() {
    static const std::vector<std::uint16_t> codes = {7};
    return {codes, 1, 1000.0, {}, {}, 3, false};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

#ifndef _WIN32
// The device and inode of the file at `path`, which a file put in its place would not share.
std::pair<std::uint64_t, std::uint64_t> Identity(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}
#endif

// What a row makes for one writer to write to.
struct Target {
    fs::path path;                   // given to the writer
    fs::path file;                   // where the bytes must end up: the file a link names, the pipe
    std::vector<std::string> around; // the names starting with file's name beforehand
    fs::file_type type{};            // of path itself, beforehand
    int held = -1; // held open by the test: the pipe's other end, or standard output's file
    std::pair<std::uint64_t, std::uint64_t> identity{}; // file's device and inode, beforehand
    bool ownedByNobody = false; // root gave the file to user nobody, with whom it must stay
    std::string skipReason;     // why this system cannot make the target
};

// The table arbgen and "New Table…" write: 4 rows of a square wave, with its header.
struct Table {
    gen::LoopPlan plan;
    gen::WaveTable table;
    std::string text;
};

Table SquareTable() {
    const std::vector waves = {*gen::ParseWave("square:250:2").wave};
    gen::LoopPlan plan =
        gen::PlanLoop(waves, 1000, gen::kDefaultMaxRows, gen::FrequencyChoice::Asked);
    gen::WaveTable table(plan, 1000, 1);
    std::string text;
    gen::WriteTableText(plan, table, 1, true, [&](std::string_view piece) { text += piece; });
    return {std::move(plan), std::move(table), std::move(text)};
}

struct Written {
    bool ok = false;
    std::string message; // the writer's words on failure
};

class WriteTargets : public ::testing::TestWithParam<Row> {
  public:
    ~WriteTargets() override {
        (void)std::fclose(arbgenErr_); // only the test's own messages
#ifndef _WIN32
        for (const Target& target : targets_) {
            if (target.held >= 0)
                ::close(target.held);
        }
        // Lets the folder be cleaned up by a user too.
        std::error_code ignored;
        for (const Target& target : targets_)
            fs::permissions(target.file.parent_path(), fs::perms::owner_all, fs::perm_options::add,
                            ignored);
#endif
    }

  protected:
    Target& make(Kind kind, const fs::path& folder) {
        fs::create_directories(folder);
        Target t;
        t.path = t.file = folder / "table.tsv";
        switch (kind) {
        case Kind::PlainFile:
            WriteFile(t.file, kOld);
            break;
        case Kind::Folder:
            fs::create_directory(t.file);
            break;
#ifndef _WIN32
        case Kind::LinkToFile:
        case Kind::LinkToNoFileYet:
            t.path = folder / "latest.tsv";
            if (kind == Kind::LinkToFile)
                WriteFile(t.file, kOld);
            fs::create_symlink("table.tsv", t.path); // relative, as links often are
            break;
        case Kind::LinkLoop:
            t.path = t.file = folder / "table.tsv";
            fs::create_symlink("loop.tsv", t.path);
            fs::create_symlink("table.tsv", folder / "loop.tsv");
            break;
        case Kind::Mode600:
            WriteFile(t.file, kOld);
            fs::permissions(t.file, fs::perms::owner_read | fs::perms::owner_write);
            t.ownedByNobody = ::geteuid() == 0 && ::chown(t.file.c_str(), kNobody, kNobody) == 0;
            break;
        case Kind::WriteProtectedFile:
            WriteFile(t.file, kOld);
            fs::permissions(t.file,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            fs::permissions(folder, fs::perms::all); // only the file stops the user
            break;
        case Kind::NamedPipe:
        case Kind::LinkToPipe:
        case Kind::OutputIntoPipe:
            test::MakeIdleFifo(t.file.string());
            // Both ends at once, never waiting: the writer then opens it without waiting either,
            // and what it writes stays in the pipe until read.
            t.held = ::open(t.file.c_str(), O_RDWR | O_NONBLOCK);
            EXPECT_GE(t.held, 0);
            if (kind == Kind::LinkToPipe) {
                t.path = folder / "stdout";
                fs::create_symlink(t.file, t.path);
            } else if (kind == Kind::OutputIntoPipe) {
                t.path = "/dev/fd/" + std::to_string(t.held);
            }
            break;
        case Kind::OutputIntoFile:
            WriteFile(t.file, kOld);
            t.held = ::open(t.file.c_str(), O_WRONLY);
            EXPECT_GE(t.held, 0);
            t.path = "/dev/fd/" + std::to_string(t.held);
            break;
        case Kind::Device:
            // A device of its own, so that a writer that replaced it would not break /dev/null.
            if (::mknod(t.file.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
                if (::geteuid() == 0)
                    t.skipReason = "cannot make a device node here, and root could break /dev/null";
                else
                    t.path = t.file = test::kNullDevice; // a user cannot replace it anyway
            }
            break;
        case Kind::FileInReadOnlyFolder:
            WriteFile(t.file, kOld);
            // Anyone may write the file: only its folder stops the user.
            fs::permissions(t.file, fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read | fs::perms::group_write |
                                        fs::perms::others_read | fs::perms::others_write);
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
            break;
#endif
        default:
            throw std::logic_error("a kind of target this system cannot make");
        }
        t.around = NamesStartingWith(t.file.parent_path(), t.file.filename().string());
        t.type = fs::symlink_status(t.path).type();
#ifndef _WIN32
        t.identity = Identity(t.file);
#endif
        targets_.push_back(std::move(t));
        return targets_.back();
    }

    // What came through the pipe.
    static std::string drain(const Target& t) {
        std::string got;
#ifndef _WIN32
        char buffer[4096];
        for (ssize_t n; (n = ::read(t.held, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
#else
        (void)t;
#endif
        return got;
    }

    Written write(Column column, const std::string& path) {
        switch (column) {
        case kWriter: {
            files::WholeFileWriter file(path, "test");
            if (file.stream() == nullptr)
                return {false, file.reason()};
            if (std::fwrite(kWriterBytes.data(), 1, kWriterBytes.size(), file.stream()) !=
                kWriterBytes.size())
                return {false, "the bytes could not be written"};
            const bool placed = file.putInPlace();
            return {placed, file.reason()};
        }
        case kRecorder: {
            ScanRecorder recorder(path, 1);
            recorder.record(OneScan());
            const bool finished = recorder.finish();
            return {finished, recorder.error()};
        }
        case kArbgen: {
            cli::GenerateOptions options;
            options.waves = {*gen::ParseWave("square:250:2").wave};
            options.texts = {"square:250:2"};
            options.outputPath = path;
            const long start = std::ftell(arbgenErr_);
            const int status = cli::RunArbgen(options, stdout, arbgenErr_);
            std::fseek(arbgenErr_, start, SEEK_SET);
            std::string message(1024, '\0');
            message.resize(std::fread(message.data(), 1, message.size(), arbgenErr_));
            std::fseek(arbgenErr_, 0, SEEK_END); // where the next run writes
            return {status == 0, message};
        }
        case kNewTable: {
            const auto failure = gen::WriteTableFile(path, table.plan, table.table, 1, true);
            return {!failure, failure ? failure->reason : ""};
        }
        default:
            return {};
        }
    }

    std::string bytesOf(Column column) const {
        return column == kWriter     ? kWriterBytes
               : column == kRecorder ? "time_s,ch1\n0.0000000,7\n"
                                     : table.text;
    }

    void check(Outcome outcome, const Row& row, const Target& t, const Written& w,
               const std::string& bytes) {
        // Nothing left beside the file, nothing taken away; a link can make the file it names.
        std::vector<std::string> around = t.around;
        if (around.empty() && outcome == Outcome::ThroughLink)
            around.push_back(t.file.filename().string());
        EXPECT_EQ(NamesStartingWith(t.file.parent_path(), t.file.filename().string()), around);
        switch (outcome) {
        case Outcome::Replaced:
            EXPECT_TRUE(w.ok) << w.message;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.path)));
            EXPECT_EQ(ReadFile(t.path), bytes);
            break;
        case Outcome::ThroughLink:
            EXPECT_TRUE(w.ok) << w.message;
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(t.path)));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.file)));
            EXPECT_EQ(ReadFile(t.file), bytes);
            break;
        case Outcome::ModeKept:
            EXPECT_TRUE(w.ok) << w.message;
            EXPECT_EQ(ReadFile(t.file), bytes);
            EXPECT_EQ(fs::status(t.file).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write);
#ifndef _WIN32
            if (t.ownedByNobody) {
                struct stat info {};
                ASSERT_EQ(::stat(t.file.c_str(), &info), 0);
                EXPECT_EQ(info.st_uid, kNobody);
                EXPECT_EQ(info.st_gid, kNobody);
            }
#endif
            break;
        case Outcome::InPlace:
            EXPECT_TRUE(w.ok) << w.message;
            EXPECT_EQ(fs::symlink_status(t.path).type(), t.type);
#ifndef _WIN32
            EXPECT_EQ(Identity(t.file), t.identity) << "the same file, not one put in its place";
#endif
            if (fs::is_fifo(t.file)) {
                EXPECT_EQ(drain(t), bytes);
            } else if (fs::is_regular_file(t.file)) {
                EXPECT_EQ(ReadFile(t.file), bytes);
            }
            break;
        case Outcome::Refused:
            EXPECT_FALSE(w.ok);
            EXPECT_NE(w.message.find(row.says), std::string::npos) << w.message;
            if (row.namesFolder) {
                EXPECT_NE(
                    w.message.find(test::Utf8Path(fs::weakly_canonical(t.file.parent_path()))),
                    std::string::npos)
                    << w.message;
            }
            EXPECT_EQ(fs::symlink_status(t.path).type(), t.type);
            if (t.type == fs::file_type::directory) {
                EXPECT_TRUE(fs::is_empty(t.file));
            } else if (t.type == fs::file_type::regular) {
                EXPECT_EQ(ReadFile(t.file), kOld);
            }
            break;
        }
    }

#ifndef _WIN32
    static constexpr unsigned kNobody = 65534;
#endif
    inline static const std::string kWriterBytes = "written whole\n";
    test::TempDir dir;
    Table table = SquareTable();
    std::deque<Target> targets_;
    // Opened before any write as a user, who could not make it in the test's folder.
    std::FILE* arbgenErr_ = std::fopen(dir.path("arbgen.err").c_str(), "w+b");
};

TEST_P(WriteTargets, EachWriterDoesWhatTheCellSays) {
    const Row& row = GetParam();
#ifdef _WIN32
    if (row.notOnWindows != nullptr)
        GTEST_SKIP() << row.notOnWindows;
#endif
    for (std::size_t c = 0; c < kColumns; ++c) {
        const auto column = static_cast<Column>(c);
        SCOPED_TRACE(kColumnNames[c]);
        const Target& target = make(row.kind, dir.path(kColumnNames[c]));
        if (!target.skipReason.empty())
            GTEST_SKIP() << target.skipReason;
        Written written;
        if (row.asUser) {
#ifndef _WIN32
            const test::UnprivilegedFileAccess unprivileged;
            if (!unprivileged.effective())
                GTEST_SKIP() << "running as root without the right to change the file-system user";
            written = write(column, test::Utf8Path(target.path));
#endif
        } else {
            written = write(column, test::Utf8Path(target.path));
        }
        check(row.cells[c], row, target, written, bytesOf(column));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WriteTargets, ::testing::ValuesIn(kRows), [](const ::testing::TestParamInfo<Row>& row) {
        std::string name = row.param.name;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// Should a folder take the file's place while it is written, the written file cannot be put
// there: a writer that can write it again removes it, the recorder, which cannot, keeps it and
// says where.
TEST(WholeFileWriter, WhatCannotTakeItsPlaceIsRemovedOrKept) {
    test::TempDir dir;
    const std::string path = dir.path("table.tsv");
    const auto folderInItsPlace = [&] {
        fs::remove(path);
        fs::create_directory(path);
    };
    {
        SCOPED_TRACE("removed");
        WriteFile(path, kOld);
        files::WholeFileWriter file(path, "test");
        ASSERT_NE(file.stream(), nullptr) << file.reason();
        folderInItsPlace();
        EXPECT_FALSE(file.putInPlace(files::IfNotPlaced::Remove));
        EXPECT_FALSE(file.reason().empty());
        EXPECT_FALSE(fs::exists(fs::u8path(file.writtenPath())));
        EXPECT_EQ(NamesStartingWith(dir.path(""), "table.tsv"),
                  std::vector<std::string>{"table.tsv"});
        fs::remove(path);
    }
    {
        SCOPED_TRACE("kept by the recorder");
        WriteFile(path, kOld);
        ScanRecorder recorder(path, 1);
        recorder.record(OneScan());
        folderInItsPlace();
        EXPECT_FALSE(recorder.finish());
        const std::vector<std::string> names = NamesStartingWith(dir.path(""), "table.tsv");
        ASSERT_EQ(names.size(), 2u);
        const std::string kept = dir.path(names[1]);
        EXPECT_TRUE(recorder.error().starts_with("Could not replace \"" + path + "\": "))
            << recorder.error();
        EXPECT_TRUE(recorder.error().ends_with(". The recording is in \"" + kept + "\"."))
            << recorder.error();
        EXPECT_EQ(ReadFile(kept), "time_s,ch1\n0.0000000,7\n");
    }
}

} // namespace
} // namespace arb
