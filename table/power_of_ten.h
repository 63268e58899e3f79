// SPDX-License-Identifier: MIT
#pragma once

// Scaling by powers of ten in extended precision, from exact constants rather than std::pow,
// whose results differ between C libraries by up to thousands of ulps far from 1.

#include <cstdint>

namespace arb::detail {

// Powers of ten that a long double holds exactly (5^27 still fits in 64 bits).
inline constexpr long double kExactPow10[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};
inline constexpr std::int64_t kMaxExactPow10 = 27;

// x * 10^k for larger |k|, in a few rounded steps; infinity when beyond the extended range.
long double ScaleByLargePowerOfTen(long double x, std::int64_t k);

// x * 10^k: one correctly rounded step while 10^|k| is exact, else as above.
long double ScaleByPowerOfTen(long double x, std::int64_t k);

} // namespace arb::detail
