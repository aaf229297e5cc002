// SPDX-License-Identifier: GPL-3.0-or-later
// The four programs' command lines, run as a user runs them: in an empty folder, with no display
// and no sound server. --help, --version and usage errors must answer on the right stream with
// the right status and leave nothing behind; no option is ever taken for a file. Without a
// display the trainer says so; the programs print only their own messages.

#include "core/sing/sung_pitch.h"
#include "core/tone_vocabulary.h"
#include "tests/sing/sung_signal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {
    {"audelo", AUDELO_PROGRAM},
    {"audelo-play", AUDELO_PLAY},
    {"audelo-record", AUDELO_RECORD},
    {"audelo-make-sounds", AUDELO_MAKE_SOUNDS},
};

// How a program is run beyond its arguments.
struct RunOptions {
    std::map<std::string, std::string> environment; // set for the program
    // A private, read-only /dev/shm, where libjack cannot keep its metadata database (as on a
    // machine where it is missing or full). Needs the right to make a mount namespace.
    bool readOnlyShm = false;
    std::chrono::milliseconds limit = 60s; // killed after this
};

// Outcome::status of a program still running at its limit, and of a child that could not make
// its private /dev/shm.
constexpr int kStillRunning = 1000;
constexpr int kNoMountNamespace = 125;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An empty working folder for each run, and its two output files kept beside it.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "audelo-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "work");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program in the empty working folder with no display, no Qt platform and no
    // reachable sound server; input, when given, is its standard input through a pipe.
    Outcome Run(const char* path, const std::vector<std::string>& arguments,
                const RunOptions& options = {}, const std::optional<std::string>& input = {}) {
        const fs::path out = root / "out", err = root / "err";
        int inputEnds[2] = {-1, -1};
        if (input && pipe(inputEnds) != 0) {
            return {};
        }
        const pid_t pid = fork();
        if (pid == 0) {
            if (input && (dup2(inputEnds[0], 0) < 0 || close(inputEnds[1]) != 0)) {
                _exit(127);
            }
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
                unsetenv(name);
            }
            setenv("PULSE_SERVER", (root / "no-server").c_str(), 1);
            for (const auto& [name, value] : options.environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            if (options.readOnlyShm &&
                (unshare(CLONE_NEWNS) != 0 ||
                 mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 mount("shm", "/dev/shm", "tmpfs", MS_RDONLY, nullptr) != 0)) {
                _exit(kNoMountNamespace);
            }
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 ||
                chdir((root / "work").c_str()) != 0) {
                _exit(127);
            }
            std::vector<char*> argv{const_cast<char*>(path)};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(path, argv.data());
            _exit(127);
        }
        if (input) {
            close(inputEnds[0]);
            // A child that ends before reading it fails its test, not the whole run.
            signal(SIGPIPE, SIG_IGN);
            // The child reads it all: a CSV file is taken whole before a row is added.
            for (std::size_t at = 0; pid > 0 && at < input->size();) {
                const ssize_t written = write(inputEnds[1], input->data() + at, input->size() - at);
                if (written <= 0) {
                    break;
                }
                at += static_cast<std::size_t>(written);
            }
            close(inputEnds[1]);
        }
        if (pid < 0) {
            return {};
        }
        int status = 0;
        bool stillRunning = false;
        const auto deadline = std::chrono::steady_clock::now() + options.limit;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                stillRunning = true;
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        Outcome outcome;
        outcome.status = stillRunning        ? kStillRunning
                         : WIFEXITED(status) ? WEXITSTATUS(status)
                                             : 128 + WTERMSIG(status);
        outcome.out = ReadText(out);
        outcome.err = ReadText(err);
        return outcome;
    }

    std::vector<std::string> WorkFolderEntries() const {
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(root / "work")) {
            entries.push_back(entry.path().filename().string());
        }
        return entries;
    }

    fs::path root;
};

