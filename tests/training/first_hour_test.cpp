// SPDX-License-Identifier: GPL-3.0-or-later
// What a learner meets in the first hour: the menu from a button, a first status line that says
// what to do, feedback after a miss that names both tones and how far apart they are, and the
// range chosen shown on its button.
#include "tests/training/trainer_window.h"

#include "window/control_ids.h"
#include "window/feedback_text.h"
#include "window/texts.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using FirstHour = TrainerWindowTest;

TEST_F(FirstHour, TheFirstStatusLineSaysWhatToDoFirstInBothLanguages) {
    struct Case {
        int language;
        const char* hint;
        const char* pressStart;
    };
    for (const Case& c :
         {Case{LangEnglish,
               "First tick one or more tones under \"Tone Selection\", or turn on \"Course\" "
               "under \"Menu\"; then press \"Start\".",
               "Press \"Start\" button"},
          Case{LangPortuguese,
               "Primeiro marque um ou mais tons em \"Escolha de tons\", ou ligue \"Curso\" em "
               "\"Menu\"; depois prima \"Começar\".",
               "Prima o botão \"Começar\""}}) {
        languageChoice = c.language;
        OpenWindow();
        EXPECT_EQ(Status(), QString::fromUtf8(c.hint));
        Click(kIdStartButton);
        EXPECT_NE(Status(), QString::fromUtf8(c.hint));
        Click(kIdTestButton);
        Click(kIdTestButton);
        EXPECT_EQ(Status(), QString::fromUtf8(c.hint)) << "still nothing ticked";
        Tick(4);
        EXPECT_EQ(Status(), QString::fromUtf8(c.pressStart)) << "the hint gives way to a tick";
        window.reset();
    }
}

// The Menu button opens the window menu, whose Close entry comes last.
TEST_F(FirstHour, TheMenuButtonOpensTheWindowMenuWithCloseLast) {
    OpenWindow();
    auto* button = Item<QPushButton>(kIdMenuButton);
    ASSERT_TRUE(button->isVisible());
    QMenu* menu = window->GetSystemMenu();
    EXPECT_EQ(button->menu(), menu);
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(menu->isVisible());
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<QAction*> entries = menu->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.back()->data().toUInt(), kScClose);
}

TEST_F(FirstHour, TheDistanceOfAMissIsInSemitonesAndSubSteps) {
    struct Case {
        int subSteps;
        const char* text;
    };
    for (const Case& c :
         {Case{1, "1 sub-step"}, Case{4, "4 sub-steps"}, Case{6, "1 semitone"},
          Case{8, "1 semitone and 2 sub-steps"}, Case{12, "2 semitones"},
          Case{13, "2 semitones and 1 sub-step"}, Case{71, "11 semitones and 5 sub-steps"}}) {
        EXPECT_EQ(DistanceText(c.subSteps), QString::fromUtf8(c.text)) << c.subSteps;
    }
}

// After a miss the status line names the tone chosen and the one asked, and which way and how
// far the asked one lies; when its tone plays again it says that the question is the same one.
TEST_F(FirstHour, AMissNamesBothTonesAndTheirDistanceInBothLanguages) {
    struct Case {
        int language;
        int chosen;
        const char* wrong;
        const char* again;
    };
    for (const Case& c :
         {Case{LangEnglish, 7, // C#/Db 2 chosen, D 4 asked
               "Wrong! You chose C#/Db 2; the tone asked is D 4, 1 semitone and 2 sub-steps "
               "higher. Listen to your choice, then to the same question again...",
               "The same question again: listen and answer..."},
          Case{LangPortuguese, 62, // Lá#/Sib 3 chosen
               "Errado! Escolheu Lá#/Sib 3; o tom pedido é Ré 4, 7 semitons e 5 subdivisões "
               "abaixo. Ouça a sua escolha e depois a mesma pergunta outra vez...",
               "A mesma pergunta outra vez: ouça e responda..."}}) {
        languageChoice = c.language;
        OpenWindow();
        Tick(2);
        drawnValue = 3; // D 4
        Click(kIdStartButton);
        ClickFrequency(c.chosen);
        EXPECT_EQ(Status(), QString::fromUtf8(c.wrong));
        ASSERT_TRUE(WaitForPauseEnds());
        EXPECT_EQ(Status(), QString::fromUtf8(c.again));
        waits.clear();
        window.reset();
    }
}

TEST_F(FirstHour, TheRangeChosenStaysDownOnItsButton) {
    OpenWindow();
    auto range = [&](int limit) { return Item<QPushButton>(kIdRange2Button + limit - 2); };
    EXPECT_TRUE(range(6)->isChecked()) << "the whole range at start";
    Click(kIdRange2Button + 2);
    for (int limit = 2; limit <= 6; ++limit) {
        EXPECT_EQ(range(limit)->isChecked(), limit == 4) << limit;
    }
    Click(kIdRange2Button + 2);
    EXPECT_TRUE(range(4)->isChecked()) << "a second click keeps it";
}

} // namespace
