// SPDX-License-Identifier: GPL-3.0-or-later
// Sing's detector on generated notes, with aubio's yinfast (what Sing uses), yin, and aubio's
// default method, yinfft, as the peer: sines and vowel-like tones from C2 to C6 with 5-6 Hz
// vibrato of ±30 cents, detuned at random by up to ±50 cents, each scooping up to its pitch.
// Prints per method the median and 95th percentile of the error in cents, the share of notes an
// octave off, notes given no tone, and CPU time per second of sound:
// bench/sing_pitch_bench [NOTES].

#include "core/sing/sing_detector.h"
#include "tests/sing/sung_signal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Figures {
    std::vector<double> errors; // |cents| off the note, octave errors left out
    int octaveOff = 0;
    int noTone = 0;
    double cpuSeconds = 0;
    double soundSeconds = 0;
};

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const int notes = argc > 1 ? std::atoi(argv[1]) : 400;
    // yinfft tells no confidence: every loud hop counts as pitched.
    const std::vector<sing::PitchMethod> methods{sing::kSingMethod, {"yin", 0.8}, {"yinfft", 0}};
    std::vector<Figures> figures(methods.size());
    std::mt19937 random(29);
    std::uniform_real_distribution<double> octaves(2, 7); // C2 .. B6
    std::uniform_real_distribution<double> detune(-50, 50);
    std::uniform_real_distribution<double> vibratoRate(5, 6);
    for (int n = 0; n < notes; ++n) {
        singtest::SungNote note;
        note.hz = sing::HzAboveDo((octaves(random) - 4) * 1200 + detune(random));
        note.voice = n % 2 == 0 ? singtest::Voice::Sine : singtest::Voice::Vowel;
        note.vibratoCents = 30;
        note.vibratoHz = vibratoRate(random);
        note.onsetSlideCents = 100;
        note.seed = static_cast<unsigned>(n);
        const std::vector<float> samples = singtest::Render(note);
        for (std::size_t m = 0; m < methods.size(); ++m) {
            const auto start = std::clock();
            const sing::SingOutcome heard =
                sing::HearRecording(samples, note.sampleRate, methods[m]);
            figures[m].cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            figures[m].soundSeconds += static_cast<double>(samples.size()) / note.sampleRate;
            if (!heard.tone) {
                ++figures[m].noTone;
                continue;
            }
            const double error = 1200 * std::log2(heard.tone->hz / note.hz);
            if (std::abs(error) > 600) {
                ++figures[m].octaveOff;
            } else {
                figures[m].errors.push_back(std::abs(error));
            }
        }
    }
    std::printf("%d notes, C2-B6, sine and vowel, vibrato ±30 cents at 5-6 Hz, 44.1 kHz\n", notes);
    std::printf("%-8s %12s %12s %12s %8s %14s\n", "method", "median cents", "95th cents",
                "octave off", "no tone", "CPU ms per s");
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const Figures& f = figures[m];
        std::printf("%-8s %12.2f %12.2f %11.1f%% %8d %14.2f\n", methods[m].name.c_str(),
                    Percentile(f.errors, 0.5), Percentile(f.errors, 0.95),
                    100.0 * f.octaveOff / notes, f.noTone, 1000 * f.cpuSeconds / f.soundSeconds);
    }
    return 0;
}
