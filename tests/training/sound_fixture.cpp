// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/sound_fixture.h"

#include "wave/wave_writer.h"
#include "window/catalogue.h"

#include <QTest>

#include <algorithm>

// Fills the wave folder with files that each hold one repeated byte, so a test can tell from the
// output's buffers which files were played. SetUp writes them with the byte ValueOf gives, and
// Played reads that byte back. Tests wait with WaitForBuffers before comparing.
const std::vector<std::string> SoundTest::kIntervalFiles = [] {
    // The leading :: picks the catalogue's table; unqualified, the name would mean this vector,
    // still being initialised.
    std::vector<std::string> names;
    for (const IntervalFile& file : ::kIntervalFiles) {
        names.emplace_back(file.fileName);
    }
    return names;
}();

void SoundTest::SetUp() {
    TrainerWindowTest::SetUp();
    for (int index = 0; index < kToneCount; ++index) {
        const std::string name = CatalogueFileName(index);
        WriteWave(name, ValueOf(name));
    }
    for (const std::string& name : kIntervalFiles) {
        WriteWave(name, ValueOf(name));
    }
}

void SoundTest::WriteWave(const std::string& name, int value, std::size_t bytes) {
    CWaveWriter writer(waveDir.filePath(QString::fromStdString(name)).toStdString(), 8000, 8, 1);
    const std::vector<std::uint8_t> samples(bytes, static_cast<std::uint8_t>(value));
    const auto length = static_cast<std::uint32_t>(samples.size());
    writer.Write(samples.data(), length);
    writer.Close();
}

int SoundTest::ValueOf(const std::string& name) {
    for (int index = 0; index < kToneCount; ++index) {
        if (CatalogueFileName(index) == name) {
            return index + 1;
        }
    }
    // With 72 tones, the first interval file gives 72 + 1 + 0 = 73 and the thirteenth 85.
    const auto interval = std::find(kIntervalFiles.begin(), kIntervalFiles.end(), name);
    return kToneCount + 1 + static_cast<int>(interval - kIntervalFiles.begin());
}

std::vector<int> SoundTest::Played() const {
    std::vector<int> files;
    for (const std::vector<std::uint8_t>& buffer : output->Written()) {
        // No byte equals -1, so an empty buffer stands out, and front() is never called on it.
        files.push_back(buffer.empty() ? -1 : buffer.front());
    }
    return files;
}

bool SoundTest::WaitForBuffers(std::size_t count) {
    // Several buffers may arrive between two checks, hence >=; false means 20 seconds passed
    // without enough.
    return QTest::qWaitFor([&] { return output->Written().size() >= count; }, 20000);
}
