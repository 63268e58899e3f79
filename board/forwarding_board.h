// SPDX-License-Identifier: MIT
#pragma once

// A board that passes every call on to another one unchanged: the base of a wrapper that looks
// at or times some calls and leaves the others alone.

#include "board/board.h"

namespace arb {

class ForwardingBoard : public Board {
  public:
    // `inner` must outlive the wrapper.
    explicit ForwardingBoard(Board& inner) : inner_(inner) {}

    std::uint32_t reloadDeviceLinks() override { return inner_.reloadDeviceLinks(); }
    std::uint32_t setBoardRange(std::uint32_t device, std::uint32_t rangeCode) override {
        return inner_.setBoardRange(device, rangeCode);
    }
    std::uint32_t vendorWrite(std::uint32_t device, std::uint8_t request, std::uint16_t value,
                              std::uint16_t index, std::uint32_t dataLength, void* data) override {
        return inner_.vendorWrite(device, request, value, index, dataLength, data);
    }
    std::uint32_t outputSetCount(std::uint32_t device, std::uint32_t channelCount) override {
        return inner_.outputSetCount(device, channelCount);
    }
    std::uint32_t outputProcess(std::uint32_t device, double* rateHz, std::uint32_t sampleCount,
                                const std::uint16_t* samples) override {
        return inner_.outputProcess(device, rateHz, sampleCount, samples);
    }

  protected:
    Board& inner() const { return inner_; }

  private:
    Board& inner_;
};

} // namespace arb
