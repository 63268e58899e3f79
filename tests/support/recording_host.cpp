// SPDX-License-Identifier: MIT
#include "recording_host.h"

#include "output/sample_conversion.h"

namespace arb::test {

// The journal is optional: with none set, calls are still counted and kept in this host's own
// fields, just not put in the shared order.
void RecordingHost::note(std::string line) {
    if (journal != nullptr)
        journal->push_back(std::move(line));
}

void RecordingHost::ServePendingEvents() {
    // Counted before the callback runs, so a callback that reads eventsServed sees its own call
    // included.
    ++eventsServed;
    note("ServePendingEvents");
    if (onServePendingEvents) {
        const auto serve = onServePendingEvents; // the callback may replace itself
        serve();
    }
}

void RecordingHost::StopRepeating() {
    ++repeatStops;
    // Clearing repeat makes the next RepeatWanted call answer false, as an unchecked box would.
    repeat = false;
    note("StopRepeating");
}

void RecordingHost::ShowPlayReport(const std::string& text) {
    reports.push_back(text);
    note("ShowPlayReport(" + text + ")");
}

void RecordingHost::SetCaption(const std::string& text) {
    captions.push_back(text);
    note("SetCaption(" + text + ")");
}

void RecordingHost::ShowWarning(const std::string& text, const std::string& caption) {
    warnings.push_back({text, caption});
    note("ShowWarning(" + text + " | " + caption + ")");
}

void RecordingHost::ClearCodeListing() {
    ++listingClears;
    note("ClearCodeListing");
}

void RecordingHost::ShowCodeListing(const CodeListing& listing) {
    listings.push_back(listing.text());
    note("ShowCodeListing");
}

} // namespace arb::test
