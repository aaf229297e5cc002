// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/feedback_text.h"

#include "core/tone_vocabulary.h"
#include "window/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdlib>

namespace {

// The context of these texts in the translations.
struct Feedback {
    // Supplies the static tr() that the free functions below call without a QObject.
    Q_DECLARE_TR_FUNCTIONS(Feedback)
};

// Group and sub-step both come from the one tone index.
QString ToneText(int language, int tone) {
    return QStringLiteral("%1 %2")
        .arg(TextRef(ToneName(language, ToneGroupOf(tone))))
        .arg(SubStepOf(tone));
}

} // namespace

// Splits the distance by whole division. With 6 sub-steps to a semitone, 8 gives 8 / 6 = 1 and 8 %
// 6 = 2: "1 semitone and 2 sub-steps".
QString DistanceText(int subSteps) {
    const int semitones = subSteps / kSubStepCount;
    const int rest = subSteps % kSubStepCount;
    const QString semitoneText =
        semitones == 1 ? Feedback::tr("1 semitone") : Feedback::tr("%1 semitones").arg(semitones);
    const QString restText =
        rest == 1 ? Feedback::tr("1 sub-step") : Feedback::tr("%1 sub-steps").arg(rest);
    // A zero part is left out, so 4 reads "4 sub-steps" and 12 reads "2 semitones".
    if (semitones == 0) {
        return restText;
    }
    if (rest == 0) {
        return semitoneText;
    }
    return Feedback::tr("%1 and %2").arg(semitoneText, restText);
}

// The sign of the difference picks the sentence and its absolute value gives the distance. For
// chosen 20 and target 17 the text says "lower" with a distance of 3.
QString WrongAnswerText(int language, int chosen, int target) {
    const QString text =
        target < chosen
            ? Feedback::tr("Wrong! You chose %1; the tone asked is %2, %3 lower. Listen "
                           "to your choice, then to the same question again...")
            : Feedback::tr("Wrong! You chose %1; the tone asked is %2, %3 higher. Listen "
                           "to your choice, then to the same question again...");
    // One arg() call fills all three places at once, so inserted text is not searched for place
    // markers.
    return text.arg(ToneText(language, chosen), ToneText(language, target),
                    DistanceText(std::abs(target - chosen)));
}

QString SameQuestionAgainText() {
    return Feedback::tr("The same question again: listen and answer...");
}

QString TooLateText(int windowMs, const QLocale& locale) {
    // Dividing by 1000.0 keeps the fraction, and three significant digits are shown: 2500 ms gives
    // 2.5, with the decimal sign of `locale`.
    return Feedback::tr(
               "Too late: no answer within the answer time of %1 s. Counted as wrong; the same "
               "question plays again...")
        .arg(locale.toString(windowMs / 1000.0, 'g', 3));
}
