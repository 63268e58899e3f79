// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace arb {

class CodeListing;

// What a playback run needs of the window. The window implements it; tests record it.
class PlaybackHost {
  public:
    virtual ~PlaybackHost() = default;

    // After each block once the stream has 50 ms of output handed over; other handlers may run
    // here.
    virtual void ServePendingEvents() = 0;
    // Whether the user wants the table played again and again; asked after every block.
    virtual bool RepeatWanted() const = 0;
    // The run ends on an error: the user's wish to repeat is withdrawn with it.
    virtual void StopRepeating() = 0;
    virtual void ShowPlayReport(const std::string& text) = 0; // status line, repainted at once
    virtual void SetCaption(const std::string& text) = 0;     // the window's title
    virtual void ShowWarning(const std::string& text, const std::string& caption) = 0;
    // Whether the user wants to see the codes a run sends.
    virtual bool CodeListingWanted() const = 0;
    virtual void ClearCodeListing() = 0;
    virtual void ShowCodeListing(const CodeListing& listing) = 0;
    // How far the conversion has come (0 to 1), told now and then while it runs.
    virtual void ShowConversionProgress(double) {}
};

} // namespace arb
