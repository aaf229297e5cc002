// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/assessment.h"

#include <QDialog>
#include <QString>

#include <array>

class QLabel;

// The result of "Test yourself": tone accuracy, the score out of the questions, the mean error
// in semitones and cents, the median reaction time, and each tone's accuracy and median reaction
// beside the reference of 90 % right within 2 s.
class CSelfTestResultDlg : public QDialog {
    Q_OBJECT
public:
    // `kept`: whether the answers went to the progress log.
    CSelfTestResultDlg(const AssessmentResult& result,
                       const std::array<QString, kToneGroupCount>& toneNames, bool kept,
                       QWidget* parent = nullptr);

    const AssessmentResult& ShownResult() const { return m_result; }
    // The score as shown, "31.75 of 36".
    QString ScoreText() const;

    // The reference a learner aims for: this share right, each answer within this time.
    static constexpr double kReferenceAccuracy = 0.9;
    static constexpr double kReferenceReactionSeconds = 2.0;

private:
    AssessmentResult m_result;
    QLabel* m_score;
};
