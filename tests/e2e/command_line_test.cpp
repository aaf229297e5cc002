// SPDX-License-Identifier: GPL-3.0-or-later
// The four programs' command lines, run as a user runs them: in an empty folder, with no display
// and no sound server. --help, --version and usage errors must answer on the right stream with
// the right status and leave nothing behind; no option is ever taken for a file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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
    // reachable sound server.
    Outcome Run(const char* path, const std::vector<std::string>& arguments) {
        const fs::path out = root / "out", err = root / "err";
        const pid_t pid = fork();
        if (pid == 0) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
                unsetenv(name);
            }
            setenv("PULSE_SERVER", (root / "no-server").c_str(), 1);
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
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) {
            return {};
        }
        Outcome outcome;
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

// "--name ARG" for each option an option list documents, sorted.
using OptionList = std::set<std::string>;

// The option lines of --help: indented, the option first, its argument after a space or "=",
// in angle brackets or not.
OptionList HelpOptions(const std::string& help) {
    static const std::regex line(R"(^\s+(--[a-z][a-z-]*)(?:[ =]<?([A-Z]+)>?)?)");
    OptionList options;
    std::istringstream lines(help);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) {
            options.insert(match[1].str() + (match[2].matched ? " " + match[2].str() : ""));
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
            options.insert(match[1].str() + (match[2].matched ? " " + match[2].str() : ""));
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
        "time,session,set,mode,target,answer,attempt,correct,reaction_ms\r\n";
    const std::string rows = "2026-12-16T10:00:00.000Z,1,piano,quiz,do2,do#2,1,0,1500\r\n"
                             "2026-12-16T10:00:04.000Z,1,piano,quiz,do2,do2,2,1,700\r\n";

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
        << header << "2026-12-16T11:00:00.000Z,2,piano,quiz,re1,re1,1,1,600\r\n"
        << "2026-12-16T11:00:05.000Z,2,piano,quiz,re1,re1,1,maybe,600\r\n";
    const Outcome refused = Run(AUDELO_PROGRAM, {"--import-progress", "bad.csv"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "audelo: bad.csv: line 3: correct is 'maybe', not 0 or 1\n");

    const Outcome exported = Run(AUDELO_PROGRAM, {"--export-progress", "out.csv"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(ReadText(root / "work/out.csv"), header + rows);

    const Outcome unwritable = Run(AUDELO_PROGRAM, {"--export-progress", "missing/out.csv"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "audelo: missing/out.csv: No such file or directory\n");
    unsetenv("XDG_DATA_HOME");
}

} // namespace
