// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_device.h"
#include "wave/parking_gate.h"
#include "wave/wave_data_store.h"
#include "wave/wave_hdr.h"
#include "wave/wave_hdr_queue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

// The PCM format record a device is opened with.
struct WaveFormatEx {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

inline constexpr std::uint16_t kWaveFormatPcm = 1;

// Streams sample blocks between a data store and a sound device through eight buffers that
// circulate among the free, ready and device queues. The filler thread fills free buffers and
// takes back the ones the device has finished; the feeder thread hands ready buffers to the
// device. The first few buffers are filled before Start (primed), on the controlling thread, so
// that Start hands the device sound at once. Both workers are created parked and park again
// whenever the device is stopped. They also park while there is nothing to move (a sound has ended
// and every buffer is back, or the device is held by Pause with every buffer), so an idle device
// costs no wakeups; the next Start or Restart wakes them, and Open and Close stop them first
// anyway.
//
// Threads and locks of a device and the sound layer below it
//
// Threads:
// - controlling thread (the trainer's window, a tool's main): every public operation; they are
//   not reentrant and never called from the workers or the callback. With both workers parked,
//   Open and Start prime: they fill the first buffers (the store's Read) and make them ready.
// - filler: FillBuffer (the store's Read) and ReleaseBuffer (the store's Write); takes
//   finished buffers back from the device queue.
// - feeder: QueueBuffers, i.e. the sound layer's WriteAll or AddBuffer. On the PortAudio output
//   that WriteAll starts the stream: the sound of a play begins on this thread, with the primed
//   buffers' first pass right after Start, and a start that fails is reported from here.
//   Before idling it looks at the filler's gate (its lock, alone) to see whether the filler
//   has parked idle.
// - device callback (PortAudio's stream thread, or a test device's own): copies between the
//   stream and the held buffers and hands each finished one back through WaveDeviceCallback,
//   which adds it to the done count, an atomic. It takes no lock and allocates nothing; the
//   PortAudio devices pass buffers to it through fixed rings of eight, without locks.
//
// The workers, and an output's PortAudio callback thread where PortAudio plays through ALSA, run
// with real-time scheduling where the system grants it (platform/sound/realtime_scheduling.h), so
// that a busy machine does not wake them late.
//
// Builds without NDEBUG abort when a function meant for one of these threads runs on another
// (platform/sound/thread_role.h): a control operation on a worker or the callback, a worker's
// pass elsewhere than on its worker.
//
// Locks, and the only ways they are nested (left held while right is taken); a lock alone
// on its line is never held while another is taken:
//   free queue   -> store                          (filler, and priming: FillBuffer reads the
//                                                   store under the free queue's lock)
//   free queue   -> ready queue                    (filler, and priming: a filled buffer
//                                                   becomes ready)
//   ready queue  -> stream control                 (feeder: the output's WriteAll, under the
//                                                   ready lock, may start the stream)
//   ready queue  -> device queue                   (feeder: the buffer handed over is listed)
//   stream control                                 (controlling thread: Restart, Start and
//                                                   Stop of an input, reset and close)
//   PortAudio session                              (controlling thread: opening and closing)
//   parking gate, one per worker                   (alone: a worker and the controlling thread)
// The filler never holds the device queue while taking the free queue, so the queue locks
// form no cycle. Aborting a PortAudio stream under its control lock waits for the callback
// to return, and the callback waits for nothing.
//
// Without a lock: the done count, the paused, held and terminated flags and the gates' parked
// flags (atomic), the PortAudio rings (one producer, one consumer each), and the queues in
// Stop once both workers have parked (the callback touches only the done count).
//
// The done count: buffers the device has handed back that the filler (or Stop) has not yet
// taken off the device queue. The device adds with release, so that whoever reads the count
// with acquire sees what was written into the buffers counted; only the filler, under the
// device queue's lock, and Stop, with the filler parked, take from it.
class CWaveIOBase {
public:
    static constexpr int kBufferCount = 8;
    // Buffers filled before Start: 0.4 s of sound ready behind the first one handed over.
    static constexpr std::size_t kPrimedBuffers = 4;
    // The largest buffer a format may ask for: eight of them stay within a few megabytes,
    // whatever a file's header says. A tenth of a second of 192 kHz, 32-bit, 6 channels fits.
    static constexpr std::uint32_t kMaxBufferSize = 512 * 1024;

    CWaveIOBase();
    virtual ~CWaveIOBase();
    CWaveIOBase(const CWaveIOBase&) = delete;
    CWaveIOBase& operator=(const CWaveIOBase&) = delete;

