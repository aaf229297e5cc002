// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave_io_base.h"

#include "platform/sound/realtime_scheduling.h"
#include "platform/sound/thread_role.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(20);
constexpr auto kHandBackPoll = std::chrono::milliseconds(1);

} // namespace

void WaveDeviceCallback(SoundMessage message, void* instance, SoundBuffer*) {
    if (message == SoundMessage::OutputDone || message == SoundMessage::InputData) {
        static_cast<CWaveIOBase*>(instance)->OnBufferDone();
    }
}

CWaveIOBase::CWaveIOBase() {
    m_feeder = std::thread([this] { FeederLoop(); });
    m_filler = std::thread([this] { FillerLoop(); });
}

CWaveIOBase::~CWaveIOBase() {
    // Derived devices shut down in their own destructors; this only makes sure no worker
    // outlives the object.
    if (!m_terminated.exchange(true)) {
        m_fillerGate.Resume();
        m_feederGate.Resume();
    }
    if (m_filler.joinable()) {
        m_filler.join();
    }
    if (m_feeder.joinable()) {
        m_feeder.join();
    }
}

bool CWaveIOBase::Open(CWaveDataStore* store) {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    // After Shutdown no worker is left to move buffers: nothing can be played or recorded.
    if (m_terminated.load()) {
        m_openFailure = {SoundResult::NotOpen, "the device has been shut down"};
        return false;
    }
    if (m_store != nullptr) {
        Close();
    }
    m_store = store;
    if (store == nullptr) {
        return true;
    }
    // Nothing is made for a format the device cannot take: the filler then finds no buffer.
    if (!SetFormatFrom(*store) || !OpenDevice()) {
        return false;
    }
    try {
        MakeBuffers();
    } catch (const std::bad_alloc&) {
        DestroyBuffers();
        CloseDevice();
        m_store = nullptr;
        throw;
    }
    if (StartsWithFirstBuffer()) {
        Prime();
    }
    return true;
}

// Takes the store's format; false when its buffers would be larger than kMaxBufferSize. Sizes
// are worked out in 64 bits, so no header can make them wrap round to something small.
bool CWaveIOBase::SetFormatFrom(CWaveDataStore& store) {
    store.GetFormat(m_format.samplesPerSec, m_format.bitsPerSample, m_format.channels);
    m_format.extraSize = 0;
    m_format.formatTag = kWaveFormatPcm;
    const std::uint64_t frameBytes =
        std::uint64_t{m_format.bitsPerSample} / 8 * std::uint64_t{m_format.channels};
    const std::uint64_t bytesPerSec = frameBytes * m_format.samplesPerSec;
    // A tenth of a second, cut to whole frames: a buffer ending inside a frame would shift every
    // frame after it whenever the device runs short of buffers for a moment.
    const std::uint64_t tenth = bytesPerSec / 20 * 2;
    std::uint64_t bufferSize = tenth;
    if (frameBytes != 0) {
        bufferSize = std::max(tenth / frameBytes, std::uint64_t{1}) * frameBytes;
    }
    if (frameBytes > UINT16_MAX || bufferSize > kMaxBufferSize) {
        m_bufferSize = 0;
        m_openFailure = {SoundResult::BadFormat, "a tenth of a second of this format takes " +
                                                     std::to_string(tenth) + " bytes, more than " +
                                                     std::to_string(kMaxBufferSize)};
        return false;
    }
    m_format.blockAlign = static_cast<std::uint16_t>(frameBytes);
    m_format.avgBytesPerSec = static_cast<std::uint32_t>(bytesPerSec);
    m_bufferSize = static_cast<std::uint32_t>(bufferSize);
    return true;
}

void CWaveIOBase::MakeBuffers() {
    for (int i = 0; i < kBufferCount; ++i) {
        auto buffer = std::make_unique<CWaveHdr>(m_bufferSize);
        m_freeQueue.Append(buffer.release());
    }
}

// Only while both workers are parked: the free queue is used without its lock.
void CWaveIOBase::DestroyBuffers() {
    while (!m_freeQueue.Empty()) {
        delete m_freeQueue.Front();
        m_freeQueue.RemoveFront();
    }
}

bool CWaveIOBase::OpenSoundDevice(CSoundDevice& device) {
    if (device.Open(DeviceFormat(), WaveDeviceCallback, this) == SoundResult::Ok) {
        m_device = &device;
        return true;
    }
    m_device = nullptr;
    m_openFailure = device.LastFailure();
    return false;
}

