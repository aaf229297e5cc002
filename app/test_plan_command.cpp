// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/test_plan_command.h"

#include "core/test_presets/preset_folder.h"
#include "core/test_presets/test_preset.h"
#include "window/catalogue.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Answers the test preset options: it names the presets for the help text, lists them, or prints
// the plan of one as CSV. Each entry point loads the folder afresh through FindPresets, so no
// state lasts between calls. Loaded presets and the problems met travel together, and each caller
// decides what a problem means. The list prints the problems and fails, the plan prints them only
// when no preset was loaded, and the help text leaves them out.
struct FoundPresets {
    std::vector<pitchtest::TestPreset> presets;
    std::vector<std::string> problems;
};

FoundPresets FindPresets() {
    FoundPresets found;
    found.presets = pitchtest::LoadPresets(pitchtest::TestPresetFolder(), found.problems);
    return found;
}

// Goes to standard error, so that a redirected list holds presets alone.
void WriteProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "audelo: %s\n", problem.c_str());
    }
}

// A field as RFC 4180 quotes it, with the apostrophe that keeps a spreadsheet from taking it
// for a formula, as the progress log's CSV writes its names.
std::string Field(const std::string& text) {
    // The apostrophe goes on before the quoting, so it ends up inside the quotes: =a,b becomes
    // "'=a,b". The empty test guards front().
    std::string field =
        !text.empty() && std::string_view("=+-@\t\r'").find(text.front()) != std::string::npos
            ? "'" + text
            : text;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// to_chars gives the shortest digits that read back as the same double, and ignores the locale: a
// decimal comma would split the CSV field. It writes no terminator, hence the end pointer.
std::string Number(double value) {
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

std::string GroupName(int group) {
    // The group must be a valid index of kToneGroups; it is not checked here.
    const std::u16string_view name = kToneGroups[static_cast<std::size_t>(group)].englishName;
    return QString(reinterpret_cast<const QChar*>(name.data()), static_cast<qsizetype>(name.size()))
        .toStdString();
}

} // namespace

QString TestPresetNames() {
    const FoundPresets found = FindPresets();
    // Must come before takeLast, which needs a list that is not empty.
    if (found.presets.empty()) {
        return QStringLiteral("none found in %1")
            .arg(QString::fromStdString(pitchtest::TestPresetFolder().string()));
    }
    QStringList ids;
    for (const pitchtest::TestPreset& preset : found.presets) {
        ids.append(QString::fromStdString(preset.id));
    }
    // takeLast also removes the id, so a single preset leaves nothing to join and stands alone.
    const QString last = ids.takeLast();
    return ids.isEmpty() ? last : ids.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

int ListTestPresets() {
    const FoundPresets found = FindPresets();
    // The longest id sets the column, so that the titles line up.
    std::size_t width = 0;
    for (const pitchtest::TestPreset& preset : found.presets) {
        width = std::max(width, preset.id.size());
    }
    for (const pitchtest::TestPreset& preset : found.presets) {
        std::printf("%-*s  %s\n", static_cast<int>(width), preset.id.c_str(), preset.title.c_str());
    }
    WriteProblems(found.problems);
    // One unreadable preset makes the status 1, though the others were listed.
    return found.problems.empty() ? 0 : 1;
}

int PrintTestPlan(const QString& presetId, std::uint64_t seed) {
    const FoundPresets found = FindPresets();
    const std::string id = presetId.toStdString();
    const pitchtest::TestPreset* chosen = nullptr;
    // The search runs to the end, so the last of two equal ids wins. The pointer stays valid
    // because found is not changed afterwards.
    for (const pitchtest::TestPreset& preset : found.presets) {
        if (preset.id == id) {
            chosen = &preset;
        }
    }
    if (!chosen) {
        // An empty folder is a failure to read, 1; a wrong name among existing presets is a usage
        // error, 2.
        if (found.presets.empty()) {
            WriteProblems(found.problems);
            std::fprintf(stderr, "audelo: no test presets in %s\n",
                         pitchtest::TestPresetFolder().c_str());
            return 1;
        }
        std::fprintf(stderr,
                     "audelo: unknown test preset '%s' (%s)\nTry 'audelo --help' for more "
                     "information.\n",
                     id.c_str(), TestPresetNames().toStdString().c_str());
        return 2;
    }
    std::string text = "order,kind,tone,sub_step,octave,set,level_db\r\n";
    for (const pitchtest::PlannedTrial& trial : pitchtest::PlanTest(*chosen, seed)) {
        // A part that plays in the octaves and at the loudness the learner chose leaves them
        // empty: the window draws them as it plays.
        const pitchtest::PresetPart& part = chosen->parts[static_cast<std::size_t>(trial.part)];
        // An empty octave or level still keeps its commas, so each row has the header's seven
        // columns.
        text += std::to_string(trial.order) + ',' + (trial.practice ? "practice" : "scored") + ',' +
                GroupName(ToneGroupOf(trial.tone)) + ',' + std::to_string(SubStepOf(trial.tone)) +
                ',' + (part.octaves.empty() ? "" : std::to_string(trial.octave)) + ',' +
                Field(trial.set) + ',' + (part.levelsDb.empty() ? "" : Number(trial.levelDb)) +
                "\r\n";
    }
    // The flush is part of the check: a short plan may sit in the buffer, and a full disk would
    // show only when it is written out.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "audelo: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
