// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/message_box.h"
#include "tests/training/trainer_window.h"
#include "ui/about_dlg.h"
#include "ui/help_html_dlg.h"
#include "window/texts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <optional>
#include <string>
#include <vector>

namespace {

using Language = TrainerWindowTest;

struct Caption {
    int id;
    const char* english;
    const char* portuguese;
};

// Controls that change with the language, and some that keep their one caption.
constexpr Caption kCaptions[] = {
    {1007, "Start", "Começar"},
    {1009, "Test", "Teste"},
    {1, "Exit", "Sair"},
    {1105, "Language", "Língua"},
    {1113, "About...", "Sobre..."},
    {1114, "Help...", "Ajuda..."},
    {1010, "1 - 2", "1 - 2"},
    {1041, "C#/Db", "Dó#/Réb"},
    {1043, "F#/Gb", "Fá#/Solb"},
    {1098, "B", "Si"},
};

constexpr Caption kToneLabels[] = {
    {1100, "C", "Dó"}, {1102, "C#/Db", "Dó#/Réb"}, {1110, "G#/Ab", "Sol#/Láb"}, {1101, "B", "Si"}};

void ExpectCaptions(CAurisDlg& window, bool portuguese) {
    for (const Caption& c : kCaptions) {
        auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(c.id));
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->text(), QString::fromUtf8(portuguese ? c.portuguese : c.english)) << c.id;
    }
    for (const Caption& c : kToneLabels) {
        auto* label = qobject_cast<QLineEdit*>(window.GetDlgItem(c.id));
        ASSERT_NE(label, nullptr) << c.id;
        EXPECT_EQ(label->text(), QString::fromUtf8(portuguese ? c.portuguese : c.english)) << c.id;
    }
}

// The Language button is hidden, so the switch is reached through the routing table.
TEST_F(Language, SwitchChangesCaptionsAndLaterMessagesOnly) {
    OpenWindow();
    Tick(2);
    Click(1009); // Test mode on, in English
    const QString testModeText = Status();

    ASSERT_TRUE(window->RouteCommand(1105, ControlEvent::Clicked));
    ExpectCaptions(*window, true);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audelo v1.0"));
    EXPECT_EQ(Status(), testModeText) << "the shown text stays until the next message";
    EXPECT_EQ(window->GetDlgItem(1000)->accessibleName(), QStringLiteral("Dó, 1"));

    Click(1009);
    EXPECT_EQ(Status(), QStringLiteral("Prima o botão \"Começar\""));
    Click(1012);
    EXPECT_EQ(Status(), QStringLiteral("Frequências válidas: da 1 à 4"));
    ClickFrequency(0);
    EXPECT_EQ(Status(), QStringLiteral("Prima \"Começar\" primeiro!"));

    ASSERT_TRUE(window->RouteCommand(1105, ControlEvent::Clicked));
    ExpectCaptions(*window, false);
    EXPECT_TRUE(Item<QCheckBox>(kToneGroups[2].checkBoxId)->isChecked());
    Click(1009);
    EXPECT_EQ(Status(), QStringLiteral("Test mode: Choose a frequency"));
}

TEST_F(Language, PortugueseMessagesKeepTheirAccentsAndQuotes) {
    OpenWindow();
    window->RouteCommand(1105, ControlEvent::Clicked);
    drawnValue = 0;
    Tick(0);
    Click(1007);
    EXPECT_EQ(Status(), QStringLiteral("Adivinhe a frequência:"));
    ClickFrequency(1);
    ASSERT_TRUE(WaitForPauseEnds());
    EXPECT_EQ(statusDuringWaits,
              std::vector<QString>{"Errado! Escolheu Dó 2; o tom pedido é Dó 1, 1 subdivisão "
                                   "abaixo. Ouça a sua escolha e depois a mesma pergunta outra "
                                   "vez..."});
    EXPECT_EQ(Status(), QStringLiteral("A mesma pergunta outra vez: ouça e responda..."));
    ClickFrequency(0);
    EXPECT_EQ(Status(),
              QStringLiteral("Certo! Prima \"Começar\" para ouvir a próxima frequência..."));
    Tick(0);
    Click(1007);
    EXPECT_EQ(Status(), QStringLiteral("Escolha pelo menos um tom primeiro!"));
}

// Every Portuguese message as the user reads it, accents and quotes included; the window tests
// show only some of them.
TEST(PortugueseTexts, EveryMessageReadsAsWritten) {
    struct Expected {
        MessageId id;
        const char* text;
    };
    constexpr Expected kMessages[] = {
        {MsgGuessFrequency, "Adivinhe a frequência:"},
        {MsgChooseToneFirst, "Escolha pelo menos um tom primeiro!"},
        {MsgWaveFileError, "Erro na abertura de ficheiros \"wave\"!"},
        {MsgTestMode, "Modo de teste: Escolha uma frequência"},
        {MsgPressStartButton, "Prima o botão \"Começar\""},
        {MsgValidRange2, "Frequências válidas: da 1 à 2"},
        {MsgValidRange3, "Frequências válidas: da 1 à 3"},
        {MsgValidRange4, "Frequências válidas: da 1 à 4"},
        {MsgValidRange5, "Frequências válidas: da 1 à 5"},
        {MsgValidRange6, "Frequências válidas: da 1 à 6"},
        {MsgPressStartFirst, "Prima \"Começar\" primeiro!"},
        {MsgRight, "Certo! Prima \"Começar\" para ouvir a próxima frequência..."},
    };
    const LanguageTexts* portuguese = TextsOfLanguage(LangPortuguese);
    ASSERT_NE(portuguese, nullptr);
    for (const Expected& e : kMessages) {
        EXPECT_EQ(TextRef(portuguese->messages[e.id]), QString::fromUtf8(e.text)) << e.id;
    }
}

