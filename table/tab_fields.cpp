// SPDX-License-Identifier: MIT
#include "tab_fields.h"

#include "volts_parser.h"

#include <algorithm>
#include <cstring>

namespace arb {

namespace {

bool IsLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

// Writes the fields of one line, text[from, to), at `write` (at or before `from`); gives the end
// of what it wrote. Every byte is read before anything is written over it.
class LineRewriter {
  public:
    LineRewriter(char* text, const TableFormat& format)
        : text_(text), separator_(format.separator), spaces_(format.separator == ' '),
          decimalComma_(format.decimalComma) {}

    std::size_t rewrite(std::size_t from, std::size_t to, std::size_t write) {
        std::size_t read = from;
        if (spaces_)
            read = skipSpaces(read, to);
        if (read == to)
            return write;
        for (bool first = true;; first = false) {
            if (!first)
                text_[write++] = '\t';
            const std::size_t fieldStart = write;
            const std::size_t close = closingQuote(read, to);
            if (close != to) {
                write = unquote(read + 1, close, write);
                read = close + 1;
            } else {
                const void* next = std::memchr(text_ + read, separator_, to - read);
                const std::size_t fieldEnd =
                    next ? static_cast<std::size_t>(static_cast<const char*>(next) - text_) : to;
                if (write != read)
                    std::memmove(text_ + write, text_ + read, fieldEnd - read);
                if (separator_ != '\t') // a TAB beside another separator (a sep= line) is text
                    std::replace(text_ + write, text_ + write + (fieldEnd - read), '\t', ' ');
                write += fieldEnd - read;
                read = fieldEnd;
            }
            if (decimalComma_)
                useFullStop(fieldStart, write);
            if (read == to)
                return write;
            ++read; // the separator
            if (spaces_) {
                read = skipSpaces(read, to);
                if (read == to)
                    return write;
            }
        }
    }

  private:
    std::size_t skipSpaces(std::size_t at, std::size_t to) const {
        while (at < to && text_[at] == ' ')
            ++at;
        return at;
    }

    // The closing quote of a field in quotes starting at `at`, or `to` when the field is not one.
    std::size_t closingQuote(std::size_t at, std::size_t to) const {
        if (at == to || text_[at] != '"')
            return to;
        for (std::size_t i = at + 1; i < to; ++i) {
            if (text_[i] != '"')
                continue;
            if (i + 1 < to && text_[i + 1] == '"') {
                ++i; // "" stands for "
                continue;
            }
            return i + 1 == to || text_[i + 1] == separator_ ? i : to;
        }
        return to;
    }

    std::size_t unquote(std::size_t from, std::size_t to, std::size_t write) {
        for (std::size_t i = from; i < to; ++i) {
            const char ch = text_[i];
            text_[write++] = ch == '\t' ? ' ' : ch;
            if (ch == '"')
                ++i; // the second of ""
        }
        return write;
    }

    void useFullStop(std::size_t from, std::size_t to) {
        const std::string_view field(text_ + from, to - from);
        const std::size_t comma = field.find(',');
        if (comma == std::string_view::npos ||
            field.find(',', comma + 1) != std::string_view::npos ||
            field.find('.') != std::string_view::npos)
            return; // no comma, or not one decimal mark
        text_[from + comma] = '.';
        long double volts = 0;
        if (!ParseVolts(field, '.', volts))
            text_[from + comma] = ',';
    }

    char* text_;
    char separator_;
    bool spaces_;
    bool decimalComma_;
};

} // namespace

bool NeedsFieldRewrite(std::string_view text, const TableFormat& format) {
    if (format.separatorLine() || format.decimalComma ||
        (format.separator != '\t' && format.separator != ','))
        return true;
    return text.find('"') != std::string_view::npos;
}

std::size_t RewriteAsTabFields(char* text, std::size_t end, const TableFormat& format) {
    LineRewriter line(text, format);
    std::size_t read = 0, write = 0;
    for (bool first = true; read < end; first = false) {
        const std::size_t lineEnd =
            static_cast<std::size_t>(std::find_if(text + read, text + end, IsLineEnd) - text);
        const std::size_t lineStart = read, written = write;
        if (!(first && format.separatorLine()))
            write = line.rewrite(read, lineEnd, write);
        // The line end as it was: CR, LF or CR LF. Except where a line came out empty: right
        // after a CR its lone LF would make one CR LF with it, and so would the LF of every empty
        // line after it; without any line end it would be no line at all. Each gets a CR
        // instead, in the room its text left.
        read = lineEnd;
        if (read < end && text[read] == '\r') {
            text[write++] = text[read++];
            if (read < end && text[read] == '\n')
                text[write++] = text[read++];
        } else if (read < end && text[read] == '\n') {
            text[write] = write > 0 && text[write - 1] == '\r' ? '\r' : '\n';
            ++write;
            ++read;
        } else if (write == written && lineEnd > lineStart) {
            text[write++] = '\r';
        }
    }
    return write;
}

} // namespace arb
