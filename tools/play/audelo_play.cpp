// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-play FILE...: plays each WAV or FLAC file through the wave engine, one after the other,
// and exits once the last one has been heard.

#include "platform/sound_file/flac_file.h"
#include "tools/cli/stop_signals.h"
#include "tools/messages/sound_failure_text.h"
#include "tools/play/play_files.h"
#include "tools/play/watched_output.h"
#include "wave/pcm_memory_store.h"
#include "wave/wave_errors.h"
#include "wave/wave_player.h"
#include "wave/wave_reader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Plays a list of files through one output and one player, and turns the outcome into an exit
// status. PlayFiles wraps the device in a CWatchedOutput and hands each path to PlayFile, which
// opens a CCountingReader, gives it to the player and starts it. AwaitHeard then polls until the
// bytes played match the bytes the reader has delivered. Exceptions on the way become text in
// Describe and go to standard error through Complain, and the next file is still tried.
bool NamesFlacFile(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // for which it is undefined. "Song.FLAC" gives ".flac".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".flac";
}

// A file opened for playing, which remembers how many bytes it has delivered and whether it has
// run out: a WAV file read as it plays, or a FLAC file (by its name) decoded whole at once.
class CCountingReader final : public CWaveDataStore {
public:
    // Sets exactly one of m_wave and m_decoded, or throws; Store relies on that.
    explicit CCountingReader(const std::string& path) {
        if (!NamesFlacFile(path)) {
            m_wave = std::make_unique<CWaveReader>(path);
            return;
        }
        flac_file::Decoded decoded = flac_file::Decode(path);
        m_decoded = std::make_unique<CPcmMemoryStore>(decoded.samplesPerSec, decoded.bitsPerSample,
                                                      decoded.channels, std::move(decoded.bytes));
    }

    void Read(std::uint8_t* block, std::uint32_t& length) override {
        Store().Read(block, length);
        // Counted before the end is flagged, so that whoever sees Exhausted true also sees all
        // these bytes in Delivered.
        m_delivered.fetch_add(length);
        if (length == 0) {
            m_exhausted.store(true);
        }
    }
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override {
        Store().GetFormat(samplesPerSec, bitsPerSample, channels);
    }
    bool Seek(std::int32_t offset, bool fromStart) override {
        return Store().Seek(offset, fromStart);
    }

    bool Exhausted() const { return m_exhausted.load(); }
    std::uint64_t Delivered() const { return m_delivered.load(); }

private:
    CWaveDataStore& Store() {
        if (m_wave) {
            return *m_wave;
        }
        return *m_decoded;
    }

    std::unique_ptr<CWaveReader> m_wave;
    std::unique_ptr<CPcmMemoryStore> m_decoded;
    // Atomic because AwaitHeard polls both values while the player may be reading.
    std::atomic<bool> m_exhausted{false};
    std::atomic<std::uint64_t> m_delivered{0};
};

std::string Describe(const std::exception_ptr& error) {
    try {
        // Rethrowing lets the catch clauses sort the error by its type; one they do not list ends
        // in the last clause.
        std::rethrow_exception(error);
    } catch (const WaveErrors::NotIntegerPcm& notPcm) {
        return "the samples are " + EncodingName(notPcm) + ", not integer PCM: not played";
    } catch (const flac_file::Error& error) {
        return error.Cause();
    } catch (const std::bad_alloc&) {
        return "not enough memory to play it";
    } catch (const WaveErrors::RiffDoesntMatch&) {
        return "cannot be opened, or is not a RIFF file";
    } catch (const WaveErrors::WaveDoesntMatch&) {
        return "not a WAVE file";
    } catch (const WaveErrors::FmtDoesntMatch&) {
        return "no format chunk where a WAV file has it";
    } catch (const WaveErrors::DataDoesntMatch&) {
        return "no data chunk";
    } catch (...) {
        return "cannot be read";
    }
}

void Complain(const std::string& path, const std::string& cause) {
    std::fprintf(stderr, "audelo-play: %s: %s\n", path.c_str(), cause.c_str());
}

// Opening and closing the output wait on the sound server; one that has stopped answering must
// not keep the tool for ever.
constexpr auto kServerPatience = std::chrono::seconds(5);

