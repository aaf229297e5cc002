// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/course_menu_entries.h"

#include "core/tone_vocabulary.h"
#include "platform/settings/settings_store.h"
#include "window/catalogue.h"
#include "window/course_start_dlg.h"
#include "window/texts.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// "on" while the course chooses the questions; the stem of the tone group it starts from
// before it has any answers.
constexpr char kCourseValueName[] = "Course";
// The stem is stored rather than the group's number; GroupOfStem turns it back into an index when
// the window is built.
constexpr char kCourseStartValueName[] = "CourseStart";
constexpr std::size_t kCourseValueBufferSize = 16;

// The position of the stem in kToneStems is the group number. A stem the table does not hold gives
// nothing, so the caller can keep its default.
std::optional<int> GroupOfStem(std::string_view stem) {
    const auto found = std::find(kToneStems.begin(), kToneStems.end(), stem);
    if (found == kToneStems.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - kToneStems.begin());
}

} // namespace

// Only the start is read from the settings here. The course entry begins unticked until
// TakeUpFromSettings, and the entries have no text until Name is called.
CCourseMenuEntries::CCourseMenuEntries(QMenu& systemMenu, Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)), m_on(systemMenu.addAction(QString())),
      m_start(systemMenu.addMenu(QString())) {
    CSettingsStore settings;
    if (settings.OpenKey()) {
        if (const auto stem = settings.QueryValue(kCourseStartValueName, kCourseValueBufferSize)) {
            // A stem that names no group leaves the group the field was initialised with.
            m_startGroup = GroupOfStem(*stem).value_or(m_startGroup);
        }
    }
    m_on->setCheckable(true);
    // The exclusive group keeps one start ticked at a time. Entries are added in group order, so
    // an entry's position in the submenu is its group; ShowStart, AskStart and Name index by that,
    // and another action put before or between them would shift the tones.
    auto* choiceOfOne = new QActionGroup(m_start);
    for (int group = 0; group < kToneGroupCount; ++group) {
        QAction* entry = m_start->addAction(QString());
        entry->setCheckable(true);
        entry->setActionGroup(choiceOfOne);
        entry->setChecked(group == m_startGroup);
        // `triggered` comes from a click or trigger(), not from setChecked, so ShowStart can move
        // the tick without writing a setting or calling startChosen.
        connect(entry, &QAction::triggered, this, [this, group] {
            m_startGroup = group;
            if (!CSettingsStore::WriteUserText(kCourseStartValueName, kToneStems[group])) {
                m_handlers.notSaved();
            }
            m_handlers.startChosen(group);
        });
    }
    // Unlike `triggered`, `toggled` also fires when code changes the tick.
    connect(m_on, &QAction::toggled, this, [this](bool on) {
        if (!CSettingsStore::WriteUserText(kCourseValueName, on ? "on" : "off")) {
            m_handlers.notSaved();
        }
        m_handlers.turned(on);
    });
}

bool CCourseMenuEntries::TakeUpFromSettings() {
    CSettingsStore settings;
    // A missing value compares unequal to "on", so it counts as off, like any other text.
    if (!settings.OpenKey() ||
        settings.QueryValue(kCourseValueName, kCourseValueBufferSize) != "on") {
        return false;
    }
    // Without the blocker, setChecked would write "on" back to the settings and call `turned`.
    const QSignalBlocker quiet(m_on);
    m_on->setChecked(true);
    return true;
}

void CCourseMenuEntries::ShowStart(int group, bool choosable) {
    // Moves only the tick: m_startGroup, and so StartGroup(), keeps the user's own choice.
    m_start->actions()[group]->setChecked(true);
    m_start->setEnabled(choosable);
}

void CCourseMenuEntries::SetStartChoosable(bool choosable) {
    m_start->setEnabled(choosable);
}

// A choice made there is the menu entry's: kept as the setting and told as one.
void CCourseMenuEntries::AskStart(QWidget* parent) {
    const QList<QAction*> entries = m_start->actions();
    // The ticked entry goes before m_startGroup because ShowStart may have ticked a different one.
    const auto current = std::find_if(entries.begin(), entries.end(),
                                      [](const QAction* entry) { return entry->isChecked(); });
    // The answer goes through trigger(), so it is saved and reported by the same handler as a
    // click in the submenu.
    auto* asked = new CCourseStartDlg(
        m_language, current == entries.end() ? m_startGroup : int(current - entries.begin()),
        [this](int group) { m_start->actions()[group]->trigger(); }, parent);
    asked->setAttribute(Qt::WA_DeleteOnClose);
    asked->open();
}

void CCourseMenuEntries::Name(int language) {
    // Kept for AskStart, which names its tones in the language last given here.
    m_language = language;
    m_on->setText(QCoreApplication::translate("CAurisDlg", "Course"));
    m_start->setTitle(QCoreApplication::translate("CAurisDlg", "Course starts from"));
    const QList<QAction*> entries = m_start->actions();
    for (int group = 0; group < kToneGroupCount; ++group) {
        entries[group]->setText(TextRef(ToneName(language, group)));
    }
}
