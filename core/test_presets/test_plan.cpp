// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of a run: which tones, octaves and levels each part plays, and their order.
#include "core/assessment.h"
#include "core/quiz_environment.h"
#include "core/registers.h"
#include "core/test_presets/test_preset.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace pitchtest {

namespace {

// Tries per plan, and the steps each try's search may take, before the order is given up.
constexpr int kPlanTries = 64;
constexpr int kStepsPerTry = 4000;
// A candidate is drawn the more likely the fewer partners it has left, by their fourth power:
// by the square, a plan of wide leaps in three octaves (whose middle octave's tones have the
// fewest partners) often needs several tries; by the fourth, nearly every plan comes at the first.
double Scarcity(int partners) {
    const double square = static_cast<double>(partners) * partners;
    return square * square;
}

// A draw of the generator's own: the standard's distributions differ between libraries, and a
// plan must come out the same wherever a seed is given.
class SeededDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : m_generator(seed) {}

    // 0 .. size - 1, evenly.
    int Below(int size) {
        const auto bound = static_cast<std::uint64_t>(size);
        const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % bound;
        std::uint64_t value = 0;
        do {
            value = m_generator();
        } while (value >= limit);
        return static_cast<int>(value % bound);
    }

    // 0 .. 1 (not 1), evenly in steps of 2^-53.
    double Share() { return static_cast<double>(m_generator() >> 11) * 0x1.0p-53; }

    template <typename Item> void Shuffle(std::vector<Item>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
        }
    }

private:
    std::mt19937_64 m_generator;
};

// One kind of trial a segment of the run holds, and how many of it are left to place.
struct Cell {
    int group = 0;
    int octave = kCatalogueOctave;
    double levelDb = 0;
    int left = 0;

    int Pitch() const { return octave * kToneGroupCount + group; }
};

// The trials played one after another from one pool: a part's practice, or its scored trials.
struct Segment {
    int part = 0;
    bool practice = false;
    std::vector<Cell> cells;
    int Size() const {
        int size = 0;
        for (const Cell& cell : cells) {
            size += cell.left;
        }
        return size;
    }
};

// Whether `next` may follow `previous` under the preset's order rules.
bool MayFollow(const TestPreset& preset, const Cell& previous, const Cell& next) {
    const int apart = std::abs(previous.Pitch() - next.Pitch());
    if (apart < preset.leastLeapSemitones) {
        return false;
    }
    if (preset.moreThanOctave && apart <= kToneGroupCount) {
        return false;
    }
    return !(preset.noSemitoneSteps && GroupDistance(previous.group, next.group) == 1);
}

// Every combination of a part's tone groups, octaves and levels, each `left` 0.
std::vector<Cell> CellsOf(const PresetPart& part) {
    const std::vector<int> octaves =
        part.octaves.empty() ? std::vector<int>{kCatalogueOctave} : part.octaves;
    const std::vector<double> levels =
        part.levelsDb.empty() ? std::vector<double>{0.0} : part.levelsDb;
    std::vector<Cell> cells;
    for (int group = 0; group < kToneGroupCount; ++group) {
        for (const int octave : octaves) {
            for (const double level : levels) {
                cells.push_back({group, octave, level, 0});
            }
        }
    }
    return cells;
}

Cell* Find(std::vector<Cell>& cells, int group, int octave, double level) {
    for (Cell& cell : cells) {
        if (cell.group == group && cell.octave == octave && cell.levelDb == level) {
            return &cell;
        }
    }
    return nullptr;
}

// The scored trials spread evenly: whole rounds of every combination, then the rest with each
// tone group, octave and level drawn at most once more than any other of its kind.
Segment ScoredSegment(const PresetPart& part, int partIndex, SeededDraw& draw) {
    Segment segment{partIndex, false, CellsOf(part)};
    const int kinds = static_cast<int>(segment.cells.size());
    for (Cell& cell : segment.cells) {
        cell.left = part.scored / kinds;
    }
    std::vector<int> groups(kToneGroupCount);
    for (int group = 0; group < kToneGroupCount; ++group) {
        groups[static_cast<std::size_t>(group)] = group;
    }
    std::vector<int> octaves =
        part.octaves.empty() ? std::vector<int>{kCatalogueOctave} : part.octaves;
    std::vector<double> levels = part.levelsDb.empty() ? std::vector<double>{0.0} : part.levelsDb;
    draw.Shuffle(groups);
    draw.Shuffle(octaves);
    draw.Shuffle(levels);
    for (std::size_t i = 0; i < static_cast<std::size_t>(part.scored % kinds); ++i) {
        ++Find(segment.cells, groups[i % groups.size()], octaves[i % octaves.size()],
               levels[i % levels.size()])
              ->left;
    }
    return segment;
}

