// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sing/sing_detector.h"

#include "core/tone_vocabulary.h"
#include "tests/sing/sung_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using singtest::SungNote;
using singtest::Voice;

// What the detector takes when the samples arrive in blocks as an input delivers them.
std::vector<sing::SingOutcome> Stream(const std::vector<float>& samples, int rate,
                                      std::size_t block) {
    sing::CSingDetector detector(rate);
    std::vector<sing::SingOutcome> outcomes;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        // The last block holds whatever is left: 1000 samples in blocks of 256 arrive as three
        // full blocks and one of 232.
        const std::size_t count = std::min(block, samples.size() - at);
        for (const sing::SingOutcome& outcome :
             detector.Push(std::span<const float>(samples).subspan(at, count))) {
            outcomes.push_back(outcome);
        }
    }
    // Finish adds exactly one outcome, so a signal with no tone still yields a list that isn't
    // empty, and the tests count one entry more than the notes they render.
    outcomes.push_back(detector.Finish());
    return outcomes;
}

// Runs 300 notes through HearRecording, each in one piece; splitting into blocks is left to the
// tests that use Stream.
TEST(SingDetector, NamesHeldTonesFromC2ToC6WithinThreeCents) {
    for (int octave = 2; octave <= 6; ++octave) {
        for (const int tone : {ToneIndex(0, 1), ToneIndex(2, 4), ToneIndex(6, 1), ToneIndex(9, 6),
                               ToneIndex(11, 3)}) {
            for (const Voice voice : {Voice::Sine, Voice::Vowel}) {
                for (const double vibrato : {0.0, 30.0}) {
                    for (const double detune : {0.0, -10.0, 30.0}) {
                        SungNote note;
                        note.hz = sing::ToneFrequency(tone, octave) * std::exp2(detune / 1200);
                        note.voice = voice;
                        note.vibratoCents = vibrato;
                        note.vibratoHz = 5 + (tone % 2);
                        note.onsetSlideCents = 150;
                        note.seed = static_cast<unsigned>(tone + octave);
                        SCOPED_TRACE(testing::Message()
                                     << "octave " << octave << " tone "
                                     << ToneStem(Tone::OfIndex(tone)) << " vowel "
                                     << (voice == Voice::Vowel) << " vibrato " << vibrato
                                     << " detune " << detune);
                        const sing::SingOutcome heard =
                            sing::HearRecording(singtest::Render(note), note.sampleRate);
                        ASSERT_TRUE(heard.tone.has_value()) << sing::HeardWord(heard.heard);
                        // Measured from the tone that was sung, not the name the detector chose:
                        // 30 cents up, a neighbouring step may be the nearer name, yet the
                        // distance to the rendered tone must still read 30.
                        EXPECT_NEAR(sing::CentsFromTone(heard.tone->hz, tone), detune, 3);
                        if (detune == 0) {
                            EXPECT_EQ(heard.tone->named.tone, tone);
                        }
                        // Detuned, the nearest name may be a neighbour in the octave below.
                        EXPECT_EQ(heard.tone->named.octave, sing::NamePitch(note.hz).octave);
                        ASSERT_TRUE(heard.onset.has_value());
                        // Within a period of C2 and the note's 10 ms fade-in.
                        EXPECT_NEAR(*heard.onset, note.lead, 0.02);
                        // The stretch leaves the onset's scoop out (it is within 60 cents
                        // after 0.09 s) and ends within 1.5 s.
                        EXPECT_GE(heard.tone->stretchStart, note.lead + 0.08);
                        EXPECT_LE(heard.tone->stretchEnd, *heard.onset + 1.5);
                    }
                }
            }
        }
    }
}