bool CWaveIOBase::Start() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    if (m_store == nullptr) {
        return false;
    }
    if (!m_paused.load()) {
        WakeIdleWorkers();
        return true;
    }
    Prime();
    m_startFailureReported.store(false);
    m_paused.store(false);
    m_fillerGate.Resume();
    m_feederGate.Resume();
    return StartDevice();
}

// Both workers are parked: nothing else moves a buffer, but the locks are taken in the
// filler's order all the same.
void CWaveIOBase::Prime() {
    for (;;) {
        m_freeQueue.Lock();
        m_readyQueue.Lock();
        const bool enough = m_readyQueue.Size() >= kPrimedBuffers;
        m_readyQueue.Unlock();
        if (enough || m_freeQueue.Empty()) {
            m_freeQueue.Unlock();
            return;
        }
        CWaveHdr* buffer = m_freeQueue.Front();
        FillBuffer(buffer);
        const bool filled = buffer->bufferLength != 0;
        if (filled) {
            m_freeQueue.RemoveFront();
            m_readyQueue.Lock();
            m_readyQueue.Append(buffer);
            m_readyQueue.Unlock();
        }
        m_freeQueue.Unlock();
        if (!filled) {
            return;
        }
    }
}

std::optional<SoundFailure> CWaveIOBase::TakeStartFailure() {
    return m_device != nullptr ? m_device->TakeStartFailure() : std::nullopt;
}

// Without a handler the failure is left for the controlling thread's TakeStartFailure.
void CWaveIOBase::ReportStartFailure() {
    if (!m_startFailureHandler) {
        return;
    }
    std::optional<SoundFailure> failure = m_device->TakeStartFailure();
    if (failure && !m_startFailureReported.exchange(true)) {
        m_startFailureHandler(*failure);
    }
}

bool CWaveIOBase::Pause() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    const bool result = PauseDevice();
    // Set once the device has stopped. An input hands back the buffer it was filling while it
    // stops, so that one is already counted; an output's pause hands nothing back.
    m_held.store(true);
    return result;
}

bool CWaveIOBase::Restart() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    const bool result = RestartDevice();
    m_held.store(false);
    WakeIdleWorkers();
    return result;
}

void CWaveIOBase::WakeIdleWorkers() {
    // Stopped workers stay parked until Start.
    if (!m_paused.load()) {
        m_fillerGate.Wake();
        m_feederGate.Wake();
    }
}

void CWaveIOBase::Stop() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    // After Shutdown the workers have ended and will never park again; Close has already
    // brought every buffer back.
    if (m_terminated.load()) {
        return;
    }
    m_paused.store(true);
    m_fillerGate.WaitParked();
    m_feederGate.WaitParked();
    ResetDevice();
    m_held.store(false);

    // Both workers are parked and the device callback touches only the done count: the
    // queues are used without their locks from here on.
    while (!m_readyQueue.Empty()) {
        m_freeQueue.Append(m_readyQueue.Front());
        m_readyQueue.RemoveFront();
    }
    const auto given = static_cast<std::int32_t>(m_deviceQueue.Size());
    while (m_doneCount.load(std::memory_order_acquire) < given) {
        std::this_thread::sleep_for(kHandBackPoll);
    }
    // Every buffer given has come back and both workers are parked: nothing else changes the
    // count now, and it drops by the buffers taken back below.
    m_doneCount.fetch_sub(given, std::memory_order_relaxed);
    while (!m_deviceQueue.Empty()) {
        CWaveHdr* buffer = m_deviceQueue.Front();
        m_deviceQueue.RemoveFront();
        ReleaseBuffer(buffer);
        m_freeQueue.Append(buffer);
    }
}

bool CWaveIOBase::Close() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    Stop();
    CloseDevice();
    m_store = nullptr;
    DestroyBuffers();
    return true;
}

bool CWaveIOBase::Seek(std::int32_t offset, bool fromStart) {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    if (m_store == nullptr) {
        return false;
    }
    Stop();
    return m_store->Seek(offset, fromStart);
}

void CWaveIOBase::Shutdown() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Control);
    if (m_terminated.load()) {
        return;
    }
    Close();
    m_terminated.store(true);
    m_paused.store(false);
    m_fillerGate.Resume();
    m_feederGate.Resume();
    m_filler.join();
    m_feeder.join();
    m_store = nullptr;
}

bool CWaveIOBase::WorkersIdle() {
    return m_fillerGate.IdleParked() && m_feederGate.IdleParked();
}

void CWaveIOBase::OnBufferDone() {
    m_doneCount.fetch_add(1, std::memory_order_release);
}

