// SPDX-License-Identifier: MIT
// The text form of a wave: what reads, what it gives, what is refused and why.
#include "gen/file_name.h"
#include "gen/range_check.h"
#include "gen/wave_spec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arb::gen {
namespace {

// One text, the wave it must read as, and the text WaveText must give back for that wave, given in
// order shape, frequency, amplitude, offset, phase and duty.
struct ReadCase {
    const char* text;
    WaveSpec wave;
    const char* canonical; // WaveText of the wave read
};

// Left-out parts read as defaults, duty as 50 and the rest as 0, and the short form drops trailing
// defaults again: "sine:33.3:4:0:0" comes back as "sine:33.3:4". "1e2" and "+2" read as 100 and 2.
// A negative ramp frequency reads as given, not yet turned around.
TEST(WaveSpec, ReadsEveryPartAndWritesTheShortForm) {
    const ReadCase cases[] = {
        {"sine:50:4", {Shape::Sine, 50, 4, 0, 0, 50}, "sine:50:4"},
        {"square:10:5:0:0:25", {Shape::Square, 10, 5, 0, 0, 25}, "square:10:5:0:0:25"},
        {"triangle:2.5:1:-0.5:90",
         {Shape::Triangle, 2.5, 1, -0.5, 90, 50},
         "triangle:2.5:1:-0.5:90"},
        {"ramp:-100:2", {Shape::Ramp, -100, 2, 0, 0, 50}, "ramp:-100:2"},
        {"falling-ramp:1e2:+2:0:0:50",
         {Shape::FallingRamp, 100, 2, 0, 0, 50},
         "falling-ramp:100:2"},
        {"dc:0:0:2.5", {Shape::Dc, 0, 0, 2.5, 0, 50}, "dc:0:0:2.5"},
        {"noise:0:0.2", {Shape::Noise, 0, 0.2, 0, 0, 50}, "noise:0:0.2"},
        {"gaussian-noise:100:1:3",
         {Shape::GaussianNoise, 100, 1, 3, 0, 50},
         "gaussian-noise:100:1:3"},
        {"sine:33.3:4:0:0", {Shape::Sine, 33.3, 4, 0, 0, 50}, "sine:33.3:4"},
    };
    // ASSERT rather than EXPECT, because the wave is dereferenced on the next lines and an unread
    // text has none.
    for (const ReadCase& c : cases) {
        const ParsedWave parsed = ParseWave(c.text);
        ASSERT_TRUE(parsed.wave) << c.text << ": " << parsed.error;
        EXPECT_EQ(*parsed.wave, c.wave) << c.text;
        EXPECT_EQ(WaveText(*parsed.wave), c.canonical);
        // An empty problem at 1000 Hz shows that each of these waves is also accepted at that
        // rate, not just read.
        EXPECT_EQ(ProblemOf(*parsed.wave, 1000), "") << c.text;
    }
}

// Normalized swaps Ramp and FallingRamp and makes a negative frequency positive, leaving
// amplitude, offset, phase and duty as they were; it works in both directions.
TEST(WaveSpec, NegativeFrequencyTurnsARampAround) {
    const WaveSpec falling = Normalized({Shape::Ramp, -100, 2, 0, 0, 50});
    EXPECT_EQ(falling, (WaveSpec{Shape::FallingRamp, 100, 2, 0, 0, 50}));
    const WaveSpec rising = Normalized({Shape::FallingRamp, -100, 2, 0, 0, 50});
    EXPECT_EQ(rising, (WaveSpec{Shape::Ramp, 100, 2, 0, 0, 50}));
}

struct RefusedCase {
    const char* text;
    const char* error; // from the reading, or else from ProblemOf at 1000 Hz
};

// Some texts fail while being read and the rest fail only in ProblemOf. For example, in
// "sine:50:4:999" the 4 V peak to peak adds 2 V to the 999 V offset, reaching 1001 V, which is
// above the 1000 V limit.
TEST(WaveSpec, RefusesWithAReason) {
    const RefusedCase cases[] = {
        {"sin:50:4", "'sin' is not a shape: write sine, square, triangle, ramp, falling-ramp, dc, "
                     "noise or gaussian-noise"},
        {"sine:50", "'sine:50' needs 3 to 6 parts: "
                    "SHAPE:FREQUENCY_HZ:AMPLITUDE_VPP[:OFFSET_V[:PHASE_DEG[:DUTY_PERCENT]]], as "
                    "in sine:50:4"},
        {"sine:50:4:0:0:50:1", "'sine:50:4:0:0:50:1' needs 3 to 6 parts: "
                               "SHAPE:FREQUENCY_HZ:AMPLITUDE_VPP[:OFFSET_V[:PHASE_DEG[:DUTY_"
                               "PERCENT]]], as in sine:50:4"},
        {"sine:fifty:4", "'fifty' in 'sine:fifty:4' is not a number"},
        {"sine:50:4,5", "'4,5' in 'sine:50:4,5' is not a number"},
        {"sine:inf:4", "'inf' in 'sine:inf:4' is not a number"},
        {"sine:50::1", "'' in 'sine:50::1' is not a number"},
        {"sine:0:4", "a sine needs a frequency above 0 Hz"},
        {"square:-10:4", "a negative frequency turns only a ramp around; give the square a "
                         "frequency above 0 Hz"},
        {"sine:600:4", "600 Hz is above half the sample rate (500 Hz at 1000 Hz)"},
        {"sine:50:-4", "the amplitude is peak to peak, 0 V or more"},
        {"square:50:4:0:0:120", "the duty cycle is a percentage from 0 to 100"},
        {"sine:50:4:0:0:25", "only a square has a duty cycle; leave it at 50"},
        {"dc:0:2.5", "dc has no frequency or amplitude: its level is the offset, as in dc:0:0:2.5"},
        {"dc:50:0:1", "dc has no frequency or amplitude: its level is the offset, as in "
                      "dc:0:0:2.5"},
        {"noise:0:1:0:90", "noise has no phase; leave it at 0"},
        {"noise:2000:1", "noise draws from 0 to 1000 new values a second at this rate, 0 meaning "
                         "one every scan"},
        {"sine:50:4:999", "it would reach 1001 V; waves stay within 1000 V of 0"},
    };
    for (const RefusedCase& c : cases) {
        const ParsedWave parsed = ParseWave(c.text);
        // A text that reads and has no problem gives "", which fails against every expected
        // message here, so each case must fail at exactly one of the two stages.
        const std::string error = parsed.wave ? ProblemOf(*parsed.wave, 1000) : parsed.error;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A board range as a number, and the exact warning expected, where "" means the wave fits.
struct RangeCase {
    const char* text;
    BoardRange range;
    const char* warning;
};

// Half the amplitude either side of the offset: "noise:0:2:9.5" spans 9.5 ± 1, so 8.5 V to 10.5 V.
// A wave that exactly meets a range's edge gets no warning. The literal is split after the escape
// because a hex escape would otherwise take in the digits "10" that follow.
TEST(WaveSpec, WarnsWhereAWaveLeavesTheBoardRange) {
    const RangeCase cases[] = {
        {"sine:50:20", 3, ""}, // exactly -10 V to 10 V
        {"sine:50:20.2", 3,
         "goes from -10.1 V to 10.1 V, beyond \xC2\xB1"
         "10V (-10 V to 10 V): the board clips it"},
        {"sine:50:4", 0, "goes from -2 V to 2 V, beyond 0-5V (0 V to 5 V): the board clips it"},
        {"square:10:5:2.5", 0, ""}, // 0 V to 5 V
        {"square:10:5:2.5", 2, ""},
        {"dc:0:0:-7", 1,
         "stays at -7 V, beyond \xC2\xB1"
         "5V (-5 V to 5 V): the board clips it"},
        {"noise:0:2:9.5", 3,
         "goes from 8.5 V to 10.5 V, beyond \xC2\xB1"
         "10V (-10 V to 10 V): the board clips it"},
    };
    for (const RangeCase& c : cases) {
        const ParsedWave parsed = ParseWave(c.text);
        ASSERT_TRUE(parsed.wave) << c.text;
        EXPECT_EQ(RangeWarning(*parsed.wave, c.range), c.warning) << c.text << " on " << c.range;
    }
}

// Each name comes from the normalized wave, so "ramp:-2.5" becomes "falling-ramp-2.5Hz". DC shows
// its level in volts, and noise shows only its shape. After three waves the rest are counted as
// "and-N-more", and an empty list gives "table.tsv".
TEST(WaveSpec, AFileNameFromTheWaves) {
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"sine:50:4", "square:10:5:0:0:25"}, "sine-50Hz_square-10Hz.tsv"},
        {{"ramp:-2.5:1"}, "falling-ramp-2.5Hz.tsv"},
        {{"dc:0:0:-2.5", "noise:0:1", "gaussian-noise:100:1"}, "dc--2.5V_noise_gaussian-noise.tsv"},
        {{"sine:1:1", "sine:2:1", "sine:3:1", "sine:4:1", "sine:5:1"},
         "sine-1Hz_sine-2Hz_sine-3Hz_and-2-more.tsv"},
        {{"sine:0.00001:1"}, "sine-1e-05Hz.tsv"},
        {{}, "table.tsv"},
    };
    // The parsed wave is dereferenced without a check, so every text in these cases must read.
    for (const auto& [texts, name] : cases) {
        std::vector<WaveSpec> waves;
        for (const char* text : texts)
            waves.push_back(*ParseWave(text).wave);
        EXPECT_EQ(ProposedFileName(waves), name);
    }
}

} // namespace
} // namespace arb::gen
