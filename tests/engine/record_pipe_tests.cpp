// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-record writing into a pipe, as in `audelo-record --seconds 1 /dev/stdout | ...`, run
// by bash against a private PulseAudio server.
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

struct RecordPipe : ::testing::Test {
    RecordPipe() { server.ApplyToThisProcess(); }
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    std::string Path(const std::string& name) const { return server.Folder() + "/" + name; }

    CPrivatePulseServer server;
};

} // namespace

// A pipe cannot be positioned, so the header keeps the sizes it began with and that is no
// fault: the whole take goes down the pipe and the tool succeeds. A reader that goes away
// ends the take with the write fault and its message, not with the tool killed by SIGPIPE.
TEST_F(RecordPipe, ThePipesReaderDecidesHowTheTakeEnds) {
    struct Case {
        const char* reader; // the command the tool's output is piped into
        double seconds;
        int status;
        const char* message; // the start of the tool's message, or nothing
    };
    const Case cases[] = {
        {"cat > \"$OUT\"", 2, 0, ""},
        {"head -c 1000 > \"$OUT\"", 600, 1, "audelo-record: /dev/stdout: writing failed after "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        CChildProcess::Environment environment = server.Environment();
        environment["OUT"] = Path("piped.wav");
        const std::string pipeline =
            std::string("\"$0\" \"$@\" 2> \"$LOG\" | ") + c.reader + "; exit \"${PIPESTATUS[0]}\"";
        environment["LOG"] = Path("record.log");
        EXPECT_EQ(CChildProcess::Run({"bash", "-c", pipeline, AUDELO_RECORD, "--seconds",
                                      std::to_string(c.seconds), "--rate", "8000", "--bits", "8",
                                      "/dev/stdout"},
                                     environment, 60s),
                  c.status)
            << "128 + 13 is SIGPIPE; the tool said: " << FileText(Path("record.log"));
        const std::string log = FileText(Path("record.log"));
        if (c.status == 0) {
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(log.rfind(c.message, 0), 0u) << log;
            EXPECT_NE(log.find("Broken pipe"), std::string::npos) << log;
        }

        const std::string piped = FileText(Path("piped.wav"));
        ASSERT_GE(piped.size(), 44u);
        EXPECT_EQ(piped.substr(0, 4), "RIFF");
        std::uint32_t dataSize = 1;
        std::memcpy(&dataSize, piped.data() + 40, 4);
        EXPECT_EQ(dataSize, 0xFFFFFFFFu) << "a streamed header: sizes left open for the reader";
    }
}