// Each case changes one or two fields of the default 440 Hz sine and expects no tone, plus the
// word that tells why.
TEST(SingDetector, NamesWhatIsNoHeldToneInAWord) {
    struct Case {
        std::string what;
        SungNote note;
        sing::Heard heard;
    };
    SungNote silence;
    silence.level = 0;
    SungNote noise;
    noise.noiseOnly = true;
    noise.held = 2.5;
    SungNote glide;
    // An octave over 2.5 s is 480 cents a second, centred on 440 Hz: from about 311 to 622 Hz.
    // That stays inside the singing range, so the moving pitch alone must be the reason.
    glide.glideCents = 1200;
    glide.held = 2.5;
    SungNote tooShort;
    tooShort.held = 0.3;
    SungNote tooLow;
    // The range starts at C2, about 65.4 Hz, so 55 Hz falls under it; 2600 Hz below lies above
    // C7's 2093.
    tooLow.hz = 55;
    SungNote tooHigh;
    tooHigh.hz = 2600;
    const Case cases[] = {
        {"silence", silence, sing::Heard::Silence},
        {"noise", noise, sing::Heard::Noise},
        {"a glide of an octave", glide, sing::Heard::NoSteadyPitch},
        {"a note of 0.3 s", tooShort, sing::Heard::NoSteadyPitch},
        {"A1", tooLow, sing::Heard::OutOfRange},
        {"above C7", tooHigh, sing::Heard::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sing::SingOutcome heard = sing::HearRecording(singtest::Render(c.note), 44100);
        ASSERT_FALSE(heard.tone.has_value()) << heard.tone->hz;
        EXPECT_EQ(heard.heard, c.heard) << sing::HeardWord(heard.heard);
        // Something that sounded has an onset even when it earned no tone; silence alone has none.
        EXPECT_EQ(heard.onset.has_value(), c.heard != sing::Heard::Silence);
    }
}

TEST(SingDetector, HearsAToneThroughNoiseAtOtherRatesAndInAnyBlocks) {
    struct Case {
        int rate;
        double snrDb;
        std::size_t block;
    };
    // An SNR of 0 makes Render add no noise at all, not noise as loud as the voice. The blocks run
    // from single samples to 4096, about 0.19 s at 22050 Hz.
    for (const Case c :
         {Case{44100, 15, 256}, Case{48000, 0, 441}, Case{22050, 0, 4096}, Case{48000, 15, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << " Hz, SNR " << c.snrDb << ", blocks of " << c.block);
        SungNote note;
        note.hz = sing::ToneFrequency(ToneIndex(5, 3), 3);
        note.voice = Voice::Vowel;
        note.noiseSnrDb = c.snrDb;
        note.sampleRate = c.rate;
        const auto outcomes = Stream(singtest::Render(note), c.rate, c.block);
        // The tone, then the end (after noise that was answered already: silence).
        ASSERT_EQ(outcomes.size(), 2U);
        ASSERT_TRUE(outcomes[0].tone.has_value()) << sing::HeardWord(outcomes[0].heard);
        // Noise under the voice is not where it began.
        EXPECT_NEAR(*outcomes[0].onset, note.lead, 0.012);
        EXPECT_EQ(outcomes[0].tone->named.tone, ToneIndex(5, 3));
        EXPECT_EQ(outcomes[0].tone->named.octave, 3);
        EXPECT_NEAR(outcomes[0].tone->named.centsFromTone, 0, 3);
        // The tone was already handed out by Push, so Finish must not report it a second time.
        EXPECT_EQ(outcomes[1].heard, sing::Heard::Silence);
    }
}

TEST(SingDetector, NamesEachOfTwoNotesAndForgetsASoundOnRestart) {
    SungNote first;
    first.hz = sing::ToneFrequency(ToneIndex(9, 1), 4);
    SungNote second;
    second.hz = sing::ToneFrequency(ToneIndex(4, 1), 4);
    std::vector<float> both = singtest::Render(first);
    const std::vector<float> next = singtest::Render(second);
    both.insert(both.end(), next.begin(), next.end());
    const auto outcomes = Stream(both, 44100, 512);
    // Each note once, then the silence at the end.
    ASSERT_EQ(outcomes.size(), 3U);
    ASSERT_TRUE(outcomes[0].tone && outcomes[1].tone);
    EXPECT_EQ(outcomes[0].tone->named.tone, ToneIndex(9, 1));
    EXPECT_EQ(outcomes[1].tone->named.tone, ToneIndex(4, 1));
    // Onsets count from the start of the stream: the first render lasts 0.3 + 1.2 + 0.3 = 1.8 s,
    // and the second note begins 0.3 s into its own.
    EXPECT_NEAR(*outcomes[1].onset, 1.8 + 0.3, 0.012);

    // Half a second of La, then a new question: the rest of the La is heard afresh.
    sing::CSingDetector detector(44100);
    const std::vector<float> la = singtest::Render(first);
    // The cut falls 0.45 s after the onset at 0.3 s, too early for an outcome, as the empty result
    // of the first Push confirms; 0.75 s of sound is left after it.
    const auto split = static_cast<std::size_t>(0.75 * 44100);
    EXPECT_TRUE(detector.Push(std::span<const float>(la).first(split)).empty());
    detector.Restart();
    const auto rest = detector.Push(std::span<const float>(la).subspan(split));
    ASSERT_EQ(rest.size(), 1U);
    // Restart drops the sound but keeps the clock running: an onset near 0.3 would mean the old
    // start was remembered, and one near 0 that time began again. The allowance is 256 samples,
    // about 5.8 ms.
    EXPECT_GE(*rest[0].onset, 0.75 - 256.0 / 44100);
}

} // namespace