TEST_F(CommandLine, HelpVersionAndUnknownOptionsAnswerWithoutSideEffects) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string name = program.name;

        const Outcome help = Run(program.path, {"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        EXPECT_EQ(help.err, "");

        const Outcome version = Run(program.path, {"--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, name + " " AUDELO_VERSION "\n");
        EXPECT_EQ(version.err, "");

        for (const char* unknown : {"--bogus", "-x"}) {
            const Outcome usage = Run(program.path, {unknown, "operand"});
            EXPECT_EQ(usage.status, 2) << unknown;
            EXPECT_EQ(usage.out, "") << unknown;
            EXPECT_EQ(usage.err.rfind(name + ": unknown option '" + unknown + "'\n", 0), 0u)
                << usage.err;
        }
        EXPECT_TRUE(WorkFolderEntries().empty()) << "a file or folder appeared";
    }
}

TEST_F(CommandLine, UsageErrorsNameTheirCause) {
    struct Case {
        const char* path;
        std::vector<std::string> arguments;
        const char* message; // what standard error starts with
    };
    const Case cases[] = {
        {AUDELO_PROGRAM, {"--language", "fr"}, "audelo: unknown language 'fr' (en or pt)"},
        {AUDELO_PROGRAM, {"--language"}, "audelo: Missing value after '--language'"},
        {AUDELO_PROGRAM, {"settings.conf"}, "audelo: unexpected argument 'settings.conf'"},
        {AUDELO_PROGRAM,
         {"--test-plan", "naming-41"},
         "audelo: unknown test preset 'naming-41' (short, naming-108 and naming-40)\n"
         "Try 'audelo --help' for more information.\n"},
        {AUDELO_PROGRAM, {"--test-plan"}, "audelo: Missing value after '--test-plan'"},
        {AUDELO_PROGRAM, {"--seed", "3"}, "audelo: --seed is only for --test-plan"},
        {AUDELO_PROGRAM,
         {"--test-plan", "short", "--seed", "-1"},
         "audelo: invalid value '-1' for --seed"},
        {AUDELO_PROGRAM,
         {"--test-plan", "short", "--seed", " 7"},
         "audelo: invalid value ' 7' for --seed"},
        {AUDELO_PROGRAM,
         {"--test-plan", "short", "--seed=18446744073709551616"},
         "audelo: invalid value '18446744073709551616' for --seed"},
        {AUDELO_PROGRAM,
         {"--test-plan", "short", "--list-test-presets"},
         "audelo: --export-progress, --import-progress, --sung, --list-test-presets and "
         "--test-plan exclude each other"},
        {AUDELO_PLAY, {}, "audelo-play: no FILE to play"},
        {AUDELO_RECORD, {"out.wav"}, "audelo-record: --seconds N is required"},
        {AUDELO_RECORD, {"--seconds", "1"}, "audelo-record: no FILE to record into"},
        {AUDELO_RECORD, {"--seconds", "1", "a.wav", "b.wav"}, "audelo-record: more than one FILE"},
        {AUDELO_RECORD,
         {"out.wav", "--seconds"},
         "audelo-record: option '--seconds' needs a value"},
        {AUDELO_RECORD,
         {"--seconds", "x", "out.wav"},
         "audelo-record: invalid value 'x' for --seconds"},
        {AUDELO_RECORD,
         {"--seconds=inf", "out.wav"},
         "audelo-record: invalid value 'inf' for --seconds"},
        {AUDELO_RECORD,
         {"--seconds", "1", "--rate", "0", "out.wav"},
         "audelo-record: invalid value '0' for --rate"},
        {AUDELO_RECORD,
         {"--seconds", "1", "--channels", "-1", "out.wav"},
         "audelo-record: invalid value '-1' for --channels"},
        {AUDELO_MAKE_SOUNDS, {}, "audelo-make-sounds: no OUTDIR to write into"},
        {AUDELO_MAKE_SOUNDS, {"a", "b"}, "audelo-make-sounds: more than one OUTDIR"},
        {AUDELO_MAKE_SOUNDS,
         {"--timbre", "kazoo", "out"},
         "audelo-make-sounds: unknown timbre 'kazoo'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome usage = Run(c.path, c.arguments);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.out, "");
        EXPECT_EQ(usage.err.rfind(c.message, 0), 0u) << usage.err;
        EXPECT_TRUE(WorkFolderEntries().empty()) << "a file or folder appeared";
    }
}

TEST_F(CommandLine, DoubleDashEndsTheOptions) {
    const Outcome play = Run(AUDELO_PLAY, {"--", "--help"});
    EXPECT_EQ(play.status, 1) << "a missing file named --help";
    EXPECT_EQ(play.out, "");
    EXPECT_NE(play.err.find("audelo-play: --help: "), std::string::npos) << play.err;

    const Outcome make = Run(AUDELO_MAKE_SOUNDS, {"--timbre", "sine", "--", "--help"});
    EXPECT_EQ(make.status, 0) << make.err;
    EXPECT_TRUE(fs::exists(root / "work" / "--help" / "do1.wav"));
}

// One timbre a line, the default first: the one --help names.
TEST_F(CommandLine, ListTimbresAgreesWithHelp) {
    const Outcome list = Run(AUDELO_MAKE_SOUNDS, {"--list-timbres"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.err, "");
    std::vector<std::string> names;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find_first_of(" \t"), std::string::npos) << line;
        names.push_back(line);
    }
    ASSERT_FALSE(names.empty());
    const Outcome help = Run(AUDELO_MAKE_SOUNDS, {"--help"});
    EXPECT_NE(help.out.find("(default: " + names.front() + ")"), std::string::npos) << help.out;
    EXPECT_TRUE(WorkFolderEntries().empty());
}

// Each line of `text` starts with "NAME: ".
void ExpectOnlyOwnLines(const std::string& name, const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind(name + ": ", 0), 0u) << "a line not of " << name << ": " << line;
    }
}

