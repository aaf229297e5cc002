// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/thread_role.h"
#include "tests/engine/memory_stores.h"
#include "tests/support/late_sound_output.h"
#include "wave/wave_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Runs `work` on a thread of its own, marked with `role` first (unless None), so that no mark
// is left on the test's thread.
void OnThreadOfRole(ThreadRole role, const std::function<void()>& work) {
    std::thread([&] {
        if (role != ThreadRole::None) {
            EnterThreadRole(role, "the test");
        }
        work();
    }).join();
}

struct RoleCase {
    const char* name;
    ThreadRole actual;
    ThreadRole expected;
    // What the abort says; none when the call is in its place.
    std::optional<std::string> message;
};

} // namespace

// The death tests re-run the test binary, rather than fork a process that has threads.
class ThreadRoleCheck : public ::testing::TestWithParam<RoleCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(ThreadRoleCheck, AbortsNamingTheRoleExpectedOnlyWhenRunOnAnother) {
    const RoleCase c = GetParam();
    const auto check = [&] { CheckThreadRole(c.expected, "Work()"); };
    if (c.message) {
        EXPECT_DEATH(OnThreadOfRole(c.actual, check), *c.message);
    } else {
        OnThreadOfRole(c.actual, check);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roles, ThreadRoleCheck,
    ::testing::Values(
        RoleCase{"FillerWorkOnTheCallback", ThreadRole::Callback, ThreadRole::Filler,
                 "Work\\(\\) ran on the sound callback; it belongs to the filler"},
        RoleCase{"HandBackOnTheFiller", ThreadRole::Filler,
                 ThreadRole::Callback | ThreadRole::Control,
                 "ran on the filler; it belongs to the controlling thread or the sound callback"},
        RoleCase{"ControlOnTheFeeder", ThreadRole::Feeder, ThreadRole::Control,
                 "ran on the feeder; it belongs to the controlling thread"},
        // Only the threads the engine starts are marked when they begin: an unmarked one is
        // never taken for a worker.
        RoleCase{"FillerWorkOnAnUnmarkedThread", ThreadRole::None, ThreadRole::Filler,
                 "ran on an unmarked thread; it belongs to the filler"},
        RoleCase{"ControlOnAnUnmarkedThread", ThreadRole::None, ThreadRole::Control, {}},
        RoleCase{"HandBackOnTheCallback",
                 ThreadRole::Callback,
                 ThreadRole::Callback | ThreadRole::Control,
                 {}},
        RoleCase{
            "WriteOnTheFeeder", ThreadRole::Feeder, ThreadRole::Feeder | ThreadRole::Control, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThreadRoleEnter, MarksAnUnmarkedThreadOnceAndAbortsWhenItComesBackWithAnother) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OnThreadOfRole(ThreadRole::None, [] {
        EnterThreadRole(ThreadRole::Control, "Open()");
        EnterThreadRole(ThreadRole::Control, "Start()");
        EXPECT_EQ(CurrentThreadRole(), ThreadRole::Control);
    });
    EXPECT_DEATH(OnThreadOfRole(ThreadRole::Callback,
                                [] { EnterThreadRole(ThreadRole::Control, "Open()"); }),
                 "Open\\(\\) ran on the sound callback; it belongs to the controlling thread");
}

namespace {

// A source that runs a hook on the filler at its first read there: the reads before it are the
// player's priming, on the controlling thread in Open.
class CHookedSource final : public CWaveDataStore {
public:
    explicit CHookedSource(std::function<void()> onRead) : m_onRead(std::move(onRead)) {}

    void Read(std::uint8_t* block, std::uint32_t& length) override {
        if (m_reads++ == CWaveIOBase::kPrimedBuffers) {
            m_onRead();
        }
        std::fill_n(block, length, std::uint8_t{0x80});
    }
    void GetFormat(std::uint32_t& rate, std::uint16_t& bits, std::uint16_t& channels) override {
        rate = 8000;
        bits = 8;
        channels = 1;
    }
    bool Seek(std::int32_t, bool) override { return true; }

private:
    std::function<void()> m_onRead;
    std::size_t m_reads = 0;
};

// A control operation called back from a worker would wait for that very worker to park: the
// engine would hang. With the checks compiled in, it aborts at once instead.
enum class Caller { Filler, Feeder };

void CallStopFrom(Caller caller) {
    auto device = std::make_shared<CLateSoundOutput>(0ms);
    CWavePlayer player(device);
    CHookedSource store([&] {
        if (caller == Caller::Filler) {
            player.Stop();
        }
    });
    device->OnWrite([&](const SoundBuffer&) {
        if (caller == Caller::Feeder) {
            player.Stop();
        }
    });
    player.Open(&store);
    player.Start();
    std::this_thread::sleep_for(5s);
}

} // namespace

class ThreadRoleEngine : public ::testing::TestWithParam<std::pair<Caller, const char*>> {
protected:
    void SetUp() override {
        if (!kThreadRoleChecks) {
            GTEST_SKIP() << "thread roles are checked only in builds without NDEBUG or with "
                            "AUDELO_THREAD_ROLE_CHECKS";
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_P(ThreadRoleEngine, AControlOperationCalledFromAWorkerAborts) {
    EXPECT_DEATH(CallStopFrom(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Workers, ThreadRoleEngine,
    ::testing::Values(
        std::pair{
            Caller::Filler,
            "CWaveIOBase::Stop\\(\\) ran on the filler; it belongs to the controlling thread"},
        std::pair{Caller::Feeder,
                  "CWaveIOBase::Stop\\(\\) ran on the feeder; it belongs to the controlling "
                  "thread"}),
    [](const auto& info) {
        return std::string(info.param.first == Caller::Filler ? "Filler" : "Feeder");
    });
