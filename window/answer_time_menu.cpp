// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/answer_time_menu.h"

#include "platform/settings/settings_store.h"
#include "window/texts.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace {

// Offers a fixed table of answer windows as a submenu and keeps the chosen one in the settings.
// The constructor reads the stored value first, then adds one entry per table row, in table order.
// Entries start without text, so Name must run before the menu can be read; it finds each entry by
// its row's index.
constexpr std::string_view kAnswerTimeValueName = "AnswerTime";

// The answer windows on offer, in milliseconds (0: none), with their captions.
struct AnswerTimeChoice {
    int milliseconds;
    const char* caption;
};
constexpr std::array<AnswerTimeChoice, 5> kAnswerTimes{{
    {0, QT_TRANSLATE_NOOP("CAurisDlg", "Off")},
    {1500, QT_TRANSLATE_NOOP("CAurisDlg", "1.5 s")},
    {2000, QT_TRANSLATE_NOOP("CAurisDlg", "2 s")},
    {3000, QT_TRANSLATE_NOOP("CAurisDlg", "3 s")},
    {5000, QT_TRANSLATE_NOOP("CAurisDlg", "5 s")},
}};

// The setting's window when it names one on offer; none otherwise.
std::chrono::milliseconds ReadAnswerTime() {
    constexpr std::size_t kValueBufferSize = 16;
    CSettingsStore settings;
    if (!settings.OpenKey()) {
        return {};
    }
    const std::optional<std::string> text =
        settings.QueryValue(kAnswerTimeValueName, kValueBufferSize);
    int milliseconds = 0;
    // Parsing stops at the first character that is not a digit: "2000ms" reads as 2000, while
    // "abc" or an empty value fails and gives none.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), milliseconds).ec !=
                     std::errc{}) {
        return {};
    }
    // Only a listed value passes, so 1700 falls back to 0 and some entry always matches the
    // initial window.
    for (const AnswerTimeChoice& choice : kAnswerTimes) {
        if (choice.milliseconds == milliseconds) {
            return std::chrono::milliseconds(milliseconds);
        }
    }
    return {};
}

} // namespace

CAnswerTimeMenu::CAnswerTimeMenu(QMenu& systemMenu, Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)), m_initial(ReadAnswerTime()),
      m_menu(systemMenu.addMenu(QString())) {
    auto* choiceOfOne = new QActionGroup(m_menu);
    for (const AnswerTimeChoice& choice : kAnswerTimes) {
        QAction* entry = m_menu->addAction(QString());
        entry->setCheckable(true);
        entry->setActionGroup(choiceOfOne);
        // Checking from code does not emit triggered, so marking the stored choice neither calls
        // the handlers nor writes the settings.
        entry->setChecked(std::chrono::milliseconds(choice.milliseconds) == m_initial);
        connect(entry, &QAction::triggered, this, [this, milliseconds = choice.milliseconds] {
            const std::chrono::milliseconds window(milliseconds);
            // Told before the write, so the choice takes effect even when saving fails.
            m_handlers.chosen(window);
            if (!CSettingsStore::WriteUserValue(kAnswerTimeValueName,
                                                std::to_string(window.count()))) {
                m_handlers.notSaved();
            }
        });
    }
}

void CAnswerTimeMenu::Name(int language) {
    m_language = language;
    m_menu->setTitle(QCoreApplication::translate("CAurisDlg", "Answer time"));
    const QList<QAction*> entries = m_menu->actions();
    for (std::size_t index = 0; index < kAnswerTimes.size(); ++index) {
        entries[static_cast<qsizetype>(index)]->setText(
            QCoreApplication::translate("CAurisDlg", kAnswerTimes[index].caption));
    }
    // Replaces the plain caption the loop has just set; this relies on Off being the table's first
    // row. Three significant digits: 2500 ms shows as 2.5, with the language's decimal sign.
    if (m_courseWindow) {
        entries.front()->setText(
            QCoreApplication::translate("CAurisDlg", "Off (the course: %1 s)")
                .arg(
                    LocaleOfLanguage(m_language)
                        .toString(std::chrono::duration<double>(*m_courseWindow).count(), 'g', 3)));
    }
}

// Renaming everything also restores the plain "Off" once the window is empty.
void CAnswerTimeMenu::ShowCourseWindow(std::optional<std::chrono::milliseconds> window) {
    m_courseWindow = window;
    Name(m_language);
}
