// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include <QLineEdit>
#include <QStringList>

#include <chrono>

void CAurisDlg::ShowCourseStanding() {
    m_statusEdit->setToolTip(m_session.CourseOn() && !CourseBeingRead() ? CourseStandingText()
                                                                        : QString());
}

// Where the level stands, tone by tone, and what each tone still lacks to pass: "A: 20 of 24
// right on 1 day, still 2 more right, another day". The rule and the answer window it judges by
// come first, so that a learner knows what is counted.
QString CAurisDlg::CourseStandingText() const {
    const QLocale locale = WindowLocale();
    const double windowSeconds = std::chrono::duration<double>(m_session.AnswerWindow()).count();
    QString text = tr("To pass, each tone needs %1 right of its last %2 questions, on at least 2 "
                      "days, each answered within %3 s.")
                       .arg(course::kRightNeeded)
                       .arg(course::kJudgedQuestions)
                       .arg(locale.toString(windowSeconds, 'g', 3));
    QStringList tones;
    for (const course::GroupStanding& group : m_session.Course().Standing()) {
        const QString name = TextRef(ToneName(m_language, group.group));
        if (group.judged == 0) {
            tones.append(tr("%1: no questions yet").arg(name));
            continue;
        }
        QStringList missing;
        const int unasked = course::kJudgedQuestions - group.judged;
        if (unasked > 0) {
            missing.append(unasked == 1 ? tr("1 more question")
                                        : tr("%1 more questions").arg(unasked));
        }
        if (course::kRightNeeded - group.right > unasked) {
            const int wanting = course::kRightNeeded - group.right;
            missing.append(wanting == 1 ? tr("1 more right") : tr("%1 more right").arg(wanting));
        }
        if (group.days < 2) {
            missing.append(tr("another day"));
        }
        const QString days = group.days == 1 ? tr("1 day") : tr("%1 days").arg(group.days);
        tones.append(tr("%1: %2 of %3 right on %4, still %5")
                         .arg(name, QString::number(group.right), QString::number(group.judged),
                              days, missing.join(QStringLiteral(", "))));
    }
    return text + u' ' + tr("Now: %1.").arg(tones.join(QStringLiteral("; ")));
}
