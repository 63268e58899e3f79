// SPDX-License-Identifier: MIT
#include "gen/shapes.h"

#include <array>
#include <cmath>

namespace arb::gen {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

// Taylor series on [0, pi/4], summed from the smallest term; the first term left out lies below
// a thousandth of a unit in the last place there.
double SinNear0(double x) {
    constexpr std::array<double, 8> kCoefficients = {
        1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0,
        1.0 / 362880.0,          -1.0 / 5040.0,          1.0 / 120.0,        -1.0 / 6.0};
    const double x2 = x * x;
    double sum = 0;
    for (double k : kCoefficients) // x^17/17! down to -x^3/3!, over x
        sum = sum * x2 + k;
    return x + x * x2 * sum;
}

double CosNear0(double x) {
    constexpr std::array<double, 8> kCoefficients = {
        1.0 / 20922789888000.0, -1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0,
        1.0 / 40320.0,          -1.0 / 720.0,         1.0 / 24.0,        -1.0 / 2.0};
    const double x2 = x * x;
    double sum = 0;
    for (double k : kCoefficients) // x^16/16! down to -x^2/2!, over x^2
        sum = sum * x2 + k;
    return 1.0 + x2 * sum;
}

// sin(pi/2 f) and cos(pi/2 f) for f in [0, 1]: the series of the nearer end, where 1 - f is exact.
double SinQuarter(double f) {
    return f <= 0.5 ? SinNear0(f * kHalfPi) : CosNear0((1.0 - f) * kHalfPi);
}
double CosQuarter(double f) {
    return f <= 0.5 ? CosNear0(f * kHalfPi) : SinNear0((1.0 - f) * kHalfPi);
}

} // namespace

double SinTwoPi(double p) {
    // Quarter periods: 4p splits exactly into the quarter and the place within it.
    const double q = 4.0 * p;
    const double quarter = std::floor(q);
    const double f = q - quarter;
    switch (static_cast<int>(quarter) & 3) { // p = 1 is the next period's start
    case 0:
        return SinQuarter(f);
    case 1:
        return CosQuarter(f);
    case 2:
        return -SinQuarter(f);
    default:
        return -CosQuarter(f);
    }
}

double PeriodicShape(Shape shape, double p, double dutyFraction) {
    switch (shape) {
    case Shape::Sine:
        return SinTwoPi(p);
    case Shape::Square:
        return p < dutyFraction ? 1.0 : -1.0;
    case Shape::Triangle:
        if (p < 0.25)
            return 4.0 * p;
        if (p < 0.75)
            return 2.0 - 4.0 * p;
        return 4.0 * p - 4.0;
    case Shape::Ramp:
        return 2.0 * p - 1.0;
    case Shape::FallingRamp:
        return 1.0 - 2.0 * p;
    case Shape::Dc:
    case Shape::Noise:
    case Shape::GaussianNoise:
        break;
    }
    return 0.0;
}

} // namespace arb::gen
