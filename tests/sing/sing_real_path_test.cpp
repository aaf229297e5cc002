// SPDX-License-Identifier: GPL-3.0-or-later
// Sing's ear on the real sound path: generated voices played with paplay into a private
// PulseAudio server, heard by the trainer's listener from the null sink's monitor, its default
// input.
#include "core/sing/sung_pitch.h"
#include "platform/sound/default_sound_devices.h"
#include "tests/sing/sung_signal.h"
#include "tests/support/pulse_server.h"
#include "window/sing_listener.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>

namespace {

CPrivatePulseServer* theServer = nullptr;

enum class Condition { Clean, Noise, Silence, Glide };

const char* Name(Condition condition) {
    switch (condition) {
    case Condition::Clean:
        return "clean";
    case Condition::Noise:
        return "noise at 15 dB SNR";
    case Condition::Silence:
        return "silence";
    case Condition::Glide:
        return "glide";
    }
    return "";
}

// Plays the note through the server while the listener hears it; its first outcome, if any
// came before the play ended and the input had caught up.
std::optional<sing::SingOutcome> HeardThroughTheServer(const singtest::SungNote& note,
                                                       const std::string& file) {
    singtest::WriteWav(file, singtest::Render(note), note.sampleRate);
    CSingListener listener(MakeDefaultSoundInput());
    std::optional<sing::SingOutcome> heard;
    QObject::connect(&listener, &CSingListener::Heard, [&heard](const sing::SingOutcome& outcome) {
        if (!heard) {
            heard = outcome;
        }
    });
    const auto failure = listener.Open();
    EXPECT_FALSE(failure.has_value()) << (failure ? failure->detail : "");
    if (failure) {
        return std::nullopt;
    }
    listener.Restart();
    int played = -1;
    std::thread play([&] { played = theServer->RunClient({"paplay", file}); });
    QElapsedTimer clock;
    clock.start();
    const double length = note.lead + note.held + note.tail;
    // The play, and half a second for the input's buffers to come through.
    while (clock.elapsed() < static_cast<qint64>((length + 0.5) * 1000) + 2000 && !heard) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    play.join();
    EXPECT_EQ(played, 0);
    listener.Close();
    return heard;
}

TEST(SingRealPath, VerdictsThroughThePrivateServerMatchTheNotesPlayed) {
    struct Case {
        int tone;
        double detune;
        int octaveShift; // from the catalogue's octave
        Condition condition;
    };
    std::vector<Case> cases;
    const int fa = ToneIndex(5, 1);
    for (const double detune : {0.0, 10.0, -10.0, 30.0, -30.0, 60.0, -60.0}) {
        for (const int shift : {-1, 0, 1}) {
            cases.push_back({fa, detune, shift, Condition::Clean});
        }
    }
    for (const int tone : {ToneIndex(0, 1), ToneIndex(9, 4), ToneIndex(11, 6)}) {
        cases.push_back({tone, 0, 0, Condition::Clean});
        cases.push_back({tone, 30, -1, Condition::Noise});
    }
    cases.push_back({fa, 0, 0, Condition::Silence});
    cases.push_back({fa, 0, 0, Condition::Glide});

    const std::string file = theServer->Folder() + "/sung.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << ToneStem(Tone::OfIndex(c.tone)) << " detune " << c.detune << " octave "
                     << 4 + c.octaveShift << " " << Name(c.condition));
        singtest::SungNote note;
        note.hz = sing::ToneFrequency(c.tone, 4 + c.octaveShift) * std::exp2(c.detune / 1200);
        note.voice = singtest::Voice::Vowel;
        note.vibratoCents = 20;
        note.onsetSlideCents = 80;
        note.level = c.condition == Condition::Silence ? 0 : 0.3;
        note.noiseSnrDb = c.condition == Condition::Noise ? 15 : 0;
        if (c.condition == Condition::Glide) {
            note.glideCents = 1200;
            note.held = 2.5;
        }
        const std::optional<sing::SingOutcome> heard = HeardThroughTheServer(note, file);
        if (c.condition == Condition::Silence) {
            EXPECT_FALSE(heard.has_value()); // nothing to answer: the listener waits
            continue;
        }
        ASSERT_TRUE(heard.has_value());
        if (c.condition == Condition::Glide) {
            EXPECT_FALSE(heard->tone.has_value());
            EXPECT_EQ(heard->heard, sing::Heard::NoSteadyPitch);
            continue;
        }
        ASSERT_TRUE(heard->tone.has_value()) << sing::HeardWord(heard->heard);
        EXPECT_NEAR(sing::CentsFromTone(heard->tone->hz, c.tone), c.detune, 3);
        EXPECT_EQ(heard->tone->named.octave, sing::NamePitch(note.hz).octave);
        EXPECT_EQ(heard->tone->named.tone, sing::NamePitch(note.hz).tone);
    }
}

// Started only when tests run, not when they are listed.
class PulseServerRunning : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(theServer->Start()) << "private PulseAudio did not start"; }
};

} // namespace

// The server's variables are in place before the sound layer starts.
int main(int argc, char** argv) {
    CPrivatePulseServer server;
    theServer = &server;
    server.ApplyToThisProcess();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PulseServerRunning);
    return RUN_ALL_TESTS();
}
