// SPDX-License-Identifier: MIT
#include "volts_parser.h"

#include <cfloat>

namespace arb::detail {

bool ScaleMantissa(std::uint64_t mantissa, std::int64_t decimalExponent, long double& magnitude) {
    magnitude = ScaleByPowerOfTen(static_cast<long double>(mantissa), decimalExponent);
    return magnitude <= LDBL_MAX; // false for infinity
}

} // namespace arb::detail
