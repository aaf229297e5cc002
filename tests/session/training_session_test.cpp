// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress_recorder.h"
#include "core/session/training_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace session;
using progress::TrialMode;
using namespace std::chrono_literals;

// Drives a training session without window, sound or real clock: each event is a method call, and
// what the session wants done comes back as a list of effects that the tests compare. The Trainer
// helper plays the window's part by settling each row the session asks to keep and adding the
// effects that follow. Timers are fired by hand, so no test waits, and a firing counts only while
// the session runs that timer. The draw is fixed at 0, which makes targets predictable. The tests
// go through quiz, course, assessment and preset, then through the places where one mode's
// question or timer could leak into another.
constexpr std::int64_t kMonday = 1796040000000; // a moment in December 2026

// Each number is used directly as an index, with no range check here, so pass group numbers only.
// An empty list gives a selection with nothing ticked.
TickedGroups Groups(std::initializer_list<int> groups) {
    TickedGroups ticked{};
    for (int group : groups) {
        ticked[group] = true;
    }
    return ticked;
}

// The match is on the whole effect, its kind and its values: StartTimer with 2s does not match the
// same timer with 3s. Neither position nor number of occurrences is checked, so tests that care
// about order compare the full list instead.
bool Has(const Effects& effects, const Effect& effect) {
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

// Looks at the kind alone. This suits checks that something is absent whatever its values, such as
// no tone at all after a silent answer, where Has would miss a tone other than the one named.
template <typename Kind> bool HasKind(const Effects& effects) {
    return std::any_of(effects.begin(), effects.end(),
                       [](const Effect& effect) { return std::holds_alternative<Kind>(effect); });
}

// Returns copies in the order the session gave them, so a test can check both how many there were
// and what each one holds.
template <typename Kind> std::vector<Kind> All(const Effects& effects) {
    std::vector<Kind> found;
    for (const Effect& effect : effects) {
        if (const Kind* kind = std::get_if<Kind>(&effect)) {
            found.push_back(*kind);
        }
    }
    return found;
}

// The session and what it asked for, carried out as a window would: every KeepRow is settled
// as kept (or not), and its effects gathered with the event's.
struct Trainer {
    // The draw returns 0 each time, so a quiz on group 9 has tone 54 as its target: with six
    // sub-steps to a group, 9 * 6 + 0.
    CTrainingSession session{[](int) { return 0; }};
    // Passed on to RowSettled as the log's reply. Set it to false before the answer to play a log
    // that could not write the row.
    bool logKeeps = true;
    std::int64_t now = kMonday;
    // Holds each row the session handed over, also when logKeeps is false, so its size shows what
    // was asked for and not what was kept.
    std::vector<KeepRow> rows;

    // Walks the list it was given and appends to the copy, so the insertions cannot invalidate the
    // loop. What RowSettled returns goes after all of the event's own effects, and a KeepRow among
    // those later effects would not be settled in turn. Tests that need the state between the
    // answer and the log's reply call the session directly.
    Effects Settle(Effects effects) {
        Effects all = effects;
        for (const Effect& effect : effects) {
            if (const KeepRow* row = std::get_if<KeepRow>(&effect)) {
                rows.push_back(*row);
                const Effects after = session.RowSettled(*row, logKeeps, now);
                all.insert(all.end(), after.begin(), after.end());
            }
        }
        return all;
    }
    Effects Start() { return Settle(session.Start(Groups({9}))); }
    // The reaction time is fixed at 700 ms, which is why the expected rows below carry 700 unless
    // a test answers through the session itself.
    Effects Answer(int tone) { return Settle(session.Answer(tone, 700)); }
    // Hands the session the event at once, whether or not it has started that timer. It is for the
    // session to ignore a timer it does not run.
    Effects Fire(Timer timer, bool windowInFront = false) {
        return Settle(session.TimerFired(timer, windowInFront));
    }
    int Target() const { return session.Quiz().Target(); }
};

// A course at its first level whose next round gives no feedback: one round of 24 questions
// (all wrong, so the level holds) answered on one day.
course::CCourse CourseBeforeSilentRound() {
    // Tone 54 is the first sub-step of group 9 and 55 the one after it, so each answer is wrong.
    // The times lie one millisecond apart and share one local day.
    course::CCourse course(9);
    for (int question = 0; question < course::kRoundLength; ++question) {
        course.Add(TrialOf({54, 55, 1, false}, kMonday + question, 800, TrialMode::Course, 2000),
                   progress::LocalDay(kMonday));
    }
    return course;
}

// The round in this course is already full: its answered count stays at 24 until the first answer
// kept in the silent round makes it 1.
void EnterSilentRound(Trainer& trainer) {
    trainer.session.EnterCourse(CourseBeforeSilentRound());
}

// A course question answered in a silent round: the next one is on its way.
void AnswerInSilentRound(Trainer& trainer) {
    // The answer goes through Settle with a log that keeps it, and that reply is what starts the
    // CourseNext timer. Without it there would be no pending question for the tests to interrupt.
    EnterSilentRound(trainer);
    trainer.Start();
    trainer.Answer(trainer.Target() + 1);
}

// The full list is compared because its order matters: the set is drawn before the tone that plays
// from it, and the reaction clock and answer window start after the tone, so that the user is not
// timed before there is something to hear.
TEST(TrainingSessionQuiz, AQuestionIsDrawnPlayedFromItsSetAndTimedFromItsSound) {
    Trainer trainer;
    trainer.session.SetAnswerTime(2s);
    const Effects started = trainer.Start();
    const int target = trainer.Target();
    EXPECT_EQ(started, (Effects{Say{Line::GuessFrequency}, DrawQuestionSet{},
                                PlayTone{target, ToneSource::QuestionSet, true},
                                StartReactionClock{}, StartTimer{Timer::AnswerWindow, 2s}}));
    EXPECT_EQ(trainer.session.CurrentMode(), Mode::Quiz);
}

// The row is written before the chosen tone plays; the question's tone follows the pause with
// its answer window afresh; the right answer ends the question and its timers.
TEST(TrainingSessionQuiz,
     AWrongGuessIsKeptThenAnsweredByTheChosenToneAndTheQuestionsAfterThePause) {
    // The first guess is made on the session itself, so the list holds the answer's effects alone,
    // and with 640 ms, which tells its row from those of the helper's 700.
    Trainer trainer;
    trainer.session.SetAnswerTime(3s);
    trainer.Start();
    const int target = trainer.Target();
    const Effects wrong = trainer.session.Answer(target + 1, 640);
    ASSERT_FALSE(wrong.empty());
    // Checked apart from the full list so that a failure says plainly that the row no longer comes
    // first.
    EXPECT_EQ(wrong.front(),
              Effect(KeepRow{{target, target + 1, 1, false}, TrialMode::Quiz, 640, 3000}));
    // The row carries the 3 s window as 3000 ms. The score counts guesses: 0 right of 1 here, then
    // 1 of 2 after the right answer to the same question.
    EXPECT_EQ(wrong, (Effects{KeepRow{{target, target + 1, 1, false}, TrialMode::Quiz, 640, 3000},
                              StopTimer{Timer::AnswerWindow},
                              Say{Line::WrongChosen, target + 1, target}, PlayTone{target + 1},
                              StartTimer{Timer::WrongGuessPause, 1500ms}, ShowScore{0, 1}}));
    // No new set is drawn, since this is still the same question. The window gets its full 3 s
    // again instead of what was left when the guess stopped it.
    EXPECT_EQ(trainer.Fire(Timer::WrongGuessPause),
              (Effects{Say{Line::WrongThenNew}, PlayTone{target}, StartReactionClock{},
                       StartTimer{Timer::AnswerWindow, 3s}}));
    // The attempt number in the row is now 2, as the question was not replaced after the wrong
    // guess.
    const Effects right = trainer.Answer(target);
    EXPECT_TRUE(Has(right, KeepRow{{target, target, 2, true}, TrialMode::Quiz, 700, 3000}));
    EXPECT_TRUE(Has(right, StopTimer{Timer::AnswerWindow}));
    EXPECT_TRUE(Has(right, ShowScore{1, 2}));
    EXPECT_TRUE(trainer.Answer(target).empty()) << "a second answer to an answered question";
}

// A late miss has no chosen tone, so the row holds -1, and its reaction time equals the window,
// 1500 ms. The question stays open: its tone plays again and a new window starts at once, without
// the pause that follows a wrong guess.
TEST(TrainingSessionQuiz, AnAnswerWindowThatRunsOutIsALateMissKeptWithTheWindowAsItsTime) {
    Trainer trainer;
    trainer.session.SetAnswerTime(1500ms);
    trainer.Start();
    const int target = trainer.Target();
    EXPECT_EQ(trainer.Fire(Timer::AnswerWindow),
              (Effects{KeepRow{{target, -1, 1, false, true}, TrialMode::Quiz, 1500, 1500},
                       Say{Line::TooLate, 1500}, ShowScore{0, 1}, PlayTone{target},
                       StartReactionClock{}, StartTimer{Timer::AnswerWindow, 1500ms}}));
}

// Test mode needs no Start and no ticked tone. An answer gives back the one tone and nothing else,
// so no row and no score can come of it.
TEST(TrainingSessionQuiz, TestModePlaysTheButtonsToneFromTheSetBeingPlayedAndCountsNothing) {
    Trainer trainer;
    EXPECT_EQ(trainer.session.ToggleTestMode(), (Effects{Say{Line::TestMode}}));
    EXPECT_EQ(trainer.session.CurrentMode(), Mode::TestMode);
    EXPECT_EQ(trainer.Answer(17), (Effects{PlayTone{17, ToneSource::CurrentSet}}));
    EXPECT_TRUE(trainer.rows.empty());
    EXPECT_EQ(trainer.session.ToggleTestMode(), (Effects{Say{Line::PressStartButton}}));
}

// Start opens no question here, so a later answer or replay is told to press Start first, just as
// if Start had not been pressed.
TEST(TrainingSessionQuiz, NothingTickedAsksForATone) {
    Trainer trainer;
    EXPECT_EQ(trainer.Settle(trainer.session.Start(Groups({}))),
              (Effects{Say{Line::GuessFrequency}, Say{Line::ChooseToneFirst}}));
    EXPECT_EQ(trainer.Answer(3), (Effects{Say{Line::PressStartFirst}}));
    EXPECT_EQ(trainer.session.Replay(), (Effects{Say{Line::PressStartFirst}}));
}

// A timer whose event was on its way when the session stopped it does nothing.
TEST(TrainingSessionQuiz, ATimerTheSessionNoLongerRunsChangesNothing) {
    // Each timer gets a fresh trainer. The 2 s answer time makes Start run the AnswerWindow timer,
    // so for that one Close really does stop something; the other three were not started in this
    // run, and a stray firing of them must be ignored as well.
    for (const Timer timer :
         {Timer::WrongGuessPause, Timer::AnswerWindow, Timer::CourseNext, Timer::AssessmentGap}) {
        Trainer trainer;
        trainer.session.SetAnswerTime(2s);
        trainer.Start();
        trainer.session.Close();
        EXPECT_TRUE(trainer.Fire(timer).empty()) << static_cast<int>(timer);
    }
}

// The course's silent rounds: an answer says nothing and plays nothing; once the log has it,
// the next question follows by itself; the round's end shows the score.
TEST(TrainingSessionCourse, ASilentRoundGoesOnByItselfOnceTheLogHasEachAnswer) {
    // Here the first answer is taken apart in two steps, answer and log reply, and the rest of the
    // round then runs through the helper.
    Trainer trainer;
    EnterSilentRound(trainer);
    EXPECT_EQ(trainer.session.CurrentMode(), Mode::CourseSilent);
    const Effects started = trainer.Start();
    EXPECT_TRUE(Has(started, Say{Line::CourseQuestion, 1, course::kRoundLength, false}));
    EXPECT_TRUE(Has(started, StartTimer{Timer::AnswerWindow, course::kDefaultAnswerWindow}));

    // Calling the session directly leaves the row unsettled. Until the log replies there is no
    // CourseNext timer, so the round cannot run ahead of what has been written.
    const int target = trainer.Target();
    const Effects answered = trainer.session.Answer(target, 900);
    EXPECT_EQ(answered,
              (Effects{StopTimer{Timer::AnswerWindow},
                       KeepRow{{target, target, 1, true}, TrialMode::Course, 900, 2000}}));
    // The row is the second effect, after the stopped timer; std::get throws if another kind
    // stands there.
    const Effects settled =
        trainer.session.RowSettled(std::get<KeepRow>(answered[1]), true, trainer.now);
    EXPECT_EQ(settled,
              (Effects{Say{Line::CourseAnswerNoted}, StartTimer{Timer::CourseNext, 1000ms}}));
    // The count moves when the row is settled, not when the answer is given.
    EXPECT_EQ(trainer.session.Course().AnsweredInRound(), 1);
    EXPECT_TRUE(trainer.Answer(target).empty()) << "a click while the next question is on its way";
    EXPECT_TRUE(Has(trainer.Fire(Timer::CourseNext),
                    Say{Line::CourseQuestion, 2, course::kRoundLength, false}));

    // Question 1 is answered above and question 2 already asked, so the loop answers 2 to 23 and
    // each firing asks the next. The 24th is left for the line after the loop, because its effects
    // are the ones to check.
    for (int question = 2; question < course::kRoundLength; ++question) {
        trainer.Answer(trainer.Target());
        trainer.Fire(Timer::CourseNext);
    }
    // All 24 were answered with the target, hence a score of 24 of 24. The last answer starts no
    // CourseNext timer, and the mode has already moved on to a round with feedback.
    const Effects last = trainer.Answer(trainer.Target());
    EXPECT_TRUE(Has(last, Say{Line::CourseRoundOver, course::kRoundLength, course::kRoundLength}));
    EXPECT_FALSE(trainer.session.TimerRunning(Timer::CourseNext));
    EXPECT_EQ(trainer.session.CurrentMode(), Mode::CourseWithFeedback);
}

// With no answer time set the window is 2000 ms, which is also the reaction time kept. Unlike the
// quiz, the course does not play the tone again or reopen the question: the miss counts as its
// answer and the next one follows after a second.
TEST(TrainingSessionCourse, ALateMissInASilentRoundIsKeptAndTheRoundGoesOn) {
    Trainer trainer;
    EnterSilentRound(trainer);
    trainer.Start();
    const int target = trainer.Target();
    const Effects missed = trainer.Fire(Timer::AnswerWindow);
    EXPECT_TRUE(Has(missed, KeepRow{{target, -1, 1, false, true}, TrialMode::Course, 2000, 2000}));
    EXPECT_FALSE(HasKind<PlayTone>(missed));
    EXPECT_TRUE(Has(missed, StartTimer{Timer::CourseNext, 1000ms}));
}

// Each answer's row carries the window its question was timed by, so another answer time leaves
// the course's answers as they were judged: the course is not read again.
TEST(TrainingSessionCourse, TheCoursesAnswerWindowIsTheUsersOrTwoSeconds) {
    // The answer time is changed while a question is open. It returns no effects, so the running
    // timer is left alone: the first row still carries 2000 and the one for the next question
    // 5000.
    Trainer trainer;
    trainer.session.EnterCourse(course::CCourse(9));
    EXPECT_EQ(trainer.session.AnswerWindow(), course::kDefaultAnswerWindow);
    trainer.Start();
    EXPECT_EQ(trainer.session.SetAnswerTime(5s), Effects{});
    EXPECT_EQ(trainer.session.AnswerWindow(), 5s);
    const int target = trainer.Target();
    EXPECT_TRUE(Has(trainer.Answer(target),
                    KeepRow{{target, target, 1, true}, TrialMode::Course, 700, 2000}))
        << "the open question keeps the window it was asked with";
    trainer.Start();
    const int next = trainer.Target();
    EXPECT_TRUE(
        Has(trainer.Answer(next), KeepRow{{next, next, 1, true}, TrialMode::Course, 700, 5000}));
    // The two second default belongs to the course. Back in the quiz, an answer time of 0 is
    // reported as 0.
    trainer.session.LeaveCourse();
    EXPECT_EQ(trainer.session.SetAnswerTime(0ms), Effects{});
    EXPECT_EQ(trainer.session.AnswerWindow(), 0ms);
}

// "Test yourself": each tone once, nothing said about an answer, the noise between questions,
// the result after the last; every row in the assessment's mode.
TEST(TrainingSessionAssessment, EachQuestionOnceThenTheNoiseThenTheNextAndTheResultAtTheEnd) {
    // The plan's tones are first sub-steps of groups 0, 5 and 10. No answer window is started, so
    // a question waits as long as the user needs, and the row for its answer is expected without a
    // window.
    Trainer trainer;
    const std::vector<int> plan{0, 30, 60};
    const Effects started = trainer.session.StartAssessment(plan);
    EXPECT_EQ(started, (Effects{AssessmentRunning{true}, Say{Line::AssessmentQuestion, 1, 3},
                                DrawQuestionSet{}, PlayTone{0, ToneSource::QuestionSet, true},
                                StartReactionClock{}}));
    EXPECT_EQ(trainer.session.CurrentMode(), Mode::Assessment);
    const Effects answered = trainer.Answer(0);
    EXPECT_EQ(answered, (Effects{KeepRow{{0, 0, 1, true}, TrialMode::Assessment, 700}, PlayNoise{},
                                 StartTimer{Timer::AssessmentGap, 1000ms}}));
    EXPECT_TRUE(trainer.Answer(0).empty()) << "one answer per question";
    EXPECT_TRUE(
        Has(trainer.Fire(Timer::AssessmentGap), PlayTone{30, ToneSource::QuestionSet, true}));
    // One sub-step off: 30 and 31 both belong to group 5. The last answer, 66, is six away from 60
    // and so in the next group.
    trainer.Answer(31);
    trainer.Fire(Timer::AssessmentGap);
    const Effects last = trainer.Answer(66);
    EXPECT_TRUE(Has(last, AssessmentRunning{false}));
    const std::vector<ShowAssessmentResult> results = All<ShowAssessmentResult>(last);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].result.questions, 3);
    // The answers lie 0, 1 and 6 sub-steps from their tones, and two of the three count as exact.
    EXPECT_EQ(results[0].result.exact, 2);
    EXPECT_FALSE(trainer.session.AssessmentOn());
    ASSERT_EQ(trainer.rows.size(), 3U);
    EXPECT_EQ(trainer.rows[2].mode, TrialMode::Assessment);
}