void CWaveIOBase::FillerLoop() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Filler);
    RaiseToRealTimeScheduling();
    m_fillerGate.AwaitFirstResume();
    while (!m_terminated.load()) {
        const std::uint32_t wakes = m_fillerGate.Wakes();
        const bool idle = FillerPass();
        if (m_paused.load()) {
            m_fillerGate.Park();
        } else if (idle) {
            m_fillerGate.ParkIdle(wakes);
        } else if (!m_terminated.load()) {
            std::this_thread::sleep_for(kPassInterval);
        }
    }
}

bool CWaveIOBase::FillerPass() {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Filler);
    bool storeDry = false;
    bool freeEmpty = false;
    m_freeQueue.Lock();
    if (!m_freeQueue.Empty()) {
        CWaveHdr* buffer = m_freeQueue.Front();
        FillBuffer(buffer);
        if (buffer->bufferLength != 0) {
            m_freeQueue.RemoveFront();
            m_readyQueue.Lock();
            m_readyQueue.Append(buffer);
            m_readyQueue.Unlock();
        } else {
            storeDry = true;
        }
    }
    freeEmpty = m_freeQueue.Empty();
    m_freeQueue.Unlock();

    if (m_doneCount.load(std::memory_order_acquire) != 0) {
        // The finished buffer leaves the device queue before the free queue's lock is taken:
        // holding the device queue while taking the free one would close the cycle free ->
        // ready -> device -> free with the feeder's order.
        CWaveHdr* finished = nullptr;
        m_deviceQueue.Lock();
        if (!m_deviceQueue.Empty()) {
            finished = m_deviceQueue.Front();
            m_deviceQueue.RemoveFront();
            m_doneCount.fetch_sub(1, std::memory_order_relaxed);
        }
        m_deviceQueue.Unlock();
        if (finished != nullptr) {
            ReleaseBuffer(finished);
            m_freeQueue.Lock();
            m_freeQueue.Append(finished);
            m_freeQueue.Unlock();
            return false;
        }
    }
    return NothingToMove(storeDry, freeEmpty);
}

// Whether the filler has nothing to move until the controlling thread acts: nothing is
// ready, nothing has come back, and nothing will. The device holds no buffer and the store
// has no more (a sound that has ended), or the device is held by Pause with every buffer
// (a recorder's stopped input hands back nothing), or there are no buffers at all (the device
// failed to open). Ready is read before the device queue:
// the feeder moves a buffer into the device queue before it leaves the ready queue's lock.
bool CWaveIOBase::NothingToMove(bool storeDry, bool freeEmpty) {
    m_readyQueue.Lock();
    const bool readyEmpty = m_readyQueue.Empty();
    m_readyQueue.Unlock();
    m_deviceQueue.Lock();
    const bool deviceEmpty = m_deviceQueue.Empty();
    m_deviceQueue.Unlock();
    return readyEmpty && m_doneCount.load(std::memory_order_acquire) == 0 &&
           ((storeDry && deviceEmpty) || (m_held.load() && freeEmpty) ||
            (freeEmpty && deviceEmpty));
}

// After a park the next pass comes at once: the first pass after Start hands the device its
// first buffer.
void CWaveIOBase::FeederLoop() {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Feeder);
    RaiseToRealTimeScheduling();
    m_feederGate.AwaitFirstResume();
    while (!m_terminated.load()) {
        const std::uint32_t wakes = m_feederGate.Wakes();
        const bool handedOver = !m_paused.load() && FeederPass();
        if (m_paused.load()) {
            m_feederGate.Park();
        } else if (!handedOver && m_fillerGate.IdleParked()) {
            // Only the filler makes buffers ready, and it has parked with none ready.
            m_feederGate.ParkIdle(wakes);
        } else if (!m_terminated.load()) {
            std::this_thread::sleep_for(kPassInterval);
        }
    }
}

bool CWaveIOBase::FeederPass() {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Feeder);
    m_readyQueue.Lock();
    CWaveHdr* ready[kBufferCount];
    const std::size_t count = std::min(m_readyQueue.Size(), std::size_t{kBufferCount});
    for (std::size_t i = 0; i < count; ++i) {
        ready[i] = m_readyQueue.At(i);
    }
    // A buffer the device refuses (it failed to open) stays ready and is never counted as
    // handed over, so Stop does not wait for it to come back.
    const std::size_t handedOver = count > 0 ? QueueBuffers(ready, count) : 0;
    for (std::size_t i = 0; i < handedOver; ++i) {
        m_readyQueue.RemoveFront();
        m_deviceQueue.Lock();
        m_deviceQueue.Append(ready[i]);
        m_deviceQueue.Unlock();
    }
    m_readyQueue.Unlock();
    return handedOver > 0;
}
