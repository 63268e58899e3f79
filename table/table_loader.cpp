// SPDX-License-Identifier: MIT
#include "table_loader.h"

#include "file_listing.h"
#include "line_cut.h"
#include "message_quotes.h"
#include "no_numbers_reason.h"
#include "numeric_code.h"
#include "tab_fields.h"
#include "text_encoding.h"
#include "volts_parser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace arb {

namespace {

constexpr std::uint32_t kNoNumber = std::numeric_limits<std::uint32_t>::max();

[[noreturn]] void Fail(LoadFailure failure, const std::string& path, const std::string& reason) {
    throw LoadError(failure, path, reason);
}

LoadFailure ToLoadFailure(FileReadFailure failure) {
    switch (failure) {
    case FileReadFailure::Missing:
        return LoadFailure::Missing;
    case FileReadFailure::NotAFile:
        return LoadFailure::NotAFile;
    case FileReadFailure::TooLarge:
        return LoadFailure::TooLarge;
    case FileReadFailure::Unreadable:
        break;
    }
    return LoadFailure::Unreadable;
}

// Cleans the text of a file in place and records where each row lies. Rows are cut at CR LF, CR
// or LF and fields at TAB; in each column the non-empty cells above its first number are blanked,
// and columns without any number are dropped. Cleaning only shortens rows, so each row is written
// back at or before the place it was read from and the file buffer itself becomes the row store.
// Only the cells at or above each column's first number are tested, so on an ordinary file
// every row after the first row of numbers is merely moved into place.
class TableCleaner {
  public:
    TableCleaner(std::string& text, std::size_t textEnd, const std::string& path,
                 const ProgressSink& progress)
        : buf_(text.data()), end_(textEnd), path_(path), progress_(progress),
          lines_(std::string_view(buf_, end_)) {
        // Sized once from the first lines' length: growing the index by doubling would write
        // fresh memory twice, and that first touch costs more than cutting a short line.
        const std::size_t rows = estimatedRows();
        start_.reserve(rows + 1);
        fieldCount_.reserve(rows);
    }

    // Returns the number of bytes the cleaned rows occupy at the start of the buffer.
    std::size_t clean() {
        std::size_t write = 0;
        for (std::uint32_t row = 0; !lines_.done(); ++row) {
            start_.push_back(static_cast<std::uint32_t>(write));
            const std::string_view line = lines_.next();
            const std::size_t read = static_cast<std::size_t>(line.data() - buf_);
            if (row % kRowsPerProgressReport == 0 && progress_)
                progress_(static_cast<double>(read) / static_cast<double>(end_));
            const std::size_t lineEnd = read + line.size();
            const std::size_t tabs =
                static_cast<std::size_t>(std::count(buf_ + read, buf_ + lineEnd, '\t'));
            const std::size_t fields = tabs + 1;
            if (unresolved_ == 0 && fields <= firstNumberRow_.size()) {
                if (write != read)
                    std::memmove(buf_ + write, buf_ + read, lineEnd - read);
                write += lineEnd - read;
            } else {
                // Kept before cleaning, and forgotten again if the row comes out unchanged: the
                // file listing shows the line as read.
                originals_.add(row, line);
                const std::size_t rowStart = write;
                write = cleanRow(row, read, lineEnd, write);
                if (std::string_view(buf_ + rowStart, write - rowStart) ==
                    originals_.text(originals_.size() - 1))
                    originals_.dropLast();
            }
            fieldCount_.push_back(static_cast<std::uint32_t>(fields));
        }
        start_.push_back(static_cast<std::uint32_t>(write));
        const std::size_t cleaned = unresolved_ == 0 ? write : dropColumnsWithoutNumber();
        if (progress_)
            progress_(1.0);
        return cleaned;
    }

    std::size_t columnCount() const { return firstNumberRow_.size() - unresolved_; }