// Ended after one answer of two, while the gap before the second question is running. The timer
// has to be stopped with the test, or its firing would ask a question in whatever mode comes next.
TEST(TrainingSessionAssessment, EndedEarlyItStopsItsTimerAndShowsNoResult) {
    Trainer trainer;
    trainer.session.StartAssessment({0, 30});
    trainer.Answer(0);
    const Effects ended = trainer.session.EndAssessment();
    EXPECT_EQ(ended, (Effects{StopTimer{Timer::AssessmentGap}, AssessmentRunning{false},
                              Say{Line::AssessmentEndedEarly}}));
    EXPECT_TRUE(trainer.Fire(Timer::AssessmentGap).empty());
}

// A preset's run with two practice trials before two scored ones, each from its own set and
// octave at its own level.
std::vector<pitchtest::PlannedTrial> PresetPlan() {
    // Tones, octaves and the scored trials' levels all differ, so a row or result tied to the
    // wrong trial shows up in the comparison.
    return {{1, 0, true, 0, 3, "sine", 0},
            {2, 0, true, 30, 5, "sine", 0},
            {3, 1, false, 60, 2, "piano", -4},
            {4, 1, false, 12, 6, "piano", -7}};
}

// Only the id, which rows and results carry, and the noise setting are given; the other fields
// keep their defaults.
pitchtest::TestPreset Preset(bool noiseBetween) {
    pitchtest::TestPreset preset;
    preset.id = "naming-test";
    preset.noiseBetween = noiseBetween;
    return preset;
}

