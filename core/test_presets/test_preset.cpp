// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/test_presets/test_preset.h"

#include "core/progress/trial.h"
#include "core/registers.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace pitchtest {

namespace {

// Turns the text of preset files into TestPreset values and gives up on a file at its first fault.
// LoadPresets hands a file's text to ParsePreset, which feeds one PresetReader line by line and
// then asks it what is missing. The reader keeps state between lines: keys before the first [part]
// describe the preset, later ones the part opened last, so the order of lines matters. In the
// reader an optional string that holds something is a fault and an empty one is success;
// ParsePreset puts the line number before a line's fault, LoadPresets the path.
constexpr std::string_view kBlanks = " \t\r";

// The result is a view into `text`, not a copy. A '\r' counts as blank because ParsePreset splits
// at '\n' alone: with "\r\n" line ends, "yes\r" would otherwise not equal "yes".
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // The second search cannot fail, as a character that is no blank was just found. For " a b "
    // first is 1 and last is 3, so 3 characters are kept: "a b".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

template <typename Number> std::optional<Number> NumberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and still reports success, so
    // "12x" is refused only because `end` falls short of the text's end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The blank-separated numbers of a value, or nothing when one is no number.
template <typename Number> std::optional<std::vector<Number>> NumbersOf(std::string_view text) {
    std::vector<Number> numbers;
    // Trimming each round lets any run of blanks separate two numbers. A blank value yields an
    // empty list, not nullopt, so callers that need a number test for empty() as well.
    while (!(text = Trimmed(text)).empty()) {
        // After the last number no blank is found; min turns npos into the length, so the number
        // runs to the end of the text.
        const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
        const auto number = NumberOf<Number>(text.substr(0, end));
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        text.remove_prefix(end);
    }
    return numbers;
}

std::optional<bool> YesOrNo(std::string_view text) {
    if (text == "yes") {
        return true;
    }
    if (text == "no") {
        return false;
    }
    return std::nullopt;
}

// The bounds a file's values are held to: no plan is asked to play more than a long sitting.
constexpr int kMostTrials = 1000;

// Reads one "key = value" line into the preset or its last part; the fault, or nothing.
class PresetReader {
public:
    std::optional<std::string> Line(std::string_view line) {
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') {
            return std::nullopt;
        }
        // A new part starts from PresetPart's defaults and with no keys seen, so "name" may come
        // once in each part.
        if (line == "[part]") {
            m_preset.parts.emplace_back();
            m_partKeys.clear();
            return std::nullopt;
        }
        // Only the first '=' splits: "title = A = B" gives the value "A = B". An empty value
        // passes here and is left to the key's own check.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return "'" + std::string(line) + "' is not of the form key = value";
        }
        const std::string key(Trimmed(line.substr(0, equals)));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (m_preset.parts.empty()) {
            // "reference" is tested first and so never enters m_keys: it may be repeated, each
            // line adding one figure.
            if (key != "reference" && !m_keys.insert(key).second) {
                return "'" + key + "' is given twice";
            }
            return PresetKey(key, value);
        }
        if (!m_partKeys.insert(key).second) {
            return "'" + key + "' is given twice in one part";
        }
        return PartKey(key, value, m_preset.parts.back());
    }

    // What the whole file lacks, or nothing.
    std::optional<std::string> Missing() const {
        if (m_preset.id.empty()) {
            return "no id";
        }
        if (m_preset.title.empty()) {
            return "no title";
        }
        if (m_preset.parts.empty()) {
            return "no [part]";
        }
        for (const PresetPart& part : m_preset.parts) {
            if (part.name.empty()) {
                return "a part without a name";
            }
        }
        return std::nullopt;
    }

    // Not const, so that ParsePreset can move the finished preset out; the reader is of no use
    // after that.
    TestPreset& Preset() { return m_preset; }