TEST_F(CommandLine, TrainerWithoutADisplaySaysSoWithStatusOne) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        const char* cause; // in the message's brackets
    };
    const Case cases[] = {
        {{}, {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{"--language", "pt"}, {{"DISPLAY", ":4242"}}, ":4242"},
        // Qt's own option reaches Qt: the display it names is the one tried.
        {{"-display", ":4243"}, {{"DISPLAY", ":4242"}}, ":4243"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        const Outcome run = Run(AUDELO_PROGRAM, c.arguments,
                                {.environment = c.environment, .readOnlyShm = false, .limit = 60s});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("audelo: no display found (", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// With Qt's own options the trainer starts on the platform they name, instead of refusing them
// as unknown or failing for want of a display; it then waits for the user, and is ended here.
TEST_F(CommandLine, TrainerPassesQtsOwnOptionsToQt) {
    fs::create_directory(root / "config");
    const Outcome run =
        Run(AUDELO_PROGRAM,
            {"-platform", "offscreen", "-style", "fusion", "-reverse", "--language", "pt"},
            {.environment = {{"XDG_CONFIG_HOME", (root / "config").string()},
                             {"XDG_CONFIG_DIRS", (root / "config").string()}},
             .readOnlyShm = false,
             .limit = 3s});
    EXPECT_EQ(run.status, kStillRunning) << run.err;
    EXPECT_EQ(run.out, "");
}

// libjack prints "/dev/shm/jack_db-UID/__db.001: No such file or directory" on standard error
// whenever PortAudio probes for JACK where /dev/shm cannot hold its database. The tools fail here
// for want of a sound server, and say so in their own words only.
TEST_F(CommandLine, ToolsPrintOnlyTheirOwnMessagesWhereJackCannotKeepItsDatabase) {
    {
        // A tenth of a second of 16-bit mono silence.
        std::ofstream wav(root / "work" / "tone.wav", std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<char*>(&v), 2); };
        const std::uint32_t dataBytes = 8820;
        wav << "RIFF";
        u32(36 + dataBytes);
        wav << "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(44100);
        u32(88200);
        u16(2);
        u16(16);
        wav << "data";
        u32(dataBytes);
        wav << std::string(dataBytes, '\0');
    }
    struct Case {
        std::string name;
        const char* path;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"audelo-play", AUDELO_PLAY, {"tone.wav"}},
        {"audelo-record", AUDELO_RECORD, {"--seconds", "1", "take.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run =
            Run(c.path, c.arguments, {.environment = {}, .readOnlyShm = true, .limit = 60s});
        if (run.status == kNoMountNamespace) {
            GTEST_SKIP() << "a private /dev/shm needs the right to make a mount namespace";
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err, "");
        ExpectOnlyOwnLines(c.name, run.err);
    }
}

// "--name ARG" for each option an option list documents, sorted.
using OptionList = std::set<std::string>;

// "--name" and, when the match holds one, " ARG". (Appended, not joined with operator+: GCC 12
// at -O3 takes `" " + std::string` for an overlapping copy and warns.)
std::string OptionWithArgument(const std::smatch& match) {
    std::string option = match[1].str();
    if (match[2].matched) {
        option += ' ';
        option += match[2].str();
    }
    return option;
}

// The option lines of --help: indented, the option first, its argument after a space or "=",
// in angle brackets or not.
OptionList HelpOptions(const std::string& help) {
    static const std::regex line(R"(^\s+(--[a-z][a-z-]*)(?:[ =]<?([A-Z]+)>?)?)");
    OptionList options;
    std::istringstream lines(help);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) {
            options.insert(OptionWithArgument(match));
        }
    }
    return options;
}

// The tagged paragraphs of the man page's source whose tag is an option: ".TP" and then
// ".B \-\-name" or ".BI \-\-name " ARG"".
OptionList ManPageOptions(const fs::path& page) {
    static const std::regex tag(R"re(^\.BI? (--[a-z][a-z-]*)(?: " ([A-Z]+)")?$)re");
    OptionList options;
    std::istringstream lines(ReadText(page));
    bool tagFollows = false;
    for (std::string text; std::getline(lines, text);) {
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "\\-") == 0) {
                ++i;
            }
            plain += text[i];
        }
        std::smatch match;
        if (tagFollows && std::regex_match(plain, match, tag)) {
            options.insert(OptionWithArgument(match));
        }
        tagFollows = plain == ".TP";
    }
    return options;
}

