// SPDX-License-Identifier: MIT
#include "board/library_board.h"

#include <stdexcept>

namespace arb {

namespace {

// Checks all five entries, so no later call through LibraryBoard goes through a null pointer; one
// missing entry throws invalid_argument and no board is built.
const DacFunctions& RequireComplete(const DacFunctions& table) {
    if (!table.reloadDeviceLinks || !table.setBoardRange || !table.vendorWrite ||
        !table.outputSetCount || !table.outputProcess)
        throw std::invalid_argument("The board's function table is incomplete.");
    return table;
}

} // namespace

// The check runs in the member initializer, so an incomplete table never yields an object.
LibraryBoard::LibraryBoard(const DacFunctions& functions)
    : functions_(RequireComplete(functions)) {}

BoardDescription LibraryBoard::Description() {
    // hardware is true, so the monitor need not stand in for the outputs at start; figures stays
    // empty because the library reports none.
    return {.name = "board through the vendor library",
            .title = "Board",
            .hardware = true,
            .figures = nullptr};
}

// Each operation passes its arguments unchanged to the matching library function and returns its
// result code as is.
std::uint32_t LibraryBoard::reloadDeviceLinks() {
    return functions_.reloadDeviceLinks();
}

std::uint32_t LibraryBoard::setBoardRange(std::uint32_t device, std::uint32_t rangeCode) {
    return functions_.setBoardRange(device, rangeCode);
}

std::uint32_t LibraryBoard::vendorWrite(std::uint32_t device, std::uint8_t request,
                                        std::uint16_t value, std::uint16_t index,
                                        std::uint32_t dataLength, void* data) {
    return functions_.vendorWrite(device, request, value, index, dataLength, data);
}

std::uint32_t LibraryBoard::outputSetCount(std::uint32_t device, std::uint32_t channelCount) {
    return functions_.outputSetCount(device, channelCount);
}

std::uint32_t LibraryBoard::outputProcess(std::uint32_t device, double* rateHz,
                                          std::uint32_t sampleCount, const std::uint16_t* samples) {
    // The library may write the rate it plays at back through rateHz, which reaches the caller
    // unchanged.
    return functions_.outputProcess(device, rateHz, sampleCount, samples);
}

} // namespace arb