// Practice trials are played and answered with a word of their own, and neither kept nor
// scored; each scored answer is a row naming the preset and where its tone played; the result
// holds the scored answers alone. The noise between trials only where the preset has it.
TEST(TrainingSessionPreset, PracticeFirstUnkeptThenScoredRowsNamingThePresetAndTheirTrial) {
    // Both settings take the same path; the noise itself and the length of the gap, 1000 ms with
    // it and 300 ms without, are what differ.
    for (const bool noise : {true, false}) {
        SCOPED_TRACE(noise);
        Trainer trainer;
        const std::vector<pitchtest::PlannedTrial> plan = PresetPlan();
        const Effects started = trainer.session.StartPresetTest(Preset(noise), plan);
        // A planned tone is asked for with its whole trial, as octave, sound and level come from
        // the plan and not from a drawn set.
        EXPECT_EQ(started, (Effects{AssessmentRunning{true}, Say{Line::PresetPractice, 1, 2},
                                    PlayPlannedTone{plan[0]}, StartReactionClock{}}));
        ASSERT_NE(trainer.session.RunningPreset(), nullptr);
        EXPECT_EQ(trainer.session.OnlyAnswerOfGroup(0), 0);
        const Effects practiced = trainer.Answer(5);
        EXPECT_FALSE(HasKind<KeepRow>(practiced));
        EXPECT_EQ(HasKind<PlayNoise>(practiced), noise);
        EXPECT_TRUE(Has(practiced, StartTimer{Timer::AssessmentGap, noise ? 1000ms : 300ms}));
        EXPECT_TRUE(Has(trainer.Fire(Timer::AssessmentGap), Say{Line::PresetPractice, 2, 2}));
        trainer.Answer(30);
        // The third trial of the plan is announced as 1 of 2: practice and scored trials are
        // counted apart.
        const Effects scored = trainer.Fire(Timer::AssessmentGap);
        EXPECT_TRUE(Has(scored, Say{Line::PresetTrial, 1, 2}));
        EXPECT_TRUE(Has(scored, PlayPlannedTone{plan[2]}));
        // The plan's tone in group 10 is 60, that is 10 * 6. The answer that follows, 66, is in
        // group 11 and so wrong.
        EXPECT_EQ(trainer.session.OnlyAnswerOfGroup(10), 60);
        trainer.Answer(66);
        trainer.Fire(Timer::AssessmentGap);
        const Effects last = trainer.Answer(12);
        EXPECT_FALSE(trainer.session.AssessmentOn());
        EXPECT_EQ(trainer.session.RunningPreset(), nullptr);
        // Noise separates two trials, so none follows the last one even when the preset asks for
        // it.
        EXPECT_FALSE(HasKind<PlayNoise>(last));
        const std::vector<ShowPresetResult> results = All<ShowPresetResult>(last);
        ASSERT_EQ(results.size(), 1U);
        EXPECT_EQ(results[0].preset, "naming-test");
        ASSERT_EQ(results[0].answers.size(), 2U);
        EXPECT_EQ(results[0].answers[0].answer, 66);
        EXPECT_EQ(results[0].answers[0].trial.levelDb, -4);
        EXPECT_EQ(results[0].answers[1].trial.octave, 6);
        // Four answers were given, but the two practice ones left no row. That is also why row 0
        // is compared with the plan's entry 2 below.
        ASSERT_EQ(trainer.rows.size(), 2U);
        for (std::size_t at = 0; at < 2; ++at) {
            EXPECT_EQ(trainer.rows[at].mode, TrialMode::Assessment);
            EXPECT_EQ(trainer.rows[at].preset, "naming-test");
            ASSERT_TRUE(trainer.rows[at].planned);
            EXPECT_TRUE(SameTrial(*trainer.rows[at].planned, plan[2 + at]));
        }
        EXPECT_FALSE(trainer.rows[0].answer.correct);
        EXPECT_TRUE(trainer.rows[1].answer.correct);
    }
}

