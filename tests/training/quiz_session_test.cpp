// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/interval_drill.h"
#include "core/quiz_session.h"
#include "core/set_mix.h"
#include "core/sound_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Kind = GuessDecision::Kind;

TickedGroups Groups(std::initializer_list<int> groups) {
    TickedGroups ticked{};
    for (int group : groups) {
        ticked[group] = true;
    }
    return ticked;
}

// A draw that always takes `position` and remembers the pool sizes it was asked for.
struct FixedDraw {
    explicit FixedDraw(int at = 0) : position(at) {}
    int position;
    std::vector<int> sizes;
    PoolDraw Draw() {
        return [this](int size) {
            sizes.push_back(size);
            return position % size;
        };
    }
};

TEST(QuizPool, SubStepsUpToTheRangeOfEveryTickedGroupInOrder) {
    EXPECT_EQ(BuildPool(Groups({0, 9}), 2), (std::vector<int>{0, 1, 54, 55}));
    EXPECT_EQ(BuildPool(Groups({3}), 3), (std::vector<int>{18, 19, 20}));
    EXPECT_EQ(BuildPool(Groups({11}), 6), (std::vector<int>{66, 67, 68, 69, 70, 71}));
    EXPECT_TRUE(BuildPool(Groups({}), 6).empty());
}

// The whole wrong-guess sequence as decisions: the chosen tone, the pause, the question's tone;
// every counted guess reported with its attempt number; a right answer closes the question.
TEST(QuizSession, GuessesAreDecidedCountedAndReported) {
    FixedDraw draw{3};
    CQuizSession session(draw.Draw());
    std::vector<CountedAnswer> answers;
    session.SetAnswerObserver([&](const CountedAnswer& answer) { answers.push_back(answer); });

    EXPECT_EQ(session.Guess(3).kind, Kind::PressStartFirst);
    ASSERT_EQ(session.Start(Groups({0})), 3);
    const GuessDecision wrong = session.Guess(5);
    EXPECT_EQ(wrong.kind, Kind::Wrong);
    EXPECT_EQ(wrong.play, 5);
    EXPECT_EQ(wrong.then, 3);
    EXPECT_EQ(wrong.pause, std::chrono::milliseconds(1500));
    EXPECT_EQ(session.Guess(4).kind, Kind::Wrong);
    EXPECT_EQ(session.Guess(3).kind, Kind::Right);
    EXPECT_EQ(session.Guess(3).kind, Kind::Ignored);
    EXPECT_EQ(session.RightCount(), 1);
    EXPECT_EQ(session.TotalCount(), 3);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].attempt, 1);
    EXPECT_EQ(answers[1].attempt, 2);
    EXPECT_EQ(answers[2].attempt, 3);
    EXPECT_EQ(answers[0].answer, 5);
    EXPECT_FALSE(answers[1].correct);
    EXPECT_TRUE(answers[2].correct);
    EXPECT_EQ(answers[2].target, 3);

    ASSERT_EQ(session.Start(Groups({1})), 9);
    EXPECT_EQ(session.Guess(9).kind, Kind::Right);
    EXPECT_EQ(answers.back().attempt, 1) << "a new question counts its attempts afresh";
}

