// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/auris_dlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kWrongGuessPause{1500};

} // namespace

void CAurisDlg::OnStart() {
    m_awaitingGuess = true;
    m_answered = false;
    m_testMode = false;
    SetStatus(MsgGuessFrequency);
    const int poolSize = BuildPool(m_range);
    if (poolSize == 0) {
        m_awaitingGuess = false;
        SetStatus(MsgChooseToneFirst);
        return;
    }
    m_poolSize = poolSize;
    m_target = m_pool[DrawPoolPosition(poolSize)] - 1;
    m_currentFile = m_fileNames[m_target];
    PlayFile();
}

void CAurisDlg::OnFrequencyButton(int toneIndex) {
    if (!m_awaitingGuess && !m_testMode) {
        SetStatus(MsgPressStartFirst);
        return;
    }
    if (m_testMode) {
        m_currentFile = m_fileNames[toneIndex];
        PlayFile();
        return;
    }
    if (m_answered) {
        return;
    }
    ++m_totalCount;
    if (toneIndex == m_target) {
        SetStatus(MsgRight);
        m_answered = true;
        ++m_rightCount;
    } else {
        // The thread is held while the chosen frequency sounds, so the status line is
        // painted now rather than when the handler returns.
        SetStatus(MsgWrongChosen);
        m_statusEdit->repaint();
        const std::string questionFile = m_currentFile;
        m_currentFile = m_fileNames[toneIndex];
        PlayFile();
        m_environment.blockingWait(kWrongGuessPause);
        SetStatus(MsgWrongThenNew);
        m_statusEdit->repaint();
        m_currentFile = questionFile;
        PlayFile();
    }
    ShowScore();
}

void CAurisDlg::OnTest() {
    if (!m_testMode) {
        SetStatus(MsgTestMode);
        m_testMode = true;
    } else {
        SetStatus(MsgPressStartButton);
        m_testMode = false;
    }
}

void CAurisDlg::OnRange(int limit) {
    m_range = limit;
    SetStatus(RangeMessage(limit));
    m_awaitingGuess = false;
    m_testMode = false;
}

void CAurisDlg::ShowScore() {
    m_scoreEdit->setText(QString::asprintf("%d / %d", m_rightCount, m_totalCount));
}

// Sub-steps 1 to `limit` of every ticked group, as tone numbers (tone index + 1), group by
// group in chromatic order. Returns how many entries were filled.
int CAurisDlg::BuildPool(int limit) {
    m_pool.fill(0);
    int count = 0;
    for (int group = 0; group < kToneGroupCount; ++group) {
        if (m_toneChecks[group]->isChecked()) {
            for (int number = kSubStepCount * group + 1; number <= limit; ++number) {
                m_pool[count++] = number;
            }
        }
        limit += kSubStepCount;
    }
    return count;
}

// Reseeds the generator from the calendar time at every draw, so two draws within the same
// second take the same position.
int CAurisDlg::DrawPoolPosition(int poolSize) {
    const auto seed = static_cast<std::uint32_t>(m_environment.calendarSeconds());
    return m_environment.drawAfterSeeding(seed) % poolSize;
}