TEST_F(CommandLine, ManPagesDocumentTheOptionsOfHelp) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const Outcome help = Run(program.path, {"--help"});
        const OptionList helpOptions = HelpOptions(help.out);
        EXPECT_TRUE(helpOptions.contains("--help")) << help.out;
        EXPECT_EQ(ManPageOptions(fs::path(AUDELO_MAN_DIR) / (std::string(program.name) + ".1")),
                  helpOptions);
    }
}

TEST_F(CommandLine, TheTrainerExportsAndImportsItsProgressWithoutADisplay) {
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    const fs::path log = root / "data/Corvane/Audelo/progress.sqlite";
    const std::string header =
        "time,session,set,mode,target,answer,attempt,correct,reaction_ms,late,answer_window_ms,"
        "octave,timbre,cents,preset,level_db\r\n";
    const std::string rows =
        "2026-12-16T10:00:00.000Z,1,piano,quiz,do2,,1,0,2000,1,2000,4,,,,\r\n"
        "2026-12-16T10:00:04.000Z,1,piano,quiz,do2,do2,2,1,700,0,2000,4,,,,\r\n";

    const Outcome help = Run(AUDELO_PROGRAM, {"--help"});
    EXPECT_NE(help.out.find("--export-progress <FILE>"), std::string::npos);
    EXPECT_NE(help.out.find("--import-progress <FILE>"), std::string::npos);

    // Nothing logged yet: the header alone, and no log made for it.
    const Outcome empty = Run(AUDELO_PROGRAM, {"--export-progress", "-"});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, header);
    EXPECT_FALSE(fs::exists(log));

    std::ofstream(root / "work/in.csv", std::ios::binary) << header << rows;
    const Outcome imported = Run(AUDELO_PROGRAM, {"--import-progress", "in.csv"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("2 answers added"), std::string::npos) << imported.out;

    std::ofstream(root / "work/bad.csv", std::ios::binary)
        << header << "2026-12-16T11:00:00.000Z,2,piano,quiz,re1,re1,1,1,600,0,0,4,,,,\r\n"
        << "2026-12-16T11:00:05.000Z,2,piano,quiz,re1,re1,1,maybe,600,0,0,4,,,,\r\n";
    const Outcome refused = Run(AUDELO_PROGRAM, {"--import-progress", "bad.csv"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "audelo: bad.csv: line 3: correct is 'maybe', not 0 or 1\n");

    const Outcome exported = Run(AUDELO_PROGRAM, {"--export-progress", "out.csv"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(ReadText(root / "work/out.csv"), header + rows);

    // Standard input as export takes standard output; a folder is named as one.
    const std::string more = "2026-12-16T12:00:00.000Z,3,harp,test,mi3,mi3,1,1,500,0,0,3,plucked "
                             "string,,naming-108,-4\r\n";
    const Outcome piped = Run(AUDELO_PROGRAM, {"--import-progress", "-"}, {}, header + more);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.out.find("1 answers added"), std::string::npos) << piped.out;
    const Outcome folder = Run(AUDELO_PROGRAM, {"--import-progress", "."});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "audelo: .: Is a directory\n");
    const Outcome all = Run(AUDELO_PROGRAM, {"--export-progress", "-"});
    EXPECT_EQ(all.out, header + rows + more);

    const Outcome unwritable = Run(AUDELO_PROGRAM, {"--export-progress", "missing/out.csv"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "audelo: missing/out.csv: No such file or directory\n");
    unsetenv("XDG_DATA_HOME");
}

// The presets of "Test yourself", listed and named in --help, and a plan printed from a seed:
// the same seed, the same lines; the trials as the preset describes them.
TEST_F(CommandLine, TheTrainerListsItsTestPresetsAndPrintsAPlanWithoutADisplay) {
    const Outcome listed = Run(AUDELO_PROGRAM, {"--list-test-presets"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "short       Test yourself, 36 questions\n"
                          "naming-108  Pitch naming with loudness and reaction time, 108 trials\n"
                          "naming-40   Pitch naming, 40 tones\n");
    EXPECT_EQ(listed.err, "");
    const Outcome help = Run(AUDELO_PROGRAM, {"--help"});
    EXPECT_NE(help.out.find("Test presets: short, naming-108 and naming-40."), std::string::npos)
        << help.out;

    const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            EXPECT_EQ(line.back(), '\r');
            split.push_back(line.substr(0, line.size() - 1));
        }
        return split;
    };
    const Outcome plan = Run(AUDELO_PROGRAM, {"--test-plan", "naming-108", "--seed", "7"});
    EXPECT_EQ(plan.status, 0) << plan.err;
    EXPECT_EQ(plan.err, "");
    const std::vector<std::string> trials = lines(plan.out);
    ASSERT_EQ(trials.size(), 109u);
    EXPECT_EQ(trials[0], "order,kind,tone,sub_step,octave,set,level_db");
    // Seed 7's first trial: D#/Eb in octave 4 at -7 dB.
    EXPECT_EQ(trials[1], "1,scored,D#/Eb,1,4,synth,-7");
    EXPECT_EQ(Run(AUDELO_PROGRAM, {"--test-plan", "naming-108", "--seed=7"}).out, plan.out);
    EXPECT_NE(Run(AUDELO_PROGRAM, {"--test-plan", "naming-108", "--seed", "8"}).out, plan.out);
    EXPECT_EQ(Run(AUDELO_PROGRAM, {"--test-plan", "naming-108"}).out,
              Run(AUDELO_PROGRAM, {"--test-plan", "naming-108", "--seed", "1"}).out);

    // Each part's practice first; the short test leaves the octave, set and level to the window.
    const std::vector<std::string> naming40 = lines(
        Run(AUDELO_PROGRAM, {"--test-plan", "naming-40", "--seed", "18446744073709551615"}).out);
    ASSERT_EQ(naming40.size(), 81u);
    const std::regex practice(R"(\d+,practice,[A-G#/b]+,1,[345],sine,)");
    const std::regex piano(R"(\d+,(practice|scored),[A-G#/b]+,1,[234],piano,)");
    for (std::size_t i = 1; i <= 80; ++i) {
        SCOPED_TRACE(naming40[i]);
        EXPECT_EQ(naming40[i].rfind(std::to_string(i) + ",", 0), 0u);
        if (i <= 4) {
            EXPECT_TRUE(std::regex_match(naming40[i], practice));
        } else if (i > 40) {
            EXPECT_TRUE(std::regex_match(naming40[i], piano));
            EXPECT_EQ(naming40[i].find("practice") != std::string::npos, i <= 44);
        }
    }
    const std::vector<std::string> shortTest =
        lines(Run(AUDELO_PROGRAM, {"--test-plan", "short"}).out);
    ASSERT_EQ(shortTest.size(), 37u);
    EXPECT_TRUE(std::regex_match(shortTest[36], std::regex(R"(36,scored,[A-G#/b]+,1,,,)")))
        << shortTest[36];
    EXPECT_TRUE(WorkFolderEntries().empty()) << "a file or folder appeared";
}

// What Sing takes from recordings: a named tone with its octave and cents, or a word; a file
// that cannot be read is named with its cause.
TEST_F(CommandLine, TheTrainerTellsWhatSingTakesFromARecordingWithoutADisplay) {
    struct Case {
        std::string file;
        singtest::SungNote note;
        int channels;
        std::string printed; // how the line begins
    };
    singtest::SungNote la;
    la.hz = sing::ToneFrequency(ToneIndex(9, 1), 4);
    singtest::SungNote detuned; // Fa# sub-step 3 in octave 3, 30 cents sharp
    detuned.hz = sing::ToneFrequency(ToneIndex(6, 3), 3) * std::exp2(30.0 / 1200);
    detuned.voice = singtest::Voice::Vowel;
    detuned.vibratoCents = 30;
    detuned.sampleRate = 48000;
    singtest::SungNote silence;
    silence.level = 0;
    singtest::SungNote noise;
    noise.noiseOnly = true;
    noise.held = 2;
    singtest::SungNote glide;
    glide.glideCents = 1200;
    glide.held = 2.5;
    singtest::SungNote high;
    high.hz = 3000;
    const Case cases[] = {
        {"la.wav", la, 1, "la1 octave 4 "},
        {"detuned.wav", detuned, 2,
         ToneStem(Tone::OfIndex(sing::NamePitch(detuned.hz).tone)) + " octave 3 "},
        {"silence.wav", silence, 1, "silence\n"},
        {"noise.wav", noise, 1, "noise, onset 0.2"},
        {"glide.wav", glide, 1, "no steady pitch, onset 0."},
        {"high.wav", high, 1, "out of range, onset 0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        singtest::WriteWav((root / "work" / c.file).string(), singtest::Render(c.note),
                           c.note.sampleRate, c.channels);
        const Outcome heard = Run(AUDELO_PROGRAM, {"--sung", c.file});
        EXPECT_EQ(heard.status, 0) << heard.err;
        EXPECT_EQ(heard.out.substr(0, c.printed.size()), c.printed) << heard.out;
        EXPECT_EQ(heard.err, "");
    }
    // The detuned one's cents are from the nearest sub-step; its stretch is half a second.
    const sing::NamedPitch nearest = sing::NamePitch(detuned.hz);
    const Outcome sharp = Run(AUDELO_PROGRAM, {"--sung", "detuned.wav"});
    const std::string stem = ToneStem(Tone::OfIndex(nearest.tone));
    double cents = 0;
    double start = 0;
    double end = 0;
    ASSERT_EQ(std::sscanf(sharp.out.substr(stem.size()).c_str(),
                          " octave 3 %lf cents (%*f Hz), onset %*f s, stable %lf-%lf s", &cents,
                          &start, &end),
              3)
        << sharp.out;
    EXPECT_NEAR(cents, nearest.centsFromTone, 3);
    EXPECT_NEAR(end - start, 0.5, 0.01);

    const Outcome missing = Run(AUDELO_PROGRAM, {"--sung", "missing.wav"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("audelo: missing.wav: ", 0), 0U) << missing.err;
    EXPECT_EQ(missing.out, "");
    const Outcome both = Run(AUDELO_PROGRAM, {"--sung", "la.wav", "--export-progress", "-"});
    EXPECT_EQ(both.status, 2);
}

} // namespace