// Ended during its practice, nothing is kept or shown; the short test cannot start under it.
TEST(TrainingSessionPreset, EndedEarlyShowsNoResultAndKeepsNothing) {
    // A refused start returns no effects and leaves the running test in place. The one answer
    // given is a practice answer, so there is nothing to keep when the test is ended.
    Trainer trainer;
    trainer.session.StartPresetTest(Preset(true), PresetPlan());
    EXPECT_TRUE(trainer.session.StartAssessment({5}).empty());
    EXPECT_TRUE(trainer.session.StartPresetTest(Preset(true), PresetPlan()).empty());
    trainer.Answer(0);
    const Effects ended = trainer.session.EndAssessment();
    EXPECT_FALSE(HasKind<ShowPresetResult>(ended));
    EXPECT_TRUE(trainer.Fire(Timer::AssessmentGap).empty());
    EXPECT_TRUE(trainer.rows.empty());
}

// Every transition that makes no sense under "Test yourself" is refused.
TEST(TrainingSessionAssessment, NothingElseAsksReplaysOrSwitchesModesUnderIt) {
    using Event = std::function<Effects(CTrainingSession&)>;
    // Each entry calls the session directly, so the effects checked are the event's own. To cover
    // another action that must be refused during a test, add it here.
    const std::vector<std::pair<const char*, Event>> events{
        {"Start",
         [](CTrainingSession& s) {
             return s.Start(Groups({0, 9}));
         }},
        {"Replay", [](CTrainingSession& s) { return s.Replay(); }},
        {"Test mode", [](CTrainingSession& s) { return s.ToggleTestMode(); }},
        {"another test", [](CTrainingSession& s) { return s.StartAssessment({5}); }},
        {"all frequencies", [](CTrainingSession& s) { return s.AllFrequencies(); }},
    };
    for (const auto& [name, event] : events) {
        // A new trainer for each event keeps one from hiding another's effect. The mode is checked
        // as well, since an event could change state and still return nothing.
        Trainer trainer;
        trainer.session.StartAssessment({0, 30});
        EXPECT_TRUE(event(trainer.session).empty()) << name;
        EXPECT_EQ(trainer.session.CurrentMode(), Mode::Assessment) << name;
    }
}

