// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "core/course/course_draw.h"
#include "core/course/course_log.h"
#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "ui/progress_dlg.h"
#include "window/answer_time_menu.h"
#include "window/control_ids.h"
#include "window/course_menu_entries.h"
#include "window/course_reader.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

constexpr int kFirstRangeButton = kIdRange2Button;
constexpr int kRangeButtonCount = kSubStepCount - 1;

} // namespace

// A course left on is taken up again as the log left it.
void CAurisDlg::ResumeCourse() {
    if (m_courseEntries != nullptr && m_courseEntries->TakeUpFromSettings()) {
        EnterCourse();
    }
}

void CAurisDlg::OnCourse(bool on) {
    if (on) {
        m_askCourseStartWhenRead = true;
        EnterCourse();
    } else {
        LeaveCourse();
    }
}

// Only a course with no answers yet can start elsewhere: after its first answer, the log says
// where it started.
void CAurisDlg::ChooseCourseStart(int group) {
    if (m_session.CourseOn() && !m_courseReader->Reading() && !m_session.Course().HasRows()) {
        Carry(m_session.ReplaceCourse(course::CCourse(group)));
    }
}

// A course with no answers yet asks which tone to start from, in a window of its own with the
// current start chosen. Once the window menu that turned the course on has closed.
void CAurisDlg::AskCourseStart() {
    if (m_courseEntries == nullptr || m_session.Course().HasRows()) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_session.CourseOn() && !m_session.Course().HasRows()) {
                m_courseEntries->AskStart(this);
            }
        },
        Qt::QueuedConnection);
}

// The course takes the pool over: the user's ticks are kept aside, the question and Test mode
// end, and the answers go to the log as the course's. Its level comes once the log is read.
void CAurisDlg::EnterCourse() {
    m_userTicks = Ticked();
    Carry(m_session.EnterCourse(course::CCourse(CourseStartGroup())));
    ReadCourse();
}

// The course as the log's course rows make it, read on a thread of its own: a long log is
// replayed while the window answers. Until it comes, the course waits at its first level (or
// where it was) and asks no question; when the log cannot be read the user is told why.
void CAurisDlg::ReadCourse() {
    // The course read from the log replaces the one the rows on their way have moved.
    SettleRows();
    m_courseRowsWhileReading = 0;
    if (auto log = m_progress.Log(); !log) {
        ShowMessageBox(this, ProgressFailureText(log.error()));
        CourseRead(std::nullopt);
        return;
    }
    m_courseReader->Start(m_progress.Path(), CourseStartGroup(),
                          [this](progress::Result<course::CCourse> read) {
                              if (!read) {
                                  ShowMessageBox(this, ProgressFailureText(read.error()));
                                  CourseRead(std::nullopt);
                                  return;
                              }
                              CourseRead(std::move(read.value()));
                          });
    if (m_session.CourseOn()) {
        ShowCourse();
    }
}

// The course read takes over (nothing: the one it had stays). A course answer kept while the log
// was being read may have come too late for the reading: the log is then read once more.
void CAurisDlg::CourseRead(std::optional<course::CCourse> read) {
    if (!m_session.CourseOn()) {
        m_askCourseStartWhenRead = false;
        return;
    }
    if (m_courseRowsWhileReading > 0) {
        ReadCourse();
        return;
    }
    if (read) {
        Carry(m_session.ReplaceCourse(std::move(*read)));
    } else {
        ShowCourse();
    }
    if (std::exchange(m_askCourseStartWhenRead, false)) {
        AskCourseStart();
    }
}

// The course read again from the log: the log forgotten or imported.
void CAurisDlg::ReloadCourse() {
    if (m_session.CourseOn()) {
        ReadCourse();
    }
}

bool CAurisDlg::CourseBeingRead() const {
    return m_courseReader->Reading();
}

// The level's groups ticked in boxes the user cannot change, the range buttons off, and the
// level on the status line.
void CAurisDlg::ShowCourse() {
    const course::CCourse& course = m_session.Course();
    const course::Level& level = course.CurrentLevel();
    for (int group = 0; group < kToneGroupCount; ++group) {
        m_toneChecks[group]->setChecked(level.groups[group]);
        m_toneChecks[group]->setEnabled(false);
    }
    for (int button = 0; button < kRangeButtonCount; ++button) {
        GetDlgItem(kFirstRangeButton + button)->setEnabled(false);
    }
    const bool reading = m_courseReader->Reading();
    if (m_courseEntries != nullptr) {
        m_courseEntries->ShowStart(course.StartGroup(), !reading && !course.HasRows());
    }
    if (m_answerTimeMenu != nullptr) {
        m_answerTimeMenu->ShowCourseWindow(course::kDefaultAnswerWindow);
    }
    if (reading) {
        m_statusEdit->setText(CourseReadingText());
        return;
    }
    ShowCourseStanding();
    const QString next = course.HasRows()
                             ? tr("Press \"Start\".")
                             : tr("Press \"Start\", or choose the first tone under \"%1\".")
                                   .arg(tr("Course starts from"));
    QString text = CourseLevelText() + u' ' + next;
    if (!m_progress.Keeping()) {
        text += u' ' + tr("\"Keep progress\" is off, so the course does not count the answers.");
    }
    m_statusEdit->setText(text);
}

