// SPDX-License-Identifier: MIT
#include "gen/wave_spec.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace arb::gen {

namespace {

// Joins every name in kShapeNames in table order, with ", " between names and " or " before the
// last one, so the error for an unknown shape reads "sine, square, triangle, ramp, falling-ramp,
// dc, noise or gaussian-noise".
std::string ShapeList() {
    std::string list;
    for (std::size_t i = 0; i < kShapeNames.size(); ++i) {
        if (i > 0)
            list += i + 1 == kShapeNames.size() ? " or " : ", ";
        list += kShapeNames[i].name;
    }
    return list;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

// Linear search of kShapeNames; a Shape value that is not in the table gives "?" rather than an
// empty view.
std::string_view NameOf(Shape shape) {
    for (const ShapeName& entry : kShapeNames) {
        if (entry.shape == shape)
            return entry.name;
    }
    return "?";
}

// Matches whole names exactly and case-sensitively: "Sine" or "sine " gives nullopt.
std::optional<Shape> ShapeNamed(std::string_view name) {
    for (const ShapeName& entry : kShapeNames) {
        if (entry.name == name)
            return entry.shape;
    }
    return std::nullopt;
}

// The four fields are frequency, amplitude, phase and duty, in that order; the four shapes that
// break out of the switch share the last return.
ShapeParameters ParametersOf(Shape shape) {
    switch (shape) {
    case Shape::Square:
        return {true, true, true, true};
    case Shape::Dc:
        return {false, false, false, false};
    case Shape::Noise:
    case Shape::GaussianNoise:
        return {true, true, false, false};
    case Shape::Sine:
    case Shape::Triangle:
    case Shape::Ramp:
    case Shape::FallingRamp:
        break;
    }
    return {true, true, true, false};
}

// Splits on every colon and keeps empty fields, so "sine::4" yields three fields and its empty
// middle field is then refused as not a number.
ParsedWave ParseWave(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        // When no colon is left, colon - start is huge and substr clamps it, so the last field
        // runs to the end of the text.
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    // fields is never empty, because the loop pushes at least once; empty text gives one empty
    // field, which is reported as not a shape. The shape is checked before the count, so "foo"
    // names the shape, not the number of parts.
    const std::optional<Shape> shape = ShapeNamed(fields.front());
    if (!shape)
        return {std::nullopt, Quoted(fields.front()) + " is not a shape: write " + ShapeList()};
    // The count includes the shape: 3 is shape, frequency and amplitude, and 6 adds offset, phase
    // and duty.
    if (fields.size() < 3 || fields.size() > 6)
        return {std::nullopt, Quoted(text) + " needs 3 to 6 parts: " +
                                  "SHAPE:FREQUENCY_HZ:AMPLITUDE_VPP[:OFFSET_V[:PHASE_DEG[:DUTY_"
                                  "PERCENT]]], as in sine:50:4"};
    WaveSpec wave;
    wave.shape = *shape;
    // The targets follow the text's order, so field i lands in targets[i - 1]. Parts that are left
    // out keep the WaveSpec defaults: offset 0, phase 0, duty 50.
    double* const targets[] = {&wave.frequencyHz, &wave.amplitudeVpp, &wave.offsetV, &wave.phaseDeg,
                               &wave.dutyPercent};
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::optional<double> value = ParseNumber(fields[i]);
        if (!value)
            return {std::nullopt, Quoted(fields[i]) + " in " + Quoted(text) + " is not a number"};
        *targets[i - 1] = *value;
    }
    // Only the syntax is checked here; ranges and the parts a shape may use are left to ProblemOf.
    return {wave, {}};
}

// Only a ramp with a negative frequency changes. Every other wave, including a ramp at 0 Hz, comes
// back unchanged.
WaveSpec Normalized(const WaveSpec& wave) {
    WaveSpec normal = wave;
    if ((wave.shape == Shape::Ramp || wave.shape == Shape::FallingRamp) && wave.frequencyHz < 0) {
        normal.shape = wave.shape == Shape::Ramp ? Shape::FallingRamp : Shape::Ramp;
        normal.frequencyHz = -wave.frequencyHz;
    }
    return normal;
}

// Normalizes first, so ramp:-50:4 is checked as falling-ramp:50:4 and passes the
// positive-frequency test. The checks run in a fixed order and the first failing one is the only
// one reported.
std::string ProblemOf(const WaveSpec& given, double rateHz) {
    const WaveSpec wave = Normalized(given);
    const std::string_view name = NameOf(wave.shape);
    const ShapeParameters uses = ParametersOf(wave.shape);
    for (double value :
         {wave.frequencyHz, wave.amplitudeVpp, wave.offsetV, wave.phaseDeg, wave.dutyPercent}) {
        // Runs before every other check because a NaN makes every comparison below false and would
        // slip through them.
        if (!std::isfinite(value))
            return "every part must be a finite number";
    }
    // Only dc has frequency unset, and its amplitude must also be 0, since its level comes from
    // the offset alone.
    if (!uses.frequency && (wave.frequencyHz != 0 || wave.amplitudeVpp != 0))
        return "dc has no frequency or amplitude: its level is the offset, as in dc:0:0:2.5";
    if (!uses.phase && wave.phaseDeg != 0)
        return std::string(name) + " has no phase; leave it at 0";
    if (!uses.duty && wave.dutyPercent != 50)
        return "only a square has a duty cycle; leave it at 50";
    if (IsPeriodic(wave.shape)) {
        if (wave.frequencyHz < 0)
            return "a negative frequency turns only a ramp around; give the " + std::string(name) +
                   " a frequency above 0 Hz";
        if (wave.frequencyHz == 0)
            return "a " + std::string(name) + " needs a frequency above 0 Hz";
        // At 1000 Hz a 500 Hz wave is accepted and a 500.1 Hz wave is refused.
        if (wave.frequencyHz > rateHz / 2)
            return NumberText(wave.frequencyHz) + " Hz is above half the sample rate (" +
                   NumberText(rateHz / 2) + " Hz at " + NumberText(rateHz) + " Hz)";
    }
    // Both ends are inclusive: at 1000 Hz, noise may draw from 0 up to 1000 values a second.
    if (IsNoise(wave.shape) && (wave.frequencyHz < 0 || wave.frequencyHz > rateHz))
        return "noise draws from 0 to " + NumberText(rateHz) +
               " new values a second at this rate, 0 meaning one every scan";
    if (wave.amplitudeVpp < 0)
        return "the amplitude is peak to peak, 0 V or more";
    if (wave.dutyPercent < 0 || wave.dutyPercent > 100)
        return "the duty cycle is a percentage from 0 to 100";
    // Checks the peak distance from 0: offset 999 V with 4 Vpp reaches 1001 V and is refused.
    if (std::fabs(wave.offsetV) + wave.amplitudeVpp / 2 > kMaxVolts)
        return "it would reach " + NumberText(std::fabs(wave.offsetV) + wave.amplitudeVpp / 2) +
               " V; waves stay within " + NumberText(kMaxVolts) + " V of 0";
    return {};
}

// std::from_chars does not take a leading '+', so one is dropped here; "++1" still fails.
std::optional<double> ParseNumber(std::string_view text) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop != end rejects trailing text such as "50Hz". An out-of-range value like "1e400" sets
    // error. The finiteness test catches "inf" and "nan", which from_chars accepts.
    if (error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string NumberText(double value) {
    if (value == 0)
        return "0"; // also -0
    // 32 characters hold any double's shortest round-trip text.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Only trailing parts that equal their defaults are dropped. A non-default duty keeps the offset
// and phase before it: square at 50 Hz, 4 Vpp, duty 25 gives "square:50:4:0:0:25", while offset 1
// alone gives "sine:50:4:1".
std::string WaveText(const WaveSpec& wave) {
    const double parts[] = {wave.offsetV, wave.phaseDeg, wave.dutyPercent};
    const double defaults[] = {0, 0, 50};
    std::size_t kept = 3; // offset, phase and duty, as far as the last that is not its default
    while (kept > 0 && parts[kept - 1] == defaults[kept - 1])
        --kept;
    std::string text = std::string(NameOf(wave.shape)) + ":" + NumberText(wave.frequencyHz) + ":" +
                       NumberText(wave.amplitudeVpp);
    for (std::size_t i = 0; i < kept; ++i)
        text += ":" + NumberText(parts[i]);
    return text;
}

} // namespace arb::gen
