// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "window/control_ids.h"
#include "core/course/course_draw.h"
#include "core/course/course_log.h"
#include "ui/progress_dlg.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

#include <algorithm>

namespace {

// "on" while the course chooses the questions; the stem of the tone group it starts from
// before it has any answers ("la" unless chosen).
constexpr char kCourseValueName[] = "Course";
constexpr char kCourseStartValueName[] = "CourseStart";
constexpr std::size_t kCourseValueBufferSize = 16;

constexpr int kFirstRangeButton = kIdRange2Button;
constexpr int kRangeButtonCount = kSubStepCount - 1;

std::optional<int> GroupOfStem(std::string_view stem) {
    const auto found = std::find(kToneStems.begin(), kToneStems.end(), stem);
    if (found == kToneStems.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - kToneStems.begin());
}

// A choice that holds until the trainer closes: the user is told where it could not be kept.
void TellNotSaved(QWidget* parent) {
    ShowMessageBox(parent, CAurisDlg::tr("The choice could not be saved in %1.")
                               .arg(QString::fromStdString(CSettingsStore::UserFileName())));
}

} // namespace

// "Course" (ticked while on, kept as Course=on) and the submenu of the tone it starts from, in
// the window menu.
void CAurisDlg::AddCourseMenu() {
    CSettingsStore settings;
    if (settings.OpenKey()) {
        if (const auto stem = settings.QueryValue(kCourseStartValueName, kCourseValueBufferSize)) {
            m_courseStart = GroupOfStem(*stem).value_or(m_courseStart);
        }
    }
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_courseMenu.on = systemMenu->addAction(QString());
    m_courseMenu.on->setCheckable(true);
    m_courseMenu.start = systemMenu->addMenu(QString());
    auto* choiceOfOne = new QActionGroup(m_courseMenu.start);
    for (int group = 0; group < kToneGroupCount; ++group) {
        QAction* entry = m_courseMenu.start->addAction(QString());
        entry->setCheckable(true);
        entry->setActionGroup(choiceOfOne);
        entry->setChecked(group == m_courseStart);
        connect(entry, &QAction::triggered, this, [this, group] { ChooseCourseStart(group); });
    }
    NameCourseMenu(m_language);
    connect(m_courseMenu.on, &QAction::toggled, this, [this](bool on) { OnCourse(on); });
}

void CAurisDlg::NameCourseMenu(int language) {
    if (m_courseMenu.on == nullptr) {
        return;
    }
    m_courseMenu.on->setText(tr("Course"));
    m_courseMenu.start->setTitle(tr("Course starts from"));
    const QList<QAction*> entries = m_courseMenu.start->actions();
    for (int group = 0; group < kToneGroupCount; ++group) {
        entries[group]->setText(TextRef(ToneName(language, group)));
    }
}

// A course left on is taken up again as the log left it.
void CAurisDlg::ResumeCourse() {
    CSettingsStore settings;
    if (m_courseMenu.on != nullptr && settings.OpenKey() &&
        settings.QueryValue(kCourseValueName, kCourseValueBufferSize) == "on") {
        const QSignalBlocker quiet(m_courseMenu.on);
        m_courseMenu.on->setChecked(true);
        EnterCourse();
    }
}

void CAurisDlg::OnCourse(bool on) {
    if (!CSettingsStore::WriteUserText(kCourseValueName, on ? "on" : "off")) {
        TellNotSaved(this);
    }
    if (on) {
        EnterCourse();
        AskCourseStart();
    } else {
        LeaveCourse();
    }
}

// Only a course with no answers yet can start elsewhere: after its first answer, the log says
// where it started.
void CAurisDlg::ChooseCourseStart(int group) {
    m_courseStart = group;
    if (!CSettingsStore::WriteUserText(kCourseStartValueName, kToneStems[group])) {
        TellNotSaved(this);
    }
    if (m_session.CourseOn() && !m_session.Course().HasRows()) {
        Carry(m_session.ReplaceCourse(course::CCourse(group, CourseAnswerWindow())));
    }
}

// A course with no answers yet asks which tone to start from: the choices open by themselves,
// beside the window's corner, the current start ticked. Once the window menu that turned the
// course on has closed.
void CAurisDlg::AskCourseStart() {
    if (m_courseMenu.start == nullptr || m_session.Course().HasRows()) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_session.CourseOn() && !m_session.Course().HasRows()) {
                m_courseMenu.start->popup(mapToGlobal(QPoint(0, 0)));
            }
        },
        Qt::QueuedConnection);
}

// The course takes the pool over: the user's ticks are kept aside, the question and Test mode
// end, and the answers go to the log as the course's.
void CAurisDlg::EnterCourse() {
    m_userTicks = Ticked();
    Carry(m_session.EnterCourse(LoadCourse()));
}

// The course as the log's course rows make it; one at its first level when the log cannot be
// read (the user is told why).
course::CCourse CAurisDlg::LoadCourse() {
    // The course read from the log replaces the one the rows on their way have moved.
    SettleRows();
    auto log = m_progress.Log();
    if (log) {
        auto loaded = course::LoadCourse(*log.value(), m_courseStart, CourseAnswerWindow());
        if (loaded) {
            return std::move(loaded.value());
        }
        ShowMessageBox(this, ProgressFailureText(loaded.error()));
    } else {
        ShowMessageBox(this, ProgressFailureText(log.error()));
    }
    return course::CCourse(m_courseStart, CourseAnswerWindow());
}

// The course read again from the log: another answer window, the log forgotten or imported.
void CAurisDlg::ReloadCourse() {
    if (m_session.CourseOn()) {
        Carry(m_session.ReplaceCourse(LoadCourse()));
    }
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
    if (m_courseMenu.start != nullptr) {
        m_courseMenu.start->setEnabled(!course.HasRows());
        m_courseMenu.start->actions()[course.StartGroup()]->setChecked(true);
    }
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
    if (m_courseMenu.start != nullptr) {
        m_courseMenu.start->setEnabled(true);
    }
    Carry(m_session.LeaveCourse());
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

// The user's answer window, or 2 s when the user has none.
std::chrono::milliseconds CAurisDlg::CourseAnswerWindow() const {
    const std::chrono::milliseconds user = m_session.UserAnswerTime();
    return user > std::chrono::milliseconds(0) ? user : course::kDefaultAnswerWindow;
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
