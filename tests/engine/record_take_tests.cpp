// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-record's take on the in-memory input, for what the real server cannot be made to do.
#include "tests/support/memory_sound_input.h"
#include "tools/record/record_take.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// A start the input refuses ends the take at once: status 1, the device's own words on standard
// error, the input closed and no file left behind.
TEST(RecordTake, AStartTheInputRefusesEndsWithItsCause) {
    const fs::path folder =
        fs::temp_directory_path() / ("audelo-record-take-" + std::to_string(getpid()));
    fs::create_directories(folder);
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
    fs::remove_all(folder);
}
