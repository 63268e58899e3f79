// SPDX-License-Identifier: MIT
#include "board/simulated_board.h"

#include <algorithm>
#include <cmath>

namespace arb {

namespace {

using Limits = SimulatedBoardLimits;

// 10 MHz / 500 kHz gives divisor 20, the fastest, and 10 MHz / 1 Hz gives 10,000,000, the slowest;
// divisorFor keeps every divisor between these.
constexpr auto kMinDivisor = static_cast<std::uint32_t>(Limits::kClockHz / Limits::kMaxRateHz);
constexpr auto kMaxDivisor = static_cast<std::uint32_t>(Limits::kClockHz / Limits::kMinRateHz);

// NaN fails the comparisons on its own; isfinite also shuts out infinity. The range is narrower
// than IsPlayableRate's, so some playable rates are refused here as BadRate.
bool rateSupported(double hz) {
    return std::isfinite(hz) && hz >= Limits::kMinRateHz && hz <= Limits::kMaxRateHz;
}

// The divisor whose rate lies nearest `hz`; of two equally near, the faster.
std::uint32_t divisorFor(double hz) {
    // Example: 3000 Hz gives exact 3333.33, so below 3333 (3000.30 Hz, off by 0.30) beats above
    // 3334 (2999.40 Hz, off by 0.60).
    const double exact = Limits::kClockHz / hz;
    const auto below =
        std::clamp(static_cast<std::uint32_t>(std::floor(exact)), kMinDivisor, kMaxDivisor);
    // Capped so that a divisor at the slowest end does not step past 10,000,000.
    const auto above = std::min(below + 1, kMaxDivisor);
    const double errBelow = std::abs(Limits::kClockHz / below - hz);
    const double errAbove = std::abs(Limits::kClockHz / above - hz);
    // Strict comparison: on a tie the smaller divisor, which is the faster rate, wins.
    return errAbove < errBelow ? above : below;
}

std::uint32_t code(SimulatedBoardResult result) {
    return static_cast<std::uint32_t>(result);
}

} // namespace

// 1000 Hz divides 10 MHz exactly, so the board powers up at divisor 10,000.
SimulatedBoard::SimulatedBoard(BoardClock& clock)
    : clock_(clock), divisor_(divisorFor(Limits::kDefaultRateHz)) {}

BoardClock& SimulatedBoard::sharedSteadyClock() {
    static SteadyBoardClock clock; // stateless, so one serves every board
    return clock;
}

double SimulatedBoard::nearestRate(double requestedHz) {
    return Limits::kClockHz / divisorFor(requestedHz);
}

// Only the counter changes; each caller returns here before touching any setting.
std::uint32_t SimulatedBoard::reject(SimulatedBoardResult result) {
    ++counters_.rejectedCalls;
    return code(result);
}

// There is one device, so re-linking only marks that the next block starts a new stream.
std::uint32_t SimulatedBoard::reloadDeviceLinks() {
    streaming_ = false;
    return 0;
}

std::uint32_t SimulatedBoard::setBoardRange(std::uint32_t device, std::uint32_t rangeCode) {
    if (device != 0)
        return reject(SimulatedBoardResult::BadDevice);
    if (rangeCode >= kOutputRanges.size())
        return reject(SimulatedBoardResult::BadRange);
    rangeCode_ = rangeCode;
    return 0;
}

// Request 0xC7 carries no data. Index 0: value N × 256 + 1 sets N channels. Index 1: value 1
// selects a ring of one scan; any other value v a buffer of v + 1 scans (19 → 20, 255 → 256).
std::uint32_t SimulatedBoard::vendorWrite(std::uint32_t device, std::uint8_t request,
                                          std::uint16_t value, std::uint16_t index,
                                          std::uint32_t dataLength, void* data) {
    // Checks run in this order, so a call that is wrong in several ways reports the first failing
    // one: a bad device before a null address before a bad request.
    if (device != 0)
        return reject(SimulatedBoardResult::BadDevice);
    if (dataLength != 0 && data == nullptr)
        return reject(SimulatedBoardResult::NullAddress);
    if (request != kConfigRequest || dataLength != 0)
        return reject(SimulatedBoardResult::BadRequest);
    if (index == kChannelCountIndex) {
        // The low byte must be 1: value 0x0401 sets 4 channels, while 0x0400 is refused.
        if ((value & 0xFF) != 1)
            return reject(SimulatedBoardResult::BadRequest);
        const std::uint32_t channels = value >> 8;
        if (channels == 0 || channels > Limits::kMaxChannels)
            return reject(SimulatedBoardResult::BadChannelCount);
        channels_ = channels; // scans already queued play out as they are
        return 0;
    }
    if (index == kBufferDepthIndex) {
        // Value 0 also gives a depth of 1, so depth_ is never 0.
        depth_ = value == 1 ? 1u : value + 1u;
        return 0;
    }
    return reject(SimulatedBoardResult::BadRequest);
}

std::uint32_t SimulatedBoard::outputSetCount(std::uint32_t device, std::uint32_t channelCount) {
    if (device != 0)
        return reject(SimulatedBoardResult::BadDevice);
    if (channelCount == 0 || channelCount > Limits::kMaxChannels)
        return reject(SimulatedBoardResult::BadChannelCount);
    channels_ = channelCount;
    return 0;
}

std::uint32_t SimulatedBoard::outputProcess(std::uint32_t device, double* rateHz,
                                            std::uint32_t sampleCount,
                                            const std::uint16_t* samples) {
    if (device != 0)
        return reject(SimulatedBoardResult::BadDevice);
    if (rateHz == nullptr || samples == nullptr)
        return reject(SimulatedBoardResult::NullAddress);
    if (!rateSupported(*rateHz))
        return reject(SimulatedBoardResult::BadRate);
    // channels_ is never 0, since it starts at 1 and is only set from counts already checked, so
    // the modulo is defined.
    if (sampleCount == 0 || sampleCount % channels_ != 0 ||
        sampleCount / channels_ > Limits::kMaxScansPerBlock)
        return reject(SimulatedBoardResult::BadSampleCount);
    const std::uint32_t scans = sampleCount / channels_;

    const auto arrival = clock_.now();
    // Draining before divisor_ changes times the scans already queued by the period they were sent
    // at.
    catchUp(arrival); // at the rate in force until now
    // An underrun counts only mid-stream, when the buffer emptied strictly before this block came.
    if (streaming_ && fill_ == 0 && dryAt_ < arrival)
        ++counters_.underruns;
    divisor_ = divisorFor(*rateHz);

    if (fill_ == 0)
        front_ = arrival;
    fill_ += scans;
    // The block's scans enter as room appears; the call returns when the last one is in.
    while (fill_ > depth_) {
        // Sleeps until the extra scans have played: depth 256, fill 300 and a 1 ms period wait
        // until front_ plus 44 ms. catchUp then drains by the clock, and the loop repeats if the
        // wake came early.
        clock_.sleepUntil(front_ + period() * (fill_ - depth_));
        catchUp(clock_.now());
    }
    streaming_ = true;
    ++counters_.blocksReceived;
    counters_.scansSent += scans;
    *rateHz = Limits::kClockHz / divisor_;
    return 0;
}

SimulatedBoard::Drain SimulatedBoard::drainUntil(BoardClock::time_point t) const {
    if (fill_ == 0 || t <= front_)
        return {fill_, front_, 0};
    // Whole periods since the front scan began: with 1 ms periods, 3.5 ms later and 10 queued, 3
    // have played, 7 remain and the front moves on 3 ms.
    const auto finished = static_cast<std::uint64_t>((t - front_) / period());
    const auto played = static_cast<std::uint32_t>(std::min<std::uint64_t>(finished, fill_));
    return {fill_ - played, front_ + period() * played, played};
}

void SimulatedBoard::catchUp(BoardClock::time_point t) {
    const Drain d = drainUntil(t);
    if (d.played == 0)
        return;
    fill_ = d.fill;
    front_ = d.front;
    counters_.scansPlayed += d.played;
    if (fill_ == 0)
        dryAt_ = front_; // the end of the last scan
}

BoardFigures SimulatedBoard::figures() const {
    BoardFigures f = counters_;
    // Being const, this adds the scans played since the last catchUp without moving the buffer.
    const Drain d = drainUntil(clock_.now());
    f.scansPlayed += d.played;
    f.fillScans = d.fill;
    f.depthScans = depth_;
    f.rateHz = Limits::kClockHz / divisor_;
    f.rangeCode = rangeCode_;
    f.channelCount = channels_;
    return f;
}

BoardDescription SimulatedBoard::description() const {
    return {.name = "simulated board",
            .title = "Simulated Board",
            .hardware = false,
            .figures = [this] { return figures(); }};
}

void SimulatedBoard::resetCounters() {
    // Draining first keeps scans that played before the reset out of the new counts.
    catchUp(clock_.now());
    counters_ = {};
}

} // namespace arb
