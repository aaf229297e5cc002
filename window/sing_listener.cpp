// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sing_listener.h"

#include "wave/wave_data_store.h"
#include "wave/wave_recorder.h"

#include <cstring>
#include <mutex>
#include <span>
#include <vector>

// The recorder's filler thread writes the samples here, silence in place of those it must not
// hear; the window's thread takes them.
struct CSingListener::Store final : CWaveDataStore {
    // What the window's thread takes: the samples, and where the latest stretch of silence put
    // in began, after samples heard.
    struct Taken {
        std::vector<float> samples;
        std::optional<std::size_t> deafFrom;
    };

    std::function<bool()> deaf;
    std::mutex lock;
    Taken taken;
    bool wasDeaf = false;

    void Write(const std::uint8_t* block, const std::uint32_t& length) override {
        std::lock_guard guard(lock);
        const bool deafNow = deaf && deaf();
        if (deafNow && !wasDeaf) {
            taken.deafFrom = taken.samples.size();
        }
        wasDeaf = deafNow;
        for (std::uint32_t at = 0; at + 1 < length; at += 2) {
            std::int16_t value = 0;
            std::memcpy(&value, block + at, 2);
            taken.samples.push_back(deafNow ? 0.0F : static_cast<float>(value) / 32768.0F);
        }
    }
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override {
        samplesPerSec = kSampleRate;
        bitsPerSample = 16;
        channels = 1;
    }
    bool Seek(std::int32_t, bool) override { return true; }
    Taken Take() {
        std::lock_guard guard(lock);
        return std::exchange(taken, {});
    }
};

CSingListener::CSingListener(std::shared_ptr<CSoundInput> input, QObject* parent)
    : QObject(parent), m_input(std::move(input)), m_store(std::make_unique<Store>()) {
    m_drain.setInterval(40);
    connect(&m_drain, &QTimer::timeout, this, [this] { Drain(true); });
}

CSingListener::~CSingListener() {
    Close();
}

std::optional<SoundFailure> CSingListener::Open() {
    Close();
    m_store->Take();
    m_recorder = std::make_unique<CWaveRecorder>(m_input);
    if (!m_recorder->Open(m_store.get())) {
        const SoundFailure failure = m_recorder->OpenFailure();
        m_recorder.reset();
        return failure;
    }
    if (!m_recorder->Start()) {
        const SoundFailure failure =
            m_recorder->TakeStartFailure().value_or(SoundFailure{SoundResult::DeviceFailure, {}});
        m_recorder->Shutdown();
        m_recorder.reset();
        return failure;
    }
    m_detector = std::make_unique<sing::CSingDetector>(kSampleRate);
    m_drain.start();
    return std::nullopt;
}

void CSingListener::Close() {
    m_drain.stop();
    if (m_recorder) {
        m_recorder->Shutdown();
        m_recorder.reset();
    }
    m_detector.reset();
    m_store->Take();
}

bool CSingListener::IsOpen() const {
    return m_recorder != nullptr;
}

void CSingListener::Restart() {
    // What came before the question is heard out and let go.
    Drain(false);
    if (m_detector) {
        m_detector->Restart();
    }
}

double CSingListener::Seconds() const {
    return m_detector ? m_detector->Seconds() : 0;
}

void CSingListener::SetDeaf(std::function<bool()> deaf) {
    m_store->deaf = std::move(deaf);
}

void CSingListener::Drain(bool tell) {
    if (!m_detector) {
        return;
    }
    const Store::Taken taken = m_store->Take();
    if (taken.samples.empty()) {
        return;
    }
    // The silence put in keeps the detector's clock, and so the onsets, true; a sound it cuts
    // off has no outcome.
    const std::span<const float> samples(taken.samples);
    const std::size_t heard = taken.deafFrom.value_or(samples.size());
    std::vector<sing::SingOutcome> outcomes = m_detector->Push(samples.first(heard));
    if (taken.deafFrom) {
        m_detector->Restart();
        for (sing::SingOutcome& outcome : m_detector->Push(samples.subspan(heard))) {
            outcomes.push_back(outcome);
        }
    }
    if (!tell) {
        return;
    }
    emit Level(m_detector->LevelDb());
    for (const sing::SingOutcome& outcome : outcomes) {
        emit Heard(outcome);
    }
}
