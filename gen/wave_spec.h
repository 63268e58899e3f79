// SPDX-License-Identifier: MIT
#pragma once

// One channel's standard waveform and its text form,
// SHAPE:FREQUENCY_HZ:AMPLITUDE_VPP[:OFFSET_V[:PHASE_DEG[:DUTY_PERCENT]]].

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace arb::gen {

enum class Shape { Sine, Square, Triangle, Ramp, FallingRamp, Dc, Noise, GaussianNoise };

// Every shape with its name in the text form, in the order the window lists them.
struct ShapeName {
    Shape shape;
    std::string_view name;
};
inline constexpr std::array<ShapeName, 8> kShapeNames = {{
    {Shape::Sine, "sine"},
    {Shape::Square, "square"},
    {Shape::Triangle, "triangle"},
    {Shape::Ramp, "ramp"},
    {Shape::FallingRamp, "falling-ramp"},
    {Shape::Dc, "dc"},
    {Shape::Noise, "noise"},
    {Shape::GaussianNoise, "gaussian-noise"},
}};

std::string_view NameOf(Shape shape);
std::optional<Shape> ShapeNamed(std::string_view name);

// A shape that repeats with its frequency, so the table's length must hold whole periods of it.
constexpr bool IsPeriodic(Shape shape) {
    return shape != Shape::Dc && shape != Shape::Noise && shape != Shape::GaussianNoise;
}
constexpr bool IsNoise(Shape shape) {
    return shape == Shape::Noise || shape == Shape::GaussianNoise;
}

// Which of the parameters a shape uses; the others must keep their defaults, so a value typed
// into the wrong place is reported instead of being silently ignored.
struct ShapeParameters {
    bool frequency, amplitude, phase, duty;
};
ShapeParameters ParametersOf(Shape shape);

// The volts of a waveform stay within this many volts of 0, far outside every board range, so the
// arithmetic stays exact enough and a typing slip (a missing decimal point) is caught.
inline constexpr double kMaxVolts = 1000;

struct WaveSpec {
    Shape shape = Shape::Sine;
    // Periodic shapes: periods a second, above 0 (a negative one turns a ramp around). Noise: new
    // values drawn a second, 0 for one every scan. DC: 0.
    double frequencyHz = 0;
    double amplitudeVpp = 0; // peak to peak; DC: 0
    double offsetV = 0;      // the level the wave swings around; DC: its level
    double phaseDeg = 0;     // where in its period the wave starts; noise and DC: 0
    double dutyPercent = 50; // square: the part of a period spent high

    bool operator==(const WaveSpec&) const = default;
};

// Reads the text form; the error names what is wrong and how to write it.
struct ParsedWave {
    std::optional<WaveSpec> wave;
    std::string error;
};
ParsedWave ParseWave(std::string_view text);

// A negative frequency turns a ramp around: ramp:-50:4 is falling-ramp:50:4.
WaveSpec Normalized(const WaveSpec& wave);

// What keeps the wave from being made at `rateHz`, in one sentence; empty when nothing does.
std::string ProblemOf(const WaveSpec& wave, double rateHz);

// The text form, without the trailing parameters that have their defaults: sine:50:4.
std::string WaveText(const WaveSpec& wave);

// A part of the text form as a number: decimal, a full stop as decimal mark, an optional sign
// and exponent; nothing for any other text, an infinity or a NaN.
std::optional<double> ParseNumber(std::string_view text);

// A number as its shortest text that reads back to the same double: 50, 0.25, 33.3.
std::string NumberText(double value);

} // namespace arb::gen
