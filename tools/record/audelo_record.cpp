// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-record --seconds N [--rate R] [--bits B] [--channels C] FILE: records from the default
// input through the wave engine into a WAV file. Ctrl+C (or a hang-up or termination) stops early
// and still leaves a valid file with everything recorded so far; a second one ends the tool at
// once. A failed write, input that stops coming and the format's 4 GiB limit end the recording
// with a message and status 1; input lost because the writing could not keep up is reported
// with status 1 too. Ctrl+Z and fg go on recording, saying how long the take was stopped. An
// existing file is left untouched until sound has come in. A pipe gets a streamed WAV file.

#include "tools/cli/process_stops.h"
#include "tools/cli/stop_signals.h"
#include "tools/messages/sound_failure_text.h"
#include "tools/record/record_command_line.h"
#include "tools/record/record_take.h"
#include "tools/record/take_report.h"
#include "wave/wave_errors.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

// Closing the input waits on the sound server; one that has stopped answering must not keep
// the tool for ever.
constexpr auto kClosePatience = std::chrono::seconds(5);
// What the sound server kept while the process was stopped comes in a burst when it goes on,
// more than the buffers take. The burst is over once the input has lost nothing more for this
// long.
constexpr auto kBurstQuiet = std::chrono::seconds(2);
// Input the server held before the stop, in its own buffers and in the sound layer's, comes in
// the burst too.
constexpr double kBurstSlackSeconds = 0.25;

enum class Ending { Done, WriteFault, InputStopped };

// A stretch of the take that is missing: where it is (seconds of sound before it) and how long.
struct Gap {
    double at = 0;
    double seconds = 0;
};

// What happened to the take besides its sound.
struct TakeEvents {
    // Input that came while the recording could not take it (the writing was held up).
    std::vector<Gap> lost;
    // Times the process was stopped (Ctrl+Z, SIGSTOP) and continued.
    std::vector<Gap> stopped;
};

// Follows the input's count of lost frames, one gap for each loss that began at a new place.
// Loss in the burst after a stop belongs to the stop, which is reported already: as long as the
// burst goes on, and no more than the stop could have left behind.
class CLossWatch {
public:
    using Clock = std::chrono::steady_clock;

    CLossWatch(const CSoundInput& input, double framesPerSecond)
        : m_input(input), m_framesPerSecond(framesPerSecond) {}

    void AfterStop(double seconds) {
        m_excusable += (seconds + kBurstSlackSeconds) * m_framesPerSecond;
        m_burstEnd = Clock::now() + kBurstQuiet;
    }

    SoundGlitches Look() const { return m_input.Glitches(); }

    void Poll(std::vector<Gap>& gaps) { Count(Look(), gaps); }

    // Counts loss seen by an earlier Look.
    void Count(const SoundGlitches& glitches, std::vector<Gap>& gaps) {
        if (glitches.lostFrames == m_lostFrames || m_framesPerSecond <= 0) {
            return;
        }
        double added = static_cast<double>(glitches.lostFrames - m_lostFrames);
        m_lostFrames = glitches.lostFrames;
        const bool newLoss = glitches.recordedBeforeLastLoss != m_lossBegan;
        m_lossBegan = glitches.recordedBeforeLastLoss;
        if (const auto now = Clock::now(); now < m_burstEnd) {
            const double excused = std::min(added, m_excusable);
            m_excusable -= excused;
            added -= excused;
            m_burstEnd = now + kBurstQuiet;
        }
        if (added <= 0) {
            m_inGaps = false;
            return;
        }
        if (!m_inGaps || newLoss) {
            gaps.push_back({static_cast<double>(m_lossBegan) / m_framesPerSecond, 0});
            m_inGaps = true;
        }
        gaps.back().seconds += added / m_framesPerSecond;
    }

private:
    const CSoundInput& m_input;
    double m_framesPerSecond;
    std::uint64_t m_lostFrames = 0;
    std::uint64_t m_lossBegan = 0;
    // Whether the last loss seen went into the gaps, so that more of it adds to the last one.
    bool m_inGaps = false;
    // Frames of loss a stop can still account for, while its burst lasts.
    double m_excusable = 0;
    Clock::time_point m_burstEnd;
};

