// SPDX-License-Identifier: MIT
#pragma once

// A failed check stops the fuzz target at once with a message, so that libFuzzer keeps the input
// as a finding and the replay of the seed corpus fails.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The entry point each target defines, declared once for its definition and for the replay main.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
