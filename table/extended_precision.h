// SPDX-License-Identifier: MIT
#pragma once

// The number rules need long double as the x87 80-bit format, computed with its full 64-bit
// mantissa and rounding halves to even. Windows starts every thread made by CreateThread (as
// QThread and thread pools do) with the x87 precision at 53 bits, which changes some codes; so
// the conversion and the number test hold an ExtendedPrecision while they compute.

#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64,
              "long double must be the x87 80-bit format (64-bit mantissa): build with GCC or "
              "Clang for x86, not with MSVC, whose long double is a plain double");

namespace arb {

// While it lives, the x87 unit computes with a 64-bit mantissa and rounds to nearest; the
// thread's previous setting comes back at its end. Costs two instructions when the setting is
// already right, as it is on Linux.
class ExtendedPrecision {
  public:
    ExtendedPrecision() {
        saved_ = ControlWord();
        const auto wanted =
            static_cast<std::uint16_t>((saved_ & ~kPrecisionAndRounding) | kExtendedToNearest);
        if (wanted != saved_)
            SetControlWord(wanted);
    }
    ~ExtendedPrecision() {
        if (ControlWord() != saved_)
            SetControlWord(saved_);
    }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

    // The x87 control word of the calling thread.
    static std::uint16_t ControlWord() {
        std::uint16_t word = 0;
        __asm__ __volatile__("fnstcw %0" : "=m"(word));
        return word;
    }
    static void SetControlWord(std::uint16_t word) {
        __asm__ __volatile__("fldcw %0" : : "m"(word));
    }

    static constexpr std::uint16_t kPrecisionAndRounding = 0x0F00; // bits 8-9 and 10-11
    static constexpr std::uint16_t kExtendedToNearest = 0x0300;    // 64-bit mantissa, nearest
    static constexpr std::uint16_t kDoubleToNearest = 0x0200;      // 53-bit mantissa, nearest

  private:
    std::uint16_t saved_;
};

} // namespace arb
