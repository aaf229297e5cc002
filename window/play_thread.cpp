// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/play_thread.h"

#include "wave/wave_player.h"
#include "window/recording_file.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// A sound that had holes (the output ran dry: the machine was too busy) is told on standard
// error once it is closed; the output counts afresh for each sound.
void TellUnderflows(const CSoundOutput& output) {
    if (const std::uint64_t underflows = output.Glitches().underflows) {
        std::fprintf(stderr, "audelo: the sound output ran dry %llu times while playing\n",
                     static_cast<unsigned long long>(underflows));
    }
}

} // namespace

// Shared by the thread and its owner, so that a thread left behind keeps what it uses.
struct CPlayThread::State {
    explicit State(std::shared_ptr<CSoundOutput> output, Report report)
        : output(output), player(std::move(output)), report(std::move(report)) {}

    // Tells the owner, unless it has gone.
    void Tell(const PlayReport& outcome) {
        std::lock_guard lock(reportLock);
        if (report) {
            report(outcome);
        }
    }

    // Taken by the thread only, but for SoundStartTime, which reads the output's atomic mark.
    const std::shared_ptr<CSoundOutput> output;
    CWavePlayer player;
    std::unique_ptr<CRecordingFile> reader;
    bool playerUsed = false;

    std::mutex lock; // guards what follows, up to reportLock
    std::condition_variable changed;
    std::unique_ptr<CRecordingFile> pending;
    double pendingGainDb = 0.0;
    std::function<void()> pendingBefore;
    bool quit = false;
    bool ended = false;

    std::mutex reportLock; // held while reporting, never while taking `lock`
    Report report;
};

CPlayThread::CPlayThread(std::shared_ptr<CSoundOutput> output, Report report)
    : m_state(std::make_shared<State>(std::move(output), std::move(report))) {
    State* state = m_state.get();
    m_state->player.SetStartFailureHandler([state](const SoundFailure& failure) {
        state->Tell({false, failure});
    });
    m_thread = std::thread([state = m_state] { Run(state); });
}

CPlayThread::~CPlayThread() {
    Shutdown();
}

void CPlayThread::Play(std::unique_ptr<CRecordingFile> reader, double gainDb,
                       std::function<void()> before) {
    {
        std::lock_guard lock(m_state->lock);
        m_state->pending = std::move(reader);
        m_state->pendingGainDb = gainDb;
        m_state->pendingBefore = std::move(before);
    }
    m_state->changed.notify_one();
}

std::optional<std::chrono::steady_clock::time_point> CPlayThread::SoundStartTime() const {
    return m_state->player.SoundStartTime();
}

bool CPlayThread::Sounding() const {
    return !m_state->player.WorkersParked();
}

bool CPlayThread::Shutdown(std::chrono::milliseconds limit) {
    if (!m_thread.joinable()) {
        return true;
    }
    std::unique_lock lock(m_state->lock);
    m_state->quit = true;
    m_state->pending.reset();
    m_state->changed.notify_one();
    const bool ended = m_state->changed.wait_for(lock, limit, [&] { return m_state->ended; });
    lock.unlock();
    {
        std::lock_guard reportLock(m_state->reportLock);
        m_state->report = nullptr;
    }
    if (ended) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
    return ended;
}

// Every play restarts the player on the new reader. The previous reader goes only once the
// player has let it go.
void CPlayThread::Run(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->lock);
    while (true) {
        state->changed.wait(lock, [&] { return state->quit || state->pending; });
        if (state->quit) {
            break;
        }
        std::unique_ptr<CRecordingFile> reader = std::move(state->pending);
        const double gainDb = state->pendingGainDb;
        const std::function<void()> before = std::move(state->pendingBefore);
        state->pendingBefore = nullptr;
        if (before) {
            lock.unlock();
            before();
            lock.lock();
            // Asked for while this one waited: the newer play wins.
            if (state->quit || state->pending) {
                continue;
            }
        }
        lock.unlock();
        if (state->playerUsed) {
            TellUnderflows(*state->output);
            state->player.Close();
        }
        state->playerUsed = true;
        if (state->reader) {
            state->reader->Close();
        }
        state->reader = std::move(reader);
        state->player.SetGainDb(gainDb);
        if (state->player.Open(state->reader.get())) {
            state->Tell({true, {}});
            // Returns at once: the feeder starts the stream and reports a start that fails.
            state->player.Start();
        } else {
            state->Tell({false, state->player.OpenFailure()});
        }
        lock.lock();
    }
    lock.unlock();
    if (state->playerUsed) {
        TellUnderflows(*state->output);
    }
    state->player.Shutdown();
    state->reader.reset();
    lock.lock();
    state->ended = true;
    state->changed.notify_all();
}