// A late miss counts and is reported as late, with no answer, only while a question awaits its
// answer; a replay counts nothing and is told to its observer.
TEST(QuizSession, LateMissesAndReplays) {
    FixedDraw draw{1};
    CQuizSession session(draw.Draw());
    std::vector<CountedAnswer> answers;
    std::vector<int> replays;
    session.SetAnswerObserver([&](const CountedAnswer& answer) { answers.push_back(answer); });
    session.SetReplayObserver([&](int target) { replays.push_back(target); });

    EXPECT_EQ(session.MissLate(), std::nullopt) << "no question";
    EXPECT_EQ(session.Replay(), std::nullopt);
    ASSERT_EQ(session.Start(Groups({2})), 13);
    EXPECT_EQ(session.Replay(), 13);
    EXPECT_EQ(session.MissLate(), 13);
    EXPECT_EQ(session.Guess(12).kind, Kind::Wrong);
    EXPECT_EQ(session.MissLate(), 13);
    session.ToggleTestMode();
    EXPECT_EQ(session.MissLate(), std::nullopt) << "Test mode";
    session.ToggleTestMode();
    EXPECT_EQ(session.Guess(13).kind, Kind::Right);
    EXPECT_EQ(session.MissLate(), std::nullopt) << "answered";
    EXPECT_EQ(session.Replay(), 13) << "the answered question can still be heard";

    EXPECT_EQ(session.RightCount(), 1);
    EXPECT_EQ(session.TotalCount(), 4);
    EXPECT_EQ(replays, (std::vector<int>{13, 13}));
    ASSERT_EQ(answers.size(), 4u);
    const std::vector<bool> late{answers[0].late, answers[1].late, answers[2].late,
                                 answers[3].late};
    EXPECT_EQ(late, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(answers[0].answer, -1);
    EXPECT_EQ(answers[0].attempt, 1);
    EXPECT_EQ(answers[2].attempt, 3);
    EXPECT_FALSE(answers[2].correct);
}

// A wrong guess plays again whatever the quiz played last: the tone tested in Test mode, if
// one was tested after the question's.
TEST(QuizSession, WrongGuessAfterTestModeReplaysTheLastTestedTone) {
    FixedDraw draw{0};
    CQuizSession session(draw.Draw());
    ASSERT_EQ(session.Start(Groups({0})), 0);
    EXPECT_TRUE(session.ToggleTestMode());
    const GuessDecision tested = session.Guess(70);
    EXPECT_EQ(tested.kind, Kind::PlayTested);
    EXPECT_EQ(tested.play, 70);
    EXPECT_FALSE(session.ToggleTestMode());
    const GuessDecision wrong = session.Guess(3);
    EXPECT_EQ(wrong.play, 3);
    EXPECT_EQ(wrong.then, 70);
    EXPECT_EQ(session.Guess(0).kind, Kind::Right) << "the question kept its target";
}

TEST(QuizSession, NothingTickedRangeAndClosingEndTheQuestion) {
    FixedDraw draw{0};
    CQuizSession session(draw.Draw());
    session.ToggleTestMode();
    EXPECT_FALSE(session.Start(Groups({})));
    EXPECT_FALSE(session.TestMode());
    EXPECT_EQ(session.Guess(0).kind, Kind::PressStartFirst);
    EXPECT_TRUE(draw.sizes.empty());

    session.SetRange(2);
    ASSERT_TRUE(session.Start(Groups({0, 9})));
    EXPECT_EQ(draw.sizes, std::vector<int>{4});
    session.SetRange(3);
    EXPECT_EQ(session.Guess(0).kind, Kind::PressStartFirst);

    ASSERT_TRUE(session.Start(Groups({0})));
    session.ToggleTestMode();
    session.CloseQuestionAndTestMode();
    EXPECT_EQ(session.Guess(0).kind, Kind::PressStartFirst);
    EXPECT_EQ(session.TotalCount(), 0);
}

TEST(IntervalDrill, SetsReplaceTheFirstSevenNamesOfItsOwnTable) {
    FixedDraw draw;
    CIntervalDrill drill(draw.Draw());
    EXPECT_EQ(drill.FileName(0), "do1.wav");
    struct Case {
        int first;
        std::vector<std::string> files;
    };
    for (const Case& c :
         {Case{6, {"440.wav", "444.wav", "448.wav", "452.wav", "456.wav", "460.wav", "466_16.wav"}},
          Case{0,
               {"415_30.wav", "419_30.wav", "423_30.wav", "427_30.wav", "431_30.wav", "435_30.wav",
                "440.wav"}}}) {
        drill.UseIntervalSet(c.first);
        for (int index = 0; index < 7; ++index) {
            EXPECT_EQ(drill.FileName(index), c.files[index]) << index;
        }
        EXPECT_EQ(drill.FileName(7), "do#2.wav");
        EXPECT_EQ(drill.FileName(71), "si6.wav");
    }
}

TEST(IntervalDrill, CycleStartsOnceAndStopsAtItsNextTurn) {
    using Press = CIntervalDrill::Press;
    FixedDraw draw{7};
    CIntervalDrill drill(draw.Draw());
    EXPECT_EQ(drill.PressCycle(Groups({11})), Press::Started);
    EXPECT_EQ(drill.NextTurn(), 67);
    EXPECT_EQ(drill.PressCycle(Groups({0, 11})), Press::StopAsked);
    EXPECT_EQ(drill.NextTurn(), std::nullopt);
    EXPECT_EQ(drill.PressCycle(Groups({0})), Press::Ignored);

    CIntervalDrill empty(draw.Draw());
    EXPECT_EQ(empty.PressCycle(Groups({})), Press::NothingTicked);
    EXPECT_EQ(empty.PressCycle(Groups({5})), Press::Ignored) << "a second cycle never starts";
    EXPECT_EQ(empty.NextTurn(), std::nullopt);
}

class SoundFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        base =
            fs::temp_directory_path() /
            ("audelo-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(base);
        savedCurrent = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(savedCurrent);
        fs::remove_all(base);
    }
    void MakeSet(const fs::path& folder) {
        fs::create_directories(folder);
        for (int index = 0; index < kToneCount; ++index) {
            std::ofstream(folder / CatalogueFileName(index));
        }
        for (const IntervalFile& file : kIntervalFiles) {
            std::ofstream(folder / file.fileName);
        }
    }
    fs::path base;
    fs::path savedCurrent;
};

