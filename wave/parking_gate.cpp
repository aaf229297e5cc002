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

void CParkingGate::Resume() {
    std::lock_guard lock(m_lock);
    m_parked.store(false);
    m_resumed = true;
    m_changed.notify_all();
}

void CParkingGate::WaitParked() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_parked.load(); });
}
