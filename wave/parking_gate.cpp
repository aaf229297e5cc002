/*
 * Passes a worker thread between parked and running with one mutex, one condition variable and a
 * resumed flag that each finished park consumes. The worker blocks until Resume sets the flag, or
 * until Wake does during an idle park. Parking and release are announced on the same condition
 * variable, so each wait tests its own predicate.
 */
#include "wave/parking_gate.h"

void CParkingGate::AwaitFirstResume() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_resumed; });
    m_resumed = false;
}

void CParkingGate::Park() {
    std::unique_lock lock(m_lock);
    m_parked.store(true);
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_resumed; });
    m_resumed = false;
}

void CParkingGate::ParkIdle(std::uint32_t seen) {
    std::unique_lock lock(m_lock);
    // Wake counts under this lock, so a wake either comes before this test or finds the
    // worker parked.
    if (m_wakes.load() != seen) {
        return;
    }
    m_idle = true;
    m_parked.store(true);
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_resumed; });
    m_resumed = false;
    m_idle = false;
}

bool CParkingGate::IdleParked() {
    std::lock_guard lock(m_lock);
    return m_idle;
}

void CParkingGate::Resume() {
    std::lock_guard lock(m_lock);
    m_parked.store(false);
    m_idle = false;
    m_resumed = true;
    m_changed.notify_all();
}

void CParkingGate::Wake() {
    std::lock_guard lock(m_lock);
    m_wakes.fetch_add(1);
    if (m_idle) {
        m_parked.store(false);
        // Cleared here as well, so IdleParked turns false before the worker runs.
        m_idle = false;
        m_resumed = true;
        m_changed.notify_all();
    }
}

void CParkingGate::WaitParked() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_parked.load(); });
}
