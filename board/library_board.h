// SPDX-License-Identifier: MIT
#pragma once

// The vendor library's function table seen as a Board: each operation calls the library's
// export. The table has no context pointer, which is why it stays at this edge and the rest of
// the program holds Board objects.

#include "board/board.h"
#include "board/board_description.h"
#include "board/dac_functions.h"

namespace arb {

class LibraryBoard final : public Board {
  public:
    // Throws std::invalid_argument when a function of the table is missing, so that a library
    // that did not bind every operation is refused before any call is made.
    explicit LibraryBoard(const DacFunctions& functions);

    // Real hardware, which reports no figures of its own.
    static BoardDescription Description();

    std::uint32_t reloadDeviceLinks() override;
    std::uint32_t setBoardRange(std::uint32_t device, std::uint32_t rangeCode) override;
    std::uint32_t vendorWrite(std::uint32_t device, std::uint8_t request, std::uint16_t value,
                              std::uint16_t index, std::uint32_t dataLength, void* data) override;
    std::uint32_t outputSetCount(std::uint32_t device, std::uint32_t channelCount) override;
    std::uint32_t outputProcess(std::uint32_t device, double* rateHz, std::uint32_t sampleCount,
                                const std::uint16_t* samples) override;

  private:
    DacFunctions functions_;
};

} // namespace arb
