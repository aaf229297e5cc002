// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's thread: jobs in order to the file, waiting for one, another trainer's lock, a log
// that fails, and jobs still queued at the end.
#include "tests/progress/progress_fixture.h"

#include "core/progress/trial_writer.h"

#include <sqlite3.h>

#include <fstream>
#include <future>
#include <latch>
#include <mutex>
#include <numeric>
#include <optional>
#include <utility>

using namespace progress;
using Ticket = TrialWriter::Ticket;

namespace {

// Far enough never to come in a test that works; only one that hangs reaches it.
std::chrono::steady_clock::time_point Later() {
    return std::chrono::steady_clock::now() + std::chrono::minutes(1);
}

Trial Answer(std::int64_t session, std::int64_t timeMs) {
    return Row(timeMs, session, "piano", "quiz", "la4", "la4", 1, true, 900, false);
}

// What the completion callback was told, in the order it was told.
class Outcomes {
public:
    TrialWriter::Completion Callback() {
        return [this](Ticket ticket, const Status& status) {
            const std::lock_guard lock(m_mutex);
            m_outcomes.emplace_back(ticket, status);
        };
    }
    std::vector<std::pair<Ticket, Status>> Get() {
        const std::lock_guard lock(m_mutex);
        return m_outcomes;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<Ticket, Status>> m_outcomes;
};

class TrialWriterTest : public ProgressTest {
protected:
    std::int64_t RowsInFile() {
        auto log = OpenLog();
        return log ? log->Count(Filter{}).value() : -1;
    }

    const std::string m_path = PathOf("progress.sqlite");
    Outcomes m_outcomes;
};

// A session taken by one job numbers the rows of the jobs after it, as a run of the trainer
// needs: the number lives in state that only jobs touch.
TEST_F(TrialWriterTest, JobsRunInOrderAndEveryRowReachesTheFile) {
    constexpr int kRows = 40;
    // Touched by the jobs alone until WaitFor, and outliving the writer.
    std::optional<std::int64_t> session;
    std::vector<int> ran;
    TrialWriter writer(m_path, m_outcomes.Callback());
    writer.Submit([&](TrialLog& log) {
        auto started = log.StartSession(kNowMs);
        if (!started) {
            return Status(started.error());
        }
        session = started.value();
        return Status(Done{});
    });
    Ticket last = 0;
    for (int i = 0; i < kRows; ++i) {
        last = writer.Submit([&, i](TrialLog& log) {
            ran.push_back(i);
            return log.Append(Answer(*session, kNowMs + i));
        });
    }
    EXPECT_EQ(last, kRows + 1);
    ASSERT_TRUE(writer.WaitFor(last, Later()));
    EXPECT_EQ(writer.Written(), last);

    const auto outcomes = m_outcomes.Get();
    ASSERT_EQ(outcomes.size(), kRows + 1);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].first, i + 1);
        EXPECT_TRUE(outcomes[i].second) << outcomes[i].second.error().cause;
    }
    std::vector<int> inOrder(kRows);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(ran, inOrder);

    std::vector<Trial> expected;
    for (int i = 0; i < kRows; ++i) {
        expected.push_back(Answer(*session, kNowMs + i));
    }
    std::vector<Trial> rows;
    ASSERT_TRUE(OpenLog()->ForEach(Filter{}, [&](const Trial& trial) {
        rows.push_back(trial);
        return true;
    }));
    EXPECT_EQ(rows, expected);
}

// The row is in the file when WaitFor returns: a question may follow it.
TEST_F(TrialWriterTest, WaitForReturnsOnceTheJobHasEnded) {
    TrialWriter writer(m_path, m_outcomes.Callback());
    std::promise<void> release;
    const Ticket held = writer.Submit([gate = release.get_future().share()](TrialLog& log) {
        gate.wait();
        return log.Append(Answer(1, kNowMs));
    });
    const Ticket next = writer.Append(Answer(1, kNowMs + 1));
    EXPECT_FALSE(writer.WaitFor(held, std::chrono::steady_clock::now()));
    EXPECT_EQ(writer.Written(), 0);

    release.set_value();
    ASSERT_TRUE(writer.WaitFor(held, Later()));
    EXPECT_GE(writer.Written(), held);
    ASSERT_TRUE(writer.WaitFor(next, Later()));
    EXPECT_EQ(RowsInFile(), 2);
    // The completion has been told of a job by the time WaitFor sees it ended.
    EXPECT_EQ(m_outcomes.Get().size(), 2);
}

// Another trainer holds the write lock: the worker waits for it, the caller does not.
TEST_F(TrialWriterTest, ASubmitDoesNotWaitForAnotherTrainersLock) {
    ASSERT_TRUE(OpenLog());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    TrialWriter writer(m_path, {.busyTimeoutMs = 60000}, m_outcomes.Callback());
    std::latch writing(1);
    writer.Submit([&writing](TrialLog& log) {
        writing.count_down();
        return log.Append(Answer(1, kNowMs));
    });
    writing.wait();
    const Ticket next = writer.Append(Answer(1, kNowMs + 1));
    // Still behind the lock, which this thread holds, yet the Append above has returned.
    EXPECT_EQ(writer.Written(), 0);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(writer.WaitFor(next, Later()));
    EXPECT_EQ(RowsInFile(), 2);
    for (const auto& [ticket, status] : m_outcomes.Get()) {
        EXPECT_TRUE(status) << ticket << ": " << status.error().cause;
    }
}

// Each job fails with the file and the cause, and the writer goes on to the next.
TEST_F(TrialWriterTest, ALogThatCannotBeOpenedFailsEachJobThroughTheCompletion) {
    std::ofstream(PathOf("a-file")) << "not a folder";
    const std::string path = PathOf("a-file/progress.sqlite");
    TrialWriter writer(path, m_outcomes.Callback());
    writer.Append(Answer(1, kNowMs));
    ASSERT_TRUE(writer.WaitFor(writer.Append(Answer(1, kNowMs + 1)), Later()));

    const auto outcomes = m_outcomes.Get();
    ASSERT_EQ(outcomes.size(), 2);
    for (const auto& [ticket, status] : outcomes) {
        ASSERT_FALSE(status) << ticket;
        EXPECT_EQ(status.error().file, path);
        EXPECT_NE(status.error().cause.find("cannot create its folder"), std::string::npos)
            << status.error().cause;
    }
}

TEST_F(TrialWriterTest, DestroyingTheWriterRunsTheJobsStillQueued) {
    constexpr int kRows = 20;
    std::promise<void> release;
    {
        TrialWriter writer(m_path, m_outcomes.Callback());
        writer.Submit([gate = release.get_future().share()](TrialLog&) {
            gate.wait();
            return Status(Done{});
        });
        for (int i = 0; i < kRows; ++i) {
            writer.Append(Answer(1, kNowMs + i));
        }
        release.set_value();
    }
    EXPECT_EQ(m_outcomes.Get().size(), kRows + 1);
    EXPECT_EQ(RowsInFile(), kRows);
}

} // namespace
