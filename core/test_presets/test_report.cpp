// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/test_presets/test_report.h"

#include "core/assessment.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace pitchtest {

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// An answer's points: 1 in the target's tone group, the preset's credit a semitone away round
// the octave (Si and Do are neighbours), 0 otherwise and for no answer.
double Points(const TestPreset& preset, const TestAnswer& answer) {
    if (answer.answer < 0) {
        return 0.0;
    }
    switch (GroupDistance(ToneGroupOf(answer.trial.tone), ToneGroupOf(answer.answer))) {
    case 0:
        return 1.0;
    case 1:
        return preset.semitoneCredit;
    default:
        return 0.0;
    }
}

TestFigures FiguresOf(const TestPreset& preset, const std::vector<const TestAnswer*>& answers) {
    TestFigures figures;
    double semitones = 0.0;
    double cents = 0.0;
    std::vector<double> reactions;
    for (const TestAnswer* answer : answers) {
        ++figures.trials;
        figures.points += Points(preset, *answer);
        if (answer->answer < 0) {
            continue;
        }
        const int apart =
            GroupDistance(ToneGroupOf(answer->trial.tone), ToneGroupOf(answer->answer));
        figures.exact += apart == 0 ? 1 : 0;
        semitones += apart;
        cents += CentsDistance(answer->answer, answer->trial.tone);
        reactions.push_back(static_cast<double>(answer->reactionMs));
    }
    if (figures.trials > 0) {
        const double scale = preset.scale > 0 ? preset.scale : figures.trials;
        figures.scaledScore = figures.points / figures.trials * scale;
    }
    if (!reactions.empty()) {
        const auto answered = static_cast<double>(reactions.size());
        figures.meanAbsSemitones = semitones / answered;
        figures.meanAbsCents = cents / answered;
        figures.medianReactionMs = Median(std::move(reactions));
    }
    return figures;
}

// "-4 dB", "-4.5 dB": the shortest form that reads back as the level.
std::string LevelLabel(double levelDb) {
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), levelDb).ptr;
    return std::string(text.data(), end) + " dB";
}

// The answers grouped by a key, the groups in the order `before` sorts their keys; none when
// all answers share one key (the preset does not vary it).
template <typename Key, typename Before = std::less<Key>>
std::vector<std::pair<std::string, TestFigures>>
Breakdown(const TestPreset& preset, const std::vector<const TestAnswer*>& answers,
          Key (*keyOf)(const TestAnswer&), std::string (*labelOf)(const Key&)) {
    std::map<Key, std::vector<const TestAnswer*>, Before> groups;
    for (const TestAnswer* answer : answers) {
        groups[keyOf(*answer)].push_back(answer);
    }
    std::vector<std::pair<std::string, TestFigures>> breakdown;
    if (groups.size() < 2) {
        return breakdown;
    }
    for (const auto& [key, members] : groups) {
        breakdown.emplace_back(labelOf(key), FiguresOf(preset, members));
    }
    return breakdown;
}

double Pearson(const std::vector<double>& x, const std::vector<double>& y, bool& defined) {
    const auto n = static_cast<double>(x.size());
    double meanX = 0.0;
    double meanY = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        meanX += x[i] / n;
        meanY += y[i] / n;
    }
    double covariance = 0.0;
    double varianceX = 0.0;
    double varianceY = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        covariance += (x[i] - meanX) * (y[i] - meanY);
        varianceX += (x[i] - meanX) * (x[i] - meanX);
        varianceY += (y[i] - meanY) * (y[i] - meanY);
    }
    constexpr double kNoSpread = 1e-12;
    defined = varianceX > kNoSpread && varianceY > kNoSpread;
    return defined ? covariance / std::sqrt(varianceX * varianceY) : 0.0;
}