// The start language: the command line's choice, else the settings' Language value when it names
// a language, else English. The Language button stays hidden whichever it is, and a failed
// settings read already speaks the start language.
TEST_F(Language, StartsInTheLanguageAskedFor) {
    struct Case {
        const char* settingsLine; // added to the [Settings] group
        std::optional<int> choice;
        bool portuguese;
    };
    const Case cases[] = {
        {"", std::nullopt, false},
        {"Language=pt", std::nullopt, true},
        {"Language=en", std::nullopt, false},
        {"Language=fr", std::nullopt, false},
        {"Language=PT", std::nullopt, false},
        {"Language=pt", LangEnglish, false},
        {"Language=en", LangPortuguese, true},
        {"", LangPortuguese, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settingsLine) + " choice " +
                     (c.choice ? std::to_string(*c.choice) : "none"));
        WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\n" + c.settingsLine +
                      "\n");
        languageChoice = c.choice;
        OpenWindow();
        ExpectCaptions(*window, c.portuguese);
        EXPECT_EQ(Status(), c.portuguese ? QStringLiteral("Primeiro marque um ou mais tons em "
                                                          "\"Escolha de tons\", ou ligue "
                                                          "\"Curso\" em \"Menu\"; depois prima "
                                                          "\"Começar\".")
                                         : QStringLiteral("First tick one or more tones under "
                                                          "\"Tone Selection\", or turn on "
                                                          "\"Course\" under \"Menu\"; then "
                                                          "press \"Start\"."));
        EXPECT_TRUE(window->GetDlgItem(1105)->isHidden());
        EXPECT_TRUE(boxes.empty());
        window.reset();
    }

    WriteSettings("[Settings]\nLanguage=pt\n");
    languageChoice.reset();
    OpenWindow();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(LineOf(boxes[0], 0), QStringLiteral("Erro na abertura de ficheiros \"wave\"!"))
        << "no Path: the message comes in the start language";
    EXPECT_TRUE(LineOf(boxes[0], 1)
                    .endsWith(QStringLiteral(
                        "Audelo.conf: nenhuma pasta de sons: falta Path no grupo [Settings]")))
        << LineOf(boxes[0], 1).toStdString();
}

// Every text a window shows, by the widget (or menu entry) that shows it: captions, group box
// titles, static texts, the window title, the window menu's entries and the controls'
// accessible names.
using Texts = std::vector<QString>;

// In the order the window made its controls, so that two windows of one template compare.
Texts VisibleTexts(QWidget& window, QMenu* menu) {
    Texts texts{window.windowTitle()};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts.push_back(button->text());
        } else if (auto* groupBox = qobject_cast<QGroupBox*>(widget)) {
            texts.push_back(groupBox->title());
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            texts.push_back(label->text());
        } else if (!widget->accessibleName().isEmpty() && qobject_cast<QLineEdit*>(widget)) {
            texts.push_back(widget->accessibleName());
        }
    }
    if (menu != nullptr) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts.push_back(action->text());
            }
        }
    }
    return texts;
}

// Texts that are the same in every language: names, numbers, addresses.
bool IsLanguageNeutral(const QString& text) {
    static const QStringList kNeutral{
        "Audelo v1.0", "OK",
        "&Menu", // the same word in Portuguese
        "1",           "2",     "3",     "4",
        "5",           "6",     "1 - 2", "1 - 3",
        "1 - 4",       "1 - 5", "1 - 6", QString::fromUtf8("\u00A9 2026 Corvane")};
    return kNeutral.contains(text);
}

// Whatever stays the same after the switch to Portuguese must be a text of no language.
void ExpectAllTranslated(const Texts& english, const Texts& portuguese) {
    ASSERT_EQ(english.size(), portuguese.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        if (portuguese[i] == english[i]) {
            EXPECT_TRUE(IsLanguageNeutral(english[i]))
                << "not translated: " << english[i].toStdString();
        }
    }
}

// Every text a person can see has its Portuguese form: the main window with its menu, the
// About box, the help window and its page, and the message boxes' title.
TEST_F(Language, EveryVisibleTextHasAPortugueseTranslation) {
    OpenWindow();
    const auto englishWindow = VisibleTexts(*window, window->GetSystemMenu());
    CAboutDlg englishAbout;
    englishAbout.Create();
    const auto englishAboutTexts = VisibleTexts(englishAbout, nullptr);
    const QString englishBoxTitle = MessageBoxTitle();

    ASSERT_TRUE(window->RouteCommand(1105, ControlEvent::Clicked));
    ExpectAllTranslated(englishWindow, VisibleTexts(*window, window->GetSystemMenu()));
    EXPECT_NE(MessageBoxTitle(), englishBoxTitle);

    CAboutDlg portugueseAbout;
    portugueseAbout.Create();
    ExpectAllTranslated(englishAboutTexts, VisibleTexts(portugueseAbout, nullptr));

    CHelpHtmlDlg help;
    help.Create();
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Ajuda do Audelo"));
    EXPECT_TRUE(help.Browser()->toPlainText().startsWith(QStringLiteral("Bem-vindo")));

    // And back: nothing of the Portuguese stays.
    ASSERT_TRUE(window->RouteCommand(1105, ControlEvent::Clicked));
    EXPECT_EQ(VisibleTexts(*window, window->GetSystemMenu()), englishWindow);
}

TEST_F(Language, AnyOtherLanguageValueChangesNothing) {
    OpenWindow();
    for (int language : {-1, 2, 7}) {
        EXPECT_EQ(window->ApplyLanguage(language), 0);
        ExpectCaptions(*window, false);
    }
}

} // namespace