    // The file column of each column kept; empty when none was dropped.
    std::vector<std::uint32_t> fileColumns() const {
        std::vector<std::uint32_t> kept;
        if (unresolved_ == 0)
            return kept;
        kept.reserve(columnCount());
        for (std::size_t column = 0; column < firstNumberRow_.size(); ++column) {
            if (firstNumberRow_[column] != kNoNumber)
                kept.push_back(static_cast<std::uint32_t>(column));
        }
        return kept;
    }
    // From the first row with a number to the last: the rows above hold only header text and
    // blanks (every column's first number is further down), the rows below only blanks and text.
    // Asked after clean(), before the index is taken.
    ScanRows scanRows() const {
        std::size_t first = fieldCount_.size();
        for (const std::uint32_t row : firstNumberRow_) {
            if (row != kNoNumber)
                first = std::min<std::size_t>(first, row);
        }
        std::size_t end = fieldCount_.size();
        while (end > first && !holdsNumber(end - 1))
            --end;
        return {first, end - first};
    }

    std::vector<std::uint32_t> takeStart() { return std::move(start_); }
    std::vector<std::uint32_t> takeFieldCount() { return std::move(fieldCount_); }
    OriginalLines takeOriginals() { return std::move(originals_); }

    // After clean() failed: the listing of the lines as read, from the rows cleaned so far (or
    // their lines as read where cleaning changed them), the row that failed, whose line was kept
    // before it was touched, and the lines not reached.
    std::string listingAfterFailure() {
        std::string listing;
        const std::size_t failedRow = start_.size() - 1;
        for (std::size_t row = 0; row <= failedRow; ++row) {
            if (const std::optional<std::string_view> original = originals_.find(row))
                listing += *original;
            else if (row < failedRow)
                listing.append(buf_ + start_[row], start_[row + 1] - start_[row]);
            listing += "\r\n";
        }
        while (!lines_.done()) {
            listing += lines_.next();
            listing += "\r\n";
        }
        return listing;
    }

  private:
    // The row count the text would have if every line were as long as its first ones, plus a
    // quarter; lines that come out shorter only make the index grow once more.
    std::size_t estimatedRows() const {
        constexpr std::size_t kSampleLines = 64;
        const char* at = buf_;
        std::size_t lines = 0;
        while (lines < kSampleLines && at < buf_ + end_) {
            const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(buf_ + end_ - at));
            at = lf ? static_cast<const char*>(lf) + 1 : buf_ + end_;
            ++lines;
        }
        const std::size_t sampled = static_cast<std::size_t>(at - buf_);
        return sampled == 0 ? 0 : end_ * lines / sampled * 5 / 4 + lines;
    }