// One learner's halves are compared item by item, as a test's halves are compared across
// learners: an item is a tone group within a part, its score in a half the mean points of its
// trials there. The odd half holds the 1st, 3rd, 5th... scored trials as played, the even half
// the others. The correlation of the items' two scores, over the items both halves hold, is
// corrected to the whole test's length by Spearman-Brown: 2r / (1 + r). None with fewer than
// three such items, when a half's scores do not vary (all right, or all wrong), or when r is -1.
std::optional<double> SplitHalf(const TestPreset& preset,
                                const std::vector<const TestAnswer*>& answers) {
    struct Halves {
        double points[2] = {0.0, 0.0};
        int trials[2] = {0, 0};
    };
    std::map<std::pair<int, int>, Halves> items;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const TestAnswer& answer = *answers[i];
        Halves& item = items[{answer.trial.part, ToneGroupOf(answer.trial.tone)}];
        const std::size_t half = i % 2;
        item.points[half] += Points(preset, answer);
        ++item.trials[half];
    }
    std::vector<double> odd;
    std::vector<double> even;
    for (const auto& [key, item] : items) {
        if (item.trials[0] > 0 && item.trials[1] > 0) {
            odd.push_back(item.points[0] / item.trials[0]);
            even.push_back(item.points[1] / item.trials[1]);
        }
    }
    constexpr std::size_t kFewestItems = 3;
    if (odd.size() < kFewestItems) {
        return std::nullopt;
    }
    bool defined = false;
    const double r = Pearson(odd, even, defined);
    // At r = -1 the correction divides by nothing; rounding leaves r a hair above it.
    constexpr double kOpposite = -1.0 + 1e-9;
    if (!defined || r <= kOpposite) {
        return std::nullopt;
    }
    return 2.0 * r / (1.0 + r);
}

std::string SetOf(const TestAnswer& answer) {
    return answer.trial.set;
}
int OctaveOf(const TestAnswer& answer) {
    return answer.trial.octave;
}
double LevelOf(const TestAnswer& answer) {
    return answer.trial.levelDb;
}
std::string SameText(const std::string& text) {
    return text;
}
std::string NumberText(const int& number) {
    return std::to_string(number);
}
std::string LevelText(const double& level) {
    return LevelLabel(level);
}

} // namespace

std::optional<double> TestFigures::Accuracy() const {
    if (trials == 0) {
        return std::nullopt;
    }
    return static_cast<double>(exact) / trials;
}

TestReport ScoreTest(const TestPreset& preset, const std::vector<TestAnswer>& answers) {
    std::vector<const TestAnswer*> scored;
    for (const TestAnswer& answer : answers) {
        if (!answer.trial.practice) {
            scored.push_back(&answer);
        }
    }
    TestReport report;
    report.whole = FiguresOf(preset, scored);
    if (preset.parts.size() > 1) {
        std::map<int, std::vector<const TestAnswer*>> byPart;
        for (const TestAnswer* answer : scored) {
            byPart[answer->trial.part].push_back(answer);
        }
        for (const auto& [part, members] : byPart) {
            const bool known = part >= 0 && static_cast<std::size_t>(part) < preset.parts.size();
            report.byPart.emplace_back(known ? preset.parts[static_cast<std::size_t>(part)].name
                                             : std::to_string(part),
                                       FiguresOf(preset, members));
        }
    }
    report.byTimbre = Breakdown<std::string>(preset, scored, SetOf, SameText);
    report.byOctave = Breakdown<int>(preset, scored, OctaveOf, NumberText);
    // The loudest level first.
    report.byLevel = Breakdown<double, std::greater<double>>(preset, scored, LevelOf, LevelText);
    report.splitHalf = SplitHalf(preset, scored);
    return report;
}

TestReport ReportOfRows(const TestPreset& preset, const std::vector<progress::Trial>& rows) {
    std::vector<TestAnswer> answers;
    for (const progress::Trial& row : rows) {
        if (row.attempt != 1) {
            continue;
        }
        // The part is the one playing the row's set; a preset that names no set plays one part.
        int part = 0;
        for (std::size_t i = 0; i < preset.parts.size(); ++i) {
            if (preset.parts[i].set == row.set) {
                part = static_cast<int>(i);
                break;
            }
        }
        TestAnswer answer;
        answer.trial = {static_cast<int>(answers.size()) + 1,
                        part,
                        false,
                        row.target.Index(),
                        row.octave,
                        row.set,
                        row.levelDb.value_or(0.0)};
        answer.answer = row.answer ? row.answer->Index() : -1;
        answer.reactionMs = row.reactionMs;
        answers.push_back(answer);
    }
    return ScoreTest(preset, answers);
}

} // namespace pitchtest
