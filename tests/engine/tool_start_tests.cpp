// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-play and audelo-record on the in-memory devices, for what the real server cannot be made
// to do: refuse to start a stream it has opened.
#include "tests/support/memory_sound_input.h"
#include "tests/support/memory_sound_output.h"
#include "tools/play/play_files.h"
#include "tools/record/record_take.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, removed at the end.
class ToolStart : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    const fs::path folder =
        fs::temp_directory_path() / ("audelo-tool-start-" + std::to_string(getpid()));
};

} // namespace

// The output opens but its stream refuses to start: the file is named with the device's own
// words, nothing is played, and the status is 1.
TEST_F(ToolStart, AStartTheOutputRefusesIsNamedWithItsCause) {
    const std::string path = (folder / "tone.wav").string();
    {
        CWaveWriter writer(path, 8000, 8, 1);
        std::vector<std::uint8_t> samples(800, 200);
        auto length = static_cast<std::uint32_t>(samples.size());
        writer.Write(samples.data(), length);
        writer.Close();
    }
    const auto output = std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant);
    output->FailStart(SoundResult::DeviceFailure);

    testing::internal::CaptureStderr();
    const int status = PlayFiles({path}, output);
    const std::string message = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find(path + ": the sound output cannot start: the test device refuses to "
                                  "start"),
              std::string::npos)
        << message;
    EXPECT_TRUE(output->Played().empty());
}

// A start the input refuses ends the take at once: status 1, the device's own words on standard
// error, the input closed and no file left behind.
TEST_F(ToolStart, AStartTheInputRefusesEndsTheRecordingWithItsCause) {
    const auto input = std::make_shared<CMemorySoundInput>();
    input->FailStart(SoundResult::DeviceFailure);
    RecordCommand command;
    command.path = (folder / "take.wav").string();
    command.seconds = 1;

    testing::internal::CaptureStderr();
    const int status = Record(command, input);
    const std::string message = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find(command.path + ": the sound input cannot start: the test device "
                                          "refuses to start"),
              std::string::npos)
        << message;
    EXPECT_EQ(input->GetCounts().starts, 1);
    EXPECT_FALSE(input->IsOpen());
    EXPECT_FALSE(fs::exists(command.path));
}