// Records until the time is up, a signal comes, the writer fails or the input stops. A stop
// and continue of the process is not a dead input: the time it was stopped is added to the
// take's length and noted. `stops` has watched since before the input started.
Ending RecordUntilTheEnd(const CWaveWriter& writer, CLossWatch& losses, CProcessStops& stops,
                         const RecordCommand& command, TakeEvents& events) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(command.seconds));
    std::uint32_t lastBytes = 0;
    auto lastProgress = start;
    double soundAtLastLook = 0;
    for (;;) {
        // Read before the stops are taken: loss that a stop brought is seen with that stop.
        const SoundGlitches glitches = losses.Look();
        const std::vector<CProcessStops::Stop> stopsSeen = stops.Take();
        // Read after them: the process may have been stopped while it took them.
        const auto now = Clock::now();
        for (const CProcessStops::Stop& stop : stopsSeen) {
            const double seconds = std::chrono::duration<double>(stop.length).count();
            events.stopped.push_back({soundAtLastLook, seconds});
            // A stop while the input was starting came before the take's time began.
            end += std::max(stop.began + stop.length - std::max(stop.began, start),
                            Clock::duration::zero());
            lastProgress = now;
            losses.AfterStop(seconds);
        }
        soundAtLastLook = SecondsIn(writer, command);
        losses.Count(glitches, events.lost);
        if (stop_signals::StopRequested() || now >= end) {
            return Ending::Done;
        }
        if (writer.WriteFault() != CWaveWriter::Fault::None) {
            return Ending::WriteFault;
        }
        if (writer.DataBytes() != lastBytes) {
            lastBytes = writer.DataBytes();
            lastProgress = now;
        } else if (now - lastProgress > kInputPatience) {
            return Ending::InputStopped;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Says where the take has gaps; true when input was lost.
bool ReportGaps(const std::string& path, const TakeEvents& events) {
    for (const Gap& stop : events.stopped) {
        Complain(path, "the recording was stopped for " + SecondsOf(stop.seconds) + " after " +
                           SecondsOf(stop.at) +
                           " of sound and then went on; that time is not in the file");
    }
    for (const Gap& lost : events.lost) {
        Complain(path, SecondsOf(lost.seconds) + " of input lost after " + SecondsOf(lost.at) +
                           " of sound: the writing could not keep up with the input");
    }
    return !events.lost.empty();
}

} // namespace

int Record(const RecordCommand& command, const std::shared_ptr<CSoundInput>& input) {
    std::optional<CWaveWriter> writer;
    try {
        writer.emplace(command.path, command.rate, command.bits, command.channels);
    } catch (const WaveErrors::FileOperation& failure) {
        Complain(command.path,
                 std::string("cannot create the file: ") + std::strerror(failure.error));
        return 1;
    }

    CWaveRecorder recorder(input);
    if (!recorder.Open(&*writer)) {
        Complain(command.path, DescribeOpenFailure(recorder.OpenFailure(), "input",
                                                   {command.rate, command.bits, command.channels}));
        recorder.Shutdown();
        writer->Abandon();
        return 1;
    }
    // From here the input may bring sound, and a stop leaves a gap in it.
    CProcessStops stops;
    if (!recorder.Start()) {
        const std::optional<SoundFailure> failure = recorder.TakeStartFailure();
        Complain(command.path, "the sound input cannot start: " +
                                   (failure && !failure->detail.empty()
                                        ? failure->detail
                                        : std::string("the sound layer gave no cause")));
        recorder.Shutdown();
        writer->Abandon();
        return 1;
    }
    TakeEvents events;
    CLossWatch losses(*input, command.rate);
    const Ending ending = RecordUntilTheEnd(*writer, losses, stops, command, events);
    {
        // Closing the recorder hands back the partly filled buffer, so everything recorded up
        // to here reaches the file before its header is completed.
        const CDeadline deadline(kClosePatience,
                                 "audelo-record: " + command.path +
                                     ": the sound input does not answer (the sound server is "
                                     "stopped or hung); the file holds what was recorded");
        recorder.Shutdown();
    }
    losses.Poll(events.lost);
    if (ending == Ending::InputStopped && writer->DataBytes() == 0) {
        writer->Abandon();
    } else {
        writer->Close();
    }
    const bool inputLost = ReportGaps(command.path, events);

    const int status = ReportTakeEnd(command, *writer, ending == Ending::InputStopped);
    return status != 0 ? status : (inputLost ? 1 : 0);
}
