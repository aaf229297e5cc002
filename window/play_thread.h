// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_output.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class CRecordingFile;

// What became of a play: the player opened and started (the sound is on its way), or the output
// refused to open or to start, with the sound layer's cause.
struct PlayReport {
    bool opened = false;
    SoundFailure failure;
};

// The player on a thread of its own. Opening, stopping and closing a PortAudio stream can wait
// as long as the sound server does (a stopped server holds them for good), so the window hands
// each play to this thread and never waits for it: Play returns at once, and what became of the
// play comes back through the report function, called on this thread or the player's feeder.
// Only the latest play asked for matters: one still waiting when the next comes is dropped.
class CPlayThread {
public:
    using Report = std::function<void(const PlayReport&)>;

    CPlayThread(std::shared_ptr<CSoundOutput> output, Report report);
    // Shuts down as Shutdown does, with its default limit.
    ~CPlayThread();
    CPlayThread(const CPlayThread&) = delete;
    CPlayThread& operator=(const CPlayThread&) = delete;

    // Closes the sound playing, then plays `reader` `gainDb` louder (quieter when negative).
    // `before` runs on this thread first and may wait (for the answer the sound follows to be
    // on the disk); the sound playing goes on meanwhile, and a newer play drops this one.
    void Play(std::unique_ptr<CRecordingFile> reader, double gainDb,
              std::function<void()> before = {});

    // Shuts the player down and waits for it at most `limit`. True when it ended in time and
    // no report comes any more. False when the sound layer still holds it (a frozen server):
    // the thread is left to end on its own with the player and its reader, and reports nothing
    // more, so that the caller can go.
    bool Shutdown(std::chrono::milliseconds limit = std::chrono::seconds(1));

    // When the first frame of the sound now playing reached the output, once the output can
    // tell. Reads only the output's own mark, which any thread may.
    std::optional<std::chrono::steady_clock::time_point> SoundStartTime() const;
    // Whether the player is moving sound to the output now. Any thread may ask.
    bool Sounding() const;

private:
    struct State;
    static void Run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