// The faults one mode's state or timer left to another, each a row: the state it starts from,
// the event, what must follow and what must not.
struct ModeFault {
    // Becomes part of the test's name, where googletest accepts letters, digits and underscores;
    // it must also be unique in the table.
    const char* name;
    // Effects produced here are not judged; only those of the event are.
    std::function<void(Trainer&)> setUp;
    std::function<Effects(Trainer&)> event;
    // Looked up with Has, so order and extra effects do not matter.
    std::vector<Effect> must;
    // Also matched by value: forbidding a timer with one length does not forbid it with another.
    std::vector<Effect> mustNot;
    // Checks the state left behind, which the effects cannot show. Rows that leave it out pass by
    // this default.
    std::function<bool(const Trainer&)> holds = [](const Trainer&) { return true; };
};

// Adds nothing of its own; it only gives the suite its parameter type.
class TrainingSessionModeFaults : public testing::TestWithParam<ModeFault> {};

TEST_P(TrainingSessionModeFaults, AreRefusedInOnePlace) {
    const ModeFault& fault = GetParam();
    Trainer trainer;
    fault.setUp(trainer);
    const Effects effects = fault.event(trainer);
    for (const Effect& effect : fault.must) {
        EXPECT_TRUE(Has(effects, effect)) << "missing effect #" << effect.index();
    }
    for (const Effect& effect : fault.mustNot) {
        EXPECT_FALSE(Has(effects, effect)) << "unwanted effect #" << effect.index();
    }
    EXPECT_TRUE(fault.holds(trainer));
}