    // Moves the row [from, to) to `write`, testing the cells of columns whose first number is
    // still to come; gives the end of the written row. What a field keeps, its TAB and maybe its
    // text, follows what the field before it kept in the read buffer unless a cell was blanked,
    // so the bytes move in runs: a row of 100,000 fields is one move, not 100,000.
    std::size_t cleanRow(std::uint32_t row, std::size_t from, std::size_t to, std::size_t write) {
        std::size_t runFrom = from, runTo = from; // kept bytes not yet moved
        for (std::size_t column = 0, field = from;; ++column) {
            const void* tab = std::memchr(buf_ + field, '\t', to - field);
            const std::size_t fieldEnd =
                tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - buf_) : to;
            if (column == firstNumberRow_.size()) {
                firstNumberRow_.push_back(kNoNumber);
                ++unresolved_;
            }
            bool keep = true;
            if (firstNumberRow_[column] == kNoNumber && fieldEnd > field) {
                keep = isNumber(std::string_view(buf_ + field, fieldEnd - field), row, column);
                if (keep) {
                    firstNumberRow_[column] = row;
                    --unresolved_;
                }
            }
            const std::size_t keptFrom = column > 0 ? field - 1 : field; // with its TAB
            const std::size_t keptTo = keep ? fieldEnd : field;
            if (keptFrom != runTo) {
                write = moveRun(runFrom, runTo, write);
                runFrom = keptFrom;
            }
            runTo = keptTo;
            if (fieldEnd == to)
                return moveRun(runFrom, runTo, write);
            field = fieldEnd + 1;
        }
    }

    // Moves the bytes [from, to) of the buffer to `write`, at or before `from`; gives their end.
    // The TAB of a blanked header cell, alone between two blanked cells, is written without a
    // call.
    std::size_t moveRun(std::size_t from, std::size_t to, std::size_t write) {
        if (to - from == 1)
            buf_[write] = buf_[from];
        else if (write != from)
            std::memmove(buf_ + write, buf_ + from, to - from);
        return write + (to - from);
    }

    // Whether a cleaned row has a cell that Play reads as a number, or that the number test
    // takes for one (Play then names it as it always did): so only text and blanks are cut off.
    bool holdsNumber(std::size_t row) const {
        RowFields fields(std::string_view(buf_ + start_[row], start_[row + 1] - start_[row]),
                         fieldCount_[row]);
        long double volts = 0;
        for (std::string_view field; fields.next(field);) {
            if (field.empty())
                continue;
            if (ParseVolts(field, '.', volts))
                return true;
            std::size_t code = 0;
            try {
                NumericCode(field, code);
            } catch (const FloatingPointOverflow&) {
                return true;
            }
            if (code == 0)
                return true;
        }
        return false;
    }

    bool isNumber(std::string_view cell, std::uint32_t row, std::size_t column) const {
        try {
            std::size_t code = 0;
            NumericCode(cell, code);
            return code == 0;
        } catch (const FloatingPointOverflow&) {
            Fail(LoadFailure::ValueOverflow, path_,
                 "the number " + QuoteCell(cell) + " in line " + std::to_string(row + 1) +
                     ", column " + std::to_string(column + 1) + " is too large for a double.");
        }
    }

    // Second pass, only for files with columns that never held a number: removes their fields
    // from every row, moving the rows together.
    std::size_t dropColumnsWithoutNumber() {
        const std::size_t firstDropped = static_cast<std::size_t>(
            std::find(firstNumberRow_.begin(), firstNumberRow_.end(), kNoNumber) -
            firstNumberRow_.begin());
        OriginalLines originals; // every row with a field to drop changes
        std::size_t write = 0;
        for (std::size_t row = 0; row < fieldCount_.size(); ++row) {
            const std::size_t from = start_[row], to = start_[row + 1];
            if (const std::optional<std::string_view> original = originals_.find(row))
                originals.add(row, *original);
            else if (fieldCount_[row] > firstDropped)
                originals.add(row, std::string_view(buf_ + from, to - from));
            start_[row] = static_cast<std::uint32_t>(write);
            std::uint32_t kept = 0;
            for (std::size_t column = 0, field = from;; ++column) {
                const void* tab = std::memchr(buf_ + field, '\t', to - field);
                const std::size_t fieldEnd =
                    tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - buf_) : to;
                if (firstNumberRow_[column] != kNoNumber) {
                    if (kept++ > 0)
                        buf_[write++] = '\t';
                    std::memmove(buf_ + write, buf_ + field, fieldEnd - field);
                    write += fieldEnd - field;
                }
                if (fieldEnd == to)
                    break;
                field = fieldEnd + 1;
            }
            fieldCount_[row] = kept;
        }
        start_.back() = static_cast<std::uint32_t>(write);
        originals_ = std::move(originals);
        return write;
    }

    char* buf_;
    std::size_t end_;
    const std::string& path_;
    const ProgressSink& progress_;
    std::vector<std::uint32_t> firstNumberRow_; // per column; kNoNumber while none was found
    std::size_t unresolved_ = 0;                // columns still without a number
    LineWalker lines_; // the rows still to clean; rows already cleaned lie before them
    std::vector<std::uint32_t> start_, fieldCount_;
    OriginalLines originals_; // lines as read of the rows cleaning changed
};

} // namespace

std::string CannotLoadMessage(const std::string& path, const std::string& reason) {
    return "Cannot load " + QuoteFileName(path) + ": " + reason;
}

namespace {

LoadedTable Load(const std::string& path, const std::string& shownName,
                 const FileListingSink& onFailedListing, const ProgressSink& progress,
                 std::size_t readPieceBytes) {
    // One bar over the whole load: the read fills its first part, the cleaning the rest.
    ProgressSink readProgress, cleanProgress;
    if (progress) {
        readProgress = [&progress](double done) { progress(done * kReadShareOfLoad); };
        cleanProgress = [&progress](double done) {
            progress(kReadShareOfLoad + done * (1.0 - kReadShareOfLoad));
        };
    }
    std::string text;
    try {
        text = ReadFileToString(path, readProgress, readPieceBytes);
    } catch (const FileReadError& e) {
        Fail(ToLoadFailure(e.failure()), shownName, e.reason());
    } catch (const std::bad_alloc&) {
        Fail(LoadFailure::OutOfMemory, shownName, kNotEnoughMemoryReason);
    }
    return LoadTableFromText(std::move(text), shownName, onFailedListing, cleanProgress);
}

} // namespace

