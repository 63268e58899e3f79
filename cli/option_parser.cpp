// SPDX-License-Identifier: MIT
#include "cli/option_parser.h"

#include "cli/whole_number.h"
#include "table/message_quotes.h"

#include <algorithm>

namespace arb::cli {

namespace {

constexpr std::string_view kPlusMinus = "\xC2\xB1"; // "±" in UTF-8

// Messages always use the long name, so "-r 9" is reported as "--rate must be ...".
std::string OptionName(const OptionForm& form) {
    return "--" + std::string(form.longName);
}

// The result points into `forms` itself, so it stays valid only as long as the caller's table
// does; it is null when nothing matches.
const OptionForm* Find(std::span<const OptionForm> forms, auto matches) {
    const auto it = std::find_if(forms.begin(), forms.end(), matches);
    return it == forms.end() ? nullptr : &*it;
}

} // namespace

CommandLineOutcome ReadCommandLine(std::span<const std::string_view> arguments,
                                   std::span<const OptionForm> forms, const ApplyOption& option,
                                   const ApplyOperand& operand) {
    const auto badUsage = [](std::string error) {
        return CommandLineOutcome{CommandLineEnd::BadUsage, std::move(error)};
    };
    // Once "--" is seen, every later argument goes to `operand`, even "-c" or a second "--".
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" (standard input) is an operand, as is anything not starting with '-'. "-5"
        // does start with one and is read as an option.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (std::string error = operand(argument); !error.empty())
                return badUsage(std::move(error));
            continue;
        }

        // "--name", "--name=value", "-x", "-xvalue"
        std::string_view name;
        char letter = 0;
        std::optional<std::string_view> attached;
        // For "--rate=500" the name is "rate" and attached is "500". For "--rate=", attached is an
        // empty text, not a missing value, and is handed on as the value.
        if (argument.starts_with("--")) {
            const std::string_view body = argument.substr(2);
            const std::size_t equals = body.find('=');
            name = body.substr(0, equals);
            if (equals != std::string_view::npos)
                attached = body.substr(equals + 1);
        } else {
            // The letter is the second character and the rest is its value: "-r500" gives 'r' and
            // "500", and "-cn" gives 'c' with the value "n".
            letter = argument[1];
            if (argument.size() > 2)
                attached = argument.substr(2);
        }
        // Help and version need no form. With a value attached ("--help=x", "-hx"), they are
        // looked up in `forms` like any other name and, unless listed there, refused as unknown.
        if ((name == "help" || letter == 'h') && !attached)
            return {CommandLineEnd::Help, {}};
        if (name == "version" && !attached)
            return {CommandLineEnd::Version, {}};
        // A long name must match whole, so "--chan" is unknown. A typed letter is never 0, so it
        // never finds a long-only form.
        const OptionForm* form =
            letter != 0 ? Find(forms, [&](const OptionForm& f) { return f.shortName == letter; })
                        : Find(forms, [&](const OptionForm& f) { return f.longName == name; });
        if (form == nullptr || (!form->takesValue && attached))
            return badUsage("unknown option " + QuoteCell(argument));

        std::string_view value;
        // A value that is not attached is the next argument, whatever it looks like: "-r --loops"
        // takes "--loops" as the rate, and ++i keeps it from being read as an option.
        if (form->takesValue) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return badUsage(OptionName(*form) + " needs a value");
            }
        }
        // The first error returned ends the reading. Options read before it have already been
        // handed to `option`.
        if (std::string error = option(*form, value); !error.empty())
            return badUsage(std::move(error));
    }
    return {};
}

std::string ReadRate(const OptionForm& form, std::string_view text, double& value) {
    // A NaN fails both comparisons.
    if (const auto hz = WholeNumber<double>(text); hz && *hz >= 256 && *hz <= 8192) {
        value = *hz;
        return {};
    }
    return OptionName(form) + " must be a number of hertz from 256 to 8192, not " + QuoteCell(text);
}

std::string ReadRange(const OptionForm& form, std::string_view text, BoardRange& value) {
    if (const auto range = ParseRangeName(text)) {
        value = *range;
        return {};
    }
    return OptionName(form) + " " + RangeRule() + ", not " + QuoteCell(text);
}

std::string ReadCount(const OptionForm& form, std::string_view text, std::uint64_t& value) {
    // Unsigned from_chars refuses a minus sign and any number past the type's maximum, so "-1" and
    // "99999999999999999999" both give the message.
    if (const auto count = WholeNumber<std::uint64_t>(text)) {
        value = *count;
        return {};
    }
    return OptionName(form) + " must be a whole number, 0 or more, not " + QuoteCell(text);
}

std::optional<BoardRange> ParseRangeName(std::string_view text) {
    std::string name(text);
    // Only a final lowercase 'v' is raised: "+-10v" becomes "+-10V", but "+-10v " with a trailing
    // space still matches nothing.
    if (!name.empty() && name.back() == 'v')
        name.back() = 'V';
    // "±" in UTF-8 and in the Windows code page, and the plain "+-".
    for (std::string_view plusMinus : {"+-", "\xB1"}) {
        // A matched prefix is swapped for the UTF-8 sign. That sign's first byte is not \xB1, so
        // the second form never matches a name the first one has just rewritten.
        if (name.starts_with(plusMinus))
            name = std::string(kPlusMinus) + name.substr(plusMinus.size());
    }
    // Returns the code of the entry whose name matches exactly. Any other text, the empty one
    // included, gives nothing.
    for (const OutputRange& range : kOutputRanges) {
        if (name == range.name)
            return range.code;
    }
    return std::nullopt;
}

std::string SampleRateRule() {
    return "must be a number of hertz from " + std::to_string(kMinSampleRateHz) + " to " +
           std::to_string(kMaxSampleRateHz);
}

std::string RangeRule() {
    std::string rule = "must be ";
    // i + 1 < size picks ", " before every name but the last, which gets " or ": names A, B and C
    // give "must be A, B or C". A single name gets no separator.
    for (std::size_t i = 0; i < kOutputRanges.size(); ++i) {
        if (i > 0)
            rule += i + 1 < kOutputRanges.size() ? ", " : " or ";
        std::string name(kOutputRanges[i].name);
        // Names are shown with "+-" for the sign, a form ParseRangeName accepts back and any
        // console can print.
        if (name.starts_with(kPlusMinus))
            name = "+-" + name.substr(kPlusMinus.size());
        rule += name;
    }
    return rule;
}

} // namespace arb::cli