void CAurisDlg::LeaveCourse() {
    for (int group = 0; group < kToneGroupCount; ++group) {
        m_toneChecks[group]->setChecked(m_userTicks[group]);
        m_toneChecks[group]->setEnabled(true);
    }
    for (int button = 0; button < kRangeButtonCount; ++button) {
        GetDlgItem(kFirstRangeButton + button)->setEnabled(true);
    }
    if (m_courseEntries != nullptr) {
        m_courseEntries->SetStartChoosable(true);
    }
    if (m_answerTimeMenu != nullptr) {
        m_answerTimeMenu->ShowCourseWindow(std::nullopt);
    }
    Carry(m_session.LeaveCourse());
    ShowCourseStanding();
}

// "Course level 3 of 48: La, Sol#, La#": the groups in the order they joined, and from level
// 13 on the sub-steps that joined the twelve groups.
QString CAurisDlg::CourseLevelText() const {
    const course::CCourse& course = m_session.Course();
    const course::Level& level = course.CurrentLevel();
    const int stage = (level.number - 1) / kToneGroupCount;
    const int joined = (level.number - 1) % kToneGroupCount + 1;
    const std::array<int, kToneGroupCount> order = course::GroupOrder(course.StartGroup());
    QStringList names;
    for (int position = 0; position < joined; ++position) {
        names.append(TextRef(ToneName(m_language, order[position])));
    }
    const QString groups = names.join(QStringLiteral(", "));
    QString pool;
    switch (stage) {
    case 0:
        pool = groups;
        break;
    case 1:
        pool = tr("all twelve tones; sub-step 4 of %1").arg(groups);
        break;
    case 2:
        pool = tr("all twelve tones, sub-step 4; sub-steps 2 and 6 of %1").arg(groups);
        break;
    default:
        pool = tr("all twelve tones, sub-steps 2, 4 and 6; sub-steps 3 and 5 of %1").arg(groups);
        break;
    }
    QString text =
        tr("Course level %1 of %2: %3.").arg(level.number).arg(course::kLevelCount).arg(pool);
    if (level.number == course::kLevelCount) {
        text += u' ' + tr("This is the top level; the course goes on at it.");
    }
    return text;
}

// The group a course with no answers yet starts from: La unless chosen.
int CAurisDlg::CourseStartGroup() const {
    return m_courseEntries != nullptr ? m_courseEntries->StartGroup() : kDefaultCourseStart;
}

QString CAurisDlg::CourseReadingText() const {
    return tr("Reading the course from the progress log...");
}

// The level and the kind of round of the question being asked.
QString CAurisDlg::CourseQuestionText(const session::Say& say) const {
    const QString round = say.feedback ? tr("Round with feedback, question %1 of %2.")
                                       : tr("Round without feedback, question %1 of %2.");
    return CourseLevelText() + u' ' + round.arg(say.first).arg(say.second);
}

// The level passed, and the tone the next level adds, which plays once so that the learner
// hears it before meeting it in the questions.
QString CAurisDlg::CoursePassedText() const {
    const course::Level& level = m_session.Course().CurrentLevel();
    QString added;
    const int group = ToneGroupOf(level.newTones.front());
    const QString name = TextRef(ToneName(m_language, group));
    if (level.number <= kToneGroupCount) {
        added = name;
    } else if (level.newTones.size() == 1) {
        added = tr("%1, sub-step %2").arg(name).arg(SubStepOf(level.newTones.front()));
    } else {
        added = tr("%1, sub-steps %2 and %3")
                    .arg(name)
                    .arg(SubStepOf(level.newTones.front()))
                    .arg(SubStepOf(level.newTones.back()));
    }
    return tr("Level %1 passed! Level %2 adds %3: listen. Then press \"Start\".")
        .arg(level.number - 1)
        .arg(level.number)
        .arg(added);
}
