// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assessment_noise.h"

#include "wave/wave_errors.h"
#include "wave/wave_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <random>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kSampleRate = 44100;
// White noise even over [-peak, peak] has an RMS of peak / sqrt(3): 0.17 gives about -20 dBFS.
constexpr double kPeak = 0.17;
constexpr std::chrono::milliseconds kFade{10};
constexpr std::string_view kFolderPrefix = "audelo-noise-";
constexpr char kNoiseFile[] = "noise.wav";

// The process a noise folder's name gives, or 0 for a name of another form.
pid_t ProcessOfFolder(std::string_view name) {
    if (!name.starts_with(kFolderPrefix)) {
        return 0;
    }
    name.remove_prefix(kFolderPrefix.size());
    pid_t process = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), process);
    if (error != std::errc() || end == name.data() + name.size() || *end != '-') {
        return 0;
    }
    return process;
}

} // namespace

bool WriteAssessmentNoise(const std::string& path, std::chrono::milliseconds length) {
    const auto frames = static_cast<std::size_t>(length.count() * kSampleRate / 1000);
    const auto fadeFrames = static_cast<std::size_t>(kFade.count() * kSampleRate / 1000);
    // The same noise every time: nothing in it is meant to vary.
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> sample(-kPeak, kPeak);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::size_t edge = std::min(frame, frames - 1 - frame);
        const double fade =
            edge < fadeFrames ? static_cast<double>(edge) / static_cast<double>(fadeFrames) : 1.0;
        const auto value = static_cast<std::int16_t>(sample(generator) * fade * 32767.0);
        const auto word = static_cast<std::uint16_t>(value);
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    try {
        CWaveWriter writer(path, kSampleRate, 16, 1);
        writer.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        writer.Close();
        return writer.WriteFault() == CWaveWriter::Fault::None;
    } catch (const WaveErrors::FileError&) {
        return false;
    }
}

std::string NoiseFolderTemplate(const std::string& tempFolder) {
    return tempFolder + "/" + std::string(kFolderPrefix) + std::to_string(getpid()) + "-XXXXXX";
}

void RemoveStaleNoiseFolders(const std::string& tempFolder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tempFolder, error)) {
        const std::filesystem::path& folder = entry.path();
        const pid_t process = ProcessOfFolder(folder.filename().string());
        struct stat status {};
        // Only a real folder of this user's, whose trainer is gone; a process id taken again
        // since keeps the folder, which costs a few kilobytes until a later start.
        if (process <= 0 || lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != geteuid() || kill(process, 0) == 0 || errno != ESRCH) {
            continue;
        }
        std::filesystem::remove(folder / kNoiseFile, error);
        std::filesystem::remove(folder, error);
    }
}