private:
    std::optional<std::string> PresetKey(const std::string& key, std::string_view value) {
        if (key == "id") {
            if (!progress::IsPresetId(value)) {
                return "the id '" + std::string(value) +
                       "' is not 1 to 64 lower-case letters, digits and '-'";
            }
            m_preset.id = value;
        } else if (key == "title") {
            m_preset.title = value;
        } else if (key == "follows") {
            m_preset.follows = value;
        } else if (key == "least-leap") {
            const auto leap = NumberOf<int>(value);
            if (!leap || *leap < 0 || *leap > 11) {
                return "least-leap '" + std::string(value) + "' is not 0 to 11 semitones";
            }
            m_preset.leastLeapSemitones = *leap;
        } else if (key == "more-than-octave" || key == "no-semitone-steps" ||
                   key == "noise-between") {
            const auto flag = YesOrNo(value);
            if (!flag) {
                return key + " '" + std::string(value) + "' is not yes or no";
            }
            (key == "more-than-octave"    ? m_preset.moreThanOctave
             : key == "no-semitone-steps" ? m_preset.noSemitoneSteps
                                          : m_preset.noiseBetween) = *flag;
        } else if (key == "semitone-credit") {
            const auto credit = NumberOf<double>(value);
            // from_chars reads "nan" as a double, and every comparison with it is false. Asking
            // for the range and negating the answer refuses it, where `< 0.0 || > 1.0` would let
            // it through.
            if (!credit || !(*credit >= 0.0 && *credit <= 1.0)) {
                return "semitone-credit '" + std::string(value) + "' is not between 0 and 1";
            }
            m_preset.semitoneCredit = *credit;
        } else if (key == "scale") {
            const auto scale = NumberOf<double>(value);
            if (!scale || !(*scale >= 0.0 && *scale <= kMostTrials)) {
                return "scale '" + std::string(value) + "' is not between 0 and " +
                       std::to_string(kMostTrials);
            }
            m_preset.scale = *scale;
        } else if (key == "reference") {
            // "0.62 trained group" splits at the first blank into 0.62 and "trained group".
            // Without a blank `end` is the whole length, the label comes out empty and the line is
            // refused.
            const std::size_t end = std::min(value.find_first_of(kBlanks), value.size());
            const auto accuracy = NumberOf<double>(value.substr(0, end));
            const std::string_view label = Trimmed(value.substr(end));
            if (!accuracy || !(*accuracy >= 0.0 && *accuracy <= 1.0) || label.empty()) {
                return "reference '" + std::string(value) +
                       "' is not a share from 0 to 1 followed by its label";
            }
            m_preset.references.push_back({std::string(label), *accuracy});
        } else {
            return "unknown key '" + key + "'";
        }
        return std::nullopt;
    }

    static std::optional<std::string> PartKey(const std::string& key, std::string_view value,
                                              PresetPart& part) {
        const std::string quoted = key + " '" + std::string(value) + "'";
        if (key == "name") {
            part.name = value;
        } else if (key == "set") {
            if (value.find('/') != std::string_view::npos || value == "." || value == "..") {
                return quoted + " is not the name of a set's folder";
            }
            part.set = value;
        } else if (key == "octaves") {
            const auto octaves = NumbersOf<int>(value);
            // all_of is true for an empty list, so a key without numbers has to be refused
            // separately.
            if (!octaves || octaves->empty() ||
                !std::all_of(octaves->begin(), octaves->end(), IsOctave)) {
                return quoted + " are not octaves from " + std::to_string(kLowestOctave) + " to " +
                       std::to_string(kHighestOctave);
            }
            part.octaves = *octaves;
        } else if (key == "levels") {
            const auto levels = NumbersOf<double>(value);
            // An empty list means 0 dB to the plan, but that is reached by leaving the key out,
            // not by giving it no value.
            if (!levels || levels->empty() ||
                !std::all_of(levels->begin(), levels->end(), [](double level) {
                    return level >= progress::kLowestLevelDb && level <= 0;
                })) {
                return quoted + " are not levels from -60 to 0 dB";
            }
            part.levelsDb = *levels;
        } else if (key == "sub-step") {
            const auto subStep = NumberOf<int>(value);
            // With index = group * 6 + subStep - 1, group 2 spans 12 to 17; a sub-step of 7 would
            // give 18, the first tone of group 3.
            if (!subStep || *subStep < 1 || *subStep > 6) {
                return quoted + " is not 1 to 6";
            }
            part.subStep = *subStep;
        } else if (key == "scored" || key == "practice") {
            const auto count = NumberOf<int>(value);
            // A part needs at least one scored trial, while 0 practice trials is a valid count.
            if (!count || *count < (key == "scored" ? 1 : 0) || *count > kMostTrials) {
                return quoted + " is not a count up to " + std::to_string(kMostTrials);
            }
            (key == "scored" ? part.scored : part.practice) = *count;
        } else {
            return "unknown key '" + key + "' in a part";
        }
        return std::nullopt;
    }

    TestPreset m_preset;
    std::set<std::string> m_keys;
    std::set<std::string> m_partKeys;
};

} // namespace

// `problem` is written only on failure. The preset holds its own strings, so `text` need not
// outlive the call.
std::optional<TestPreset> ParsePreset(std::string_view text, std::string& problem) {
    PresetReader reader;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (auto fault = reader.Line(text.substr(0, end))) {
            problem = "line " + std::to_string(lineNumber) + ": " + *fault;
            return std::nullopt;
        }
        // Steps over the '\n' too. A last line without one has end equal to the size, and removing
        // end + 1 characters would then be undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (auto missing = reader.Missing()) {
        problem = *missing;
        return std::nullopt;
    }
    // The call yields a reference, which would be copied without the move.
    return std::move(reader.Preset());
}

std::vector<TestPreset> LoadPresets(const std::filesystem::path& folder,
                                    std::vector<std::string>& problems) {
    std::vector<TestPreset> presets;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A folder that cannot be opened gives one problem and an empty list rather than an exception.
    if (error) {
        problems.push_back(folder.string() + ": " + error.message());
        return presets;
    }
    for (const auto& entry : entries) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".preset") {
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // An empty file passes this test, since inserting nothing marks only `text` as failed;
        // ParsePreset then reports "no id".
        if (!file) {
            problems.push_back(path.string() + ": cannot be read");
            continue;
        }
        std::string problem;
        auto preset = ParsePreset(text.str(), problem);
        if (!preset) {
            problems.push_back(path.string() + ": " + problem);
        } else if (preset->id != path.stem().string()) {
            problems.push_back(path.string() + ": its id '" + preset->id +
                               "' is not its file's name");
        } else {
            presets.push_back(std::move(*preset));
        }
    }
    std::sort(presets.begin(), presets.end(), [](const TestPreset& a, const TestPreset& b) {
        // Directory order is unspecified, so the list is sorted. false sorts before true, which
        // puts (false, "short") ahead of (true, "abc").
        return std::pair(a.id != kShortPresetId, a.id) < std::pair(b.id != kShortPresetId, b.id);
    });
    return presets;
}

} // namespace pitchtest