// Runs the call under a deadline of its own, which goes out of scope once the call has returned.
// The result is passed through, so PlayFile gets what Open returned.
template <class Call> auto Answered(Call call) {
    const CDeadline deadline(kServerPatience, "audelo-play: the sound output does not answer (the "
                                              "sound server is stopped or hung)");
    return call();
}

void CloseOutput(CWavePlayer& player) {
    Answered([&] { return player.Close(); });
}

// Heard: the reader has run out and the output has played every byte it delivered. A device
// that stops handing buffers back must not keep the tool waiting for ever.
bool AwaitHeard(CWavePlayer& player, const CWatchedOutput& output, const CCountingReader& reader,
                std::uint64_t playedBefore, const std::string& path) {
    const auto patience = std::chrono::seconds(5);
    auto deadline = std::chrono::steady_clock::now() + patience;
    std::uint64_t playedSoFar = 0;
    for (;;) {
        if (const std::optional<SoundFailure> failure = player.TakeStartFailure()) {
            Complain(path, "the sound output cannot start: " + failure->detail);
            player.Close();
            return false;
        }
        // BytesPlayed runs on from file to file. If it stood at 1000 when this file was opened and
        // is 1600 now, 600 bytes belong to this one.
        const std::uint64_t played = output.BytesPlayed() - playedBefore;
        // Both tests are needed: the output can catch up with the reader while more of the file is
        // still to come. A file without samples passes with 0 equal to 0.
        if (reader.Exhausted() && played == reader.Delivered()) {
            break;
        }
        // The limit is on standstill, not on length: each change in the count grants another five
        // seconds, so a long file can play to its end.
        if (played != playedSoFar) {
            playedSoFar = played;
            deadline = std::chrono::steady_clock::now() + patience;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            Complain(path, "the sound output stopped playing");
            CloseOutput(player);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CloseOutput(player);
    return true;
}

// Plays one file to its end; false (with a message) when it cannot.
bool PlayFile(CWavePlayer& player, const CWatchedOutput& output, const std::string& path) {
    // Declared outside the try block so that it outlives the CloseOutput in the handler; the
    // player was given only a bare pointer to it.
    std::unique_ptr<CCountingReader> reader;
    try {
        reader = std::make_unique<CCountingReader>(path);
        const std::uint64_t playedBefore = output.BytesPlayed();
        if (!Answered([&] { return player.Open(reader.get()); })) {
            const WaveFormatEx& format = player.Format();
            Complain(path, DescribeOpenFailure(
                               player.OpenFailure(), "output",
                               {format.samplesPerSec, format.bitsPerSample, format.channels}));
            CloseOutput(player);
            return false;
        }
        const std::uint64_t underflowsBefore = output.Glitches().underflows;
        // A failure to start is not looked for here; AwaitHeard picks it up through
        // TakeStartFailure.
        player.Start();
        const bool heard = AwaitHeard(player, output, *reader, playedBefore, path);
        // The output's count also runs on across files, hence the difference. Underflows are
        // reported but do not change the result: the file still counts as played.
        if (const std::uint64_t underflows = output.Glitches().underflows - underflowsBefore) {
            Complain(path, "the sound output ran dry " + std::to_string(underflows) +
                               " times while playing (underflows)");
        }
        return heard;
    } catch (...) {
        Complain(path, Describe(std::current_exception()));
        CloseOutput(player);
        return false;
    }
}

} // namespace

int PlayFiles(const std::vector<std::string>& files, std::shared_ptr<CSoundOutput> device) {
    auto output = std::make_shared<CWatchedOutput>(std::move(device));
    CWavePlayer player(output);
    bool allPlayed = true;
    for (const std::string& file : files) {
        // PlayFile stands on the left of && so that it runs even after an earlier file has failed;
        // the other way round, the rest would be skipped.
        allPlayed = PlayFile(player, *output, file) && allPlayed;
    }
    // Shutting down gets the same time limit as opening and closing.
    Answered([&] {
        player.Shutdown();
        return true;
    });
    return allPlayed ? 0 : 1;
}