LoadedTable LoadTable(const std::string& path, const FileListingSink& onFailedListing,
                      const ProgressSink& progress, std::size_t readPieceBytes) {
    return Load(path, path, onFailedListing, progress, readPieceBytes);
}

LoadedTable LoadTableShownAs(const std::string& path, const std::string& shownName,
                             const ProgressSink& progress) {
    return Load(path, shownName, {}, progress, kReadPieceBytes);
}

LoadedTable LoadTableFromText(std::string text, const std::string& path,
                              const FileListingSink& onFailedListing,
                              const ProgressSink& progress) {
    // The row store's 32-bit offsets hold no more than a file below 2 GiB gives.
    if (text.size() >= kMaxTableFileBytes)
        Fail(LoadFailure::TooLarge, path,
             "the file is " + std::to_string(text.size()) +
                 " bytes long; files of 2 GiB or more cannot be loaded.");
    try {
        if (const std::string utf32 = Utf32MarkDescription(text); !utf32.empty()) {
            if (onFailedListing)
                onFailedListing(std::string());
            Fail(LoadFailure::NotText, path,
                 "the file is " + utf32 + "; save it as UTF-8 or UTF-16 to load it.");
        }
        DecodeByteOrderMark(text);
        if (text.size() >= kMaxTableFileBytes) // UTF-16 outside ASCII grows by half in UTF-8
            Fail(LoadFailure::TooLarge, path,
                 "its text is " + std::to_string(text.size()) +
                     " bytes long in UTF-8; texts of 2 GiB or more cannot be loaded.");
        std::size_t textEnd = TextBeforeZeroByte(text).size();
        if (textEnd == 0) {
            if (onFailedListing)
                onFailedListing(std::string());
            if (text.empty())
                Fail(LoadFailure::Empty, path, "the file is empty.");
            Fail(LoadFailure::NotText, path, "the file is not text: it begins with a zero byte.");
        }
        const TableFormat format = DecideTableFormat(text);
        // Kept for the reason of a file with no number, which looks at the text as written.
        constexpr std::size_t kReasonSampleBytes = std::size_t{64} << 10;
        const std::string sample = text.substr(0, std::min(textEnd, kReasonSampleBytes));
        if (NeedsFieldRewrite(std::string_view(text).substr(0, textEnd), format))
            textEnd = RewriteAsTabFields(text.data(), textEnd, format);
        else if (format.separator == ',') // the fast way for the usual comma file
            std::replace(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(textEnd), ',',
                         '\t');

        TableCleaner cleaner(text, textEnd, path, progress);
        try {
            text.resize(cleaner.clean());
        } catch (const LoadError&) {
            if (onFailedListing)
                onFailedListing(cleaner.listingAfterFailure());
            throw;
        }
        const ScanRows scans = cleaner.scanRows();
        // Zero bytes after the text, or dropped columns, can leave most of the read buffer
        // unused; the table keeps only what it holds.
        if (text.capacity() - text.size() > text.size())
            text.shrink_to_fit();
        LoadedTable table;
        table.format = format;
        table.columnCount = cleaner.columnCount();
        table.changedLines = cleaner.takeOriginals();
        table.rows = RowStore::Adopt(std::move(text), cleaner.takeStart(), cleaner.takeFieldCount(),
                                     cleaner.fileColumns(), scans);
        if (table.columnCount == 0) {
            if (onFailedListing) {
                const auto rows = std::make_shared<const RowStore>(std::move(table.rows));
                onFailedListing(FileListing(rows, std::move(table.changedLines)).text());
            }
            Fail(LoadFailure::NoNumbers, path, NoColumnOfNumbersReason(sample, format));
        }
        return table;
    } catch (const std::bad_alloc&) {
        Fail(LoadFailure::OutOfMemory, path, kNotEnoughMemoryReason);
    }
}

} // namespace arb
