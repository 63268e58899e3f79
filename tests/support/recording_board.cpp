// SPDX-License-Identifier: MIT
#include "recording_board.h"

#include <cstdio>

namespace arb::test {

namespace {

// Prints the rate with %g, as in 1000.0 → "1000" and 44100.5 → "44100.5"; beyond six significant
// digits it switches to exponent form, 1234567 → "1.23457e+06".
std::string FormatRate(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", rate);
    return text;
}

// Renders a call as its export name with its arguments in call order, so a journal reads like the
// sequence of library calls.
std::string JournalLine(const BoardCall& call) {
    const std::string device = std::to_string(call.deviceIndex);
    switch (call.op) {
    case BoardOp::ReloadDeviceLinks:
        return "VELDRA_ReloadDeviceLinks()";
    case BoardOp::SetBoardRange:
        return "DACSetBoardRange(" + device + ", " + std::to_string(call.rangeCode) + ")";
    case BoardOp::VendorWrite:
        // Only whether a data pointer was passed is written, never the bytes it points to.
        return "GenericVendorWrite(" + device + ", " + std::to_string(call.request) + ", " +
               std::to_string(call.value) + ", " + std::to_string(call.index) + ", " +
               std::to_string(call.dataLength) + (call.dataIsNull ? ", null)" : ", data)");
    case BoardOp::OutputSetCount:
        return "DACOutputSetCount(" + device + ", " + std::to_string(call.channelCount) + ")";
    case BoardOp::OutputProcess:
        return "DACOutputProcess(" + device + ", " + FormatRate(call.rateSeen) + ", " +
               std::to_string(call.sampleCount) + ")";
    }
    // Reached only when `op` holds a value outside the enumerators.
    return "?";
}

} // namespace

std::uint32_t RecordingBoard::reloadDeviceLinks() {
    return record({.op = BoardOp::ReloadDeviceLinks}, nullptr);
}

std::uint32_t RecordingBoard::setBoardRange(std::uint32_t device, std::uint32_t range) {
    return record({.op = BoardOp::SetBoardRange, .deviceIndex = device, .rangeCode = range},
                  nullptr);
}

std::uint32_t RecordingBoard::vendorWrite(std::uint32_t device, std::uint8_t request,
                                          std::uint16_t value, std::uint16_t index,
                                          std::uint32_t dataLength, void* data) {
    return record({.op = BoardOp::VendorWrite,
                   .deviceIndex = device,
                   .request = request,
                   .value = value,
                   .index = index,
                   .dataLength = dataLength,
                   .dataIsNull = data == nullptr},
                  nullptr);
}

std::uint32_t RecordingBoard::outputSetCount(std::uint32_t device, std::uint32_t count) {
    return record({.op = BoardOp::OutputSetCount, .deviceIndex = device, .channelCount = count},
                  nullptr);
}

std::uint32_t RecordingBoard::outputProcess(std::uint32_t device, double* rate,
                                            std::uint32_t sampleCount,
                                            const std::uint16_t* samples) {
    // `rateSeen` is read before any hook runs, so the journal and the record keep the rate as it
    // came in, even if a hook later writes a new one through `rate`.
    BoardCall call{.op = BoardOp::OutputProcess,
                   .deviceIndex = device,
                   .rateAddress = rate,
                   .rateSeen = rate != nullptr ? *rate : 0.0,
                   .sampleCount = sampleCount,
                   .samplesAddress = reinterpret_cast<std::uintptr_t>(samples)};
    // Reading every sample lets the address sanitizer catch a block reaching past the buffer.
    if (sampleCount != 0)
        call.samples.assign(samples, samples + sampleCount);
    // The rate address is passed on so a hook can write a rate back before the call returns.
    return record(std::move(call), rate);
}

std::string_view OpName(BoardOp op) {
    switch (op) {
    case BoardOp::ReloadDeviceLinks:
        return "VELDRA_ReloadDeviceLinks";
    case BoardOp::SetBoardRange:
        return "DACSetBoardRange";
    case BoardOp::VendorWrite:
        return "GenericVendorWrite";
    case BoardOp::OutputSetCount:
        return "DACOutputSetCount";
    case BoardOp::OutputProcess:
        return "DACOutputProcess";
    }
    return "?";
}

// Uses find, not operator[], so an operation never called gives 0 without adding an entry.
std::size_t RecordingBoard::count(BoardOp op) const {
    const auto found = counts_.find(op);
    return found == counts_.end() ? 0 : found->second;
}

// The pointers point into calls_ and may dangle once the board records another call, since
// push_back can reallocate.
std::vector<const BoardCall*> RecordingBoard::callsOf(BoardOp op) const {
    std::vector<const BoardCall*> matching;
    for (const BoardCall& call : calls_) {
        if (call.op == op)
            matching.push_back(&call);
    }
    return matching;
}

std::uint32_t RecordingBoard::record(BoardCall call, double* rate) {
    // Numbering is per operation: after two range calls and one vendor write, the first
    // DACOutputProcess still gets 1.
    call.opNumber = ++counts_[call.op];
    const auto scripted = callResults_.find({call.op, call.opNumber});
    if (scripted != callResults_.end()) {
        call.result = scripted->second;
    } else {
        const auto fallback = defaultResults_.find(call.op);
        call.result = fallback == defaultResults_.end() ? 0 : fallback->second;
    }
    if (journal_ != nullptr)
        journal_->push_back(JournalLine(call));
    // The call's index is taken before it is pushed, so `callIndex` is where it will sit in
    // calls().
    const CallEvent event{call.op, calls_.size(), call.opNumber, rate};
    const std::uint32_t result = call.result;
    // The call is stored before the hook runs, so the hook finds it in calls(), and any nested
    // call gets a later index.
    calls_.push_back(std::move(call));
    if (hook_) {
        // The copy keeps the running function alive if it calls setHook while it runs.
        const auto hook = hook_; // the hook may replace itself
        hook(event);
    }
    return result;
}

} // namespace arb::test
