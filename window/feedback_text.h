// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLocale;

// What the status line says after a miss, in the interface language installed; `language` names
// the tones (0 Portuguese, 1 English). A tone is named by its group and sub-step ("C#/Db 5").

// A wrong answer: both tones, and how far the question's tone lies from the one chosen, in
// semitones and sub-steps; then that the choice plays, and the same question after it.
QString WrongAnswerText(int language, int chosen, int target);
// The question's tone plays again after a miss: the same question, not a new one.
QString SameQuestionAgainText();
// The answer window of `windowMs` ran out: the miss counts, and the same question plays again.
QString TooLateText(int windowMs, const QLocale& locale);
// "1 semitone and 2 sub-steps", "4 sub-steps", "2 semitones": a distance of `subSteps` (> 0).
QString DistanceText(int subSteps);
