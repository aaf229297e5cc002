// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sing/sing_detector.h"
#include "platform/sound/sound_types.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CSoundInput;
class CWaveRecorder;

// Sing's ear: the default input (or a test's) recorded through the wave engine while Sing runs,
// its samples handed to the detector on the window's thread a few times a second and dropped.
// Nothing heard is kept beyond the detector's figures.
class CSingListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 44100;

    explicit CSingListener(std::shared_ptr<CSoundInput> input, QObject* parent = nullptr);
    ~CSingListener() override;

    // Opens and starts the input; the cause when it could not.
    std::optional<SoundFailure> Open();
    void Close();
    bool IsOpen() const;
    // A new question: the sound heard so far is forgotten.
    void Restart();
    // Seconds of input heard since Open.
    double Seconds() const;
    // Asked on the input's own thread as each block of samples comes in: while it says so, the
    // block is taken as silence (it is the trainer's own sound), and a sound heard before it is
    // forgotten. Set while closed.
    void SetDeaf(std::function<bool()> deaf);

signals:
    // The loudest hop of the latest samples, dB below full scale.
    void Level(double db);
    void Heard(const sing::SingOutcome& outcome);

private:
    struct Store;
    void Drain(bool tell);

    std::shared_ptr<CSoundInput> m_input;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<CWaveRecorder> m_recorder;
    std::unique_ptr<sing::CSingDetector> m_detector;
    QTimer m_drain;
};
