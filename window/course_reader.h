// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/course/course.h"
#include "core/progress/result.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// Reads the course from the progress log on a thread of its own, so that the window answers
// while a long log is replayed. Each reading opens the log for itself. Only the latest reading's
// result is handed over, on the receiver's thread; an earlier one still running is asked to stop
// and its result dropped.
class CCourseReader {
public:
    using Delivery = std::function<void(progress::Result<course::CCourse>)>;

    // `receiver` lives on the thread that takes the results, and outlives the reader.
    // `beforeReading` runs on the reading's thread before the log is read (a test holds it).
    CCourseReader(QObject* receiver, std::function<void()> beforeReading);
    // Stops the readings still running and waits for them.
    ~CCourseReader();
    CCourseReader(const CCourseReader&) = delete;
    CCourseReader& operator=(const CCourseReader&) = delete;

    // The course of the log at `path`, starting from `startGroup` when it has no course rows.
    void Start(const std::string& path, int startGroup, Delivery delivery);
    // Whether a reading's result is still to come.
    bool Reading() const { return m_reading; }

private:
    struct Running {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    QObject* m_receiver;
    std::function<void()> m_beforeReading;
    std::vector<Running> m_running;
    std::uint64_t m_latest = 0;
    bool m_reading = false;
    // Set false when the reader goes, for results already on their way to the receiver.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
