// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-record --seconds N [--rate R] [--bits B] [--channels C] FILE: records from the default
// input through the wave engine into a WAV file. Ctrl+C (or a hang-up or termination) stops early
// and still leaves a valid file with everything recorded so far; a second one ends the tool at
// once. A failed write, input that stops coming and the format's 4 GiB limit end the recording
// with a message and status 1; input lost because the writing could not keep up is reported
// with status 1 too. Ctrl+Z and fg go on recording, saying how long the take was stopped. An
// existing file is left untouched until sound has come in. A pipe gets a streamed WAV file.

#include "platform/sound/default_sound_devices.h"
#include "tools/cli/stop_signals.h"
#include "tools/messages/sound_failure_text.h"
#include "tools/record/record_command_line.h"
#include "tools/record/take_report.h"
#include "wave/wave_errors.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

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
// How long after the process goes on input lost counts as part of the time it was stopped.
constexpr auto kResumeBurst = std::chrono::seconds(2);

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
class CLossWatch {
public:
    CLossWatch(const CSoundInput& input, double framesPerSecond)
        : m_input(input), m_framesPerSecond(framesPerSecond) {}

    void Poll(std::vector<Gap>& gaps) {
        const SoundGlitches glitches = m_input.Glitches();
        if (glitches.lostFrames == m_lostFrames || m_framesPerSecond <= 0) {
            return;
        }
        const double added =
            static_cast<double>(glitches.lostFrames - m_lostFrames) / m_framesPerSecond;
        m_lostFrames = glitches.lostFrames;
        if (gaps.empty() || glitches.recordedBeforeLastLoss != m_lossBegan) {
            m_lossBegan = glitches.recordedBeforeLastLoss;
            gaps.push_back({static_cast<double>(m_lossBegan) / m_framesPerSecond, 0});
        }
        gaps.back().seconds += added;
    }

private:
    const CSoundInput& m_input;
    double m_framesPerSecond;
    std::uint64_t m_lostFrames = 0;
    std::uint64_t m_lossBegan = 0;
};

// Records until the time is up, a signal comes, the writer fails or the input stops. A stop
// and continue of the process is not a dead input: the time it was stopped is added to the
// take's length and noted.
Ending RecordUntilTheEnd(const CWaveWriter& writer, CLossWatch& losses,
                         const RecordCommand& command, TakeEvents& events) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(command.seconds));
    std::uint32_t lastBytes = 0;
    auto lastProgress = start;
    auto lastLook = start;
    double soundAtLastLook = 0;
    // What the server kept while the process was stopped comes in a burst when it goes on, more
    // than the buffers take: that loss belongs to the stop, which is reported already.
    auto burstEnd = start;
    std::vector<Gap> burst;
    for (;;) {
        const auto now = Clock::now();
        // A continue signal sent to a process that was not stopped leaves no gap worth a word.
        if (const auto gap = now - lastLook;
            stop_signals::TakeContinued() && gap > std::chrono::milliseconds(200)) {
            events.stopped.push_back({soundAtLastLook, std::chrono::duration<double>(gap).count()});
            end += gap;
            lastProgress = now;
            burstEnd = now + kResumeBurst;
        }
        lastLook = now;
        soundAtLastLook = SecondsIn(writer, command);
        losses.Poll(now < burstEnd ? burst : events.lost);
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

int Record(const RecordCommand& command) {
    std::optional<CWaveWriter> writer;
    try {
        writer.emplace(command.path, command.rate, command.bits, command.channels);
    } catch (const WaveErrors::FileOperation& failure) {
        Complain(command.path,
                 std::string("cannot create the file: ") + std::strerror(failure.error));
        return 1;
    }

    const std::shared_ptr<CSoundInput> input = MakeDefaultSoundInput();
    CWaveRecorder recorder(input);
    if (!recorder.Open(&*writer)) {
        Complain(command.path, DescribeOpenFailure(recorder.OpenFailure(), "input",
                                                   {command.rate, command.bits, command.channels}));
        recorder.Shutdown();
        writer->Abandon();
        return 1;
    }
    recorder.Start();
    TakeEvents events;
    CLossWatch losses(*input, command.rate);
    const Ending ending = RecordUntilTheEnd(*writer, losses, command, events);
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

} // namespace

int main(int argc, char** argv) {
    const std::variant<RecordCommand, int> parsed = ParseRecordCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    stop_signals::Handle("audelo-record");
    return Record(std::get<RecordCommand>(parsed));
}
