// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/course_reader.h"

#include "core/course/course_log.h"
#include "core/progress/trial_log.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

// Runs each reading on its own jthread and posts the result to the receiver's event loop, where
// `deliver` decides whether it still counts. The worker uses copies of what it needs and never
// touches the reader's fields. m_latest and m_reading are plain values without a lock, so Start
// has to be called on the receiver's thread too.
CCourseReader::CCourseReader(QObject* receiver, std::function<void()> beforeReading)
    : m_receiver(receiver), m_beforeReading(std::move(beforeReading)) {}

CCourseReader::~CCourseReader() {
    *m_alive = false;
    // Each jthread asks its reading to stop and waits for it as it goes.
    m_running.clear();
}

void CCourseReader::Start(const std::string& path, int startGroup, Delivery delivery) {
    for (Running& running : m_running) {
        running.thread.request_stop();
    }
    // Readings that have ended are joined at once; the others end soon, asked to stop.
    std::erase_if(m_running, [](const Running& running) { return running.ended->load(); });
    // Numbers tell readings apart: if reading 1 has already queued its result when reading 2
    // starts, `deliver` finds 1 != 2 and drops it.
    const std::uint64_t reading = ++m_latest;
    m_reading = true;
    // Shared with the worker, since the Running that holds it may move inside the vector.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto deliver = [this, reading, alive = std::weak_ptr<bool>(m_alive),
                    delivery = std::move(delivery)](progress::Result<course::CCourse> result) {
        const std::shared_ptr<bool> living = alive.lock();
        if (!living || !*living || reading != m_latest) {
            return;
        }
        // Cleared before the delivery runs, so a delivery that calls Start leaves m_reading true.
        m_reading = false;
        delivery(std::move(result));
    };
    std::jthread thread([path, startGroup, ended, before = m_beforeReading, receiver = m_receiver,
                         deliver = std::move(deliver)](std::stop_token stop) mutable {
        if (before) {
            before();
        }
        // A log that fails to open is a result as well, and its error reaches the delivery the
        // same way.
        auto result = [&]() -> progress::Result<course::CCourse> {
            auto log = progress::TrialLog::Open(path);
            if (!log) {
                return log.error();
            }
            return course::LoadCourse(*log.value(), startGroup, stop);
        }();
        // A stopped reading posts nothing; m_reading stays true for the newer one.
        if (!stop.stop_requested()) {
            QMetaObject::invokeMethod(
                receiver,
                [deliver = std::move(deliver), result = std::move(result)]() mutable {
                    deliver(std::move(result));
                },
                Qt::QueuedConnection);
        }
        ended->store(true);
    });
    m_running.push_back({std::move(thread), std::move(ended)});
}