// The practice trials: combinations drawn without repeating one until each has been drawn.
Segment PracticeSegment(const PresetPart& part, int partIndex, SeededDraw& draw) {
    Segment segment{partIndex, true, CellsOf(part)};
    std::vector<std::size_t> order(segment.cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    draw.Shuffle(order);
    for (int i = 0; i < part.practice; ++i) {
        ++segment.cells[order[static_cast<std::size_t>(i) % order.size()]].left;
    }
    return segment;
}

// A depth-first search for an order of the segments' trials, one segment after the other, that
// keeps the preset's rules between every two successive trials. The combinations with the fewest
// partners left are drawn first, more strongly than AssessmentPlan does, so that the search does
// not spend the partners early and run into dead ends.
class OrderSearch {
public:
    OrderSearch(const TestPreset& preset, std::vector<Segment> segments, SeededDraw& draw)
        : m_preset(preset), m_segments(std::move(segments)), m_draw(draw) {
        for (std::size_t s = 0; s < m_segments.size(); ++s) {
            m_total += m_segments[s].Size();
        }
    }

    bool Extend() {
        while (m_segment < m_segments.size() && m_segments[m_segment].Size() == 0) {
            ++m_segment;
        }
        if (m_segment == m_segments.size()) {
            return true;
        }
        if (++m_visited > kStepsPerTry + m_total) {
            return false;
        }
        const std::size_t segment = m_segment;
        for (const std::size_t cell : DrawnCandidates()) {
            Cell& chosen = m_segments[segment].cells[cell];
            --chosen.left;
            m_order.push_back({segment, chosen});
            if (Extend()) {
                return true;
            }
            m_order.pop_back();
            ++chosen.left;
            m_segment = segment;
            if (m_visited > kStepsPerTry + m_total) {
                return false;
            }
        }
        return false;
    }

    std::vector<PlannedTrial> Plan() const {
        std::vector<PlannedTrial> plan;
        for (const auto& [segment, cell] : m_order) {
            const Segment& from = m_segments[segment];
            const PresetPart& part = m_preset.parts[static_cast<std::size_t>(from.part)];
            plan.push_back({static_cast<int>(plan.size()) + 1, from.part, from.practice,
                            ToneIndex(cell.group, part.subStep), cell.octave, part.set,
                            cell.levelDb});
        }
        return plan;
    }

private:
    bool Fits(const Cell& next) const {
        return m_order.empty() || MayFollow(m_preset, m_order.back().second, next);
    }

    int PartnersLeft(const Cell& cell) const {
        int partners = 0;
        for (const Cell& other : m_segments[m_segment].cells) {
            if (MayFollow(m_preset, cell, other)) {
                partners += other.left;
            }
        }
        return std::max(partners, 1);
    }

    std::vector<std::size_t> DrawnCandidates() {
        const std::vector<Cell>& cells = m_segments[m_segment].cells;
        std::vector<std::size_t> rest;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].left > 0 && Fits(cells[i])) {
                rest.push_back(i);
            }
        }
        std::vector<double> weights;
        double total = 0;
        for (const std::size_t i : rest) {
            weights.push_back(cells[i].left / Scarcity(PartnersLeft(cells[i])));
            total += weights.back();
        }
        std::vector<std::size_t> drawn;
        while (!rest.empty()) {
            double pick = m_draw.Share() * total;
            std::size_t index = 0;
            while (index + 1 < weights.size() && pick >= weights[index]) {
                pick -= weights[index];
                ++index;
            }
            drawn.push_back(rest[index]);
            total -= weights[index];
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
            weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return drawn;
    }

    const TestPreset& m_preset;
    std::vector<Segment> m_segments;
    SeededDraw& m_draw;
    int m_total = 0;
    std::size_t m_segment = 0;
    int m_visited = 0;
    std::vector<std::pair<std::size_t, Cell>> m_order;
};

// Today's short test: one part of kAssessmentQuestions tones at sub-step 1 in the sets and
// octaves being played, successive tones kAssessmentLeastLeap semitones apart. Its order comes
// from AssessmentPlan, as it always has.
bool IsShortTest(const TestPreset& preset) {
    if (preset.parts.size() != 1) {
        return false;
    }
    const PresetPart& part = preset.parts.front();
    return part.octaves.empty() && part.levelsDb.empty() && part.subStep == 1 &&
           part.practice == 0 && part.scored == kAssessmentQuestions &&
           preset.leastLeapSemitones == kAssessmentLeastLeap && !preset.moreThanOctave &&
           !preset.noSemitoneSteps;
}

std::vector<PlannedTrial> ShortTestPlan(const TestPreset& preset, std::uint64_t seed) {
    const std::vector<int> tones =
        AssessmentPlan(FairDraw(static_cast<unsigned>(seed ^ (seed >> 32))));
    std::vector<PlannedTrial> plan;
    for (const int tone : tones) {
        plan.push_back({static_cast<int>(plan.size()) + 1, 0, false, tone, kCatalogueOctave,
                        preset.parts.front().set, 0.0});
    }
    return plan;
}

} // namespace

std::vector<PlannedTrial> PlanTest(const TestPreset& preset, std::uint64_t seed) {
    if (IsShortTest(preset)) {
        return ShortTestPlan(preset, seed);
    }
    SeededDraw draw(seed);
    std::vector<Segment> segments;
    for (std::size_t part = 0; part < preset.parts.size(); ++part) {
        const int index = static_cast<int>(part);
        segments.push_back(PracticeSegment(preset.parts[part], index, draw));
        segments.push_back(ScoredSegment(preset.parts[part], index, draw));
    }
    for (int attempt = 0; attempt < kPlanTries; ++attempt) {
        OrderSearch search(preset, segments, draw);
        if (search.Extend()) {
            return search.Plan();
        }
    }
    // Rules no order can keep (a preset whose octaves are too few for its leaps): the trials
    // as drawn, in a shuffled order within each segment.
    TestPreset unruled = preset;
    unruled.leastLeapSemitones = 0;
    unruled.moreThanOctave = false;
    unruled.noSemitoneSteps = false;
    OrderSearch search(unruled, segments, draw);
    search.Extend();
    return search.Plan();
}

} // namespace pitchtest
