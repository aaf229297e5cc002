// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "window/sound_set_menu.h"

#include <QComboBox>
#include <QLineEdit>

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
    int firstIntervalFile; // its seven recordings, in kIntervalFiles
    std::u16string_view lowerTone;
    std::u16string_view upperTone;
    std::u16string_view status;
    std::u16string_view allRange;
};

constexpr std::array<IntervalSet, 2> kIntervalSets{{
    {8, 0, u"Sol#", u"La", u"Intervalo escolhido: Sol# a La",
     u"Frequências válidas: 415.30 - 440 Hz"},
    {9, 6, u"La", u"La#", u"Intervalo escolhido: La a La#",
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
    Carry(m_session.IntervalSetChanged());
    m_drill.UseIntervalSet(set->firstIntervalFile);
    m_allRangeText = set->allRange;
    m_lowerToneBox->setText(TextRef(set->lowerTone));
    m_upperToneBox->setText(TextRef(set->upperTone));
    SetStatus(set->status);
}

void CAurisDlg::OnAllFrequencies() {
    SetStatus(m_allRangeText);
    Carry(m_session.AllFrequencies());
}

void CAurisDlg::OnCycle() {
    Carry(m_session.CyclePressed());
    switch (m_drill.PressCycle(Ticked())) {
    case CIntervalDrill::Press::Started:
        RunCycleTurn();
        break;
    case CIntervalDrill::Press::NothingTicked:
        SetStatus(TextsOfLanguage(LangPortuguese)->messages[MsgChooseToneFirst]);
        break;
    case CIntervalDrill::Press::StopAsked:
    case CIntervalDrill::Press::Ignored:
        break;
    }
}

// The next turn is timed from the end of this one (the timer is single-shot), so a message box
// that holds the turn open neither lets another turn run under it nor leaves an overdue turn
// waiting behind it. The drill plays from its own table and leaves the quiz's question alone; it
// plays in Test mode's octave.
void CAurisDlg::RunCycleTurn() {
    const std::optional<int> tone = m_drill.NextTurn();
    if (!tone) {
        return;
    }
    const CIntervalDrill::Recording recording = m_drill.RecordingIn(TestModeOctave(), *tone);
    PlayPath(m_soundSets->Current().PathOf(recording.fileName));
    if (OctavesChosen()) {
        NameOctave(tr("octave %1").arg(recording.octave));
    }
    m_cycleTimer.start(kCycleTurn);
}
