// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/auris_dlg.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <chrono>

namespace {

constexpr std::chrono::milliseconds kCycleTurn{1500};

// The drill's texts are Portuguese whatever the interface language.
constexpr std::array<std::u16string_view, 12> kIntervalNames{
    u"Do/Do#",  u"Do#/Re",   u"Re/Re#",  u"Re#/Mi", u"Mi/Fa",  u"Fa/Fa#",
    u"Fa#/Sol", u"Sol/Sol#", u"Sol#/La", u"La/La#", u"La#/Si", u"Si/Do",
};
constexpr int kStartInterval = 9;

constexpr std::u16string_view kLowerToneAtStart = u"La";
constexpr std::u16string_view kUpperToneAtStart = u"La#";

struct IntervalSet {
    int item;
    std::array<std::string_view, 7> fileNames;
    std::u16string_view lowerTone;
    std::u16string_view upperTone;
    std::u16string_view status;
    std::u16string_view allRange;
};

constexpr std::array<IntervalSet, 2> kIntervalSets{{
    {8,
     {"415_30.wav", "419_30.wav", "423_30.wav", "427_30.wav", "431_30.wav", "435_30.wav",
      "440.wav"},
     u"Sol#",
     u"La",
     u"Intervalo escolhido: Sol# a La",
     u"Frequências válidas: 415.30 - 440 Hz"},
    {9,
     {"440.wav", "444.wav", "448.wav", "452.wav", "456.wav", "460.wav", "466_16.wav"},
     u"La",
     u"La#",
     u"Intervalo escolhido: La a La#",
     u"Frequências válidas: 440 - 466.16 Hz"},
}};

const IntervalSet* IntervalSetOf(int item) {
    for (const IntervalSet& set : kIntervalSets) {
        if (set.item == item) {
            return &set;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string_view> CAurisDlg::IntervalFileNames() {
    std::vector<std::string_view> names;
    for (const IntervalSet& set : kIntervalSets) {
        for (const std::string_view name : set.fileNames) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

const std::u16string_view CAurisDlg::kAllRangeAtStart = u"Frequências válidas: 440-466.16 Hz";

// Inserted at explicit positions, the names keep this order although the box has the sort style.
void CAurisDlg::FillIntervalList() {
    const int count = static_cast<int>(kIntervalNames.size());
    for (int item = 0; item < count; ++item) {
        m_intervalCombo->insertItem(item, TextRef(kIntervalNames[item]));
    }
    m_intervalCombo->setCurrentIndex(kStartInterval);
}

void CAurisDlg::ShowIntervalTones() {
    m_lowerToneBox->setText(TextRef(kLowerToneAtStart));
    m_upperToneBox->setText(TextRef(kUpperToneAtStart));
}

void CAurisDlg::OnIntervalChange() {
    const IntervalSet* set = IntervalSetOf(m_intervalCombo->currentIndex());
    if (set == nullptr) {
        return;
    }
    m_awaitingGuess = false;
    for (std::size_t index = 0; index < set->fileNames.size(); ++index) {
        m_fileNames[index] = set->fileNames[index];
    }
    m_allRangeText = set->allRange;
    m_lowerToneBox->setText(TextRef(set->lowerTone));
    m_upperToneBox->setText(TextRef(set->upperTone));
    SetStatus(set->status);
}

void CAurisDlg::OnAllFrequencies() {
    SetStatus(m_allRangeText);
    m_awaitingGuess = false;
    m_testMode = false;
}

// The first press starts the cycle (or, with nothing ticked, only says so); the second asks it
// to stop at its next turn; later presses change nothing. A second cycle never starts.
void CAurisDlg::OnCycle() {
    m_testMode = false;
    if (m_cycleRunning) {
        m_cycleStop = true;
        return;
    }
    m_cycleRunning = true;
    m_cycleStop = false;
    m_cyclePoolSize = BuildPool(kSubStepCount);
    m_cyclePool = m_pool;
    if (m_cyclePoolSize == 0) {
        SetStatus(TextsOfLanguage(LangPortuguese)->messages[MsgChooseToneFirst]);
        return;
    }
    RunCycleTurn();
}

// Draws from the pool as it was when the cycle started: a Start meanwhile rebuilds the shared
// pool, possibly with fewer entries than the cycle's count. The next turn is timed from the end
// of this one (the timer is single-shot), so a message box that holds the turn open neither
// lets another turn run under it nor leaves an overdue turn waiting behind it.
void CAurisDlg::RunCycleTurn() {
    if (m_cycleStop) {
        return;
    }
    m_poolSize = m_cyclePoolSize;
    m_target = m_cyclePool[DrawPoolPosition(m_cyclePoolSize)] - 1;
    m_currentFile = m_fileNames[m_target];
    PlayPath(m_currentFile);
    m_cycleTimer.start(kCycleTurn);
}