// In each row the set-up leaves a question or timer open and the event then collides with it. An
// event made of several steps joins their effects into one list, so an unwanted effect is caught
// at whichever step it comes.
const ModeFault kModeFaults[] = {
    {"CourseQuestionInsideAssessment",
     [](Trainer& t) {
         // This leaves CourseNext running when the assessment starts. Its firing must not draw a
         // course question in the middle of the test.
         AnswerInSilentRound(t);
         t.session.StartAssessment({0, 30});
     },
     [](Trainer& t) { return t.Fire(Timer::CourseNext); },
     {},
     {DrawQuestionSet{}},
     [](const Trainer& t) {
         return t.session.CurrentMode() == Mode::Assessment &&
                !t.session.TimerRunning(Timer::CourseNext);
     }},
    {"StartSkipsAnOpenCourseQuestion",
     [](Trainer& t) {
         t.session.EnterCourse(course::CCourse(9));
         t.Start();
     },
     [](Trainer& t) { return t.Start(); },
     {Say{Line::AnswerCourseQuestionFirst}},
     {DrawQuestionSet{}},
     [](const Trainer& t) { return t.session.Quiz().AwaitingAnswer(); }},
    {"ReplayRestartsTheCoursesAnswerClock",
     [](Trainer& t) {
         t.session.EnterCourse(course::CCourse(9));
         t.Start();
     },
     [](Trainer& t) { return t.session.Replay(); },
     {HoldReactionClock{}},
     {StartReactionClock{}, StartTimer{Timer::AnswerWindow, course::kDefaultAnswerWindow},
      StopTimer{Timer::AnswerWindow}},
     [](const Trainer& t) { return t.session.TimerRunning(Timer::AnswerWindow); }},
    {"RangeButtonUndoneBySilentRoundsNextQuestion",
     [](Trainer& t) { AnswerInSilentRound(t); },
     [](Trainer& t) {
         // The new range stops the pending question, so the firing that comes afterwards finds no
         // timer of the session's and changes nothing.
         Effects effects = t.session.SetRange(3);
         const Effects later = t.Fire(Timer::CourseNext);
         effects.insert(effects.end(), later.begin(), later.end());
         return effects;
     },
     {StopTimer{Timer::CourseNext}, Say{Line::Range, 3}},
     {DrawQuestionSet{}},
     [](const Trainer& t) { return t.session.Quiz().Range() == 3; }},
    {"MixChangedMidQuestionMovesItsReplays",
     [](Trainer& t) {
         t.session.SetAnswerTime(2s);
         t.Start();
         t.Answer(t.Target() + 1);
     },
     [](Trainer& t) {
         // Three ways to hear the open question again, in this order: after the wrong guess's
         // pause, by Replay, and after a late miss. Braces evaluate from left to right, so Replay
         // comes before the window runs out. None may draw a new set; tone 54 is the fixed draw's
         // target.
         Effects effects = t.Fire(Timer::WrongGuessPause);
         for (const Effects& more : {t.session.Replay(), t.Fire(Timer::AnswerWindow)}) {
             effects.insert(effects.end(), more.begin(), more.end());
         }
         return effects;
     },
     {PlayTone{54}},
     {DrawQuestionSet{}}},
    {"WindowInFrontWhenTheAnswerTimeRunsOut",
     [](Trainer& t) {
         t.session.SetAnswerTime(2s);
         t.Start();
     },
     [](Trainer& t) { return t.Fire(Timer::AnswerWindow, true); },
     {Say{Line::PressStartButton}},
     {Say{Line::TooLate, 2000}, PlayTone{54}},
     [](const Trainer& t) { return t.rows.empty() && !t.session.Quiz().AwaitingAnswer(); }},
    {"CourseMovedByAnAnswerTheLogDidNotKeep",
     [](Trainer& t) {
         t.logKeeps = false;
         EnterSilentRound(t);
         t.Start();
     },
     [](Trainer& t) { return t.Answer(t.Target()); },
     {},
     {},
     [](const Trainer& t) {
         // The row was handed over once, but the log refused it. The count therefore still shows
         // the 24 of the finished round; a kept answer would have made it 1.
         return t.rows.size() == 1 && t.session.Course().AnsweredInRound() == course::kRoundLength;
     }},
};

