// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/interval_drill.h"

#include "core/registers.h"

#include <utility>

// Holds a file name per tone and draws tones from a pool fixed at the first press. PressCycle
// fills that pool and only ever turns m_running and m_stopAsked on, so one object runs at most one
// cycle.
CIntervalDrill::CIntervalDrill(PoolDraw draw) : m_draw(std::move(draw)) {
    for (int index = 0; index < kToneCount; ++index) {
        m_fileNames[index] = CatalogueFileName(index);
    }
}

void CIntervalDrill::UseIntervalSet(int firstIntervalFile) {
    // Needs seven entries of kIntervalFiles from firstIntervalFile on.
    for (int index = 0; index < kSetSize; ++index) {
        m_fileNames[index] = kIntervalFiles[firstIntervalFile + index].fileName;
    }
}

CIntervalDrill::Recording CIntervalDrill::RecordingIn(int octave, int toneIndex) const {
    // A name that differs from the catalogue's marks a tone replaced by UseIntervalSet.
    if (m_fileNames[toneIndex] != CatalogueFileName(toneIndex)) {
        return {m_fileNames[toneIndex], kCatalogueOctave};
    }
    return {OctaveFileName(octave, toneIndex), octave};
}

CIntervalDrill::Press CIntervalDrill::PressCycle(const TickedGroups& ticked) {
    if (m_running) {
        const bool first = !m_stopAsked;
        m_stopAsked = true;
        return first ? Press::StopAsked : Press::Ignored;
    }
    m_running = true;
    m_pool = BuildPool(ticked, kSubStepCount);
    if (m_pool.empty()) {
        // Makes later presses Ignored, as there is no cycle to stop.
        m_stopAsked = true;
        return Press::NothingTicked;
    }
    return Press::Started;
}

std::optional<int> CIntervalDrill::NextTurn() {
    if (m_stopAsked || m_pool.empty()) {
        return std::nullopt;
    }
    return m_pool[m_draw(static_cast<int>(m_pool.size()))];
}
