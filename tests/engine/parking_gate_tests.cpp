// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/parking_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// The gate a worker parks at when it has nothing to move.
namespace {

using namespace std::chrono_literals;

// Waits, yielding, until the condition holds; false after a limit that only tells a hang from
// a slow machine.
template <typename Condition> bool Await(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// A wake that comes while the worker is deciding whether to park idle is never lost: either the
// worker sees it and does not park, or it parks and the wake ends the park. Round after round
// the worker reads the wake count and decides while the controller wakes it after a delay that
// differs from round to round, and two more threads keep asking the gate whether the worker is
// parked, so that the wake lands on every step of the decision. A lost wake leaves the worker
// parked for good: the round never ends, and the test ends it with Resume.
TEST(ParkingGate, AWakeWhileTheWorkerDecidesToParkIdleIsNeverLost) {
    constexpr int kRounds = 40000;
    CParkingGate gate;
    std::atomic<int> deciding{0}; // the round whose wake count the worker has read
    std::atomic<int> finished{0}; // the last round whose idle park has ended or not begun
    std::atomic<bool> stop{false};
    std::atomic<int> delay{0}; // counted up to delay the wake by a little more each round

    std::thread worker([&] {
        for (int round = 1; round <= kRounds && !stop.load(); ++round) {
            const std::uint32_t seen = gate.Wakes();
            deciding.store(round);
            gate.ParkIdle(seen);
            finished.store(round);
        }
    });
    const auto ask = [&] {
        while (!stop.load()) {
            gate.IdleParked();
        }
    };
    std::thread asker(ask);
    std::thread secondAsker(ask);

    int lostAt = 0;
    for (int round = 1; round <= kRounds; ++round) {
        if (!Await([&] { return deciding.load() == round; })) {
            lostAt = round;
            break;
        }
        for (int spin = round % 256; spin > 0; --spin) {
            delay.fetch_add(1, std::memory_order_relaxed);
        }
        gate.Wake();
        if (!Await([&] { return finished.load() == round; })) {
            lostAt = round;
            break;
        }
    }
    stop.store(true);
    gate.Resume(); // frees a worker that a lost wake left parked
    worker.join();
    asker.join();
    secondAsker.join();
    EXPECT_EQ(lostAt, 0) << "the wake of round " << lostAt << " was lost: the worker stayed parked";
}