// Makes one test of each table row, so a failing row is named and the others still run.
INSTANTIATE_TEST_SUITE_P(Faults, TrainingSessionModeFaults, testing::ValuesIn(kModeFaults),
                         [](const testing::TestParamInfo<ModeFault>& info) {
                             return std::string(info.param.name);
                         });

// The question asked by the course must not stay open in the quiz, where an answer to it would be
// judged and kept under the wrong mode. So its window is stopped and the user is asked to press
// Start.
TEST(TrainingSessionModes, LeavingTheCourseGivesTheQuizItsDrawAndClosesTheQuestion) {
    Trainer trainer;
    trainer.session.EnterCourse(course::CCourse(9));
    trainer.Start();
    const Effects left = trainer.session.LeaveCourse();
    EXPECT_TRUE(Has(left, StopTimer{Timer::AnswerWindow}));
    EXPECT_TRUE(Has(left, Say{Line::PressStartButton}));
    EXPECT_FALSE(trainer.session.Quiz().AwaitingAnswer());
    EXPECT_EQ(trainer.session.CurrentMode(), Mode::Quiz);
    // The word for an assessment is "test", which differs from the enumerator's name.
    EXPECT_EQ(progress::TrialModeWord(TrialMode::Quiz), "quiz");
    EXPECT_EQ(progress::TrialModeWord(TrialMode::Course), "course");
    EXPECT_EQ(progress::TrialModeWord(TrialMode::Assessment), "test");
}