    // Attaches a store (closing the current one first), takes its format, opens the device and
    // makes the buffers; a player also fills its first kPrimedBuffers from the store. A null
    // store: true, nothing else. False, with no buffer made, when the
    // format asks for buffers beyond kMaxBufferSize or the device refused; OpenFailure tells
    // why. Throws std::bad_alloc, with the store detached, when the buffers cannot be made.
    bool Open(CWaveDataStore* store);
    // Primes what is not primed yet (after a Stop or a Seek), lets the workers run and starts the
    // device: the feeder's first pass hands over a primed buffer at once. When running already:
    // wakes workers that have parked with nothing to move. False when there is no store or the
    // device refused to start; TakeStartFailure tells why.
    bool Start();
    // Holds the device; the workers go on until the device holds every buffer. False when the
    // device refused.
    bool Pause();
    // Releases the device and wakes the workers. False when the device refused to start again;
    // TakeStartFailure tells why.
    bool Restart();
    // Parks the workers, resets the device and brings every buffer back to the free queue.
    void Stop();
    // Stops, closes the device, detaches the store and destroys the buffers. Always true.
    bool Close();
    // Stops, then moves the store's position; the device stays stopped until Start.
    bool Seek(std::int32_t offset, bool fromStart);
    bool Rewind() { return Seek(0, true); }
    // The final stop: closes and ends both workers. A second call does nothing; afterwards
    // Open and Start fail and every other operation returns at once.
    void Shutdown();

    // Counts one buffer the device has finished; called on the device's callback thread.
    virtual void OnBufferDone();

    // Whether both workers are parked with nothing to move, costing no wakeups.
    bool WorkersIdle();
    // Whether both workers are parked, whichever park: nothing is moving to or from the device
    // (none has started, a sound has ended and every buffer is back, or the device is
    // stopped). Any thread may ask.
    bool WorkersParked() const { return m_fillerGate.Parked() && m_feederGate.Parked(); }

    const WaveFormatEx& Format() const { return m_format; }
    std::uint32_t BufferSize() const { return m_bufferSize; }
    bool DeviceOpen() const { return m_device != nullptr; }
    // Why the last Open returned false.
    const SoundFailure& OpenFailure() const { return m_openFailure; }
    // Why the device's stream last failed to start, once (see CSoundDevice::TakeStartFailure).
    std::optional<SoundFailure> TakeStartFailure();
    // Told, on the feeder thread, when the stream a written buffer should have started could
    // not start: at most once per Start. Set while the device is stopped.
    void SetStartFailureHandler(std::function<void(const SoundFailure&)> handler) {
        m_startFailureHandler = std::move(handler);
    }

protected:
    // Gives ready buffers to the device, in order; how many it took. None is taken after one
    // the device refused: that one was not handed over and will not come back. An output whose
    // stream starts with the first buffer starts it once it holds them all.
    virtual std::size_t QueueBuffers(CWaveHdr* const* buffers, std::size_t count) = 0;
    // Makes a free buffer ready; a buffer whose length is 0 afterwards is not ready.
    virtual void FillBuffer(CWaveHdr* buffer) = 0;
    // Takes back a buffer the device has finished.
    virtual void ReleaseBuffer(CWaveHdr* buffer) = 0;
    virtual bool OpenDevice() = 0;
    virtual bool CloseDevice() = 0;
    virtual bool StartDevice() = 0;
    virtual bool PauseDevice() = 0;
    virtual bool RestartDevice() = 0;
    virtual bool ResetDevice() = 0;

    // The device format as the sound layer takes it.
    SoundFormat DeviceFormat() const {
        return SoundFormat{m_format.samplesPerSec, m_format.bitsPerSample, m_format.channels};
    }

    // Opens `device` with the device format; on failure keeps its cause for OpenFailure.
    bool OpenSoundDevice(CSoundDevice& device);
    // Whether the device's stream starts with the first buffer the feeder hands over (an
    // output) rather than in StartDevice: then Open already primes the buffers.
    virtual bool StartsWithFirstBuffer() const { return false; }
    // On the feeder: passes a failed start the device reports to the handler, once per Start.
    void ReportStartFailure();

    // The open device; null until a device is open, and again after a failed open.
    CSoundDevice* m_device = nullptr;
    WaveFormatEx m_format;
    std::uint32_t m_bufferSize = 0;
    CWaveDataStore* m_store = nullptr;

private:
    bool SetFormatFrom(CWaveDataStore& store);
    void MakeBuffers();
    void DestroyBuffers();
    void FeederLoop();
    void FillerLoop();
    // The filler's pass moves at most one buffer and says whether it has nothing to move until
    // the controlling thread acts. The feeder's hands over every ready buffer, and says whether
    // it handed any over.
    bool FillerPass();
    bool NothingToMove(bool storeDry, bool freeEmpty);
    bool FeederPass();
    // On the controlling thread, with both workers parked: fills free buffers until
    // kPrimedBuffers are ready or the store has no more.
    void Prime();
    // Ends the workers' idle parks, unless they are stopped.
    void WakeIdleWorkers();

    CWaveHdrQueue m_freeQueue;
    CWaveHdrQueue m_deviceQueue;
    CWaveHdrQueue m_readyQueue;
    std::atomic<std::int32_t> m_doneCount{0};
    CParkingGate m_feederGate;
    CParkingGate m_fillerGate;
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_paused{true};
    std::atomic<bool> m_held{false}; // the device is held by Pause
    std::atomic<bool> m_startFailureReported{false};
    std::function<void(const SoundFailure&)> m_startFailureHandler;
    std::thread m_feeder;
    std::thread m_filler;
    SoundFailure m_openFailure;
};

// The one callback of every wave device: counts finished buffers on the device object given
// as the instance value and ignores every other message.
void WaveDeviceCallback(SoundMessage message, void* instance, SoundBuffer* buffer);