// A relative setting is taken against the current folder once: a later change of the current
// folder does not move the plays.
TEST_F(SoundFolderTest, RelativeSettingIsResolvedOnce) {
    fs::create_directories(base / "piano");
    fs::current_path(base);
    const CSoundFolder folder("piano");
    fs::current_path(savedCurrent);
    EXPECT_EQ(folder.PathOf("do1.wav"), (base / "piano" / "do1.wav").string());
    EXPECT_EQ(CSoundFolder("").PathOf("do1.wav"), "/do1.wav") << "an unread setting";
}

TEST_F(SoundFolderTest, SwitchesOnlyToAReadableSet) {
    MakeSet(base / "piano");
    MakeSet(base / "strings");
    MakeSet(base / "partial");
    fs::remove(base / "partial" / "si6.wav");
    CSoundFolder folder((base / "piano").string());
    EXPECT_EQ(folder.SetsBeside(), (std::vector<fs::path>{base / "piano", base / "strings"}));

    fs::remove_all(base / "strings");
    EXPECT_FALSE(folder.SwitchTo(base / "strings"));
    EXPECT_FALSE(folder.SwitchTo(base / "partial"));
    EXPECT_EQ(folder.Text(), (base / "piano").string());
    MakeSet(base / "strings");
    EXPECT_TRUE(folder.SwitchTo(base / "strings"));
    EXPECT_EQ(folder.PathOf("si6.wav"), (base / "strings" / "si6.wav").string());
}

// The mix the settings remember is of folders beside the current set that still hold every
// recording, in the settings' order: not a folder that lost a file, nor one that has gone, nor
// the folder above, even when it holds every recording too.
TEST_F(SoundFolderTest, RememberedMixedSetsAreCompleteFoldersBesideTheCurrentOne) {
    const fs::path sets = base / "sets";
    MakeSet(base);
    for (const char* name : {"piano", "strings", "harp", "organ"}) {
        MakeSet(sets / name);
    }
    fs::remove(sets / "organ" / CatalogueFileName(71));

    EXPECT_EQ(RememberedSets(sets / "piano", "harp/organ/gone/../piano"),
              (std::vector<fs::path>{sets / "harp", sets / "piano"}));
}

} // namespace

// A set is looked into again only when its folder's time says something in it changed: a file
// taken away with the time put back goes unseen, and is seen once the time moves.
TEST_F(SoundFolderTest, ASetIsLookedIntoAgainOnlyWhenItsFolderChanged) {
    MakeSet(base / "piano");
    MakeSet(base / "sine");
    const CSoundFolder folder((base / "piano").string());
    ASSERT_EQ(folder.SetsBeside(), (std::vector<fs::path>{base / "piano", base / "sine"}));

    const fs::file_time_type before = fs::last_write_time(base / "sine");
    fs::remove(base / "sine" / "do1.wav");
    fs::last_write_time(base / "sine", before);
    EXPECT_EQ(folder.SetsBeside().size(), 2u) << "the unchanged folder was looked into again";

    fs::last_write_time(base / "sine", before + std::chrono::seconds(1));
    EXPECT_EQ(folder.SetsBeside(), std::vector<fs::path>{base / "piano"});
    MakeSet(base / "sine");
    MakeSet(base / "harp");
    EXPECT_EQ(folder.SetsBeside(),
              (std::vector<fs::path>{base / "harp", base / "piano", base / "sine"}));
}