// A key naming a group answers at once only where the open question's pool holds one tone of
// that group: the quiz at range 2 holds two, the course's first level and a plan of "Test
// yourself" one; with no question awaiting an answer there is none.
TEST(TrainingSessionKeys, OnlyAQuestionWithOneToneOfTheGroupTakesItAtOnce) {
    const int la = 9;
    struct Case {
        const char* what;
        std::function<void(CTrainingSession&)> setUp;
        // The tone a key for this group may answer with at once, or nullopt where the key alone
        // does not settle it.
        std::optional<int> la1;
    };
    const Case cases[] = {
        {"no question", [](CTrainingSession&) {}, std::nullopt},
        {"quiz, two sub-steps",
         [](CTrainingSession& s) {
             // At range 2 the pool holds the first two sub-steps of the group, 54 and 55, so the
             // group alone does not name one tone.
             s.SetRange(2);
             s.Start(Groups({la}));
         },
         std::nullopt},
        {"quiz, group not in the pool",
         [](CTrainingSession& s) {
             s.SetRange(2);
             s.Start(Groups({0}));
         },
         std::nullopt},
        {"quiz answered right",
         [](CTrainingSession& s) {
             s.SetRange(2);
             s.Start(Groups({la}));
             s.Answer(ToneIndex(la, 1), 500);
         },
         std::nullopt},
        {"Test mode",
         [](CTrainingSession& s) {
             s.Start(Groups({la}));
             s.ToggleTestMode();
         },
         std::nullopt},
        {"course's first level",
         [](CTrainingSession& s) {
             s.EnterCourse(course::CCourse(la));
             // Nothing needs to be ticked: the course brings its own tones.
             s.Start(TickedGroups{});
         },
         ToneIndex(la, 1)},
        {"Test yourself",
         [](CTrainingSession& s) {
             // Tone 30 belongs to group 5, so 54 is the plan's one tone in group 9.
             s.StartAssessment({ToneIndex(la, 1), 30});
         },
         ToneIndex(la, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trainer trainer;
        c.setUp(trainer.session);
        EXPECT_EQ(trainer.session.OnlyAnswerOfGroup(la), c.la1);
    }
}

} // namespace
